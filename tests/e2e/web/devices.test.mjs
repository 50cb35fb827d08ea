// SPDX-License-Identifier: GPL-3.0-or-later
// The page on the devices pupils bring, in each of the three engines: rows of devices (tablets
// and phones, either way up, dense screens, touch), columns of checks; and a step run while its
// tab is hidden. What an engine cannot emulate is left out of its row and named in the table.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { engines } from './engines.mjs';
import { comparePixels, pageUrl, readDump, runNative } from './lesson_page.mjs';

const DEVICES = [
  { name: 'tablet 1024x768 at 2', width: 1024, height: 768, dpr: 2, touch: true },
  { name: 'tablet upright 768x1024 at 2', width: 768, height: 1024, dpr: 2, touch: true },
  { name: 'phone 844x390 at 3', width: 844, height: 390, dpr: 3, touch: true },
  // Too narrow held upright: the page asks to turn it; the checks run once it is turned.
  { name: 'phone upright 390x844 at 3', width: 390, height: 844, dpr: 3, touch: true, turnTo: { width: 844, height: 390 } },
];

const STEPS = [['Btn_brus', 'Btn_brus_dviz'], ['Btn_brus_dviz', 'Btn_h'], ['Btn_h', 'Btn_h_v'], ['Btn_h_v', 'Btn_s'],
               ['Btn_s', 'Btn_s_v'], ['Btn_s_v', 'Btn_prov']];
const CELLS = ['Edit_p', 'Edit_h', 'Edit_ap', 'Edit_F', 'Edit_s', 'Edit_az', 'Edit_kpd'];
// As a decimal keypad types them: the weight's point becomes the comma.
const TYPED = ['1.8', '0,05', '0,09', '1,4', '0,25', '0,35', '26'];
const ANSWERS = ['1,8', '0,05', '0,09', '1,4', '0,25', '0,35', '26'];

// Pictures drawn from sines and the like, whose edges the two builds' libm put a little apart,
// as in lesson.test.mjs; the recording pointer's frame depends on the time.
const COMPUTED = ['Image3', 'Image7', 'Img_brus', 'Img_brus_n', 'Img_lin', 'Img_lin_kor'];

// In the page: what the checks look at. Self-contained, as every engine sends it as source.
function look(arg) {
  const state = JSON.parse(Module.inclineWeb.query('state'));
  const byName = new Map(state.controls.map((c) => [c.name, c]));
  const layoutRect = (name) => {
    const c = byName.get(name);
    let x = c.left, y = c.top;
    for (let p = byName.get(c.parent); p; p = byName.get(p.parent)) { x += p.left; y += p.top; }
    return { x, y, width: c.width, height: c.height };
  };
  const canvas = document.getElementById('lesson');
  const box = canvas.getBoundingClientRect();
  const scale = Module.inclineWeb.scale();
  const css = (r) => ({
    x: box.left + (r.x * scale * box.width) / canvas.width, y: box.top + (r.y * scale * box.height) / canvas.height,
    width: (r.width * scale * box.width) / canvas.width, height: (r.height * scale * box.height) / canvas.height,
  });
  switch (arg.what) {
    case 'state': return state;
    case 'control': return Object.assign({}, byName.get(arg.name), { css: css(layoutRect(arg.name)) });
    case 'device': {
      const field = document.getElementById('typing');
      const f = field.getBoundingClientRect();
      return {
        canvas: [canvas.width, canvas.height], box: [box.width, box.height], ratio: window.devicePixelRatio,
        viewport: [window.innerWidth, window.innerHeight], room: Module.inclineWeb.room(), scale,
        turn: !document.getElementById('turn').hidden, canvasShown: getComputedStyle(canvas).visibility !== 'hidden',
        focused: document.activeElement && document.activeElement.id, inputmode: field.getAttribute('inputmode'),
        label: field.getAttribute('aria-label'), field: { x: f.left, y: f.top, width: f.width, height: f.height },
      };
    }
    case 'masks': return arg.names.map((n) => byName.get(n)).filter((c) => c && c.visible && c.width > 0)
      .map((c) => layoutRect(c.name)).map((r) => ({
        x: Math.floor(r.x * scale), y: Math.floor(r.y * scale),
        width: Math.ceil(r.width * scale) + 1, height: Math.ceil(r.height * scale) + 1,
      }));
    default: return null;
  }
}

async function waitFor(tab, what, predicate, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await tab.evaluate(look, what);
    if (predicate(v)) return v;
    if (Date.now() > end) throw new Error(`timed out waiting on ${JSON.stringify(what)}: ${JSON.stringify(v).slice(0, 300)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function firstFrame(tab) {
  const end = Date.now() + 30000;
  while (!(await tab.evaluate(() => !!(window.Module && Module.inclineWeb && Module.inclineWeb.stats().firstFrameMs !== null)))) {
    if (Date.now() > end) throw new Error('no first frame');
    await new Promise((r) => setTimeout(r, 50));
  }
}

const control = (tab, name) => tab.evaluate(look, { what: 'control', name });
const device = (tab) => tab.evaluate(look, { what: 'device' });

async function tapControl(tab, name, touch) {
  const c = await control(tab, name);
  await tab.tap(c.css.x + c.css.width / 2, c.css.y + c.css.height / 2, touch);
}

async function textOf(tab, name, want) {
  const s = await waitFor(tab, { what: 'state' }, (st) => st.controls.find((c) => c.name === name).text === want, 3000)
    .catch(() => null);
  return s ? want : (await control(tab, name)).text;
}

// The canvas against the native runner's frame of the same scale; masks in device pixels.
async function sameFrame(tab, png, masks = []) {
  const apart = await tab.evaluate(look, { what: 'masks', names: COMPUTED });
  const r = await tab.evaluate(comparePixels, { png: fs.readFileSync(png).toString('base64'), masks, apart });
  const d = r.sizeDiffers ? r : { ...r, inside: r.inside.count, area: r.inside.area };
  assert.ok(!d.size, `the desktop's frame is ${d.size}`);
  // As the desktop comparison allows (400 pixels of 1584 x 682), in proportion to the pixels;
  // the glyphs' antialiased edges that differ by a level at scale 1 differ by up to two at
  // scales between whole numbers (seen: 61 pixels at 1.47). The computed pictures in at most a
  // tenth of theirs.
  const allowed = Math.ceil(400 * d.pixels / (1584 * 682));
  assert.ok(d.maxDelta <= 2 && d.count <= allowed, `${d.count} pixels differ (of ${allowed} allowed), by up to ${d.maxDelta}`);
  assert.ok(d.inside <= d.area / 10, `${d.inside} pixels of the computed pictures (${d.area}) differ`);
}

// Columns, in the order they run on one tab; each gets {tab, engine, dev}.
const COLUMNS = [
  {
    name: 'the canvas has the device\'s pixels',
    run: async ({ tab }) => {
      const d = await device(tab);
      // The lesson as large as the window at the device's pixels, the scale kept to a hundredth.
      const fit = Math.min(d.viewport[0] * d.ratio / 1584, d.viewport[1] * d.ratio / 682);
      const scale = Math.floor(fit * 100 + 1e-9) / 100;
      assert.equal(d.scale, scale, `drawn at ${d.scale}, the room fits ${fit}`);
      assert.deepEqual(d.canvas, [Math.floor(1584 * scale), Math.floor(682 * scale)]);
      assert.ok(Math.abs(d.box[0] * d.ratio - d.canvas[0]) < 0.5 && Math.abs(d.box[1] * d.ratio - d.canvas[1]) < 0.5,
        `shown at ${d.box} CSS pixels at ratio ${d.ratio}: ${d.box.map((v) => v * d.ratio)} device pixels for ${d.canvas}`);
    },
  },
  {
    name: 'the frame equals the headless frame at that scale',
    run: async ({ tab }) => {
      const d = await device(tab);
      // A desktop whose work area less the window's frame is the page's room, at the device's density.
      const dir = runNative(['shot title.png'], ['--screen', `${d.room.width + 16}x${d.room.height + 38}`, '--density', String(d.ratio)]);
      await sameFrame(tab, path.join(dir, 'title.png'));
    },
  },
  {
    name: 'a tapped cell focuses a text field over it, with a decimal keypad',
    run: async ({ tab, touch }) => {
      await tapControl(tab, 'Btn_exp1', touch);
      await waitFor(tab, { what: 'state' }, (s) => s.page === 'GB2');
      await tapControl(tab, 'Edit_p', touch);
      await waitFor(tab, { what: 'state' }, (s) => s.focus === 'Edit_p', 3000);
      const cell = (await control(tab, 'Edit_p')).css;
      const d = await waitFor(tab, { what: 'device' }, (v) => v.focused === 'typing' && Math.abs(v.field.x - cell.x) < 1, 3000)
        .catch(async () => device(tab));
      assert.equal(d.focused, 'typing', 'the text field has the focus');
      assert.equal(d.inputmode, 'decimal');
      assert.ok(d.label, 'the field is labelled');
      for (const k of ['x', 'y', 'width', 'height'])
        assert.ok(Math.abs(d.field[k] - cell[k]) < 1, `the field (${JSON.stringify(d.field)}) lies over the cell (${JSON.stringify(cell)})`);
    },
  },
  {
    name: 'typing keeps every rule of the cells',
    run: async ({ tab }) => {
      // The weight cell: digits and one comma, a point typed becomes the comma.
      await tab.text('1.2.3');
      assert.equal(await textOf(tab, 'Edit_p', '1,23'), '1,23');
      // Tab goes to the next cell, and the field with it; five characters at most.
      await tab.key('Tab');
      await waitFor(tab, { what: 'state' }, (s) => s.focus === 'Edit_h', 3000);
      await tab.text('1234567');
      assert.equal(await textOf(tab, 'Edit_h', '12345'), '12345');
      const cell = (await control(tab, 'Edit_h')).css;
      const d = await waitFor(tab, { what: 'device' }, (v) => Math.abs(v.field.y - cell.y) < 1 && Math.abs(v.field.x - cell.x) < 1, 3000)
        .catch(async () => device(tab));
      assert.ok(Math.abs(d.field.x - cell.x) < 1 && Math.abs(d.field.y - cell.y) < 1, 'the field followed the focus');
      // Back with Shift+Tab: the cell's text is selected, and what is typed replaces it.
      await tab.key('Shift+Tab');
      await waitFor(tab, { what: 'state' }, (s) => s.focus === 'Edit_p', 3000);
      await tab.text('2');
      assert.equal(await textOf(tab, 'Edit_p', '2'), '2');
    },
  },
  {
    name: 'a tapped step button focuses no text field',
    needs: 'touch',
    run: async ({ tab, touch }) => {
      await tapControl(tab, 'Btn_brus', touch);
      const d = await device(tab);
      assert.notEqual(d.focused, 'typing', 'no on-screen keyboard for a button');
      await waitFor(tab, { what: 'state' }, (s) => s.controls.find((c) => c.name === 'Btn_brus_dviz').enabled);
    },
  },
  {
    name: 'a tap just beside a button presses it',
    needs: 'touch',
    run: async ({ tab, touch }) => {
      // Above "движение тела", on the group box: a finger's width off the button's edge.
      const c = (await control(tab, 'Btn_brus_dviz')).css;
      await tab.tap(c.x + c.width / 2, c.y - 6, touch);
      await waitFor(tab, { what: 'state' }, (s) => s.steps_running === 1, 3000);
    },
  },
];

// A tab at the desktop's size with the block weighed (the first step done).
async function weighed(engine) {
  const tab = await engine.open(pageUrl, { width: 1584, height: 682, dpr: 1 });
  await firstFrame(tab);
  await tapControl(tab, 'Btn_exp1', false);
  await tapControl(tab, 'Btn_brus', false);
  await waitFor(tab, { what: 'state' }, (s) => s.steps_running === 0 && s.controls.find((c) => c.name === 'Btn_brus_dviz').enabled);
  return tab;
}

for (const engine of engines()) {
  describe(engine.name, { skip: engine.executable ? false : `${engine.name} is not installed` }, () => {
    before(async () => { await engine.start(); });
    after(async () => { await engine.stop(); });

    test('devices x checks', async () => {
      const table = [];
      const failures = [];
      for (const dev of DEVICES) {
        const touch = dev.touch && !engine.cannot.includes('touch');
        const tab = await engine.open(pageUrl, dev);
        const row = { device: dev.name };
        try {
          await firstFrame(tab);
          if (dev.turnTo) {
            const d = await device(tab);
            row['asks to turn'] = d.turn && !d.canvasShown ? 'yes' : 'NO';
            if (row['asks to turn'] !== 'yes') failures.push(`${dev.name}: the turn screen is not shown`);
            await tab.viewport({ ...dev, ...dev.turnTo });
            const turned = await waitFor(tab, { what: 'device' }, (v) => !v.turn && v.canvasShown && v.viewport[0] === dev.turnTo.width, 5000)
              .catch(() => null);
            if (!turned) failures.push(`${dev.name}: turned, the lesson is not shown`);
            await waitFor(tab, { what: 'device' }, (v) => v.canvas[0] === Math.floor(1584 * Math.floor(Math.min(v.viewport[0] * v.ratio / 1584, v.viewport[1] * v.ratio / 682) * 100 + 1e-9) / 100), 5000)
              .catch(() => null);
          }
          for (const col of COLUMNS) {
            if (col.needs && engine.cannot.includes(col.needs)) { row[col.name] = `cannot (no ${col.needs})`; continue; }
            try {
              await col.run({ tab, engine, dev, touch });
              row[col.name] = 'ok';
            } catch (e) {
              row[col.name] = 'FAIL';
              failures.push(`${dev.name}: ${col.name}: ${e.message}`);
            }
          }
          if (tab.errors.length) failures.push(`${dev.name}: script errors ${tab.errors}`);
        } finally {
          await tab.close();
        }
        table.push(row);
      }
      console.log(`${engine.name}${engine.cannot.length ? ` (cannot emulate: ${engine.cannot.join(', ')})` : ''}`);
      console.table(table);
      assert.deepEqual(failures, []);
    });

    test('the whole lesson on a tablet by touch: the six steps, the results typed into each cell, checked', async () => {
      const dev = DEVICES[0];
      const touch = !engine.cannot.includes('touch');
      const tab = await engine.open(pageUrl, dev);
      try {
        await firstFrame(tab);
        await tapControl(tab, 'Btn_exp1', touch);
        await waitFor(tab, { what: 'state' }, (s) => s.page === 'GB2');
        for (const [button, next] of STEPS) {
          await tapControl(tab, button, touch);
          await waitFor(tab, { what: 'state' }, (s) => s.steps_running === 0 && s.controls.find((c) => c.name === next).enabled);
        }
        for (let i = 0; i < CELLS.length; i++) {
          await tapControl(tab, CELLS[i], touch);
          await waitFor(tab, { what: 'state' }, (s) => s.focus === CELLS[i], 3000);
          assert.equal((await device(tab)).focused, 'typing', `the field takes ${CELLS[i]}'s text`);
          await tab.text(TYPED[i]);
          assert.equal(await textOf(tab, CELLS[i], ANSWERS[i]), ANSWERS[i]);
        }
        await tapControl(tab, 'Btn_prov', touch);
        const s = await waitFor(tab, { what: 'state' }, (st) => st.controls.find((c) => c.name === 'Lbl_gotov').visible, 5000);
        const byName = new Map(s.controls.map((c) => [c.name, c]));
        assert.deepEqual(CELLS.map((n) => byName.get(n).font_color), CELLS.map(() => '#008000'), 'seven green cells');
        assert.equal(byName.get('Lbl_gotov').text, 'Готово');
        assert.deepEqual(tab.errors, []);
      } finally {
        await tab.close();
      }
    });

    test('the browser\'s zoom enlarges the lesson, drawn anew at the new ratio, and it can be panned',
      { skip: engine.cannot.includes('zoom') && `${engine.name}'s pixel ratio is set when its browser starts` }, async () => {
        const tab = await engine.open(pageUrl, { width: 1024, height: 768, dpr: 1 });
        try {
          await firstFrame(tab);
          const before = await device(tab);
          // A zoom to 150 %: the window keeps its device pixels, at 1.5 of them a CSS pixel.
          await tab.viewport({ width: Math.round(1024 / 1.5), height: Math.round(768 / 1.5), dpr: 1.5 });
          const d = await waitFor(tab, { what: 'device' }, (v) => v.ratio === 1.5 && v.scale > before.scale, 5000)
            .catch(async () => device(tab));
          assert.equal(d.scale, Math.floor(before.scale * 1.5 * 100 + 1e-9) / 100, `drawn at ${d.scale} (${before.scale} before)`);
          assert.ok(Math.abs(d.box[0] - before.box[0]) <= 2, `as wide in CSS pixels as before: ${d.box[0]} (${before.box[0]})`);
          assert.ok(Math.abs(d.box[0] * 1.5 - d.canvas[0]) < 0.5, 'at the device\'s pixels');
          assert.ok(await tab.evaluate(() => document.documentElement.scrollWidth > window.innerWidth), 'wider than the window: panned');
          const dir = runNative(['shot title.png'], ['--screen', `${d.room.width + 16}x${d.room.height + 38}`, '--density', '1.5']);
          await sameFrame(tab, path.join(dir, 'title.png'));
        } finally {
          await tab.close();
        }
      });

    // The browser's own prompt, asked for on leaving; none while every cell is empty.
    for (const typed of [false, true]) {
      test(`leaving the page ${typed ? 'once a cell holds text asks first' : 'with every cell empty asks nothing'}`,
        { skip: engine.cannot.includes('leave') && `not driven in ${engine.name}` }, async () => {
          const tab = await engine.open(pageUrl, { width: 1584, height: 682, dpr: 1 });
          await firstFrame(tab);
          await tapControl(tab, 'Btn_exp1', false);
          await tapControl(tab, 'Edit_F', false);
          await waitFor(tab, { what: 'state' }, (s) => s.focus === 'Edit_F', 3000);
          if (typed) {
            await tab.key('1');
            assert.equal(await textOf(tab, 'Edit_F', '1'), '1');
          }
          assert.deepEqual(await tab.leave(), typed ? ['beforeunload'] : []);
        });
    }

    test('a hidden tab does nothing while nothing is under way: the recording pointer stops, and goes on when shown',
      { skip: engine.cannot.includes('hide') && `${engine.name}'s WebDriver cannot hide a tab` }, async () => {
        // The weighing switches the pointer's animation on: a frame about every 100 ms.
        const tab = await weighed(engine);
        try {
          assert.equal((await control(tab, 'Rx_zapis')).visible, true);
          const presents = () => tab.evaluate(() => Module.inclineWeb.stats().presents);
          const shownBefore = await presents();
          await new Promise((r) => setTimeout(r, 1000));
          assert.ok((await presents()) - shownBefore >= 3, 'the pointer moves while shown');
          await tab.hide();
          await new Promise((r) => setTimeout(r, 500));
          const hidden = await presents();
          await new Promise((r) => setTimeout(r, 3000));
          assert.equal((await presents()) - hidden, 0, 'no frame while hidden');
          await tab.show();
          const back = await presents();
          await new Promise((r) => setTimeout(r, 1000));
          assert.ok((await presents()) - back >= 3, 'the pointer moves again once shown');
        } finally {
          await tab.close();
        }
      });

    test('a step whose time passes while its tab is hidden stands at its end when the tab is shown',
      { skip: engine.cannot.includes('hide') && `${engine.name}'s WebDriver cannot hide a tab` }, async () => {
        const dir = runNative(['click Btn_exp1', 'click Btn_brus', 'wait 1300', 'click Btn_brus_dviz', 'wait 4700',
                               'dump pulled.json', 'shot pulled.png']);
        const tab = await weighed(engine);
        try {
          await tapControl(tab, 'Btn_brus_dviz', false);
          await waitFor(tab, { what: 'state' }, (s) => s.steps_running === 1, 2000);
          await tab.hide();
          assert.equal(await tab.evaluate(() => document.visibilityState), 'hidden');
          // The pull takes 92 pauses of 50 ms: 4.6 s.
          await new Promise((r) => setTimeout(r, 5000));
          const hiddenSteps = await tab.evaluate(() => JSON.parse(Module.inclineWeb.query('state')).steps_running);
          await tab.show();
          const shownAt = Date.now();
          const s = await waitFor(tab, { what: 'state' }, (st) => st.steps_running === 0, 3000);
          const late = Date.now() - shownAt;
          console.log(`${engine.name}: steps still running while hidden after 5 s: ${hiddenSteps}; at its end ${late} ms after being shown`);
          assert.ok(late < 500, `the pull ended ${late} ms after the tab was shown`);
          const want = readDump(path.join(dir, 'pulled.json'));
          for (const n of ['Img_din', 'Img_brus_n', 'Rx_zapis']) {
            const got = s.controls.find((c) => c.name === n), w = want.get(n);
            assert.deepEqual([got.left, got.top, got.visible], [w.left, w.top, w.visible], `${n} at its end place`);
          }
          assert.equal(s.controls.find((c) => c.name === 'Btn_h').enabled, true);
          const pointer = (await control(tab, 'Rx_zapis')).css;
          await sameFrame(tab, path.join(dir, 'pulled.png'),
            [{ x: Math.floor(pointer.x), y: Math.floor(pointer.y), width: Math.ceil(pointer.width) + 1, height: Math.ceil(pointer.height) + 1 }]);
        } finally {
          await tab.close();
        }
      });
  });
}
