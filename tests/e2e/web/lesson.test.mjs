// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson's page in each of the three engines (tests/e2e/web/engines.mjs), loaded from file:// and
// driven with the mouse and the keyboard as a pupil does; its frames are compared with those the
// native scripted runner draws after the same actions. What an engine's driver cannot do is
// skipped there with the reason.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { engines } from './engines.mjs';
import { Lesson, pageFile, pageUrl, readDump, runNative } from './lesson_page.mjs';

const GREEN = '#008000';
const CELLS = ['Edit_p', 'Edit_h', 'Edit_ap', 'Edit_F', 'Edit_s', 'Edit_az', 'Edit_kpd'];
const ANSWERS = ['1,8', '0,05', '0,09', '1,4', '0,25', '0,35', '26'];
// The controls whose geometry, visibility and enabled state make up the bench's state.
const BENCH = ['Img_pruz', 'Img_ukaz', 'Img_brus', 'Img_brus_n', 'Img_din', 'Img_lin', 'Img_lin_kor', 'Rx_zapis',
               'Btn_brus', 'Btn_brus_dviz', 'Btn_h', 'Btn_h_v', 'Btn_s', 'Btn_s_v', 'Btn_prov', 'Btn_povt', 'Lbl_rez',
               'Lbl_gotov'];

// The same pixels as the desktop draws, but where the two builds compute differently:
// - a few antialiased edge pixels of some glyphs are one level apart, and the formula's italic
//   η, fitted to its box by the ink extents of trial sizes, comes out slightly different (not
//   from the build's FreeType options, FreeType's x86-64 arithmetic or pixman's SIMD paths:
//   each was measured on the native side);
// - the page's libm (Emscripten's) and glibc's give other last bits of sin, cos, pow, exp and
//   atan2 for some arguments, so the wood grain, drawn as a great many sine-wave strokes, has
//   some strokes a fraction of a pixel elsewhere.
// Those pictures may differ in at most a tenth of their pixels; everything else by one level.
const COMPUTED = ['Image3', 'Image7', 'Img_brus', 'Img_brus_n', 'Img_lin', 'Img_lin_kor'];

async function assertSameFrame(lesson, png, what, masks = []) {
  const controls = await lesson.controls();
  const shown = (c) => c.visible && c.width > 0 && controls.get(c.parent).width > 0;
  const apart = COMPUTED.map((n) => controls.get(n)).filter(shown)
    .map((c) => ({ x: c.x, y: c.y, width: c.width, height: c.height }));
  const diff = await lesson.compareWith(png, masks, apart);
  assert.ok(!diff.sizeDiffers, `${what}: the canvas is ${diff.canvas}, the desktop's frame ${diff.size}`);
  assert.ok(diff.maxDelta <= 1 && diff.count <= 400,
    `${what}: ${diff.count} pixels differ from the desktop's frame, by up to ${diff.maxDelta}, within ${diff.box}`);
  assert.ok(diff.inside.count <= diff.inside.area / 10,
    `${what}: ${diff.inside.count} pixels of the computed pictures (${diff.inside.area}) differ`);
}

function pick(controls, names) {
  return Object.fromEntries(names.map((n) => {
    const c = controls.get(n);
    return [n, { x: c.x, y: c.y, width: c.width, height: c.height, visible: c.visible, enabled: c.enabled }];
  }));
}

// The animated recording pointer, wherever it is while shown: its frame depends on the time.
async function pointerMask(lesson) {
  const c = await lesson.control('Rx_zapis');
  return c.visible ? [{ x: c.x, y: c.y, width: c.width, height: c.height }] : [];
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

for (const engine of engines()) {
describe(engine.name, { skip: engine.executable ? false : `${engine.name} is not installed` }, () => {
before(async () => { await engine.start(); });
after(async () => { await engine.stop(); });
const chromium = engine.name === 'Chromium';
const cannot = (what, why) => engine.cannot.includes(what) && `${engine.name}'s driver ${why}`;

// A tab of the engine at `viewport` (CSS pixels, at `dpr`); `prepare(tab)` runs before the
// page is loaded; the lesson once its first frame is shown.
async function open({ url = pageUrl, viewport = { width: 1584, height: 682 }, dpr = 1, touch = false, prepare } = {}) {
  const tab = await engine.open(prepare ? 'about:blank' : url, { ...viewport, dpr, touch });
  const lesson = new Lesson(null, tab);
  lesson.errors = tab.errors;
  if (prepare) {
    await prepare(tab);
    await tab.goto(url);
  }
  await lesson.waitForFirstFrame();
  return lesson;
}

async function done(lesson) {
  assert.deepEqual(lesson.errors, [], 'the page reported no script errors');
  await lesson.tab.close();
}

// Whether the element `id` is shown (has a box), and its text.
const shown = (lesson, id) => lesson.evaluate((id) => {
  const e = document.getElementById(id);
  return { visible: !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden', text: e ? e.innerText : '' };
}, id);

describe('the reading pages', () => {
  // Each page as the pupil reaches it; the native runner is given the same actions.
  const visits = [
    { page: 'GB0', shot: 'title', web: async () => {}, native: [] },
    { page: 'GB1', shot: 'procedure', web: (l) => l.click('Btn_teor'), native: ['click Btn_teor'] },
    {
      page: 'GB3', shot: 'questions', native: ['key Tab', 'key Tab', 'key Space'],
      web: async (l) => { await l.tab.key('Tab'); await l.tab.key('Tab'); await l.tab.key('Space'); },
    },
    { page: 'GB2', shot: 'bench', web: (l) => l.click('Btn_exp1'), native: ['click Btn_exp1'] },
    { page: 'GB0', shot: 'back', web: (l) => l.click('Btn_close'), native: ['click Btn_close'] },
  ];

  test('every page, by mouse and by keyboard, draws the desktop\'s pixels', async () => {
    const lines = [];
    for (const v of visits) lines.push(...v.native, `shot ${v.shot}.png`);
    const dir = runNative(lines);
    const lesson = await open();
    for (const v of visits) {
      await v.web(lesson);
      await lesson.waitUntil((s, page) => s.page === page, v.page);
      await sleep(100);
      await assertSameFrame(lesson, path.join(dir, `${v.shot}.png`), v.shot);
    }
    await done(lesson);
  });
});

describe('the measurements', () => {
  const steps = [
    { button: 'Btn_brus', next: 'Btn_brus_dviz', wait: 1300 },
    { button: 'Btn_brus_dviz', next: 'Btn_h', wait: 4700 },
    { button: 'Btn_h', next: 'Btn_h_v', wait: 1100 },
    { button: 'Btn_h_v', next: 'Btn_s', wait: 1100 },
    { button: 'Btn_s', next: 'Btn_s_v', wait: 1100 },
    { button: 'Btn_s_v', next: 'Btn_prov', wait: 1100 },
  ];

  test('the six steps, the results typed and checked, and the repeat, as on the desktop', async () => {
    const lines = ['click Btn_exp1', 'dump start.json', 'shot start.png'];
    for (const s of steps) lines.push(`click ${s.button}`, `wait ${s.wait}`, `shot after-${s.button}.png`);
    lines.push('click Edit_p', 'type 1.8', 'shot typed.png');
    for (const a of ANSWERS.slice(1)) lines.push('key Tab', `type ${a}`);
    lines.push('click Btn_prov', 'shot checked.png', 'click Btn_povt', 'dump repeated.json', 'shot repeated.png');
    const dir = runNative(lines);
    const native = (f) => path.join(dir, f);

    const lesson = await open();
    await lesson.click('Btn_exp1');
    await lesson.waitUntil((s) => s.page === 'GB2');
    await assertSameFrame(lesson, native('start.png'), 'the bench at the start');
    for (const s of steps) {
      assert.equal((await lesson.control(s.next)).enabled, false, `${s.next} waits for ${s.button}`);
      await lesson.click(s.button);
      await lesson.waitEnabled(s.next);
      await lesson.waitUntil((st) => st.steps_running === 0);
      await assertSameFrame(lesson, native(`after-${s.button}.png`), `after ${s.button}`, await pointerMask(lesson));
    }

    await lesson.click('Edit_p');
    await lesson.tab.type('1.8');
    assert.equal((await lesson.control('Edit_p')).text, '1,8', 'a typed point becomes a comma');
    await assertSameFrame(lesson, native('typed.png'), 'the weight typed');
    for (const a of ANSWERS.slice(1)) {
      await lesson.tab.key('Tab');
      await lesson.tab.type(a);
    }
    await lesson.click('Btn_prov');
    await lesson.waitUntil((s) => s.controls.find((c) => c.name === 'Lbl_gotov').visible);
    const checked = await lesson.controls();
    assert.deepEqual(CELLS.map((n) => checked.get(n).text), ANSWERS);
    assert.deepEqual(CELLS.map((n) => checked.get(n).font_color), CELLS.map(() => GREEN), 'seven green cells');
    assert.equal(checked.get('Lbl_gotov').text, 'Готово');
    assert.equal(checked.get('Btn_povt').enabled, true);
    await assertSameFrame(lesson, native('checked.png'), 'the results checked');

    await lesson.click('Btn_povt');
    await lesson.waitUntil((s) => s.controls.find((c) => c.name === 'Btn_brus').enabled);
    assert.deepEqual(pick(await lesson.controls(), BENCH), pick(readDump(native('repeated.json')), BENCH),
      'the bench after the repeat as on the desktop');
    // The recording pointer, switched on by the first weighing, stays on; the rest is the start.
    const start = pick(readDump(native('start.json')), BENCH);
    assert.deepEqual(pick(await lesson.controls(), BENCH.filter((n) => n !== 'Rx_zapis')),
      Object.fromEntries(Object.entries(start).filter(([n]) => n !== 'Rx_zapis')), 'the bench is back at its start');
    await assertSameFrame(lesson, native('repeated.png'), 'the bench after the repeat');
    await done(lesson);
  });

  // A second click on a running step's button, some time into its pauses, runs the step again
  // nested in the first, as on the desktop; each case checks the end state the nesting gives.
  const nested = [
    {
      what: 'вес бруска', before: [], button: 'Btn_brus', after: 400,
      check: (c) => {
        assert.equal(c.get('Img_pruz').height, 187, 'the spring stretched twice');
        assert.equal(c.get('Img_ukaz').top, 392, 'the pointer moved twice as far');
        const r = (c.get('Img_brus').top - 486) / 3;
        assert.ok(Number.isInteger(r) && r > 0 && r < 24, `the block ends at 486 + 3r (top ${c.get('Img_brus').top})`);
      },
    },
    {
      what: 'движение тела', before: ['Btn_brus'], button: 'Btn_brus_dviz', after: 1500,
      check: (c) => {
        assert.deepEqual([c.get('Img_din').left, c.get('Img_din').top], [1118, 64]);
        assert.deepEqual([c.get('Img_brus_n').left, c.get('Img_brus_n').top], [965, 126]);
        assert.equal(c.get('Btn_h').enabled, true);
      },
    },
    {
      what: 'высота', before: ['Btn_brus', 'Btn_brus_dviz'], button: 'Btn_h', after: 400,
      check: (c) => assert.equal(c.get('Img_lin_kor').top, 23),
    },
    {
      what: 'пройденный путь', before: ['Btn_brus', 'Btn_brus_dviz', 'Btn_h', 'Btn_h_v'], button: 'Btn_s', after: 400,
      check: (c) => {
        const r = (200 - c.get('Img_lin').top) / 20;
        assert.ok(Number.isInteger(r) && r > 0 && r < 20, `the long ruler stays 20r above its place (top ${c.get('Img_lin').top})`);
      },
    },
  ];
  for (const n of nested) {
    test(`a second click on "${n.what}" during its pauses`, async () => {
      const lesson = await open();
      await lesson.click('Btn_exp1');
      for (const b of n.before) {
        await lesson.click(b);
        await lesson.waitUntil((s, name) => !s.controls.find((c) => c.name === name).enabled && s.steps_running === 0, b);
      }
      await lesson.click(n.button);
      await sleep(n.after);
      assert.equal((await lesson.state()).steps_running, 1, 'the first run is still under way');
      await lesson.click(n.button);
      await lesson.waitUntil((s) => s.steps_running === 2, undefined, 2000);
      await lesson.waitUntil((s) => s.steps_running === 0, undefined, 20000);
      n.check(await lesson.controls());
      await done(lesson);
    });
  }
});

describe('typing', () => {
  test('Cyrillic text, Ctrl+letters and the clipboard reach the cells as typed', async () => {
    const lesson = await open();
    await lesson.click('Btn_exp1');
    await lesson.click('Edit_h');
    await lesson.tab.type('оп');
    await lesson.tab.type('ри');
    await lesson.waitUntil((s) => s.controls.find((c) => c.name === 'Edit_h').text === 'опри');
    // Ctrl+letter is a key, not text.
    await lesson.tab.key('Control+B');
    assert.equal((await lesson.control('Edit_h')).text, 'опри');
    // Copy the whole cell, paste it into the path cell.
    await lesson.tab.key('Control+A');
    await lesson.tab.key('Control+C');
    await lesson.click('Edit_s');
    await lesson.tab.key('Control+V');
    await lesson.waitUntil((s) => s.controls.find((c) => c.name === 'Edit_s').text === 'опри');
    // The weight cell takes digits and one comma only, whatever comes.
    await lesson.click('Edit_p');
    await lesson.tab.type('1.2.3абв');
    assert.equal((await lesson.control('Edit_p')).text, '1,23');
    await done(lesson);
  });

  test('an input method\'s text reaches the cell once composed',
    { skip: !chromium && `${engine.name}'s driver composes no input method's text (Chromium's does, over CDP)` }, async () => {
      const lesson = await open();
      await lesson.click('Btn_exp1');
      await lesson.click('Edit_h');
      await lesson.tab.type('о');
      // Nothing reaches the program while the text is composed, then all of it. (A cell holds
      // five characters.)
      const cdp = await lesson.tab.page.createCDPSession();
      await cdp.send('Input.imeSetComposition', { text: 'пр', selectionStart: 2, selectionEnd: 2 });
      assert.equal((await lesson.control('Edit_h')).text, 'о');
      await cdp.send('Input.insertText', { text: 'при' });
      await lesson.waitUntil((s) => s.controls.find((c) => c.name === 'Edit_h').text === 'опри');
      await done(lesson);
    });
});

describe('ending and starting again', () => {
  const endings = [
    { how: 'Esc on the bench', act: async (l) => { await l.click('Btn_exp1'); await l.tab.key('Escape'); } },
    { how: 'the exit button on the title page', act: (l) => l.click('Btn_close') },
  ];
  for (const e of endings) {
    test(`${e.how} ends the lesson on its own screen; starting again gives the title page and the bench at its start`, async () => {
      const dir = runNative(['dump start.json', 'shot title.png']);
      const lesson = await open();
      await e.act(lesson);
      const ended = await lesson.waitForPage(() => !document.getElementById('ended').hidden, null, 5000, 'the end screen')
        .then(() => shown(lesson, 'ended'));
      assert.match(ended.text, /Работа завершена/);
      assert.equal((await shown(lesson, 'lesson')).visible, false, 'the finished lesson is not shown');
      // The button named "Начать заново", pressed where it is shown.
      const again = await lesson.evaluate(() => {
        const b = [...document.querySelectorAll('#ended button')].find((e) => e.textContent.trim() === 'Начать заново');
        const r = b && b.getBoundingClientRect();
        return b && r.width > 0 ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;
      });
      assert.ok(again, 'a button "Начать заново" is shown');
      // The button reloads the page: the first frame waited for is the new page's.
      await lesson.evaluate(() => { window.beforeAgain = true; });
      await lesson.tab.tap(again.x, again.y);
      await lesson.waitForPage(() => !window.beforeAgain, null, 10000, 'the page loaded again');
      await lesson.waitForFirstFrame();
      const s = await lesson.state();
      assert.equal(s.page, 'GB0');
      assert.deepEqual(pick(await lesson.controls(), BENCH), pick(readDump(path.join(dir, 'start.json')), BENCH));
      await sleep(100);
      await assertSameFrame(lesson, path.join(dir, 'title.png'), 'the title page after starting again');
      await done(lesson);
    });
  }

  test('Esc during a step ends the lesson only once the step has finished', async () => {
    const lesson = await open();
    await lesson.click('Btn_exp1');
    await lesson.click('Btn_brus');
    await sleep(200);
    await lesson.tab.key('Escape');
    await sleep(300);
    assert.equal((await shown(lesson, 'ended')).visible, false, 'the weighing is still under way');
    assert.equal((await lesson.state()).closed, true, 'the close is asked for');
    await lesson.waitForPage((id) => document.getElementById(id).getClientRects().length > 0, 'ended', 5000, 'the end screen');
    await done(lesson);
  });
});

describe('the page', () => {
  test('shown whole in a smaller window, in proportion, and clicked where it shows', async () => {
    const lesson = await open({ viewport: { width: 800, height: 600 } });
    const box = await lesson.evaluate(() => {
      const r = document.getElementById('lesson').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    // At its device pixels: the scale is kept to a hundredth, so up to 1 % narrower than the window.
    assert.ok(box.width <= 800 && box.width >= 792 && box.y >= 0 && box.y + box.height <= 600, `fits: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.width / box.height - 1584 / 682) < 0.01, 'keeps its proportions');
    await lesson.click('Btn_vopr');
    await lesson.waitUntil((s) => s.page === 'GB3');
    await done(lesson);
  });

  test('idle: no animation frame asked for and nothing presented while nothing changes', async () => {
    function count() {
      window.framesAsked = 0;
      const ask = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => { window.framesAsked++; return ask(f); };
    }
    // Counted from before the page's script where the driver runs a script there; in
    // WebKitGTK's from the first frame on (the page asks for each frame anew).
    const early = !engine.cannot.includes('preload');
    const lesson = await open({ prepare: early ? (tab) => tab.page.evaluateOnNewDocument(count) : undefined });
    if (!early) await lesson.evaluate(count);
    await sleep(500);
    // The first frame asks for the animation frame it is painted in; after that, none.
    const before = (await lesson.stats()).presents;
    const askedBefore = await lesson.evaluate(() => window.framesAsked);
    await sleep(2000);
    assert.equal((await lesson.stats()).presents, before, 'no frame presented on the still title page');
    assert.equal(await lesson.evaluate(() => window.framesAsked), askedBefore, 'no animation frame asked for');
    await done(lesson);
  });

  test('served by a static web server, it loads nothing but itself', async () => {
    const served = [];
    const server = http.createServer((req, res) => {
      served.push(req.url);
      if (req.url !== '/incline-lab.html') { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      fs.createReadStream(pageFile).pipe(res);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    try {
      const asked = [];
      const url = `http://127.0.0.1:${server.address().port}/incline-lab.html`;
      // Every request the browser makes, where its driver reports them (not WebKitGTK's); in
      // every engine, what the page fetched by its own account and what the server was asked.
      const lesson = await open({
        url,
        prepare: (tab) => tab.page?.on('request', (r) => { if (!r.url().startsWith('data:')) asked.push(r.url()); }),
      });
      if (lesson.tab.page) assert.deepEqual(asked, [url]);
      const fetched = await lesson.evaluate(() => performance.getEntries()
        .filter((e) => e.entryType === 'navigation' || e.entryType === 'resource').map((e) => e.name)
        .filter((n) => !n.startsWith('data:')));
      assert.deepEqual(fetched, [url]);
      assert.deepEqual(served, ['/incline-lab.html']);
      await done(lesson);
    } finally {
      server.close();
    }
  });
});

describe('a tablet\'s on-screen keyboard', () => {
  // A browser with an on-screen keyboard shrinks the visual viewport by what it covers: here
  // a stand-in for the visual viewport, whose height the test sets as the keyboard would.
  function standIn() {
    const vv = new EventTarget();
    Object.assign(vv, { offsetTop: 0, offsetLeft: 0, scale: 1, width: window.innerWidth, height: window.innerHeight });
    Object.defineProperty(window, 'visualViewport', { get: () => vv });
    window.keyboardCovers = (px) => { vv.height = window.innerHeight - px; vv.dispatchEvent(new Event('resize')); };
  }
  const tablet = () => open({ viewport: { width: 1024, height: 768 }, dpr: 2, touch: true,
                              prepare: (tab) => tab.page.evaluateOnNewDocument(standIn) });

  async function tap(lesson, name) {
    const c = await lesson.control(name);
    const p = await lesson.toPage(c.x + c.width / 2, c.y + c.height / 2);
    await lesson.tab.tap(p.x, p.y, true);
  }

  test('the cell typed into is scrolled above the keyboard, and back when it goes',
    { skip: cannot('touch', 'has no touch') }, async () => {
      const lesson = await tablet();
      await tap(lesson, 'Btn_exp1');
      await lesson.waitUntil((s) => s.page === 'GB2');
      for (const cell of ['Edit_kpd', 'Edit_p']) {
        await tap(lesson, cell);
        await lesson.waitUntil((s, n) => s.focus === n, cell);
        await lesson.waitForPage(() => document.activeElement.id === 'typing');
        const covers = 420;
        await lesson.evaluate((px) => window.keyboardCovers(px), covers);
        const seen = await lesson.evaluate(() => {
          const r = document.getElementById('typing').getBoundingClientRect();
          return { top: r.top, bottom: r.bottom, visible: window.visualViewport.height };
        });
        assert.ok(seen.top >= 0 && seen.bottom <= seen.visible, `${cell} at ${seen.top}..${seen.bottom}, above the keyboard at ${seen.visible}`);
        await lesson.tab.text('1');
        await lesson.waitUntil((s, n) => s.controls.find((c) => c.name === n).text === '1', cell);
        await lesson.evaluate(() => window.keyboardCovers(0));
        await lesson.evaluate(() => window.scrollTo(0, 0));
      }
      await done(lesson);
    });
});
});
}
