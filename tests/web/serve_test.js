// The site server and the harness on a small page: gzip siblings arrive decoded with their own type,
// paths cannot leave the folder, and a design-coordinate touch lands where the letterboxed view puts it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync, mkdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, serveSite, Finger, fitBox, watchProblems, phone, until } from './harness.js';

let site;
let server;
let chrome;

before(async () => {
  site = mkdtempSync(path.join(tmpdir(), 'bw-serve-test-'));
  mkdirSync(path.join(site, 'sub'));
  const script = `window.loaded = ${JSON.stringify('x'.repeat(50000))}.length;`;
  writeFileSync(path.join(site, 'big.js'), '// the plain copy must not be sent\n');
  writeFileSync(path.join(site, 'big.js.gz'), gzipSync(script));
  writeFileSync(path.join(site, 'sub', 'plain.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(path.join(site, 'favicon.ico'), Buffer.alloc(16));
  writeFileSync(path.join(site, 'index.html'), `<!doctype html><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}canvas{display:block;width:100vw;height:100vh;touch-action:none}</style>
<canvas id="c"></canvas><script src="big.js"></script>
<script>window.touches=[];document.getElementById('c').addEventListener('touchstart',e=>{const t=e.touches[0];touches.push([t.clientX,t.clientY]);});</script>`);
  server = await serveSite(site);
  chrome = await launch();
});

after(async () => {
  await chrome?.close();
  await server?.stop();
  rmSync(site, { recursive: true, force: true });
});

test('files are served with their type, gzip siblings decoded by the browser', async () => {
  const page = await chrome.browser.newPage();
  const { problems } = watchProblems(page);
  const answers = new Map();
  page.on('response', (r) => answers.set(new URL(r.url()).pathname, r));
  await page.goto(server.url, { waitUntil: 'load' });
  assert.equal(await page.evaluate(() => window.loaded), 50000);
  const cases = [
    // path, content type, content encoding
    ['/', 'text/html; charset=utf-8', undefined],
    ['/big.js', 'text/javascript; charset=utf-8', 'gzip'],
  ];
  for (const [p, type, encoding] of cases) {
    const r = answers.get(p);
    assert.ok(r, `no answer for ${p}`);
    assert.equal(r.headers()['content-type'], type, p);
    assert.equal(r.headers()['content-encoding'], encoding, p);
  }
  const wasm = await page.evaluate(async () => {
    const r = await fetch('sub/plain.wasm');
    return [r.headers.get('content-type'), r.headers.get('content-encoding'), (await r.arrayBuffer()).byteLength];
  });
  assert.deepEqual(wasm, ['application/wasm', null, 4]);
  assert.deepEqual(problems, []);
  await page.close();
});

test('paths outside the folder and missing files are refused', async () => {
  const statuses = [];
  for (const p of ['/../etc/passwd', '/%2e%2e/etc/passwd', '/sub/../../x', '/missing.js', '/sub/']) {
    const r = await fetch(new URL(p, server.url), { redirect: 'manual' });
    statuses.push([p, r.status]);
  }
  assert.deepEqual(statuses, [
    ['/../etc/passwd', 404], ['/%2e%2e/etc/passwd', 404], ['/sub/../../x', 404], ['/missing.js', 404], ['/sub/', 404],
  ]);
});

test('a touch at design coordinates lands inside the letterboxed view', async () => {
  const page = await chrome.browser.newPage();
  await page.emulate({ viewport: phone, userAgent: await chrome.browser.userAgent() });
  await page.goto(server.url, { waitUntil: 'load' });
  const rect = await page.$eval('#c', (c) => { const r = c.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
  const box = fitBox(rect);
  const finger = new Finger(page, box);
  // The design area's corners (origin bottom left) and its middle.
  for (const [x, y] of [[2, 2], [718, 1278], [360, 640]]) await finger.tap(x, y);
  let seen = [];
  const got = await until(async () => {
    seen = await page.evaluate(() => window.touches);
    return seen.length >= 3 && seen;
  }, { timeoutMs: 5000, what: () => `three touches, got ${JSON.stringify(seen)}` });
  const want = [[box.x + 1, box.y + box.height - 1], [box.x + box.width - 1, box.y + 1], [box.x + box.width / 2, box.y + box.height / 2]];
  for (let i = 0; i < 3; i++) {
    assert.ok(Math.abs(got[i][0] - want[i][0]) < 1 && Math.abs(got[i][1] - want[i][1]) < 1, `${got[i]} vs ${want[i]}`);
  }
  await page.close();
});

test('a file unchanged since it was fetched revalidates without its body', async () => {
  const url = new URL('/big.js', server.url);
  const first = await fetch(url, { headers: { 'Accept-Encoding': 'gzip' } });
  const tag = first.headers.get('etag');
  assert.ok(tag);
  await first.arrayBuffer();
  const again = await fetch(url, { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': tag } });
  assert.equal(again.status, 304);
  assert.equal((await again.arrayBuffer()).byteLength, 0);
  // The plain copy is another file with a tag of its own.
  const plain = await fetch(url, { headers: { 'Accept-Encoding': 'identity', 'If-None-Match': tag } });
  assert.equal(plain.status, 200);
  assert.equal(await plain.text(), '// the plain copy must not be sent\n');
});
