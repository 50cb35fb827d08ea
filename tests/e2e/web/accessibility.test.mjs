// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a screen reader meets it in Chromium: the browser's own accessibility tree (CDP
// Accessibility.getFullAXTree) against the table every bridge shares, the states and the live
// region as the lesson goes on, the press of a mirrored button; and the whole lesson done with
// the keyboard alone, Tab leaving the lesson and coming back, the end screen and the start again.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Lesson, launch, root } from './lesson_page.mjs';

// The shared table's roles, as Chromium's accessibility tree names them.
const ROLES = {
  window: 'main',
  page: 'region',
  'static text': 'paragraph',
  picture: 'image',
  'push button': 'button',
  'editable text': 'textbox',
  table: 'table',
};
const CELLS = ['Edit_p', 'Edit_h', 'Edit_ap', 'Edit_F', 'Edit_s', 'Edit_az', 'Edit_kpd'];
// The answer key's values, the force typed wrong first.
const ANSWERS = ['1,8', '0,05', '0,09', '1,4', '0,25', '0,35', '26'];
const WRONG_FORCE = '1,5';

// tests/a11y/expected.tsv: control, role, name; "\r\n" in a name is a caption's line break.
function expectedRows() {
  return fs.readFileSync(path.join(root, 'tests/a11y/expected.tsv'), 'utf8').split('\n')
    .filter((l) => l && !l.startsWith('#'))
    .map((l) => {
      const [control, role, ...name] = l.split('\t');
      return { control, role, name: name.join('\t').replaceAll('\\r\\n', '\n') };
    });
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function open() {
  const lesson = await Lesson.open(browser);
  await lesson.page.waitForFunction(() => Module.inclineWeb.stats().mirrorBuiltMs !== null);
  lesson.cdp = await lesson.page.context().newCDPSession(lesson.page);
  await lesson.cdp.send('Accessibility.enable');
  return lesson;
}

async function done(lesson) {
  assert.deepEqual(lesson.errors, [], 'the page reported no script errors');
  await lesson.page.close();
}

// The tree as Chromium gives it to assistive technologies: the node of each mirrored control
// (by its DOM node), and the text a node reads (its name, or its text children's).
async function axTree(lesson) {
  const { nodes } = await lesson.cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const byDom = new Map(nodes.filter((n) => n.backendDOMNodeId && !n.ignored).map((n) => [n.backendDOMNodeId, n]));
  const { root: doc } = await lesson.cdp.send('DOM.getDocument', { depth: 0 });
  const text = (n) => (n.role?.value === 'StaticText' ? n.name.value
    : (n.childIds || []).map((c) => byId.get(c)).filter(Boolean).map(text).join(''));
  const prop = (n, name) => n.properties?.find((p) => p.name === name)?.value.value;
  return {
    async of(selector) {
      const { nodeId } = await lesson.cdp.send('DOM.querySelector', { nodeId: doc.nodeId, selector });
      if (!nodeId) return null;
      const { node } = await lesson.cdp.send('DOM.describeNode', { nodeId });
      const n = byDom.get(node.backendNodeId);
      return n && { role: n.role?.value, name: n.name?.value ?? '', description: n.description?.value ?? '',
                    text: text(n), disabled: prop(n, 'disabled') === true, focused: prop(n, 'focused') === true,
                    invalid: prop(n, 'invalid'), live: prop(n, 'live'), keys: prop(n, 'keyshortcuts') };
    },
    control(id) { return this.of(`[data-control="${id}"]`); },
  };
}

async function state(lesson) { return lesson.state(); }

// Shown, and within its parent's rectangle.
function inView(controls, name) {
  const c = controls.get(name), p = controls.get(c.parent);
  return c.visible && c.x < p.x + p.width && c.y < p.y + p.height && c.x + c.width > p.x && c.y + c.height > p.y;
}

async function until(lesson, what, predicate, arg) {
  await lesson.waitUntil(predicate, arg).catch((e) => { throw new Error(`${what}: ${e.message}`); });
}

// What the live region has said, oldest first.
function said(lesson) {
  return lesson.page.evaluate(() => [...document.getElementById('said').children].map((p) => p.textContent));
}

async function awaitSaid(lesson, text) {
  await lesson.page.waitForFunction((t) => [...document.getElementById('said').children].some((p) => p.textContent === t),
    text, { timeout: 20000 }).catch(async () => { throw new Error(`"${text}" not said; said: ${await said(lesson)}`); });
}

// Tab (or `key`) until the program's focus is on `name`, within the lesson's cycle.
async function tabTo(lesson, name, key = 'Tab') {
  for (let i = 0; i < 12 && (await state(lesson)).focus !== name; i++) await lesson.page.keyboard.press(key);
  assert.equal((await state(lesson)).focus, name, `${key} reaches ${name}`);
}

// Checks the tree while `page` is shown: its controls in view and the window's have the role and
// name of their rows, the other pages' are not in it; those checked are added to `seen`.
async function assertTreeAsTable(lesson, rows, page, pageOf, seen) {
  const ax = await axTree(lesson);
  const controls = await lesson.controls();
  for (const r of rows) {
    const n = await ax.control(r.control);
    if (pageOf[r.control] && pageOf[r.control] !== page) {
      assert.equal(n, undefined, `${r.control} of ${pageOf[r.control]} is not in the tree while ${page} is shown`);
      continue;
    }
    // A picture out of view (a ruler put away, the pointer before the first weighing) is left out.
    if (!n && !inView(controls, r.control)) continue;
    assert.ok(n, `${r.control} is in the tree on ${page}`);
    assert.equal(n.role, ROLES[r.role], `${r.control}'s role`);
    const name = r.role === 'static text' ? n.text : n.name;
    assert.equal(name, r.name, `${r.control}'s name`);
    seen.add(r.control);
  }
}

describe('the accessibility tree', () => {
  test('every control of every page has the role and name of the shared table, in its reading order', async () => {
    const rows = expectedRows();
    const lesson = await open();
    const mirrored = await lesson.page.evaluate(() => [...document.querySelectorAll('#mirror [data-control]')].map((e) => e.dataset.control));
    assert.deepEqual(mirrored, rows.map((r) => r.control), 'the mirror holds the table\'s controls in its order');
    // Each page as the keyboard reaches it: its controls and the window's are in the tree, the
    // other pages' are not. On the bench, again after each step, as the pictures come and go.
    const steps = ['1', '2', '3', '4', '5', '6'].map((d) => `Alt+${d}`);
    const pages = [
      { page: 'GB0', keys: [] },
      { page: 'GB1', keys: ['Tab', 'Enter'] },
      { page: 'GB2', keys: ['Tab', 'Enter'], steps },
      { page: 'GB3', keys: ['Tab', 'Enter'] },
    ];
    const seen = new Set();
    const pageOf = await lesson.page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#mirror [data-control]')]
      .map((e) => [e.dataset.control, e.closest('[role=region]')?.dataset.control ?? null])));
    for (const p of pages) {
      for (const k of p.keys) await lesson.page.keyboard.press(k);
      await until(lesson, `page ${p.page}`, (s, page) => s.page === page, p.page);
      await lesson.page.waitForTimeout(100);
      await assertTreeAsTable(lesson, rows, p.page, pageOf, seen);
      for (const k of p.steps || []) {
        await lesson.page.keyboard.press(k);
        await lesson.page.waitForTimeout(100);
        await until(lesson, `${k} done`, (s) => s.steps_running === 0);
        await lesson.page.waitForTimeout(100);
        await assertTreeAsTable(lesson, rows, p.page, pageOf, seen);
      }
    }
    // "Готово" comes with the check (the lesson by keys below).
    assert.deepEqual(rows.map((r) => r.control).filter((c) => !seen.has(c)), ['Lbl_gotov'], 'every other row was checked');
    await done(lesson);
  });

  test('states, descriptions, the live region and the press follow the lesson', async () => {
    const lesson = await open();
    const { page } = lesson;
    let ax = await axTree(lesson);
    assert.equal((await ax.control('Btn_tit')).focused, true, 'the first page button has the focus');
    const region = await ax.of('#said');
    assert.deepEqual([region.role, region.live], ['status', 'polite'], 'a polite live region');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await until(lesson, 'the bench', (s) => s.page === 'GB2');
    ax = await axTree(lesson);
    const brus = await ax.control('Btn_brus');
    assert.deepEqual([brus.disabled, brus.keys], [false, 'Alt+1']);
    assert.equal((await ax.control('Btn_brus_dviz')).disabled, true, 'движение тела waits for the weighing');
    // An assistive technology's press is the button's click.
    await page.locator('[data-control="Btn_brus"]').dispatchEvent('click');
    await awaitSaid(lesson, 'Динамометр на штативе: показывает 1,8 Н');
    await lesson.waitEnabled('Btn_brus_dviz');
    await page.waitForTimeout(100);
    ax = await axTree(lesson);
    assert.equal((await ax.control('Image4')).description, 'показывает 1,8 Н', 'the dynamometer reads its weight');
    assert.equal((await ax.control('Btn_brus_dviz')).disabled, false, 'движение тела can be pressed now');
    assert.equal((await ax.control('Btn_brus')).disabled, true, 'the weighing is done');

    // A cell focused: the text field over it is the focused node, named as the cell.
    await lesson.click('Edit_p');
    await page.keyboard.type('1.8');
    await until(lesson, 'the weight typed', (s) => s.controls.find((c) => c.name === 'Edit_p').text === '1,8');
    await page.waitForTimeout(100);
    ax = await axTree(lesson);
    const field = await ax.of('#typing');
    assert.deepEqual([field.role, field.name, field.focused], ['textbox', 'Вес тела P, Н', true]);
    assert.equal((await ax.control('Edit_p')).text, '1,8', 'the cell reads what was typed');
    await done(lesson);
  });
});

describe('the keyboard alone', () => {
  test('the whole lesson by keys to "Готово", the repeat, the end screen and the start again', async () => {
    const lesson = await open();
    const { page } = lesson;
    const active = () => page.evaluate(() => document.activeElement.id);
    // The DOM's focus is where the program's is.
    await page.keyboard.press('Tab');
    assert.equal(await active(), 'a11y-Btn_teor');
    await page.keyboard.press('Tab');
    assert.equal(await active(), 'a11y-Btn_exp1');
    await page.keyboard.press('Enter');
    await until(lesson, 'the bench', (s) => s.page === 'GB2');
    const steps = [
      { key: '1', next: 'Btn_brus_dviz', heard: 'Динамометр на штативе: показывает 1,8 Н' },
      { key: '2', next: 'Btn_h', heard: 'Динамометр, которым тянут брусок: показывает 1,4 Н' },
      { key: '3', next: 'Btn_h_v', heard: 'Вертикальная линейка: верхний край доски на высоте 5 см' },
      { key: '4', next: 'Btn_s' },
      { key: '5', next: 'Btn_s_v', heard: 'Линейка вдоль доски: путь бруска по доске 25 см' },
      { key: '6', next: 'Btn_prov', heard: 'Результаты измерений и вычислений занесите в таблицу' },
    ];
    for (const s of steps) {
      await page.keyboard.press(`Alt+${s.key}`);
      await lesson.waitEnabled(s.next);
      if (s.heard) await awaitSaid(lesson, s.heard);
    }
    await until(lesson, 'the steps ended', (s) => s.steps_running === 0);

    await tabTo(lesson, 'Edit_p');
    const typed = [...ANSWERS];
    typed[3] = WRONG_FORCE;
    for (const [i, v] of typed.entries()) {
      assert.equal(await active(), 'typing', `the field takes ${CELLS[i]}'s keys`);
      await page.keyboard.type(v);
      if (i < typed.length - 1) await page.keyboard.press('Tab');
    }
    const cells = (await lesson.controls());
    assert.deepEqual(CELLS.map((c) => cells.get(c).text), typed);
    await page.keyboard.press('Alt+7');
    await awaitSaid(lesson, 'Верно 6 из 7. Ошибка: Сила F, Н');
    await page.waitForTimeout(100);
    let ax = await axTree(lesson);
    const force = await ax.control('Edit_F');
    assert.deepEqual([force.invalid, force.description], ['true', 'ошибка'], 'the wrong cell is marked');
    assert.equal((await ax.control('Edit_p')).description, 'верно');

    // Back to the force cell (Tab past the last cell would leave the lesson); the key selects
    // its text, so typing replaces it.
    await tabTo(lesson, 'Edit_F', 'Shift+Tab');
    assert.equal(await active(), 'typing');
    await page.keyboard.type(ANSWERS[3]);
    await page.keyboard.press('Alt+7');
    await awaitSaid(lesson, 'Верно 7 из 7');
    await awaitSaid(lesson, 'Готово');
    ax = await axTree(lesson);
    assert.equal((await ax.control('Lbl_gotov')).text, 'Готово', '"Готово" is in the tree');
    await lesson.waitEnabled('Btn_povt');
    await page.keyboard.press('Alt+8');
    await lesson.waitEnabled('Btn_brus');

    // Esc ends the lesson: its screen has the focus on "Начать заново", which Enter presses.
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({ state: 'visible', timeout: 5000 });
    await awaitSaid(lesson, 'Работа завершена');
    assert.equal(await active(), 'again');
    const again = await (await axTree(lesson)).of('#again');
    assert.deepEqual([again.role, again.name, again.focused], ['button', 'Начать заново', true]);
    await page.keyboard.press('Enter');
    await lesson.waitForFirstFrame();
    await page.waitForFunction(() => Module.inclineWeb.stats().mirrorBuiltMs !== null);
    assert.equal((await state(lesson)).page, 'GB0');
    assert.equal(await active(), 'a11y-Btn_tit', 'the new lesson has the focus');
    await done(lesson);
  });

  test('Tab past either end of the cycle leaves the lesson to the page around it, and comes back', async () => {
    const lesson = await open();
    const { page } = lesson;
    // Something focusable before and after the lesson, as in a page that holds it.
    await page.evaluate(() => {
      for (const [id, where] of [['before', 'afterbegin'], ['after', 'beforeend']]) {
        const b = document.createElement('button');
        b.id = id;
        b.textContent = id;
        document.body.insertAdjacentElement(where, b);
      }
    });
    const where = async () => [await page.evaluate(() => document.activeElement.id), (await state(lesson)).focus];
    // The cycle, as on the desktop: the five page buttons, then the bench's seven cells.
    const moves = [
      { key: 'Tab', lands: ['a11y-Btn_teor', 'Btn_teor'] },
      { key: 'Shift+Tab', lands: ['a11y-Btn_tit', 'Btn_tit'] },
      // Out before the first; the program has gone round to its last.
      { key: 'Shift+Tab', lands: ['before', 'Edit_kpd'] },
      // Back in where the cycle goes on.
      { key: 'Tab', lands: ['typing', 'Edit_kpd'] },
      // Out after the last; the program has gone round to its first.
      { key: 'Tab', lands: ['after', 'Btn_tit'] },
      { key: 'Shift+Tab', lands: ['a11y-Btn_tit', 'Btn_tit'] },
      { key: 'Tab', lands: ['a11y-Btn_teor', 'Btn_teor'] },
    ];
    for (const [i, m] of moves.entries()) {
      await page.keyboard.press(m.key);
      await page.waitForTimeout(100);
      assert.deepEqual(await where(), m.lands, `move ${i + 1}, ${m.key}`);
    }
    // Keys pressed outside the lesson are not the lesson's.
    await page.focus('#after');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(200);
    assert.equal((await state(lesson)).page, 'GB0', 'Enter on the page\'s own button opened nothing');
    await done(lesson);
  });
});
