import { Lesson, launch } from './lesson_page.mjs';
import fs from 'node:fs';
const browser = await launch();
const l = await Lesson.open(browser, { url: 'file:///tmp/v-P.html' });
await l.page.evaluate(() => { Error.stackTraceLimit = 300; window.frames_ = new Set(); const h = Asyncify.handleSleep; Asyncify.handleSleep = function (f) { for (const line of new Error().stack.split('\n')) { const m = line.match(/at (.*) \(wasm:/); if (m) window.frames_.add(m[1]); } return h.call(this, f); }; });
await l.click('Btn_exp1');
for (const [b, n] of [['Btn_brus', 'Btn_brus_dviz'], ['Btn_brus_dviz', 'Btn_h'], ['Btn_h', 'Btn_h_v'], ['Btn_h_v', 'Btn_s'], ['Btn_s', 'Btn_s_v'], ['Btn_s_v', 'Btn_prov']]) {
  await l.click(b); await l.page.waitForTimeout(300); await l.click(b); // nested too
  await l.waitUntil((s) => s.steps_running === 0, undefined, 30000);
}
await l.page.keyboard.press('Tab'); await l.page.keyboard.type('12'); await l.click('Btn_tit'); await l.page.keyboard.press('Space');
const f = await l.page.evaluate(() => [...window.frames_]);
fs.writeFileSync('/tmp/frames.txt', f.join('\n') + '\n');
console.log(f.length);
await browser.close();
