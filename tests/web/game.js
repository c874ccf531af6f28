// The game's page as the tests and the benchmark see it: opened with the desktop's flags in its query
// string, its log lines (timed), the frames the page ran and drew, touches at design coordinates, the
// record in its browser file system.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { PNG } from 'pngjs';
import {
  fitBox, Finger, until, watchProblems, blocksOf, blockDifferences, designHeight, designWidth, sleep, sourceDir, toPage,
} from './harness.js';

// A fixed wall clock, as the screen gallery uses, so the daily gift does not depend on the day.
export const now = 1798000000;

// Design points (720 x 1280, origin bottom left) of the controls the tests press.
export const points = {
  giftOk: [360, 440],
  stage1: [80, 260],
  stage2: [220, 260],
  mainExit: [680, 1240],
  mainMore: [580, 1070],
  resultMain: [160, 455],
  list: [360, 560],
};

// Runs in the page before any of its scripts: times each console line and counts, per animation
// frame, the frames the page ran and those in which the canvas was drawn (2-D or WebGL).
function instrument() {
  const bw = { lines: [], ticks: 0, drawn: 0, drew: false, firstDraw: -1, draws: [], kinds: {}, longTasks: [] };
  window.__bw = bw;
  performance.setResourceTimingBufferSize(100000);
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) bw.longTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch {
    // no long-task timing in this browser
  }
  for (const kind of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[kind];
    console[kind] = function (...args) {
      bw.lines.push([performance.now(), kind, args.map(String).join(' ')]);
      return original.apply(this, args);
    };
  }
  const mark = (kind) => {
    if (bw.firstDraw < 0) bw.firstDraw = performance.now();
    bw.drew = true;
    bw.kinds[kind] = (bw.kinds[kind] || 0) + 1;
  };
  const hook = (proto, kind, names) => {
    if (!proto) return;
    for (const name of names) {
      const original = proto[name];
      if (typeof original !== 'function') continue;
      proto[name] = function (...args) {
        mark(kind);
        return original.apply(this, args);
      };
    }
  };
  hook(window.CanvasRenderingContext2D?.prototype, '2d', ['putImageData', 'drawImage']);
  hook(window.WebGLRenderingContext?.prototype, 'webgl', ['drawArrays', 'drawElements']);
  hook(window.WebGL2RenderingContext?.prototype, 'webgl2', ['drawArrays', 'drawElements']);
  // The module's account of its frames' work since the last reset.
  bw.work = (reset) => (window.Module?._bw_frame_work
    ? JSON.parse(window.Module.ccall('bw_frame_work', 'string', ['number'], [reset])) : null);
  const tick = () => {
    bw.ticks++;
    if (bw.drew) {
      bw.drawn++;
      bw.draws.push(performance.now());
      bw.drew = false;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

export class Game {
  constructor(page, problems) {
    this.page = page;
    this.problems = problems;
    this.box = null;
    this.finger = null;
  }

  // Opens the page with query flags on a fresh tab of `context` (a browser or browser context).
  static async open(context, siteUrl, { viewport, flags = {}, ignoreUrl } = {}) {
    const page = await context.newPage();
    if (viewport) await page.emulate({ viewport, userAgent: await page.browser().userAgent() });
    await page.evaluateOnNewDocument(instrument);
    const { problems } = watchProblems(page, { ignoreUrl });
    const game = new Game(page, problems);
    await game.goto(siteUrl, flags);
    return game;
  }

  async goto(siteUrl, flags = {}) {
    const query = new URLSearchParams(flags).toString();
    await this.page.goto(query ? `${siteUrl}?${query}` : siteUrl, { waitUntil: 'load' });
    this.box = null;
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
    this.box = null;
  }

  lines() {
    return this.page.evaluate(() => window.__bw.lines);
  }

  // Waits for a log line matching `pattern` logged after line number `from`; returns [index, time, text].
  async waitForLine(pattern, { from = 0, timeoutMs = 60000 } = {}) {
    let seen = 0;
    return until(async () => {
      const lines = await this.lines();
      seen = lines.length;
      for (let i = from; i < lines.length; i++) if (pattern.test(lines[i][2])) return [i, lines[i][0], lines[i][2]];
      return null;
    }, { timeoutMs, everyMs: 50, what: () => `a log line ${pattern} (${seen} lines so far)` });
  }

  async lineCount() {
    return (await this.lines()).length;
  }

  // The game's view box inside the page, and a finger that touches through it.
  async view() {
    if (!this.box) {
      const rect = await this.page.$eval('canvas', (c) => {
        const r = c.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      });
      this.box = fitBox(rect);
      this.finger = new Finger(this.page, this.box);
    }
    return this.box;
  }

  async tap(x, y) {
    await this.view();
    await this.finger.tap(x, y);
  }

  async drag(x1, y1, x2, y2, ms) {
    await this.view();
    await this.finger.drag(x1, y1, x2, y2, ms);
  }

  // Frames the page ran (animation frames) and drew during `ms`.
  // A drag made inside the page, one touch move an animation frame, as a finger on a phone sends them
  // (the DevTools protocol's round trips are slower than frames on a busy machine).
  async dragInFrames(x1, y1, x2, y2, ms) {
    const box = await this.view();
    const a = toPage(box, x1, y1);
    const b = toPage(box, x2, y2);
    await this.page.evaluate((from, to, duration) => new Promise((done) => {
      const canvas = document.querySelector('canvas');
      const send = (type, p) => {
        const t = new Touch({ identifier: 7, target: canvas, clientX: p.x, clientY: p.y });
        const end = type === 'touchend';
        canvas.dispatchEvent(new TouchEvent(type, {
          touches: end ? [] : [t], targetTouches: end ? [] : [t], changedTouches: [t], bubbles: true, cancelable: true,
        }));
      };
      send('touchstart', from);
      const started = performance.now();
      const step = (now) => {
        const k = Math.min(1, (now - started) / duration);
        const p = { x: from.x + (to.x - from.x) * k, y: from.y + (to.y - from.y) * k };
        send(k < 1 ? 'touchmove' : 'touchend', p);
        if (k < 1) requestAnimationFrame(step);
        else done();
      };
      requestAnimationFrame(step);
    }), a, b, ms);
  }

  // With the module's own account of the frames' work (update, draw, present) in `work`.
  async frames(ms, during = () => sleep(ms)) {
    const before = await this.page.evaluate(() => {
      window.__bw.work(1);
      return [performance.now(), window.__bw.ticks, window.__bw.drawn];
    });
    await during();
    const after = await this.page.evaluate(() => [performance.now(), window.__bw.ticks, window.__bw.drawn, window.__bw.work(0)]);
    const seconds = (after[0] - before[0]) / 1000;
    return { run: (after[1] - before[1]) / seconds, drawn: (after[2] - before[2]) / seconds, seconds, work: after[3] };
  }

  // A file of the game's browser file system (the record lives under the writable folder).
  readFile(path) {
    return this.page.evaluate((p) => {
      const fs = window.FS ?? window.Module?.FS;
      try {
        return new TextDecoder().decode(fs.readFile(p));
      } catch {
        return null;
      }
    }, path);
  }

  // The view box's pixels, shrunk to blocks. The page's surface as it is composed: headless Chromium
  // composes an emulated phone's surface at one pixel per CSS pixel whatever the pixel ratio, so the
  // box is cut out at the picture's own scale.
  async blocks() {
    const box = await this.view();
    const session = await this.page.createCDPSession();
    const shot = await session.send('Page.captureScreenshot', { format: 'png', fromSurface: true });
    await session.detach();
    const png = Buffer.from(shot.data, 'base64');
    const scale = PNG.sync.read(png).width / (await this.page.evaluate(() => window.innerWidth));
    const blocks = blocksOf(png, { crop: { x: box.x * scale, y: box.y * scale, width: box.width * scale, height: box.height * scale } });
    blocks.png = png;
    return blocks;
  }
}

export { designWidth, designHeight };

// The headless desktop program's picture of the same screen: an input script from a fresh record,
// three screenshots moments apart so that moving parts (confetti, twinkles) can be left out.
export function desktopScreen(steps, { flags = [], nativeBuild = process.env.BW_NATIVE_BUILD } = {}) {
  const build = nativeBuild || path.join(sourceDir, 'build');
  const work = mkdtempSync(path.join(tmpdir(), 'bw-desktop-ref-'));
  try {
    const shots = ['a', 'b', 'c'].map((n) => path.join(work, `${n}.png`));
    const script = [...steps, ...shots.flatMap((s) => [`screenshot ${s}`, 'wait 0.4']), 'quit'].join('\n');
    writeFileSync(path.join(work, 'script.txt'), `${script}\n`);
    execFileSync(path.join(build, 'desktop/brindlewick'), ['--headless', '--writable', path.join(work, 'w'),
      '--now', String(now), ...flags, '--input-script', path.join(work, 'script.txt')], { stdio: 'pipe' });
    const pngs = shots.map((s) => readFileSync(s));
    const pictures = pngs.map((p) => blocksOf(p));
    return { blocks: pictures[0], still: stillBlocks(pictures), png: pngs[0] };
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// Blocks that stay put across pictures of one screen taken moments apart.
function stillBlocks(pictures) {
  const [first, ...rest] = pictures;
  const n = first.length / 3;
  const still = new Array(n).fill(true);
  for (const other of rest) {
    for (let i = 0; i < n; i++) {
      for (let c = 0; c < 3; c++) if (Math.abs(first[i * 3 + c] - other[i * 3 + c]) >= 6) still[i] = false;
    }
  }
  return still;
}

// Each still block's largest channel difference from the desktop's, sorted; asserts as the window test
// does: scaling rounds a little everywhere, a missing picture or a shifted layout moves many blocks far.
// `share`: the part of the still blocks that must be close (a screen with confetti falling across it
// leaves fewer blocks still from one moment to the next). `minStill`: the part of all blocks that must
// be still for the comparison to mean anything (less where a test leaves a region out on purpose).
export function assertLooksLike(got, want, what, { share = 0.97, minStill = 0.5 } = {}) {
  const keep = [];
  for (let i = 0; i < want.still.length; i++) if (want.still[i]) keep.push(i);
  const pick = (blocks) => keep.flatMap((i) => [blocks[i * 3], blocks[i * 3 + 1], blocks[i * 3 + 2]]);
  const d = blockDifferences(pick(got), pick(want.blocks));
  const median = d[Math.floor(d.length / 2)];
  const high = d[Math.floor(d.length * share)];
  if (!(keep.length > want.still.length * minStill && median < 3 && high < 24)) {
    // Both pictures kept for a person to look at.
    const dir = mkdtempSync(path.join(tmpdir(), 'bw-web-look-'));
    if (got.png) writeFileSync(path.join(dir, 'browser.png'), got.png);
    writeFileSync(path.join(dir, 'desktop.png'), want.png);
    throw new Error(`${what}: ${keep.length} still blocks of ${want.still.length}, median difference ${median.toFixed(1)}, ${Math.round(share * 100)}th percentile ${high.toFixed(1)} (pictures in ${dir})`);
  }
}
