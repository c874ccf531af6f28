// The installable, offline page on a small site put together by tools/web/site.py with the game's own
// pwa.js, service worker, manifest and icons: the first visit caches the whole site, a reload with the
// server gone still starts, and a new build replaces the old cache as a whole.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync, mkdirSync, readFileSync, existsSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { launch, serveSite, sourceDir, watchProblems, until } from './harness.js';

let work;
let chrome;

function buildSite(out, version) {
  const src = path.join(work, 'src');
  mkdirSync(path.join(src, 'data'), { recursive: true });
  writeFileSync(path.join(src, 'index.html'), `<!doctype html><meta charset="utf-8"><title>t</title>
<script src="pwa.js"></script><script src="game.js"></script>`);
  writeFileSync(path.join(src, 'game.js'), `window.version = ${JSON.stringify(version)};
window.Module = {};
fetch('data/pack.data').then(r => r.text()).then(t => { window.pack = t; window.Module.bwAllLoaded = true; });`);
  writeFileSync(path.join(src, 'data', 'pack.data'), `pack ${version} `.repeat(2000));
  const icons = path.join(process.env.BW_NATIVE_BUILD || path.join(sourceDir, 'build'), 'icons');
  execFileSync('python3', [path.join(sourceDir, 'tools/web/site.py'), '--from', path.join(sourceDir, 'web/site'),
    '--from', src, '--icons', icons, '--out', out], { stdio: 'pipe' });
}

before(async () => {
  work = mkdtempSync(path.join(tmpdir(), 'bw-pwa-test-'));
  chrome = await launch();
});

after(async () => {
  await chrome?.close();
  rmSync(work, { recursive: true, force: true });
});

function siteFiles(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory()
    ? siteFiles(path.join(dir, e.name), `${prefix}${e.name}/`)
    : e.name.endsWith('.gz') ? [] : [`${prefix}${e.name}`])).sort();
}

const controlled = (page) => page.evaluate(() => !!navigator.serviceWorker.controller);

test('the page is installable: manifest, icons at 192 and 512, a favicon', async () => {
  const site = path.join(work, 'site-manifest');
  buildSite(site, 'one');
  const server = await serveSite(site);
  try {
    const page = await chrome.browser.newPage();
    const { problems } = watchProblems(page);
    await page.goto(server.url, { waitUntil: 'load' });
    const session = await page.createCDPSession();
    const got = await until(async () => {
      const m = await session.send('Page.getAppManifest');
      return m.data ? m : null;
    }, { what: 'the manifest' });
    assert.deepEqual(got.errors, []);
    const manifest = JSON.parse(got.data);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    for (const icon of manifest.icons) {
      const [w, h] = icon.sizes.split('x').map(Number);
      const png = PNG.sync.read(readFileSync(path.join(site, icon.src)));
      assert.deepEqual([png.width, png.height], [w, h], icon.src);
    }
    assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
    const icon = await page.evaluate(async () => {
      const r = await fetch(document.querySelector('link[rel=icon]').href);
      return [r.status, r.headers.get('content-type')];
    });
    assert.deepEqual(icon, [200, 'image/png']);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await server.stop();
  }
});

test('after the first visit the site starts with the server gone, and a new build replaces the cache', async () => {
  const site = path.join(work, 'site-offline');
  buildSite(site, 'one');
  let server = await serveSite(site);
  const port = server.port;
  const context = await chrome.browser.createBrowserContext();
  try {
    let page = await context.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await until(() => page.evaluate(() => navigator.serviceWorker.ready.then(() => !!window.pack)), { what: 'the worker' });
    const caches = () => page.evaluate(async () => Promise.all((await caches.keys()).map(async (k) => [k, (await (await caches.open(k)).keys()).length])));
    const first = await caches();
    assert.equal(first.length, 1);
    // Every file of the site but the worker itself.
    const cachedPaths = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort(), first[0][0]);
    assert.deepEqual(cachedPaths, siteFiles(site).filter((f) => f !== 'sw.js'));

    await server.stop();
    for (const address of [server.url, `${server.url}?lang=ja&start=editor`]) {
      await page.goto(address, { waitUntil: 'load' });
      assert.equal(await controlled(page), true, address);
      assert.equal(await page.evaluate(() => window.version), 'one', address);
      await until(() => page.evaluate(() => window.pack?.startsWith('pack one')), { what: `the data offline at ${address}` });
    }

    // A new build on the same address: the page still runs the old one until its tab closes, then the
    // new one takes over with its own cache and nothing of the old.
    rmSync(site, { recursive: true, force: true });
    buildSite(site, 'two');
    assert.ok(existsSync(path.join(site, 'sw.js')));
    server = await serveSite(site, { port });
    await page.goto(server.url, { waitUntil: 'load' });
    assert.equal(await page.evaluate(() => window.version), 'one');
    await until(() => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting), { what: 'the new worker waiting' });
    await page.close();
    page = await context.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await until(async () => (await page.evaluate(() => window.version)) === 'two' || (await page.reload(), false), { what: 'the new build' });
    const second = await caches();
    assert.equal(second.length, 1);
    assert.notEqual(second[0][0], first[0][0]);
    await until(() => page.evaluate(() => window.pack?.startsWith('pack two')), { what: 'the new data' });
    await page.close();
  } finally {
    await context.close();
    await server.stop();
  }
});
