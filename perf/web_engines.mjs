// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson's page in each engine of tests/e2e/web/engines.mjs (perf/web_page.sh runs it), at the
// desktop's 1584 x 682 and ratio 1:
// - navigation to the first frame presented, median of RUNS fresh loads;
// - the pull up the board ("движение тела"), from the release of the click on it until the
//   frame that shows "высота" enabled is presented, median of RUNS (floor: 92 pauses of 50 ms);
// - idling on the title page for IDLE_S seconds: timers set, animation frames asked for and
//   frames presented;
// - the engine's own start: when the first script of a page that holds nothing else runs, loaded
//   from file:// the same way (Firefox loads file:// pages in a process of their own), and the
//   first frame less that; last, each engine's first frame as a ratio to Chromium's, both ways.
//
//   node perf/web_engines.mjs [RUNS] [IDLE_S]     ($INCLINE_ENGINES picks engines)
import { engines } from '../tests/e2e/web/engines.mjs';
import { pageUrl } from '../tests/e2e/web/lesson_page.mjs';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const runs = Number(process.argv[2] || 5);
const idleS = Number(process.argv[3] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${Math.round(x)} ms`;
const sleep = (t) => new Promise((r) => setTimeout(r, t));
const desktop = { width: 1584, height: 682, dpr: 1 };

async function until(tab, fn, arg, timeout = 30000) {
  const end = Date.now() + timeout;
  while (!(await tab.evaluate(fn, arg))) {
    if (Date.now() > end) throw new Error(`timed out: ${fn}`);
    await sleep(20);
  }
}

const firstFrame = (tab) => until(tab, () => !!(window.Module && Module.inclineWeb && Module.inclineWeb.stats().firstFrameMs !== null));

// The CSS centre of a control (the canvas is at its device pixels from the top left here).
function centre(name) {
  const state = JSON.parse(Module.inclineWeb.query('state'));
  const byName = new Map(state.controls.map((c) => [c.name, c]));
  const c = byName.get(name);
  let x = c.left + c.width / 2, y = c.top + c.height / 2;
  for (let p = byName.get(c.parent); p; p = byName.get(p.parent)) { x += p.left; y += p.top; }
  const box = document.getElementById('lesson').getBoundingClientRect(), s = Module.inclineWeb.scale() / devicePixelRatio;
  return { x: box.left + x * s, y: box.top + y * s };
}

async function click(tab, name) {
  const p = await tab.evaluate(centre, name);
  await tab.tap(p.x, p.y, false);
}

const emptyDir = mkdtempSync(join(tmpdir(), 'incline-empty-'));
const emptyPage = join(emptyDir, 'empty.html');
writeFileSync(emptyPage, '<!DOCTYPE html><meta charset="utf-8"><title>-</title><script>window.startMs = performance.now();</script>\n');
const emptyUrl = pathToFileURL(emptyPage).href;
const firsts = new Map();

for (const engine of engines()) {
  if (!engine.executable) { console.log(`${engine.name}: not installed`); continue; }
  await engine.start();
  try {
    const first = [], starts = [];
    for (let i = 0; i < runs; i++) {
      const tab = await engine.open(pageUrl, desktop);
      await firstFrame(tab);
      first.push(await tab.evaluate(() => Module.inclineWeb.stats().firstFrameMs));
      await tab.close();
      const empty = await engine.open(emptyUrl, desktop);
      await until(empty, () => typeof window.startMs === 'number');
      starts.push(await empty.evaluate(() => window.startMs));
      await empty.close();
    }
    firsts.set(engine.name, { first: median(first), start: median(starts) });
    const pulls = [];
    for (let i = 0; i < runs; i++) {
      const tab = await engine.open(pageUrl, desktop);
      await firstFrame(tab);
      await click(tab, 'Btn_exp1');
      await click(tab, 'Btn_brus');
      await until(tab, () => Module.inclineWeb.query('enabled Btn_brus_dviz') === 'true' && JSON.parse(Module.inclineWeb.query('state')).steps_running === 0);
      await sleep(300);
      await tab.evaluate(() => {
        window.pullStart = null;
        window.pullDone = null;
        document.getElementById('lesson').addEventListener('mouseup', () => { window.pullStart = performance.now(); }, { once: true });
        Module.inclineWeb.onPresent = () => {
          if (window.pullStart !== null && window.pullDone === null && Module.inclineWeb.query('enabled Btn_h') === 'true') window.pullDone = performance.now();
        };
      });
      await click(tab, 'Btn_brus_dviz');
      await until(tab, () => window.pullDone !== null);
      pulls.push(await tab.evaluate(() => window.pullDone - window.pullStart));
      await tab.close();
    }
    let idle;
    {
      const tab = await engine.open(pageUrl, desktop);
      await firstFrame(tab);
      await sleep(1000);  // the other pages' pictures are drawn after the first frame
      // Counted until the idle time is over: WebKitGTK's WebDriver sets a timer of its own in the
      // page for the script that reads the counts.
      await tab.evaluate((s) => {
        const until = performance.now() + s * 1000;
        window.idle = { timers: 0, frames: 0, presents: Module.inclineWeb.stats().presents };
        const setT = window.setTimeout, setI = window.setInterval, raf = window.requestAnimationFrame;
        const count = (what) => { if (performance.now() < until) window.idle[what]++; };
        window.setTimeout = (...a) => { count('timers'); return setT(...a); };
        window.setInterval = (...a) => { count('timers'); return setI(...a); };
        window.requestAnimationFrame = (f) => { count('frames'); return raf(f); };
      }, idleS);
      await sleep(idleS * 1000);
      idle = await tab.evaluate(() => Object.assign({}, window.idle, { presents: Module.inclineWeb.stats().presents - window.idle.presents }));
      await tab.close();
    }
    const pull = median(pulls);
    console.log(`${engine.name}: first frame presented, median ${ms(median(first))} (${first.map(ms).join(', ')}); ` +
                `step 2 median ${ms(pull)} (${pulls.map(ms).join(', ')}), ${((pull / 4600 - 1) * 100).toFixed(1)} % over its 4600 ms floor; ` +
                `idle ${idleS} s on the title page: ${idle.timers} timers, ${idle.frames} animation frames, ${idle.presents} frames presented; ` +
                `the engine's own start ${ms(median(starts))} (${starts.map(ms).join(', ')}), first frame less it ${ms(median(first) - median(starts))}`);
  } finally {
    await engine.stop();
  }
}
rmSync(emptyDir, { recursive: true, force: true });

const chromium = [...firsts.keys()].find((n) => /chrom/i.test(n));
if (chromium) {
  const c = firsts.get(chromium);
  for (const [name, f] of firsts) {
    console.log(`${name}: first frame ${(f.first / c.first).toFixed(2)}x ${chromium}'s, ` +
                `less each engine's own start ${((f.first - f.start) / (c.first - c.start)).toFixed(2)}x`);
  }
}
