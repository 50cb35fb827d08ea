// SPDX-License-Identifier: GPL-3.0-or-later
// The whole lesson with the keyboard alone in each of the three engines (tests/e2e/web/engines.mjs):
// Tab and Enter to the bench, the six steps and the check by Alt and a digit, the cells typed
// into through the text field that has the focus, what is said in the live region, and the end
// screen reached by Esc and left by Enter. (Chromium's accessibility tree itself is checked in
// accessibility.test.mjs: the other engines give their trees to no driver here.)
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { engines } from './engines.mjs';
import { pageUrl } from './lesson_page.mjs';

const ANSWERS = ['1,8', '0,05', '0,09', '1,4', '0,25', '0,35', '26'];
const STEPS = [['1', 'Btn_brus_dviz'], ['2', 'Btn_h'], ['3', 'Btn_h_v'], ['4', 'Btn_s'], ['5', 'Btn_s_v'], ['6', 'Btn_prov']];

// What the page shows: the program's state, where the DOM's focus is, what was said.
function look() {
  if (!(window.Module && Module.inclineWeb && Module.inclineWeb.stats().mirrorBuiltMs !== null)) return null;
  return {
    state: JSON.parse(Module.inclineWeb.query('state')),
    active: document.activeElement && document.activeElement.id,
    said: [...document.getElementById('said').children].map((p) => p.textContent),
    ended: !document.getElementById('ended').hidden,
  };
}

async function waitFor(tab, what, predicate, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    // Asked while the page reloads, an engine may answer with an error.
    const v = await tab.evaluate(look).catch(() => null);
    if (v && !v.thrown && predicate(v)) return v;
    if (Date.now() > end) throw new Error(`no ${what}: ${JSON.stringify(v && { ...v, state: v.state.focus }).slice(0, 400)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const enabled = (v, name) => v.state.controls.find((c) => c.name === name).enabled;

for (const engine of engines()) {
  describe(engine.name, { skip: engine.executable ? false : `${engine.name} is not installed` }, () => {
    before(async () => { await engine.start(); });
    after(async () => { await engine.stop(); });

    test('the lesson by keys alone, to "Готово", then the end screen and the start again', async () => {
      const tab = await engine.open(pageUrl, { width: 1584, height: 682, dpr: 1 });
      try {
        await waitFor(tab, 'mirror', (v) => v.active === 'a11y-Btn_tit');
        await tab.key('Tab');
        await tab.key('Tab');
        await waitFor(tab, 'focus on задание', (v) => v.active === 'a11y-Btn_exp1' && v.state.focus === 'Btn_exp1', 3000);
        await tab.key('Enter');
        await waitFor(tab, 'the bench', (v) => v.state.page === 'GB2', 3000);
        for (const [digit, next] of STEPS) {
          await tab.key(`Alt+${digit}`);
          await waitFor(tab, `${next} enabled after Alt+${digit}`, (v) => enabled(v, next) && v.state.steps_running === 0);
        }
        for (let i = 0; i < 12 && (await tab.evaluate(look)).state.focus !== 'Edit_p'; i++) await tab.key('Tab');
        for (const [i, a] of ANSWERS.entries()) {
          if (i) await tab.key('Tab');
          await waitFor(tab, `the field on cell ${i}`, (v) => v.active === 'typing' && v.state.focus.startsWith('Edit_'), 3000);
          await tab.text(a);
        }
        await tab.key('Alt+7');
        const checked = await waitFor(tab, '"Готово" said', (v) => v.said.includes('Готово'));
        assert.ok(checked.said.includes('Верно 7 из 7'), `the check's result said: ${checked.said}`);
        assert.deepEqual(checked.state.controls.filter((c) => c.name.startsWith('Edit_')).map((c) => c.text).sort(),
          [...ANSWERS].sort(), 'the cells hold what was typed');
        await tab.key('Alt+8');
        await waitFor(tab, 'вес бруска enabled again', (v) => enabled(v, 'Btn_brus'));
        await tab.key('Escape');
        await waitFor(tab, 'the end screen', (v) => v.ended && v.active === 'again', 5000);
        await tab.key('Enter');
        await waitFor(tab, 'the lesson started again', (v) => !v.ended && v.state.page === 'GB0' && v.active === 'a11y-Btn_tit');
        assert.deepEqual(tab.errors, []);
      } finally {
        await tab.close();
      }
    });
  });
}
