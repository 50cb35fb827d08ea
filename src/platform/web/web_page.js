// SPDX-License-Identifier: GPL-3.0-or-later
// The page's half of the web back end: input gathered into a queue that the program takes
// from, the wait that gives the browser back its thread until input comes or a deadline
// passes, the canvas the program presents into, the clipboard, and the screen shown when the
// lesson has ended. Nothing here runs on a timer of its own and no animation frame is asked
// for: the page does work only when the program presents or input arrives.
Module.inclineWeb = (function () {
  // Kinds and modifier bits as web_backend.cpp reads them.
  const MOVE = 1, DOWN = 2, UP = 3, LEAVE = 4, KEY = 5, TEXT = 6, EXPOSE = 7;
  const SHIFT = 1, CTRL = 2, ALT = 4;
  // Keys whose browser default (focus moves, a line break, the page scrolls) must not happen.
  const OWN_KEYS = new Set(['Tab', 'Enter', 'Escape', 'Backspace', 'Delete', 'Insert', 'ArrowLeft', 'ArrowRight',
                            'ArrowUp', 'ArrowDown', 'Home', 'End', 'F4']);

  const queue = [];
  let waiter = null, timer = 0;
  let canvas = null, ctx = null, field = null;
  let pasted = '', copied = '';
  let pendingPaste = null;
  let buttons = 0, running = false, over = false;
  // For the page's tests and measurements: when the first frame was presented and when the
  // browser painted it (ms since the navigation began), and how many times a frame was presented.
  const stats = {firstFrameMs: null, firstShownMs: null, presents: 0};

  function wake() {
    if (timer) { clearTimeout(timer); timer = 0; }
    const w = waiter;
    waiter = null;
    if (w) w();
  }

  function post(ev) {
    if (!running) return;
    const last = queue[queue.length - 1];
    // Only the latest place of the pointer matters to a program that was busy.
    if (ev.kind === MOVE && last && last.kind === MOVE) queue[queue.length - 1] = ev;
    else queue.push(ev);
    wake();
  }

  function mods(e) {
    let m = 0;
    if (e.shiftKey) m |= SHIFT;
    if (e.ctrlKey || e.metaKey) m |= CTRL;
    if (e.altKey) m |= ALT;
    return m;
  }

  // Client coordinates of the layout, whatever the scale the page shows the canvas at.
  function place(e) {
    const r = canvas.getBoundingClientRect();
    return {
      x: Math.floor((e.clientX - r.left) * canvas.width / r.width),
      y: Math.floor((e.clientY - r.top) * canvas.height / r.height),
    };
  }

  function mouse(kind, e, extra) {
    const p = place(e);
    post(Object.assign({kind, x: p.x, y: p.y, button: e.button + 1, clicks: 1, mods: mods(e)}, extra));
  }

  function takeText() {
    const t = field.value;
    field.value = '';
    // At most 60 characters an event: four bytes each fit the program's buffer.
    for (let i = 0; i < t.length; i += 60) post({kind: TEXT, text: t.slice(i, i + 60)});
  }

  function flushPaste() {
    const ev = pendingPaste;
    pendingPaste = null;
    if (ev) post(ev);
  }

  function keyDown(e) {
    if (e.isComposing || e.keyCode === 229) return;  // an input method has the key
    const m = mods(e);
    const altGr = e.getModifierState && e.getModifierState('AltGraph');
    const command = (m & (CTRL | ALT)) !== 0 && !altGr;
    const letter = /^Key[A-Z]$/.test(e.code) ? e.code.charCodeAt(3) : 0;
    const ev = {kind: KEY, text: e.key, letter, mods: altGr ? m & SHIFT : m};
    if ((command && (m & CTRL) && letter === 86) || (e.key === 'Insert' && m === SHIFT)) {
      // The browser pastes only in its own default action; its paste event brings the text
      // and the key goes after it, so the program finds the text when it handles the key.
      pendingPaste = ev;
      setTimeout(flushPaste, 0);
      return;
    }
    if (command || OWN_KEYS.has(e.key)) e.preventDefault();
    post(ev);
  }

  function paste(e) {
    e.preventDefault();
    const t = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
    pasted = t || copied;
    // A paste from the browser's own menu is a Ctrl+V to the program.
    if (!pendingPaste) pendingPaste = {kind: KEY, text: 'v', letter: 86, mods: CTRL};
    flushPaste();
  }

  function focusField() {
    if (running && document.activeElement !== field) field.focus({preventScroll: true});
  }

  function listen() {
    field.addEventListener('keydown', keyDown);
    field.addEventListener('input', (e) => { if (!e.isComposing) takeText(); });
    field.addEventListener('compositionend', takeText);
    field.addEventListener('paste', paste);
    field.addEventListener('blur', () => setTimeout(focusField, 0));
    canvas.addEventListener('mousedown', (e) => {
      e.preventDefault();
      focusField();
      buttons |= 1 << e.button;
      mouse(DOWN, e, {clicks: e.detail >= 2 ? 2 : 1});
    });
    window.addEventListener('mouseup', (e) => {
      if (!(buttons & (1 << e.button))) return;
      buttons &= ~(1 << e.button);
      mouse(UP, e);
    });
    window.addEventListener('mousemove', (e) => { if (over || buttons) mouse(MOVE, e); });
    canvas.addEventListener('mouseenter', () => { over = true; });
    canvas.addEventListener('mouseleave', () => { over = false; post({kind: LEAVE}); });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('mousedown', (e) => { if (e.target !== canvas && running) { e.preventDefault(); focusField(); } });
    canvas.addEventListener('contextrestored', () => post({kind: EXPOSE}));
  }

  function show(id) {
    for (const el of document.querySelectorAll('.screen')) el.hidden = el.id !== id;
  }

  return {
    // A measurement may set this to learn of each frame as it is shown.
    onPresent: null,

    open(caption, width, height) {
      document.title = caption;
      canvas = document.getElementById('lesson');
      field = document.getElementById('typing');
      canvas.width = width;
      canvas.height = height;
      canvas.style.setProperty('--aspect', width / height);
      ctx = canvas.getContext('2d', {alpha: false});
      running = true;
      listen();
      show('lesson');
      focusField();
    },

    // Fields in the order web_backend.cpp reads them; the key's name or the typed text as UTF-8.
    take(fields, text, cap) {
      const ev = queue.shift();
      if (!ev) return 0;
      const f = [ev.kind, ev.x | 0, ev.y | 0, ev.button | 0, ev.clicks | 0, ev.letter | 0, ev.mods | 0];
      HEAP32.set(f, fields >> 2);
      stringToUTF8(ev.text || '', text, cap);
      return 1;
    },

    // ms < 0: until input comes.
    wait(ms, resolve) {
      if (queue.length) { resolve(); return; }
      waiter = resolve;
      if (ms >= 0) timer = setTimeout(wake, ms);
    },

    present(rgba, rects, count) {
      let at = rgba;
      for (let i = 0; i < count; i++) {
        const [x, y, w, h] = HEAP32.subarray((rects >> 2) + 4 * i, (rects >> 2) + 4 * i + 4);
        // A view of the program's memory, not a copy.
        ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, 4 * w * h), w, h), x, y);
        at += 4 * w * h;
      }
      if (stats.firstFrameMs === null) {
        stats.firstFrameMs = performance.now();
        // The browser paints it after the next animation frame's callbacks, once the program
        // has given it back control.
        requestAnimationFrame(() => { stats.firstShownMs = performance.now(); });
      }
      stats.presents++;
      if (Module.inclineWeb.onPresent) Module.inclineWeb.onPresent();
    },

    setIcon(argb, width, height, stride) {
      const c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      const g = c.getContext('2d');
      const img = g.createImageData(width, height);
      for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
          const p = HEAPU32[(argb >> 2) + y * (stride >> 2) + x], a = p >>> 24, o = 4 * (y * width + x);
          // Premultiplied, as cairo keeps it.
          const un = (v) => (a ? Math.min(255, Math.round(v * 255 / a)) : 0);
          img.data[o] = un((p >>> 16) & 0xff);
          img.data[o + 1] = un((p >>> 8) & 0xff);
          img.data[o + 2] = un(p & 0xff);
          img.data[o + 3] = a;
        }
      }
      g.putImageData(img, 0, 0);
      let link = document.querySelector('link[rel=icon]');
      if (!link) {
        link = document.createElement('link');
        link.rel = 'icon';
        document.head.appendChild(link);
      }
      link.href = c.toDataURL('image/png');
    },

    setCursor(text) { canvas.style.cursor = text ? 'text' : 'default'; },

    pasted() { return pasted; },

    copy(text) {
      copied = text;
      if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(() => {});
    },

    // The window is gone: the lesson is over, and the page says so.
    ended() {
      running = false;
      queue.length = 0;
      wake();
      show('ended');
      const again = document.getElementById('again');
      again.onclick = () => location.reload();
      again.focus();
    },

    stats() { return Object.assign({}, stats); },

    // The program's answer to a question of the page's tests ("state": the window as JSON).
    query(question) {
      const size = lengthBytesUTF8(question) + 1, at = _malloc(size);
      stringToUTF8(question, at, size);
      const answer = UTF8ToString(_incline_query(at));
      _free(at);
      return answer;
    },

    failed() {
      running = false;
      show('failed');
    },
  };
})();
