// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the lesson's web page in headless Chromium (perf/web_page.sh runs it):
// - what the page loads, raw and gzip-compressed;
// - navigation to the first frame, presented and painted (the animation frame after it), median
//   of RUNS fresh loads; and the accessibility mirror made after it (how long its making took,
//   and when it was done after the first frame was painted), where the page makes one;
// - the pull up the board ("движение тела") from its click until "высота" is shown enabled,
//   median of RUNS runs (its floor is 92 paced steps of 50 ms);
// - idling on the title page for IDLE_S seconds: animation frames asked for, frames presented,
//   and the renderer's main-thread time.
//
//   node perf/web_page.mjs [PAGE] [RUNS] [IDLE_S]
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { Lesson, launch, pageFile } from '../tests/e2e/web/lesson_page.mjs';

const file = path.resolve(process.argv[2] || pageFile);
const runs = Number(process.argv[3] || 5);
const idleS = Number(process.argv[4] || 5);
const url = pathToFileURL(file).href;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${Math.round(x)} ms`;

const browser = await launch();
try {
  // Everything the page asks for, and its size.
  {
    const page = await browser.newPage();
    const loaded = [];
    page.on('request', (r) => loaded.push(r.url()));
    await page.goto(url);
    await new Lesson(page).waitForFirstFrame();
    await page.waitForTimeout(500);
    let raw = 0, gz = 0;
    for (const u of new Set(loaded)) {
      if (!u.startsWith('file:')) continue;
      const data = fs.readFileSync(new URL(u));
      raw += data.length;
      gz += zlib.gzipSync(data, { level: 9 }).length;
    }
    const others = [...new Set(loaded)].filter((u) => !u.startsWith('file:') && !u.startsWith('data:'));
    console.log(`loaded: ${new Set(loaded).size - others.length} file(s), ${raw} bytes, ${gz} gzip -9` +
                (others.length ? `; also asked for ${others.join(' ')}` : ''));
    await page.close();
  }

  const first = [], shown = [], mirrorTook = [], mirrorAfter = [];
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage({ viewport: { width: 1584, height: 682 } });
    await page.goto(url);
    const lesson = new Lesson(page);
    await lesson.waitForFirstFrame();
    await page.waitForFunction(() => Module.inclineWeb.stats().firstShownMs !== null);
    const s = await lesson.stats();
    first.push(s.firstFrameMs);
    shown.push(s.firstShownMs);
    if ('mirrorBuiltMs' in s) {
      await page.waitForFunction(() => Module.inclineWeb.stats().mirrorBuiltMs !== null);
      const m = await lesson.stats();
      mirrorTook.push(m.mirrorBuiltMs - m.mirrorStartMs);
      mirrorAfter.push(m.mirrorBuiltMs - m.firstShownMs);
    }
    await page.close();
  }
  console.log(`first frame: presented, median ${ms(median(first))} (${first.map(ms).join(', ')}); ` +
              `painted, median ${ms(median(shown))} (${shown.map(ms).join(', ')})`);
  if (mirrorTook.length) {
    const ms1 = (x) => `${x.toFixed(1)} ms`;
    console.log(`accessibility mirror: made in a median ${ms1(median(mirrorTook))} (${mirrorTook.map(ms1).join(', ')}), ` +
                `done a median ${ms(median(mirrorAfter))} after the first frame was painted`);
  }

  const pulls = [];
  for (let i = 0; i < runs; i++) {
    const lesson = await Lesson.open(browser, { url });
    await lesson.click('Btn_exp1');
    await lesson.click('Btn_brus');
    await lesson.waitEnabled('Btn_brus_dviz');
    await lesson.page.waitForTimeout(300);
    const c = await lesson.control('Btn_brus_dviz');
    const p = await lesson.toPage(c.x + c.width / 2, c.y + c.height / 2);
    // The moment "высота" first reaches the screen enabled, as the frame that shows it is presented.
    await lesson.page.evaluate(() => {
      window.pullDone = null;
      Module.inclineWeb.onPresent = () => {
        if (window.pullDone === null && Module.inclineWeb.query('enabled Btn_h') === 'true') window.pullDone = performance.now();
      };
    });
    await lesson.page.mouse.move(p.x, p.y);
    await lesson.page.mouse.down();
    await lesson.page.evaluate(() => { window.pullStart = performance.now(); });
    await lesson.page.mouse.up();  // a speed button acts on release
    await lesson.page.waitForFunction(() => window.pullDone !== null, null, { timeout: 30000, polling: 500 });
    pulls.push(await lesson.page.evaluate(() => window.pullDone - window.pullStart));
    await lesson.page.close();
  }
  console.log(`step 2, click to "высота" enabled: median ${ms(median(pulls))} (${pulls.map(ms).join(', ')}); floor 4600 ms`);

  {
    const page = await browser.newPage({ viewport: { width: 1584, height: 682 } });
    await page.addInitScript(() => {
      window.framesAsked = 0;
      const ask = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => { window.framesAsked++; return ask(f); };
    });
    await page.goto(url);
    const lesson = new Lesson(page);
    await lesson.waitForFirstFrame();
    await page.waitForTimeout(1000);  // the other pages' pictures are drawn after the first frame
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = { stats: await lesson.stats(), frames: await page.evaluate(() => window.framesAsked), task: await task() };
    await page.waitForTimeout(idleS * 1000);
    const after = { stats: await lesson.stats(), frames: await page.evaluate(() => window.framesAsked), task: await task() };
    console.log(`idle on the title page for ${idleS} s: ${after.frames - before.frames} animation frames asked for, ` +
                `${after.stats.presents - before.stats.presents} frames presented, ` +
                `${ms((after.task - before.task) * 1000)} of the renderer's main thread`);
    await page.close();
  }
} finally {
  await browser.close();
}
