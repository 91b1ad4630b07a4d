// Speed of the workbench's web page in headless Chromium against the desktop
// build headless: monitored simulation steps per second (steps.key) and adapt
// iterations per second (adapt.key), each from the program's start to its end.
//
//   node bench/web/measure-page-speed.js [PAGE_DIR] [TVR]
//
// puppeteer-core comes from tests/web (npm ci there).
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(require.resolve('puppeteer-core', { paths: [path.join(root, 'tests/web')] }));
const pageDir = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const tvr = path.resolve(process.argv[3] || path.join(root, 'build/release/app/tvr/tvr'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const RUNS = 3;

const MEASURES = [
  { key: 'steps.key', items: 5000, unit: 'monitored steps' },
  { key: 'adapt.key', items: 40, unit: 'adapt iterations' },
];

function serve(directory) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(directory, path.normalize(name === '/' ? '/index.html' : name));
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Seconds from the start of the program to its end, in the page.
async function pageSeconds(browser, base, key) {
  const page = await browser.newPage();
  await page.goto(`${base}?seed=7&key=${key}&file=heating.sys`);
  await page.waitForFunction(() => window.Module && Module.tavrelEnded, { timeout: 600000, polling: 50 });
  const milliseconds = await page.evaluate(() => Module.tavrelEndedAt - Module.tavrelStarted);
  await page.close();
  return milliseconds / 1000;
}

function desktopSeconds(key) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-speed-'));
  for (const name of ['heating.sys', 'tvr.cfg']) fs.copyFileSync(path.join(root, 'examples/heating', name), path.join(work, name));
  fs.copyFileSync(path.join(root, 'app/tvr/web/keys', key), path.join(work, key));
  const start = process.hrtime.bigint();
  execFileSync(tvr, ['/SEED=7', `/KEY=${key}`, 'heating.sys'],
               { cwd: work, env: { ...process.env, TAVREL_BACKEND: 'headless' }, stdio: 'ignore' });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(work, { recursive: true, force: true });
  return seconds;
}

async function main() {
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: 'new', args: ['--no-sandbox'] });
  for (const measure of MEASURES) {
    let page = Infinity;
    let desktop = Infinity;
    for (let run = 0; run < RUNS; ++run) {
      page = Math.min(page, await pageSeconds(browser, base, measure.key));
      desktop = Math.min(desktop, desktopSeconds(measure.key));
    }
    const pageRate = measure.items / page;
    const desktopRate = measure.items / desktop;
    console.log(`${measure.unit} per second: page ${pageRate.toFixed(0)}, desktop ${desktopRate.toFixed(0)}, ` +
                `page/desktop ${(pageRate / desktopRate).toFixed(2)} (best of ${RUNS})`);
  }
  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
