// Drives the workbench's web page in headless Chromium and compares its
// screens with the desktop build's headless screenshots after the same keys.
//
//   node browser-check.js PAGE_DIR TVR KEY_FILE EXAMPLE_DIR [PAGE_SHOT.png]
//
// KEY_FILE is one of the key files packed into the page.
//
// Two runs of the page: the key file replayed by the page itself (?key=),
// whose screens and screenshot files must equal the desktop build's pixel for
// pixel; and the same keys typed as keyboard events, whose canvas must equal
// them outside the bottom line, where a key file run names its current key.
// PAGE_SHOT.png, when given, is a picture of the page at the second screen.
// Exit status 0 when all match, 1 on a difference, 77 when Chromium or the
// page is missing.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const SKIP = 77;
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SEED = 7;
const WIDTH = 640;
const HEIGHT = 480;
const KEY_FILE_LINE_TOP = 464;  // the bottom line, where a key file run shows its key
const PAGE_SHOT_SCREEN = 1;  // the page's picture for the docs: the monitor after ten steps

const [pageDir, tvr, keyFile, exampleDir, pageShot] = process.argv.slice(2).map((argument) => path.resolve(argument));

function skip(reason) {
  console.log(`browser check skipped: ${reason}`);
  process.exit(SKIP);
}

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (error) {
  skip('puppeteer-core is not installed (npm ci in tests/web)');
}
if (!fs.existsSync(CHROMIUM)) skip(`no Chromium at ${CHROMIUM}`);
if (!fs.existsSync(path.join(pageDir, 'tvr.wasm'))) skip(`no web build in ${pageDir} (make web)`);

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// A static file server on a free port of the loopback interface.
function serve(directory) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(directory, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(path.resolve(directory)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The key file's items: keys, and the waits the typed run has no use for.
function keyFileItems(text) {
  const items = [];
  for (const line of text.split('\n')) {
    const words = line.replace(/!.*/, '').trim().split(/\s+/).filter(Boolean);
    for (let i = 0; i < words.length; ++i) {
      if (words[i] === '%WAIT') ++i;
      else if (words[i].startsWith('%')) items.push({ named: words[i] });
      else for (const character of words[i]) items.push({ character });
    }
  }
  return items;
}

// Key file names to the keys Chromium types: [modifier, key].
const NAMED_KEYS = {
  '%ENTER': [null, 'Enter'], '%ESC': [null, 'Escape'], '%ALTQ': ['Alt', 'KeyQ'],
  '%UP': [null, 'ArrowUp'], '%DOWN': [null, 'ArrowDown'], '%LEFT': [null, 'ArrowLeft'],
  '%RIGHT': [null, 'ArrowRight'], '%CTRLPRTSC': [null, 'F12'],
};
for (let n = 1; n <= 10; ++n) NAMED_KEYS[`%F${n}`] = [null, `F${n}`];

async function type(page, item) {
  if (item.character) {
    await page.keyboard.press(item.character);
    return;
  }
  const key = NAMED_KEYS[item.named];
  if (!key) throw new Error(`the check cannot type ${item.named}`);
  if (key[0]) await page.keyboard.down(key[0]);
  await page.keyboard.press(key[1]);
  if (key[0]) await page.keyboard.up(key[0]);
}

function idle(page) {
  return page.waitForFunction(() => Module.tavrelEnded || (Module.tavrelWaiting && Module.tavrelInput.length === 0),
                              { timeout: 120000 });
}

function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return Array.from(data);
  });
}

// A PNG's pixels as Chromium's own decoder reads them.
function pngPixels(page, bytes) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return Array.from(context.getImageData(0, 0, image.width, image.height).data);
  }, Buffer.from(bytes).toString('base64'));
}

// The first pixel that differs in rows [0, rows): null when none does.
function firstDifference(actual, expected, rows = HEIGHT) {
  if (actual.length !== expected.length) return `sizes differ: ${actual.length / 4} and ${expected.length / 4} pixels`;
  for (let i = 0; i < WIDTH * rows * 4; ++i) {
    if (actual[i] !== expected[i]) {
      const pixel = Math.floor(i / 4);
      return `pixel (${pixel % WIDTH}, ${Math.floor(pixel / WIDTH)}) differs`;
    }
  }
  return null;
}

function runDesktop(directory) {
  for (const name of ['heating.sys', 'tvr.cfg']) fs.copyFileSync(path.join(exampleDir, name), path.join(directory, name));
  fs.copyFileSync(keyFile, path.join(directory, path.basename(keyFile)));
  execFileSync(tvr, [`/SEED=${SEED}`, `/KEY=${path.basename(keyFile)}`, 'heating.sys'],
               { cwd: directory, env: { ...process.env, TAVREL_BACKEND: 'headless' }, stdio: 'ignore' });
  return fs.readdirSync(directory).filter((name) => /^tvr\d{4}\.png$/.test(name)).sort()
    .map((name) => fs.readFileSync(path.join(directory, name)));
}

async function openPage(browser, address) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1340, height: 1160 });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.tavrelStarted !== undefined, { timeout: 60000 });
  return page;
}

function pageFile(page, name) {
  return page.evaluate((file) => Array.from(Module.FS.readFile(`/tavrel/${file}`)), name);
}

async function main() {
  const failures = [];
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-browser-'));
  const expectedShots = runDesktop(work);
  if (expectedShots.length === 0) throw new Error('the desktop build saved no screenshot');
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: 'new',
                                           args: ['--no-sandbox', '--disable-gpu'] });
  try {
    // The page replays the key file (packed into its data) and ends with it.
    let page = await openPage(browser, `${base}?seed=${SEED}&key=${path.basename(keyFile)}&file=heating.sys`);
    await page.waitForFunction(() => Module.tavrelEnded, { timeout: 120000 });
    const expected = [];
    for (const shot of expectedShots) expected.push(await pngPixels(page, shot));
    for (let n = 1; n <= expected.length; ++n) {
      const name = `tvr${String(n).padStart(4, '0')}.png`;
      const written = await pngPixels(page, await pageFile(page, name));
      const difference = firstDifference(written, expected[n - 1]);
      if (difference) failures.push(`key file in the page, ${name}: ${difference}`);
    }
    await page.close();

    // The same keys typed: the canvas at every screenshot key.
    page = await openPage(browser, `${base}?seed=${SEED}`);
    let shot = 0;
    for (const item of keyFileItems(fs.readFileSync(keyFile, 'utf8'))) {
      if (item.named === '%CTRLPRTSC') {
        await idle(page);
        const difference = firstDifference(await canvasPixels(page), expected[shot], KEY_FILE_LINE_TOP);
        if (difference) failures.push(`typed keys, screen ${shot + 1}: ${difference}`);
        if (pageShot && shot === PAGE_SHOT_SCREEN) await page.screenshot({ path: pageShot });
        ++shot;
      }
      await type(page, item);
      if (item.named !== '%ALTQ') await idle(page);
    }
    await page.waitForFunction(() => Module.tavrelEnded, { timeout: 60000 });
    if (shot !== expected.length) failures.push(`typed keys: ${shot} screens, the desktop build saved ${expected.length}`);
    // The screenshots the typed run saved are listed for download.
    await page.evaluate(() => refreshWritten());
    const listed = await page.$$eval('#written a', (links) => links.map((link) => link.textContent));
    if (!listed.includes('tvr0001.png')) failures.push(`the download list lacks tvr0001.png: ${listed.join(' ')}`);
    await page.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  for (const failure of failures) console.log(failure);
  console.log(failures.length === 0 ? 'browser check: the page shows what the desktop build shows' : 'browser check failed');
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`browser check failed: ${error.stack}`);
  process.exit(1);
});
