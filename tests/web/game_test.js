// The browser build in headless Chromium, served from loopback: its screens look as the headless
// desktop program draws them, a phone's touches clear a stage, the record survives reloads, the
// service worker starts the game with the server gone, the back button is the game's back key, and
// the sample content server's agreement and cross-promotion page load over the page's fetch.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, serveSite, startContentServer, sourceDir, phone, window720, sleep, until } from './harness.js';
import { Game, desktopScreen, assertLooksLike, now, points } from './game.js';

const siteDir = process.env.BW_WEB_SITE;
const record = '/save/playerInfomation.json';
// Past the intro: a later start may show the cross-promotion page before the menu.
const pastIntro = /^(mainScene|moreScene)$/;
let site;
let content;
let chrome;

// Taps along a board's stored answer: its start pin, then each pin of the path.
function answerTaps(stage) {
  const m = JSON.parse(readFileSync(path.join(sourceDir, `resources/data/map_stage${stage}.json`), 'utf8'));
  return [m.startPin, ...m.answer].map((p) => [m.pinPoints[2 * p], m.pinPoints[2 * p + 1]]);
}

// The language packages the page fetched (res-lang-XX.*), from its resource timing.
const fetchedLanguages = (game) => game.page.evaluate(() => [...new Set(performance.getEntriesByType('resource')
  .map((e) => /\/res-lang-([a-z]+)\./.exec(e.name)?.[1]).filter(Boolean))].sort());

async function readRecord(game) {
  const text = await until(() => game.readFile(record), { what: `the record ${record}` });
  return JSON.parse(text);
}

// The desktop's steps to the main menu with the day's gift taken, from a first start.
const menuSteps = ['wait 3', `tap ${points.giftOk.join(' ')}`, 'wait 1'];

// Runs fn(context) in a fresh profile (its own storage, workers and caches).
async function inFreshProfile(fn) {
  const context = await chrome.browser.createBrowserContext();
  try {
    return await fn(context);
  } finally {
    await context.close();
  }
}

// Opens the page on a first start and takes the day's gift, as menuSteps do.
async function openToMenu(context, { url = site.url, viewport = phone, flags }) {
  const game = await Game.open(context, url, { viewport, flags: { now, ...flags } });
  await game.waitForLine(/^mainScene$/);
  await sleep(2000);
  await game.tap(...points.giftOk);
  await sleep(1500);
  return game;
}

before(async () => {
  assert.ok(siteDir, 'BW_WEB_SITE names the built site');
  site = await serveSite(siteDir);
  content = await startContentServer();
  chrome = await launch({ trustKeys: [content.trustKey] });
});

after(async () => {
  await chrome?.close();
  await content?.stop();
  await site?.stop();
});

test('the main menu, and the exit popup from the browser\'s back button, look as on the desktop', async () => {
  const wantMenu = desktopScreen(menuSteps, { flags: ['--lang', 'en'] });
  const wantExit = desktopScreen([...menuSteps, `tap ${points.mainExit.join(' ')}`, 'wait 1'], { flags: ['--lang', 'en'] });

  await inFreshProfile(async (context) => {
    const game = await openToMenu(context, { viewport: window720, flags: { lang: 'en' } });
    assertLooksLike(await game.blocks(), wantMenu, 'the main menu');
    // The tap was a gesture: the sound runs from here on, with the music setting as it was.
    await until(() => game.page.evaluate(() => window.Module.SDL2?.audioContext?.state === 'running'),
      { timeoutMs: 10000, what: 'the audio running after a tap' });
    assert.equal((await readRecord(game)).Bgm, true);
    // The back button after a first gesture: the game's back key, not a page left behind.
    const address = game.page.url();
    await game.page.evaluate(() => history.back());
    await sleep(1500);
    assert.equal(game.page.url(), address);
    assertLooksLike(await game.blocks(), wantExit, 'the exit popup');
    assert.deepEqual(game.problems, []);
  });
});

test('on dense phone screens the game fills its box as the desktop draws it', async () => {
  const want = desktopScreen(menuSteps, { flags: ['--lang', 'en'] });
  for (const deviceScaleFactor of [2, 3]) {
    await inFreshProfile(async (context) => {
      const game = await openToMenu(context, { viewport: { ...phone, deviceScaleFactor }, flags: { lang: 'en' } });
      assertLooksLike(await game.blocks(), want, `the menu at ${deviceScaleFactor} device pixels a CSS pixel`);
      assert.deepEqual(game.problems, []);
    });
  }
});

test('on a phone: stage 1 cleared by touch, reloads keep stage 2 and the gold, offline too', async () => {
  const taps = answerTaps(1);
  const steps = [...menuSteps, `tap ${points.stage1.join(' ')}`, 'wait 2.5', ...taps.map((p) => `tap ${p.join(' ')}`),
    'wait 3'];
  const wantResult = desktopScreen(steps, { flags: ['--lang', 'en'] });

  const context = await chrome.browser.createBrowserContext();
  const own = await serveSite(siteDir);
  try {
    const flags = { lang: 'en', 'content-server': content.base, 'policy-server': content.base };
    const game = await openToMenu(context, { url: own.url, flags });
    const fresh = await readRecord(game);
    assert.deepEqual(await fetchedLanguages(game), []);
    await game.tap(...points.stage1);
    await sleep(3000);
    for (const p of taps) {
      await game.tap(...p);
      await sleep(150);
    }
    await sleep(3000);
    // Confetti falls across the popup: nine blocks in ten must match.
    assertLooksLike(await game.blocks(), wantResult, 'the result popup', { share: 0.9 });
    const cleared = await readRecord(game);
    assert.equal(cleared.challengeStageNumber, 2);
    assert.equal(cleared.gold, fresh.gold);

    // The record lives in IndexedDB: a reload finds it.
    await game.reload();
    await game.waitForLine(pastIntro);
    const reloaded = await readRecord(game);
    assert.equal(reloaded.challengeStageNumber, 2);
    assert.equal(reloaded.gold, cleared.gold);

    // The whole game cached by the worker: with the site's server stopped, a reload still starts.
    await until(() => game.page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r?.active && navigator.serviceWorker.controller);
    }), { timeoutMs: 60000, what: 'the service worker taking over' });
    await until(() => game.page.evaluate(async () => (await caches.keys()).length === 1), { what: 'the offline copy' });
    await own.stop();
    await game.reload();
    await game.waitForLine(pastIntro);
    const offline = await readRecord(game);
    assert.equal(offline.challengeStageNumber, 2);
    assert.equal(offline.gold, cleared.gold);
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
    await own.stop();
  }
});

test('Korean: the agreement, and the cross-promotion page, from the sample content server', async () => {
  const server = ['--content-server', content.base, '--policy-server', content.base, '--ca-file', content.caFile];
  const wantAgreement = desktopScreen(['settle 10', 'wait 1'], { flags: ['--lang', 'ko', ...server] });
  const moreSteps = ['wait 3', 'settle 10', `tap ${points.giftOk.join(' ')}`, 'wait 1', `tap ${points.mainMore.join(' ')}`,
    'settle 10', 'wait 1.5'];
  const wantMore = desktopScreen(moreSteps, { flags: ['--lang', 'en', ...server] });
  // The page deals the games in a random order, so only its frame is compared: the header above the
  // grid and the buttons below it (rows of 20 design units, 36 blocks a row).
  for (let row = 8; row < 56; row++) for (let col = 0; col < 36; col++) wantMore.still[row * 36 + col] = false;
  const flags = { now, 'content-server': content.base, 'policy-server': content.base };

  for (const [lang, want, what] of [['ko', wantAgreement, 'the agreement'], ['en', wantMore, 'the cross-promotion page']]) {
    await inFreshProfile(async (context) => {
      const asked = content.requests().length;
      const game = await Game.open(context, site.url, { viewport: phone, flags: { ...flags, lang } });
      // A first Korean start opens with the agreement, the others with the intro.
      await game.waitForLine(lang === 'ko' ? /AgreeScene Start/ : /IntroScene Start/);
      if (lang === 'ko') {
        await until(() => content.requests().slice(asked).some((r) => r.startsWith('/policy_ver_check/')),
          { what: 'the policy check' });
        await sleep(2500);
      } else {
        await game.waitForLine(/^mainScene$/);
        await sleep(2000);
        await game.tap(...points.giftOk);
        await sleep(1500);
        await game.tap(...points.mainMore);
        await until(() => content.requests().slice(asked).some((r) => /\.(png|webp)$/.test(r)), { what: 'the promotion pictures' });
        await sleep(2500);
      }
      assertLooksLike(await game.blocks(), want, what, { minStill: lang === 'ko' ? 0.5 : 0.2 });
      assert.deepEqual(game.problems, []);
    });
  }
});

test('a second tab waits for the first, then starts with the gold the first one saved', async () => {
  await inFreshProfile(async (context) => {
    const first = await openToMenu(context, { flags: { lang: 'en' } });
    const gold = (await readRecord(first)).gold;
    assert.ok(gold > 0);

    const second = await Game.open(context, site.url, { viewport: phone, flags: { lang: 'en', now } });
    const message = () => second.page.$eval('#message', (m) => (getComputedStyle(m).display !== 'none' ? m.textContent : ''));
    await until(message, { what: 'the second tab\'s message' });
    assert.match(await message(), /another tab/);
    await sleep(1500);
    assert.equal(await second.page.evaluate(() => !!window.Module?.bwStarted), false);

    await first.page.close();
    await second.waitForLine(pastIntro);
    assert.equal(await message(), '');
    assert.equal((await readRecord(second)).gold, gold);
    assert.deepEqual([...first.problems, ...second.problems], []);
  });
});

test('another language fetches its own pictures and fonts only, and its menu looks as on the desktop', async () => {
  for (const lang of ['ja', 'th']) {
    const want = desktopScreen(menuSteps, { flags: ['--lang', lang] });
    await inFreshProfile(async (context) => {
      const game = await openToMenu(context, { viewport: window720, flags: { lang } });
      assertLooksLike(await game.blocks(), want, `the ${lang} menu`);
      assert.deepEqual(await fetchedLanguages(game), [lang]);
      assert.deepEqual(game.problems, []);
    });
  }
});
