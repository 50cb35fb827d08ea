// SPDX-License-Identifier: GPL-3.0-or-later
// The three browser engines the page is tried in, each the machine's own (never a download):
// Chromium and Firefox ESR through puppeteer-core (Firefox over WebDriver BiDi), WebKitGTK
// through its WebDriver (WebKitWebDriver) with selenium-webdriver. Each gives tabs with the
// same few calls: evaluate in the page, tap (or click) at a CSS point, text as an on-screen
// keyboard sends it, a key (with Shift or Alt: "Shift+Tab", "Alt+1"), hiding the tab behind
// another and showing it again.
//
// What an engine cannot emulate is said in `cannot`: WebKitGTK's WebDriver has no touch (its
// touch actions arrive as a mouse), its pixel ratio is the display's (GDK_SCALE, a whole number,
// set when its browser starts, so no zoom either), a new tab leaves the old one visible, and
// the page's prompt on leaving is not driven there, and no script is run before a page's own
// (preload).
import { execSync, spawn } from 'node:child_process';
import net from 'node:net';

import puppeteer from 'puppeteer-core';
import { Builder, Capabilities } from 'selenium-webdriver';
import { Command } from 'selenium-webdriver/lib/command.js';

function onPath(name) {
  try {
    return execSync(`command -v ${name}`, { encoding: 'utf8' }).trim();
  } catch {
    return null;
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// "Alt+1" as [modifier, key]; [null, key] without one.
function chord(name) {
  const m = /^(Shift|Alt|Control)\+(.+)$/.exec(name);
  return m ? [m[1], m[2]] : [null, name];
}

// A tab driven through puppeteer-core (Chromium over CDP, Firefox over WebDriver BiDi).
class PuppeteerTab {
  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
  }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  async goto(url) { await this.page.goto(url); }
  async viewport(device) {
    await this.page.setViewport({
      width: device.width, height: device.height, deviceScaleFactor: device.dpr,
      hasTouch: !!device.touch, isMobile: !!device.touch,
    });
  }
  tap(x, y, touch) { return touch ? this.page.touchscreen.tap(x, y) : this.page.mouse.click(x, y); }
  // A character at a time, as an on-screen keyboard inserts them (no key events).
  async text(t) {
    for (const c of t) await this.page.keyboard.sendCharacter(c);
  }
  // Typed on a keyboard: a key's events for each character.
  type(t) { return this.page.keyboard.type(t); }
  async key(name) {
    const [mod, key] = chord(name);
    if (mod) await this.page.keyboard.down(mod);
    // The space bar by its key, as Firefox's BiDi keyboard knows it.
    await this.page.keyboard.press(key === 'Space' ? ' ' : key);
    if (mod) await this.page.keyboard.up(mod);
  }
  // Another tab in front: this one is hidden, as when the pupil switches tabs.
  async hide() {
    this.other = await this.browser.newPage();
    await this.other.bringToFront();
  }
  async show() {
    await this.page.bringToFront();
    await this.other?.close();
    this.other = null;
  }
  // Closes the tab as the pupil leaves the page; the kinds of the prompts the browser showed.
  async leave() {
    const asked = [];
    this.page.on('dialog', (d) => { asked.push(d.type()); d.accept(); });
    await this.page.close({ runBeforeUnload: true });
    for (let i = 0; i < 50 && !this.page.isClosed(); i++) await sleep(100);
    return asked;
  }
  async close() { if (!this.page.isClosed()) await this.page.close(); }
}

function puppeteerEngine(name, browser, executable, extra) {
  return {
    name,
    executable,
    cannot: extra.cannot || [],
    async start() {
      this.browser = await puppeteer.launch({ browser, executablePath: executable, headless: true, ...extra.launch });
    },
    // `device`: {width, height, dpr, touch}, the CSS viewport.
    async open(url, device) {
      const page = await this.browser.newPage();
      const tab = new PuppeteerTab(this.browser, page);
      await tab.viewport(device);
      await tab.goto(url);
      return tab;
    },
    async stop() { await this.browser?.close(); },
  };
}

async function freePort() {
  const server = net.createServer();
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const { port } = server.address();
  await new Promise((r) => server.close(r));
  return port;
}

// A tab of WebKitGTK's MiniBrowser driven over WebDriver.
class WebDriverTab {
  constructor(driver) {
    this.driver = driver;
    this.errors = [];
  }
  evaluate(fn, arg) {
    return this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve((${fn.toString()})(arguments[0])).then(done, (e) => done({ thrown: String(e) }));`, arg);
  }
  async goto(url) { await this.driver.get(url); }
  // The window's outer size is set, then grown by what its frame takes, until the page's own
  // viewport is the device's.
  async viewport(device) {
    let want = { width: device.width, height: device.height };
    for (let i = 0; i < 3; i++) {
      await this.driver.manage().window().setRect(want);
      const [w, h] = await this.driver.executeScript('return [innerWidth, innerHeight]');
      if (w === device.width && h === device.height) return;
      want = { width: want.width + device.width - w, height: want.height + device.height - h };
    }
  }
  async actions(list) {
    await this.driver.execute(new Command('actions').setParameter('actions', list));
  }
  tap(x, y) {
    return this.actions([{
      type: 'pointer', id: 'pointer', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
    }]);
  }
  // WebKitGTK's WebDriver sends each character as a key's events in both.
  type(t) { return this.text(t); }
  text(t) {
    return this.actions([{ type: 'key', id: 'keys', actions: [...t].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]) }]);
  }
  key(name) {
    const codes = { Tab: '\uE004', Backspace: '\uE003', Enter: '\uE007', Escape: '\uE00C', Space: '\uE00D', Shift: '\uE008',
                    Control: '\uE009', Alt: '\uE00A' };
    const [mod, key] = chord(name);
    const k = codes[key] ?? key;
    const down = mod ? [{ type: 'keyDown', value: codes[mod] }] : [];
    const up = mod ? [{ type: 'keyUp', value: codes[mod] }] : [];
    return this.actions([{ type: 'key', id: 'keys', actions: [...down, { type: 'keyDown', value: k }, { type: 'keyUp', value: k }, ...up] }]);
  }
  async hide() {
    this.mine = await this.driver.getWindowHandle();
    await this.driver.switchTo().newWindow('tab');
  }
  async show() {
    await this.driver.close();
    await this.driver.switchTo().window(this.mine);
  }
  async close() {}
}

function webkitEngine(executable) {
  const miniBrowser = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser']
    .find((f) => { try { execSync(`test -x ${f}`); return true; } catch { return false; } });
  return {
    name: 'WebKitGTK',
    executable: miniBrowser ? executable : null,
    cannot: ['touch', 'hide', 'zoom', 'leave', 'preload'],
    async start() {},
    // One browser per tab: the pixel ratio is the browser's display scale, set at its start.
    async open(url, device) {
      const port = await freePort();
      const server = spawn(executable, [`--port=${port}`], {
        stdio: 'ignore', env: { ...process.env, GDK_SCALE: String(device.dpr || 1), GDK_DPI_SCALE: '1' },
      });
      let driver;
      for (let i = 0; i < 50 && !driver; i++) {
        try {
          driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(new Capabilities({
            browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
          })).build();
        } catch {
          await sleep(100);
        }
      }
      if (!driver) { server.kill(); throw new Error('WebKitWebDriver did not answer'); }
      await driver.manage().setTimeouts({ script: 60000 });
      const tab = new WebDriverTab(driver);
      const close = tab.close;
      tab.close = async () => { await close.call(tab); await driver.quit(); server.kill(); };
      await tab.viewport(device);
      await tab.goto(url);
      return tab;
    },
    async stop() {},
  };
}

// The engines of this machine, in the order they are tried; $INCLINE_ENGINES (names, comma
// separated) picks some.
export function engines() {
  const chromium = process.env.CHROMIUM || onPath('chromium');
  const firefox = process.env.FIREFOX || onPath('firefox-esr');
  const all = [
    puppeteerEngine('Chromium', 'chrome', chromium, {
      launch: { args: ['--disable-gpu', '--no-sandbox', '--disable-background-networking', '--disable-component-update',
                       '--no-first-run'] },
    }),
    puppeteerEngine('Firefox', 'firefox', firefox, { launch: { protocol: 'webDriverBiDi' } }),
    webkitEngine(onPath('WebKitWebDriver')),
  ];
  const wanted = process.env.INCLINE_ENGINES?.split(',').map((s) => s.trim().toLowerCase());
  return all.filter((e) => !wanted || wanted.includes(e.name.toLowerCase()));
}
