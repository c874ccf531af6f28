// The browser tests' and benchmark's shared pieces: Debian's Chromium through puppeteer-core, the site
// served from loopback, the sample content server, touches at design coordinates and block pictures.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const designWidth = 720;
export const designHeight = 1280;

// BW_CHROMIUM names the browser; else the first of Debian's names on PATH.
export function chromiumPath() {
  if (process.env.BW_CHROMIUM) return process.env.BW_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (scripts/deps installs it; BW_CHROMIUM names another)');
}

// A fresh profile each launch, so no cache, worker or IndexedDB leaks between tests.
export async function launch({ trustKeys = [], args = [] } = {}) {
  const userDataDir = mkdtempSync(path.join(tmpdir(), 'bw-chromium-'));
  const flags = [
    '--headless=new',
    '--use-gl=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    `--user-data-dir=${userDataDir}`,
    ...args,
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  if (trustKeys.length) flags.push(`--ignore-certificate-errors-spki-list=${trustKeys.join(',')}`);
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: flags,
    ignoreDefaultArgs: ['--headless'],
    defaultViewport: null,
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, userDataDir, close };
}

// Runs a helper server until stop(); resolves once it has written its port file.
function startProcess(cmd, args, portFile, extra = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(cmd, args, { stdio: ['pipe', 'pipe', 'pipe'], ...extra });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    const started = Date.now();
    const poll = setInterval(() => {
      if (existsSync(portFile)) {
        clearInterval(poll);
        const port = Number(readFileSync(portFile, 'utf8').trim());
        const stop = () => new Promise((done) => {
          if (child.exitCode !== null) return done();
          child.once('exit', () => done());
          child.stdin.end();
          setTimeout(() => child.kill('SIGTERM'), 5000).unref();
        });
        resolve({ port, child, stop, output: () => out + err });
      } else if (child.exitCode !== null || Date.now() - started > 60000) {
        clearInterval(poll);
        child.kill('SIGTERM');
        reject(new Error(`${cmd} ${args.join(' ')} did not start: ${err}`));
      }
    }, 50);
  });
}

// The site folder on loopback through the same server scripts/play --web uses (gzip siblings too).
export async function serveSite(root, { port = 0 } = {}) {
  const work = mkdtempSync(path.join(tmpdir(), 'bw-site-'));
  const portFile = path.join(work, 'port');
  const server = await startProcess('python3', [
    path.join(sourceDir, 'tools/web/serve.py'), '--root', root, '--port', String(port),
    '--port-file', portFile, '--stdin-watch', '--quiet'], portFile);
  const stop = async () => {
    await server.stop();
    rmSync(work, { recursive: true, force: true });
  };
  return { url: `http://127.0.0.1:${server.port}/`, port: server.port, stop };
}

// scripts/content-server (the sample tree over https with a certificate made now, every cross-promotion
// document shown); trustKey is its key's hash for launch({ trustKeys }), caFile its certificate.
export async function startContentServer() {
  const work = mkdtempSync(path.join(tmpdir(), 'bw-content-'));
  const log = path.join(work, 'requests.log');
  const child = spawn(path.join(sourceDir, 'scripts/content-server'),
    ['--dir', work, '--rate', '100', '--request-log', log], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => { out += d; });
  child.stderr.on('data', (d) => { err += d; });
  const found = await until(() => {
    if (child.exitCode !== null) throw new Error(`content-server ended: ${err}`);
    const base = out.match(/--content-server (https:\/\/\S+)/);
    const key = out.match(/--ignore-certificate-errors-spki-list=(\S+)/);
    const ca = out.match(/--ca-file (\S+)/);
    return base && key && ca && { base: base[1], trustKey: key[1], caFile: ca[1] };
  }, { timeoutMs: 60000, everyMs: 50, what: () => `the content server's address (${err})` });
  const stop = () => new Promise((done) => {
    if (child.exitCode !== null) return done();
    child.once('exit', () => {
      rmSync(work, { recursive: true, force: true });
      done();
    });
    child.kill('SIGTERM');
  });
  const requests = () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []);
  return { ...found, requests, stop };
}

// Console errors, uncaught exceptions and failed requests of a page, for a test to require none.
export function watchProblems(page, { ignoreUrl = () => false } = {}) {
  const problems = [];
  const lines = [];
  page.on('console', (msg) => {
    lines.push(`${msg.type()}: ${msg.text()}`);
    if (msg.type() === 'error') problems.push(`console: ${msg.text()} ${msg.location()?.url ?? ''}`);
  });
  page.on('pageerror', (e) => problems.push(`exception: ${e.message}`));
  page.on('requestfailed', (r) => {
    if (!ignoreUrl(r.url())) problems.push(`request failed: ${r.url()} ${r.failure()?.errorText ?? ''}`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400 && !ignoreUrl(r.url())) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return { problems, lines };
}

// Phone-sized, touch only (dense screens: give another deviceScaleFactor); or the desktop window's size.
export const phone = { width: 360, height: 740, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
export const window720 = { width: 720, height: 1280, deviceScaleFactor: 1, isMobile: false, hasTouch: true };

// The largest 9:16 box inside a rectangle, as the page fits the game's view.
export function fitBox(rect) {
  const scale = Math.min(rect.width / designWidth, rect.height / designHeight);
  const width = designWidth * scale;
  const height = designHeight * scale;
  return { x: rect.x + (rect.width - width) / 2, y: rect.y + (rect.height - height) / 2, width, height, scale };
}

// Page coordinates of a design point (origin bottom left) inside the box.
export function toPage(box, x, y) {
  return { x: box.x + x * box.scale, y: box.y + (designHeight - y) * box.scale };
}

// Touches through the DevTools protocol, one finger, as a phone sends them.
export class Finger {
  constructor(page, box) {
    this.page = page;
    this.box = box;
    this.session = null;
  }

  async send(type, x, y) {
    if (!this.session) this.session = await this.page.createCDPSession();
    const points = type === 'touchEnd' ? [] : [{ ...toPage(this.box, x, y), id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  async tap(x, y, holdMs = 60) {
    await this.send('touchStart', x, y);
    await sleep(holdMs);
    await this.send('touchEnd', x, y);
  }

  // Down, a move every frame's time along the segment, up.
  async drag(x1, y1, x2, y2, ms) {
    const steps = Math.max(2, Math.round(ms / 16));
    await this.send('touchStart', x1, y1);
    for (let i = 1; i <= steps; i++) {
      await sleep(16);
      await this.send('touchMove', x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps);
    }
    await this.send('touchEnd', x2, y2);
  }
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// Waits until fn() is truthy (polled), or throws with what() after timeoutMs.
export async function until(fn, { timeoutMs = 30000, everyMs = 100, what = 'condition' } = {}) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${typeof what === 'function' ? what() : what}`);
    await sleep(everyMs);
  }
}

// A picture shrunk to cols x rows blocks, each its mean colour, so that pictures of other sizes compare.
// `crop` (pixels of the picture) takes one rectangle of it.
export function blocksOf(pngBytes, { cols = 36, rows = 64, crop = null } = {}) {
  const png = PNG.sync.read(pngBytes);
  const c = crop ?? { x: 0, y: 0, width: png.width, height: png.height };
  const x0 = Math.round(c.x);
  const y0 = Math.round(c.y);
  const w = Math.min(Math.round(c.width), png.width - x0);
  const h = Math.min(Math.round(c.height), png.height - y0);
  const sums = new Float64Array(cols * rows * 3);
  const counts = new Uint32Array(cols * rows);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const cell = Math.floor((y * rows) / h) * cols + Math.floor((x * cols) / w);
      const p = ((y + y0) * png.width + x + x0) * 4;
      for (let c = 0; c < 3; c++) sums[cell * 3 + c] += png.data[p + c];
      counts[cell]++;
    }
  }
  for (let i = 0; i < cols * rows; i++) for (let c = 0; c < 3; c++) sums[i * 3 + c] /= Math.max(1, counts[i]);
  return sums;
}

// Each block's largest channel difference, sorted.
export function blockDifferences(a, b) {
  const n = a.length / 3;
  const d = new Array(n).fill(0);
  for (let i = 0; i < n; i++) for (let c = 0; c < 3; c++) d[i] = Math.max(d[i], Math.abs(a[i * 3 + c] - b[i * 3 + c]));
  return d.sort((x, y) => x - y);
}
