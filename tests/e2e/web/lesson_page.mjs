// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the lesson's page in Debian's Chromium as a pupil would (mouse and keyboard on the
// canvas), reads the program's state through the page's query hook, and compares the canvas
// with frames the native scripted runner renders of the same actions.
import { execFileSync, execSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const pageFile = process.env.INCLINE_WEB_PAGE || path.join(root, 'dist/web/incline-lab.html');
export const pageUrl = pathToFileURL(pageFile).href;
export const scriptRunner = process.env.INCLINE_SCRIPT_RUNNER || path.join(root, 'build/release/incline-lab-script');

// The browser the machine has (Debian's chromium on PATH, or $CHROMIUM); never a download.
// $INCLINE_CHROMIUM_ARGS adds switches (a measurement's --force-renderer-accessibility: the
// browser as a screen reader has it).
export async function launch() {
  const executablePath = process.env.CHROMIUM || execSync('command -v chromium', { encoding: 'utf8' }).trim();
  return chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', ...(process.env.INCLINE_CHROMIUM_ARGS?.split(' ').filter(Boolean) ?? [])],
  });
}

// Absolute client coordinates of every control, from the state's parent-relative ones.
function placed(state) {
  const byName = new Map(state.controls.map((c) => [c.name, c]));
  const out = new Map();
  for (const c of state.controls) {
    let x = c.left, y = c.top;
    for (let p = byName.get(c.parent); p; p = byName.get(p.parent)) {
      x += p.left;
      y += p.top;
    }
    out.set(c.name, Object.assign({}, c, { x, y }));
  }
  return out;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A Playwright page as the few calls a lesson is driven with (those of tests/e2e/web/engines.mjs's
// tabs): evaluate in the page, click at a CSS point.
function playwrightTab(page) {
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    tap: (x, y) => page.mouse.click(x, y),
  };
}

// In the page: the canvas against a PNG (base64), leaving out `masks` (client rectangles {x, y,
// width, height}): how many pixels differ, by how much at most, and where; `inside` counts those
// of them that lie in the rectangles `apart`. Self-contained, as every engine sends it as source.
export async function comparePixels({ png, masks, apart }) {
  const blob = await (await fetch(`data:image/png;base64,${png}`)).blob();
  const img = await createImageBitmap(blob);
  const lesson = document.getElementById('lesson');
  if (img.width !== lesson.width || img.height !== lesson.height)
    return { sizeDiffers: true, size: [img.width, img.height], canvas: [lesson.width, lesson.height] };
  const c = document.createElement('canvas');
  c.width = img.width;
  c.height = img.height;
  const g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  const want = g.getImageData(0, 0, c.width, c.height).data;
  const got = lesson.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const within = (list, x, y) => list.some((m) => x >= m.x && y >= m.y && x < m.x + m.width && y < m.y + m.height);
  let count = 0, maxDelta = 0, box = null;
  const inside = { count: 0, maxDelta: 0, area: apart.reduce((a, m) => a + m.width * m.height, 0) };
  for (let i = 0; i < want.length; i += 4) {
    const d = Math.max(Math.abs(want[i] - got[i]), Math.abs(want[i + 1] - got[i + 1]), Math.abs(want[i + 2] - got[i + 2]));
    if (!d) continue;
    const x = (i / 4) % c.width, y = Math.floor(i / 4 / c.width);
    if (within(masks, x, y)) continue;
    if (within(apart, x, y)) {
      inside.count++;
      inside.maxDelta = Math.max(inside.maxDelta, d);
      continue;
    }
    count++;
    maxDelta = Math.max(maxDelta, d);
    box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
  }
  return { count, maxDelta, box, inside, pixels: c.width * c.height };
}

export class Lesson {
  // `page`: a Playwright page; `tab`: what drives it, an engine's tab (tests/e2e/web/engines.mjs).
  constructor(page, tab = playwrightTab(page)) {
    this.page = page;
    this.tab = tab;
  }

  // Opens the page at `url` in a new tab of `browser` sized to show the client area 1:1.
  static async open(browser, { url = pageUrl, viewport = { width: 1584, height: 682 } } = {}) {
    const page = await browser.newPage({ viewport });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const lesson = new Lesson(page);
    lesson.errors = errors;
    await page.goto(url);
    await lesson.waitForFirstFrame();
    return lesson;
  }

  // In the page; an engine's driver that answers with what was thrown throws it here.
  async evaluate(fn, arg) {
    const v = await this.tab.evaluate(fn, arg);
    if (v && typeof v === 'object' && 'thrown' in v) throw new Error(v.thrown);
    return v;
  }

  // Until `fn(arg)` in the page is true (polled every 50 ms); its last value.
  async waitForPage(fn, arg, timeout = 20000, what = 'the page') {
    const end = Date.now() + timeout;
    for (;;) {
      const v = await this.evaluate(fn, arg).catch(() => null);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${fn.toString().slice(0, 200)} ${JSON.stringify(arg)}`);
      await sleep(50);
    }
  }

  async waitForFirstFrame() {
    await this.waitForPage(() => !!(window.Module && Module.inclineWeb && Module.inclineWeb.stats().firstFrameMs !== null),
      null, 30000, 'the first frame');
  }

  async state() {
    return JSON.parse(await this.evaluate(() => Module.inclineWeb.query('state')));
  }

  async controls() {
    return placed(await this.state());
  }

  async control(name) {
    const c = (await this.controls()).get(name);
    if (!c) throw new Error(`no control named ${name}`);
    return c;
  }

  // The page coordinates of a client point (layout pixels), whatever the scale the program draws
  // at and the size the canvas is shown at.
  async toPage(x, y) {
    const [box, w, h, scale] = await this.evaluate(() => {
      const c = document.getElementById('lesson');
      const r = c.getBoundingClientRect();
      return [{ x: r.x, y: r.y, width: r.width, height: r.height }, c.width, c.height, Module.inclineWeb.scale()];
    });
    return { x: box.x + (x * scale * box.width) / w, y: box.y + (y * scale * box.height) / h };
  }

  async click(name) {
    const c = await this.control(name);
    const p = await this.toPage(c.x + c.width / 2, c.y + c.height / 2);
    await this.tab.tap(p.x, p.y);
  }

  async waitUntil(predicate, arg, timeout = 20000) {
    await this.waitForPage(
      ({ source, arg }) => !!new Function('state', 'arg', `return (${source})(state, arg);`)(JSON.parse(Module.inclineWeb.query('state')), arg),
      { source: predicate.toString(), arg }, timeout, 'the lesson');
  }

  async waitEnabled(name, timeout) {
    await this.waitUntil((s, n) => s.controls.find((c) => c.name === n).enabled, name, timeout);
  }

  async stats() {
    return this.evaluate(() => Module.inclineWeb.stats());
  }

  // Compares the canvas with a PNG (comparePixels).
  async compareWith(pngFile, masks = [], apart = []) {
    return this.evaluate(comparePixels, { png: fs.readFileSync(pngFile).toString('base64'), masks, apart });
  }

  async canvasPng(file) {
    const data = await this.evaluate(() => document.getElementById('lesson').toDataURL('image/png'));
    fs.writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
  }
}

// Runs the native scripted runner on `lines` in a fresh directory (with its options `args`: the
// screen, frame and density); `shot NAME` and `dump NAME` lines name files in it. Returns the
// directory.
export function runNative(lines, args = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'incline-native-'));
  const script = lines.map((l) => l.replace(/^(shot|dump) (\S+)$/, (_, verb, f) => `${verb} ${path.join(dir, f)}`)).join('\n');
  execFileSync(scriptRunner, args, { input: script + '\n', stdio: ['pipe', 'inherit', 'inherit'] });
  return dir;
}

export function readDump(file) {
  return placed(JSON.parse(fs.readFileSync(file, 'utf8')));
}
