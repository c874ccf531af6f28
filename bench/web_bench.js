// The browser build's figures in headless Chromium (SwiftShader, no GPU), first visits on a fresh
// profile: bytes fetched before the intro's first frame and before the menu's, the times to both,
// frames a second run and drawn on the menu, while the stage list is dragged and on the largest board,
// the module's memory and the longest task. Run pinned to 2 cores by scripts/bench web.
//   node bench/web_bench.js SITE_DIR [--seconds N] [--lang CODE]... [--renderer NAME]...
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, serveSite, window720, sleep, sourceDir, until } from '../tests/web/harness.js';
import { Game, now, points } from '../tests/web/game.js';

const args = process.argv.slice(2);
const siteDir = args.shift();
let seconds = 5;
const langs = [];
const renderers = [];
while (args.length) {
  const a = args.shift();
  if (a === '--seconds') seconds = Number(args.shift());
  else if (a === '--lang') langs.push(args.shift());
  else if (a === '--renderer') renderers.push(args.shift());
  else throw new Error(`web_bench: unknown argument ${a}`);
}
if (!langs.length) langs.push('en', 'ja');
// SDL's software renderer (the page's default) and WebGL.
if (!renderers.length) renderers.push('software', 'gl');

function largestStage() {
  const dir = path.join(sourceDir, 'resources/data');
  let best = null;
  for (const f of readdirSync(dir).filter((n) => /^map_stage\d+(_\d+)?\.json$/.test(n))) {
    const m = JSON.parse(readFileSync(path.join(dir, f), 'utf8'));
    const key = [m.pinNumber, m.lineNumber];
    if (!best || key[0] > best.key[0] || (key[0] === best.key[0] && key[1] > best.key[1])) {
      best = { key, stage: Number(f.match(/\d+/)[0]) };
    }
  }
  return best.stage;
}

// Bytes the page had received (headers and encoded bodies) by time t (ms after navigation).
function bytesBy(page, t) {
  return page.evaluate((until) => {
    let sum = 0;
    for (const e of performance.getEntriesByType('navigation')) sum += e.transferSize;
    for (const e of performance.getEntriesByType('resource')) if (e.responseEnd <= until) sum += e.transferSize;
    return sum;
  }, t);
}

const memory = (page) => page.evaluate(() => (window.wasmMemory?.buffer ?? window.HEAP8?.buffer)?.byteLength ?? -1);
const mb = (n) => (n / 1e6).toFixed(2);
const fps = (f) => `${f.run.toFixed(1)} run, ${f.drawn.toFixed(1)} drawn`
  + (f.work ? ` (frame work mean ${f.work.meanMs.toFixed(1)} ms, worst ${f.work.worstMs.toFixed(1)} ms)` : '');

async function firstVisit(label, siteUrl, flags) {
  const chrome = await launch();
  try {
    const game = await Game.open(chrome.browser, siteUrl, { viewport: window720, flags });
    const [, menuAt] = await game.waitForLine(/^mainScene$/, { timeoutMs: 120000 });
    await sleep(1500);
    const marks = await game.page.evaluate((m) => ({ intro: window.__bw.firstDraw, menu: window.__bw.draws.find((t) => t >= m) ?? -1, kinds: window.__bw.kinds }), menuAt);
    console.log(`${label}: renderer ${Object.keys(marks.kinds).join('+') || 'none'}`);
    console.log(`${label}: bytes before the intro ${mb(await bytesBy(game.page, marks.intro))} MB, before the menu ${mb(await bytesBy(game.page, marks.menu))} MB`);
    console.log(`${label}: intro's first frame ${(marks.intro / 1000).toFixed(2)} s, menu's ${(marks.menu / 1000).toFixed(2)} s after navigation`);
    // The first visit's offline copy downloads once the menu shows; frames are counted after it.
    const cachedAt = await until(() => game.page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r?.active ? performance.now() : 0;
    }), { timeoutMs: 120000, what: 'the offline copy' });
    console.log(`${label}: offline copy cached ${(cachedAt / 1000).toFixed(2)} s after navigation`);
    const withGift = await game.frames(seconds * 1000);
    console.log(`${label}: menu with the daily gift ${fps(withGift)} frames/s`);
    await game.tap(...points.giftOk);
    await sleep(1500);
    console.log(`${label}: menu ${fps(await game.frames(seconds * 1000))} frames/s`);
    const dragging = await game.frames(seconds * 1000, async () => {
      const end = Date.now() + seconds * 1000;
      for (let up = true; Date.now() < end; up = !up) {
        await game.dragInFrames(points.list[0], up ? 300 : 800, points.list[0], up ? 800 : 300, 400);
      }
    });
    console.log(`${label}: menu while the stage list is dragged ${fps(dragging)} frames/s`);
    console.log(`${label}: module memory on the menu ${mb(await memory(game.page))} MB`);
    const stage = largestStage();
    await game.goto(siteUrl, { ...flags, start: `stage:${stage}` });
    await game.waitForLine(/IntroScene Start/);
    await sleep(5000);
    console.log(`${label}: stage ${stage} (the largest board) ${fps(await game.frames(seconds * 1000))} frames/s`);
    console.log(`${label}: module memory on stage ${stage} ${mb(await memory(game.page))} MB`);
    const longest = await game.page.evaluate(() => window.__bw.longTasks.reduce((m, [, d]) => Math.max(m, d), 0));
    console.log(`${label}: longest task after the reload ${longest.toFixed(0)} ms`);
    if (game.problems.length) console.log(`${label}: page problems: ${game.problems.join(' | ')}`);
  } finally {
    await chrome.close();
  }
}

const site = await serveSite(siteDir);
try {
  for (const lang of langs) {
    for (const renderer of renderers) {
      const flags = { lang, now };
      flags.renderer = renderer;
      await firstVisit(`web-${lang}-${renderer}`, site.url, flags);
    }
  }
} finally {
  await site.stop();
}
