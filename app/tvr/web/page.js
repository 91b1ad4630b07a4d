// The page around the workbench: starts it, scales its canvas, passes it the
// keys and clicks, writes the user's files into its folder and lists the
// files it writes for download.
'use strict';

const HOME = '/tavrel';
const SCREEN_WIDTH = 640;
const SCREEN_HEIGHT = 480;
// Keys left to the browser: fullscreen, and the meta (command) key's combinations.
const BROWSER_KEYS = new Set(['F11']);

const canvas = document.getElementById('screen');
const stateLine = document.getElementById('state');
const writtenList = document.getElementById('written');

// Files present before the workbench wrote any, by name: their modification time.
const untouched = new Map();

// Whole multiples of the screen's own pixels (not the page's, which a zoom
// or a high-density display makes fractional) when the window has room,
// else the largest size that fits; the canvas keeps its pixels square.
function scaleCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const room = Math.min(window.innerWidth * ratio / SCREEN_WIDTH,
                        (window.innerHeight - 90) * ratio / SCREEN_HEIGHT);
  const scale = room >= 1 ? Math.floor(room) : Math.max(room, 0.25);
  canvas.style.width = `${SCREEN_WIDTH * scale / ratio}px`;
  canvas.style.height = `${SCREEN_HEIGHT * scale / ratio}px`;
}

function pageArguments() {
  const parameters = new URLSearchParams(window.location.search);
  const args = [];
  const seed = parameters.get('seed');
  if (seed && /^\d+$/.test(seed)) args.push(`/SEED=${seed}`);
  // A key file opens what it needs; without one the heating example opens.
  const plainName = /^[\w.-]+$/;
  const key = parameters.get('key');
  if (key && plainName.test(key)) args.push(`/KEY=${key}`);
  const file = parameters.get('file') || (key ? null : 'heating.sys');
  if (file && plainName.test(file)) args.push(file);
  return args;
}

function modificationTime(path) {
  return Module.FS.stat(path).mtime.getTime();
}

function plainFiles() {
  return Module.FS.readdir(HOME).filter(
    (name) => name !== '.' && name !== '..' && Module.FS.isFile(Module.FS.stat(`${HOME}/${name}`).mode));
}

function rememberUntouched(name) {
  untouched.set(name, modificationTime(`${HOME}/${name}`));
}

// The files the workbench wrote or changed, each with a download link.
function refreshWritten() {
  if (!Module.FS) return;
  const shown = new Map([...writtenList.children].map((item) => [item.dataset.name, item]));
  for (const name of plainFiles().sort()) {
    const time = modificationTime(`${HOME}/${name}`);
    if (untouched.get(name) === time) continue;
    let item = shown.get(name);
    shown.delete(name);
    if (item && item.dataset.time === String(time)) continue;
    if (!item) {
      item = document.createElement('li');
      item.dataset.name = name;
      item.appendChild(document.createElement('a'));
      writtenList.appendChild(item);
    }
    const link = item.firstChild;
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([Module.FS.readFile(`${HOME}/${name}`)]));
    link.download = name;
    link.textContent = name;
    item.dataset.time = String(time);
  }
  for (const item of shown.values()) item.remove();
}

function queueInput(event) {
  Module.tavrelInput.push(event);
  Module.tavrelWaiting = false;
}

function onKey(event) {
  if (event.target instanceof HTMLInputElement || event.metaKey || BROWSER_KEYS.has(event.key)) return;
  event.preventDefault();
  queueInput({ type: 'key', key: event.key, code: event.code,
               alt: event.altKey, ctrl: event.ctrlKey, shift: event.shiftKey });
}

function framebufferPoint(event) {
  const box = canvas.getBoundingClientRect();
  return { x: Math.floor((event.clientX - box.left) * SCREEN_WIDTH / box.width),
           y: Math.floor((event.clientY - box.top) * SCREEN_HEIGHT / box.height) };
}

async function openFiles(event) {
  for (const file of event.target.files) {
    const name = file.name.replace(/[^\w.-]/g, '_');
    Module.FS.writeFile(`${HOME}/${name}`, new Uint8Array(await file.arrayBuffer()));
    rememberUntouched(name);
  }
  event.target.value = '';
  canvas.focus();
}

function start() {
  Module.FS.chdir(HOME);
  for (const name of plainFiles()) rememberUntouched(name);
  stateLine.textContent = '';
  window.addEventListener('keydown', onKey);
  canvas.addEventListener('mousedown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    canvas.focus();
    queueInput({ type: 'click', ...framebufferPoint(event) });
  });
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (event.deltaY !== 0) queueInput({ type: 'wheel', up: event.deltaY < 0 });
  }, { passive: false });
  document.getElementById('open').addEventListener('change', openFiles);
  setInterval(refreshWritten, 1000);
  canvas.focus();
  Module.tavrelStarted = performance.now();
  Module.callMain(pageArguments());
}

var Module = {
  canvas,
  tavrelInput: [],
  tavrelWaiting: false,
  tavrelEnded: false,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // Read once, when the program first asks for a variable.
  preRun: [() => { Module.ENV.TAVREL_BACKEND = 'canvas'; }],
  onRuntimeInitialized: start,
  onExit: () => {
    Module.tavrelEndedAt = performance.now();
    Module.tavrelEnded = true;
    refreshWritten();
    stateLine.textContent = 'The workbench has ended: reload the page to start it again.';
  },
};

scaleCanvas();
window.addEventListener('resize', scaleCanvas);
