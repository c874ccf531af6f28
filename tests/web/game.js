// The game's page as the tests and the benchmark see it: opened with the desktop's flags in its query
// string, its log lines (timed), the frames the page ran and drew, touches at design coordinates, the
// record in its browser file system.
import { fitBox, Finger, until, watchProblems, blocksOf, designHeight, designWidth, sleep } from './harness.js';

// A fixed wall clock, as the screen gallery uses, so the daily gift does not depend on the day.
export const now = 1798000000;

// Design points (720 x 1280, origin bottom left) of the controls the tests press.
export const points = {
  giftOk: [360, 440],
  stage1: [80, 260],
  stage2: [220, 260],
  mainExit: [680, 1240],
  resultMain: [160, 455],
  list: [360, 560],
};

// Runs in the page before any of its scripts: times each console line and counts, per animation
// frame, the frames the page ran and those in which the canvas was drawn (2-D or WebGL).
function instrument() {
  const bw = { lines: [], ticks: 0, drawn: 0, drew: false, firstDraw: -1, draws: [] };
  window.__bw = bw;
  performance.setResourceTimingBufferSize(100000);
  for (const kind of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[kind];
    console[kind] = function (...args) {
      bw.lines.push([performance.now(), kind, args.map(String).join(' ')]);
      return original.apply(this, args);
    };
  }
  const mark = () => {
    if (bw.firstDraw < 0) bw.firstDraw = performance.now();
    bw.drew = true;
  };
  const hook = (proto, names) => {
    if (!proto) return;
    for (const name of names) {
      const original = proto[name];
      if (typeof original !== 'function') continue;
      proto[name] = function (...args) {
        mark();
        return original.apply(this, args);
      };
    }
  };
  hook(window.CanvasRenderingContext2D?.prototype, ['putImageData', 'drawImage']);
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    hook(gl?.prototype, ['drawArrays', 'drawElements']);
  }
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
  async frames(ms, during = () => sleep(ms)) {
    const before = await this.page.evaluate(() => [performance.now(), window.__bw.ticks, window.__bw.drawn]);
    await during();
    const after = await this.page.evaluate(() => [performance.now(), window.__bw.ticks, window.__bw.drawn]);
    const seconds = (after[0] - before[0]) / 1000;
    return { run: (after[1] - before[1]) / seconds, drawn: (after[2] - before[2]) / seconds, seconds };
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

  // The view box's pixels, shrunk to blocks.
  async blocks() {
    const box = await this.view();
    const png = await this.page.screenshot({ clip: { x: box.x, y: box.y, width: box.width, height: box.height } });
    return blocksOf(png);
  }
}

export { designWidth, designHeight };
