// SPDX-License-Identifier: GPL-3.0-or-later
// The page's half of the web back end: input gathered into a queue that the program takes
// from, the wait that gives the browser back its thread until input comes or a deadline
// passes, the canvas the program presents into at the device's pixels, the text field laid
// over the cell being typed into, the clipboard, the screen asking to turn a device held
// upright, the screen shown when the lesson has ended, and the accessibility mirror: the
// program's accessibility tree as DOM elements with ARIA roles over the canvas, whose focus
// follows the program's, and a live region for what is said. Nothing here runs on a timer of its
// own and no animation frame is asked for: the page does work only when the program presents
// or input arrives, or the window changes.
Module.inclineWeb = (function () {
  // Kinds and modifier bits as web_backend.cpp reads them.
  const MOVE = 1, DOWN = 2, UP = 3, LEAVE = 4, KEY = 5, TEXT = 6, EXPOSE = 7, RESCALE = 8, PRESS = 9, FOCUS = 10;
  const SHIFT = 1, CTRL = 2, ALT = 4;
  // Keys whose browser default (focus moves, a line break, the page scrolls) must not happen.
  const OWN_KEYS = new Set(['Tab', 'Enter', 'Escape', 'Backspace', 'Delete', 'Insert', 'ArrowLeft', 'ArrowRight',
                            'ArrowUp', 'ArrowDown', 'Home', 'End', 'F4']);

  const queue = [];
  let waiter = null, timer = 0;
  let canvas = null, ctx = null, field = null, stage = null;
  let pasted = '', copied = '';
  let pendingPaste = null;
  let buttons = 0, running = false, over = false;
  // Where the text field lies: over this cell ({name, x, y, w, h} in the canvas's pixels), or
  // parked in the corner; checked again after input has been handled.
  let cell = null, fieldStale = false;
  // The last finger down on the canvas.
  let touch = null;
  // The window in device pixels and the ratio it was measured at; `zoom` is how much the
  // browser's zoom has enlarged the lesson since (the window itself keeps its device pixels).
  let windowDev = null, ratio = 0, zoom = 1;
  // Narrower than this in CSS pixels, a lesson held upright cannot be read or tapped: the page
  // asks for the device to be turned.
  const USABLE_WIDTH = 720;
  // How far beside a button or a cell a finger's tap still reaches it, in CSS pixels.
  const TOUCH_REACH = 10;
  // For the page's tests and measurements: when the first frame was presented and when the
  // browser painted it (ms since the navigation began), and how many times a frame was presented.
  // When the accessibility mirror was begun and built, too.
  const stats = {firstFrameMs: null, firstShownMs: null, presents: 0, mirrorStartMs: null, mirrorBuiltMs: null};

  function wake() {
    if (timer) { clearTimeout(timer); timer = 0; }
    const w = waiter;
    waiter = null;
    if (w) w();
  }

  function post(ev) {
    if (!running) return;
    // The program reads the room when it takes the event: one waiting is enough (a window
    // dragged larger sends many).
    if (ev.kind === RESCALE && queue.some((q) => q.kind === RESCALE)) return;
    const last = queue[queue.length - 1];
    // Only the latest place of the pointer matters to a program that was busy.
    if (ev.kind === MOVE && last && last.kind === MOVE) queue[queue.length - 1] = ev;
    else queue.push(ev);
    if (ev.kind !== MOVE) fieldStale = true;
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
    // Alt with a key of the digit row: the bench's access keys, under every layout.
    const digit = (m & ALT) && !(m & CTRL) && /^Digit[0-9]$/.test(e.code) ? e.code.charCodeAt(5) : 0;
    const letter = /^Key[A-Z]$/.test(e.code) ? e.code.charCodeAt(3) : digit;
    // WebKitGTK names Shift+Tab (the system's left tab) 'Unidentified': the key's place tells.
    const key = e.key === 'Unidentified' && OWN_KEYS.has(e.code) ? e.code : e.key;
    const ev = {kind: KEY, text: key, letter, mods: altGr ? m & SHIFT : m};
    if ((command && (m & CTRL) && letter === 86) || (key === 'Insert' && m === SHIFT)) {
      // The browser pastes only in its own default action; its paste event brings the text
      // and the key goes after it, so the program finds the text when it handles the key.
      pendingPaste = ev;
      setTimeout(flushPaste, 0);
      return;
    }
    if (key === 'Tab' && !command && mirror.leavesBy(m & SHIFT)) {
      // Past the end of the cycle: the program goes round to its other end, and the browser
      // takes the focus out of the lesson; Tab from outside comes back there. The program may
      // move its focus before the browser does (it runs as soon as the key is posted): the
      // DOM's focus is left to the browser until then.
      mirror.leaving = true;
      setTimeout(() => { mirror.leaving = false; }, 0);
      post(ev);
      return;
    }
    if (key === ' ' && mirror.owns(e.target)) mirror.keyClick = true;
    if (command || OWN_KEYS.has(key)) e.preventDefault();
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

  function fieldFocused() { return document.activeElement === field; }

  function focusField() {
    if (running && !fieldFocused()) field.focus({preventScroll: true});
  }

  // Keys go where the program's focus is: the field for a cell, the mirror's element for a
  // button (the field until the mirror is built).
  function focusLesson() {
    if (!running) return;
    const el = mirror.focusTarget();
    if (el && document.activeElement !== el) mirror.focusElement(el);
  }

  // The field over `c` (canvas pixels), or parked where it covers nothing.
  function putField(c) {
    cell = c;
    const k = 1 / ratio;
    const r = c ? c : {x: 0, y: 0, w: 1, h: 1};
    Object.assign(field.style, {left: `${canvas.offsetLeft + r.x * k}px`, top: `${canvas.offsetTop + r.y * k}px`,
                                width: `${r.w * k}px`, height: `${r.h * k}px`});
  }

  function cellAt(p) {
    const answer = Module.inclineWeb.query(`cell ${p.x} ${p.y}`);
    return answer ? JSON.parse(answer) : null;
  }

  // The cell typed into stays above the on-screen keyboard: the page gets room below to scroll
  // by as much as the keyboard covers, and scrolls the cell up into what is left.
  function keepCellInView() {
    const vv = window.visualViewport;
    if (!vv) return;
    const covered = Math.max(0, Math.round(window.innerHeight - vv.offsetTop - vv.height));
    document.body.style.paddingBottom = covered ? `${covered}px` : '';
    if (!cell || !fieldFocused()) return;
    const r = field.getBoundingClientRect(), margin = 8;
    const top = vv.offsetTop, bottom = vv.offsetTop + vv.height;
    if (r.bottom + margin > bottom) window.scrollBy(0, r.bottom + margin - bottom);
    else if (r.top - margin < top) window.scrollBy(0, r.top - margin - top);
  }

  // A finger's tap ends: on a cell the field is focused over it, here in the tap's own handler
  // (a browser raises its on-screen keyboard only then), with a decimal keypad; anywhere else
  // the field lets the focus go, so no keyboard comes up for a button or a picture.
  function tapEnded(p) {
    const c = cellAt(p);
    if (c) {
      putField(c);
      focusField();
      keepCellInView();
    } else if (fieldFocused()) {
      field.blur();
    }
  }

  // Where the focus went nowhere (the element that had it was hidden, or let it go), while the
  // page has the focus: back to the lesson. Out to the browser or to another element of the
  // page, it stays there.
  function keepFocus() {
    const a = document.activeElement;
    if ((!a || a === document.body || a === document.documentElement) && document.hasFocus()) focusLesson();
  }

  function keyTarget(e) {
    return running && (e.target === field || e.target === document.body || e.target === document.documentElement ||
                       mirror.owns(e.target));
  }

  function listen() {
    // Keys from the field or, where a finger has let the focus go, from a keyboard attached.
    document.addEventListener('keydown', (e) => { if (keyTarget(e)) keyDown(e); });
    field.addEventListener('input', (e) => { if (!e.isComposing) takeText(); });
    field.addEventListener('compositionend', takeText);
    document.addEventListener('paste', (e) => { if (keyTarget(e)) paste(e); });
    // On-screen keyboards send deletions as input, with no key of their own.
    field.addEventListener('beforeinput', (e) => {
      const key = {deleteContentBackward: 'Backspace', deleteContentForward: 'Delete'}[e.inputType];
      if (!key) return;
      e.preventDefault();
      post({kind: KEY, text: key, letter: 0, mods: 0});
    });
    // A mouse's page keeps the lesson focused where the focus went nowhere; after a finger, the
    // focus stays where it went.
    field.addEventListener('blur', () => { if (!touch) setTimeout(keepFocus, 0); });
    // Space on a focused button is the program's key; the browser's click after it is not a press.
    document.addEventListener('keyup', (e) => {
      if (e.key === ' ' && mirror.owns(e.target)) { e.preventDefault(); setTimeout(() => { mirror.keyClick = false; }, 0); }
    });
    // An assistive technology, or Tab from outside, moves the focus into the lesson.
    document.addEventListener('focusin', (e) => { if (running) mirror.focusedFromOutside(e.target); });
    canvas.addEventListener('mousedown', (e) => {
      e.preventDefault();
      touch = null;
      focusLesson();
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
    // A finger or a pen: pressed and let go as the left button. Cancelling the pointer's default
    // keeps the browser from sending mouse events after it; a pan or a pinch is the browser's
    // own (and cancels the press, which then clicks nothing).
    canvas.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse' || !e.isPrimary) return;
      e.preventDefault();
      // A finger is wider than a mouse's point: a tap just beside a button or a cell, on
      // nothing else that takes it, goes to it.
      let p = place(e);
      const near = Module.inclineWeb.query(`target ${p.x} ${p.y} ${Math.round(TOUCH_REACH * ratio)}`);
      if (near) p = JSON.parse(near);
      touch = {id: e.pointerId, at: p, time: e.timeStamp};
      post({kind: MOVE, x: p.x, y: p.y, mods: 0});
      post({kind: DOWN, x: p.x, y: p.y, button: 1, clicks: 1, mods: 0});
    });
    canvas.addEventListener('pointerup', (e) => {
      if (!touch || touch.done || e.pointerId !== touch.id) return;
      touch.done = true;
      e.preventDefault();
      // Let go where it was pressed: a tap, not a drag.
      const p = touch.at;
      post({kind: UP, x: p.x, y: p.y, button: 1, clicks: 1, mods: 0});
      post({kind: LEAVE});
      tapEnded(p);
    });
    canvas.addEventListener('pointercancel', (e) => {
      if (!touch || touch.done || e.pointerId !== touch.id) return;
      touch.done = true;
      post({kind: MOVE, x: -1, y: -1, mods: 0});
      post({kind: UP, x: -1, y: -1, button: 1, clicks: 1, mods: 0});
      post({kind: LEAVE});
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('mousedown', (e) => { if (e.target !== canvas && running) { e.preventDefault(); focusLesson(); } });
    canvas.addEventListener('contextrestored', () => post({kind: EXPOSE}));
    // Hidden: a wait's deadline is let go. Shown again: the program looks at its deadlines,
    // passed while it was hidden.
    document.addEventListener('visibilitychange', () => {
      if (!document.hidden) wake();
      else if (timer) { clearTimeout(timer); timer = 0; }
    });
    window.addEventListener('resize', windowChanged);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', keepCellInView);
    watchRatio();
    // Typed results are lost with the page: leaving or reloading it asks first.
    window.addEventListener('beforeunload', (e) => {
      if (!running || Module.inclineWeb.query('typed') !== 'true') return;
      e.preventDefault();
      e.returnValue = '';
    });
  }

  // A change of the device pixel ratio (a zoom, another screen) comes as a resize of the
  // window or, where none comes, as a change of what the resolution query matches.
  function watchRatio() {
    const q = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    q.addEventListener('change', () => { windowChanged(); watchRatio(); }, {once: true});
  }

  function near(a, b) { return Math.abs(a - b) <= Math.max(4, 0.03 * b); }

  // The window in device pixels. A new ratio with the window's device pixels as they were is
  // the browser's zoom: the lesson is enlarged by it (and may then be panned), not refitted.
  function measureWindow() {
    const r = window.devicePixelRatio || 1;
    const w = window.innerWidth * r, h = window.innerHeight * r;
    if (windowDev && r !== ratio && near(w, windowDev.w) && near(h, windowDev.h)) zoom *= r / ratio;
    windowDev = {w, h};
    ratio = r;
  }

  // A zoom may come as a resize and a new ratio one after the other (seen in Firefox): what
  // changed is looked at once they have both come.
  let changed = 0;
  function windowChanged() {
    if (!changed) changed = setTimeout(() => { changed = 0; windowSettled(); }, 100);
  }

  function windowSettled() {
    // An on-screen keyboard that shrinks the window (where the browser does not just cover the
    // page) is not a smaller room: the lesson stays as it is.
    const r = window.devicePixelRatio || 1;
    if (touch && fieldFocused() && windowDev && r === ratio && window.innerWidth * r === windowDev.w &&
        window.innerHeight * r < windowDev.h) {
      keepCellInView();
      return;
    }
    const before = ratio;
    measureWindow();
    layout();
    // The program decides its scale again from the new room; the same room changes nothing.
    if (running) post({kind: RESCALE});
    if (before !== ratio) fieldStale = true;
  }

  // The canvas's CSS size is its device pixels at the ratio, centred in the window where it is
  // smaller, on whole device pixels so none is blurred; the stage is large enough to pan.
  function layout() {
    if (!canvas) return;
    const k = 1 / ratio;
    const roomW = window.innerWidth, roomH = window.innerHeight;
    const w = canvas.width * k, h = canvas.height * k;
    const left = Math.max(0, Math.round((roomW * ratio - canvas.width) / 2)) * k;
    const top = Math.max(0, Math.round((roomH * ratio - canvas.height) / 2)) * k;
    Object.assign(canvas.style, {width: `${w}px`, height: `${h}px`, left: `${left}px`, top: `${top}px`});
    Object.assign(stage.style, {width: `${Math.max(roomW, left + w)}px`, height: `${Math.max(roomH, top + h)}px`});
    // Held upright, where the lesson would be too small to use: a screen asks to turn it.
    const upright = roomH > roomW && w < USABLE_WIDTH;
    const turn = document.getElementById('turn');
    if (turn.hidden !== !upright) {
      turn.hidden = !upright;
      canvas.style.visibility = upright ? 'hidden' : '';
      if (upright && fieldFocused()) field.blur();
    }
    putField(cell);
    mirror.place();
  }

  // The accessibility mirror: one element a node of the program's tree, in the tree's order (so
  // in reading order), placed over what the canvas draws of it, transparent, taking no pointer
  // (the canvas does). Roles as ARIA has them; a name as the element's text where ARIA takes it
  // from there, else as its label. Cells are textboxes in a table's row; while one has the
  // program's focus, the text field over it takes the keys and the cell's name. Of the
  // elements, the one with the program's focus alone is in the browser's Tab order, so Tab from
  // outside comes back into the lesson there.
  const mirror = (function () {
    const WINDOW = 0, PAGE = 1, TEXT = 2, PICTURE = 3, BUTTON = 4, EDIT = 5, TABLE = 6;
    const ROLES = ['main', 'region', 'paragraph', 'img', null, 'textbox', 'table'];
    const SHOWING = 1, ENABLED = 2, FOCUSED = 8, WRONG = 64;
    const nodes = [];
    // `current`: the node with the program's focus; `tabbable`: the one element of the lesson in
    // the browser's Tab order.
    let root = null, current = -1, tabbable = null, own = false, isBuilt = false;

    function make(n, parent, role, id) {
      const el = document.createElement(role === BUTTON ? 'button' : 'div');
      if (role === BUTTON) {
        el.type = 'button';
        el.addEventListener('click', () => { if (!api.keyClick) post({kind: PRESS, x: n}); });
      } else {
        el.setAttribute('role', ROLES[role]);
      }
      if (role === BUTTON || role === EDIT) el.tabIndex = -1;
      el.dataset.control = id;
      el.id = `a11y-${id}`;
      const m = {role, parent, el, outer: el, box: el, seen: {}};
      if (role === TABLE) {
        // The table's one row, as large as the table: its cells are placed in it.
        m.box = document.createElement('div');
        m.box.setAttribute('role', 'row');
        el.appendChild(m.box);
      }
      const up = nodes[parent];
      if (role === EDIT && up && up.role === TABLE) {
        m.outer = document.createElement('div');
        m.outer.setAttribute('role', 'cell');
        m.outer.appendChild(el);
      }
      (up ? up.box : root).appendChild(m.outer);
      nodes[n] = m;
      return m;
    }

    // Sets what changed since the last time.
    function set(m, key, value, apply) {
      if (m.seen[key] === value) return;
      m.seen[key] = value;
      apply(value);
    }

    function attr(el, name, value) {
      if (value === null || value === '') el.removeAttribute(name);
      else el.setAttribute(name, value);
    }

    // Where the focus of the program is to be in the DOM: the field for a cell (and before the
    // mirror is built), else the focused node's element.
    function target() {
      const m = nodes[current];
      return !m || m.role === EDIT ? field : m.el;
    }

    const api = {
      keyClick: false,
      leaving: false,

      owns(el) { return !!root && root.contains(el); },

      node(n, parent, role, id, name, description, states, x, y, w, h, text, keys) {
        if (!root) {
          root = document.getElementById('mirror');
          stats.mirrorStartMs = performance.now();
        }
        const m = nodes[n] || make(n, parent, role, id);
        const up = nodes[parent];
        const k = 1 / ratio, at = up ? up.bounds : {x: 0, y: 0};
        m.bounds = {x, y};
        set(m, 'place', `${x - at.x} ${y - at.y} ${w} ${h} ${ratio}`, () => {
          Object.assign(m.outer.style, {left: `${(x - at.x) * k}px`, top: `${(y - at.y) * k}px`, width: `${w * k}px`,
                                        height: `${h * k}px`});
          if (m.outer !== m.el) Object.assign(m.el.style, {left: 0, top: 0, width: '100%', height: '100%'});
        });
        // A caption's line breaks as the text's own.
        name = name.replace(/\r\n/g, '\n');
        if (role === TEXT || role === BUTTON) set(m, 'name', name, (v) => { m.el.textContent = v; });
        else set(m, 'name', name, (v) => attr(m.el, 'aria-label', v));
        if (role === EDIT) set(m, 'text', text, (v) => { m.el.textContent = v; });
        set(m, 'description', description, (v) => attr(m.el, 'aria-description', v));
        set(m, 'keys', keys, (v) => attr(m.el, 'aria-keyshortcuts', v));
        set(m, 'hidden', !(states & SHOWING), (v) => { m.outer.hidden = v; });
        if (role === BUTTON || role === EDIT)
          set(m, 'disabled', !(states & ENABLED), (v) => attr(m.el, 'aria-disabled', v ? 'true' : null));
        if (role === EDIT) set(m, 'invalid', !!(states & WRONG), (v) => attr(m.el, 'aria-invalid', v ? 'true' : null));
        if (!isBuilt && states & FOCUSED) current = n;
        if (n === current && role === EDIT) api.labelField(m);
      },

      built() {
        isBuilt = true;
        stats.mirrorBuiltMs = performance.now();
        api.focus(current);
      },

      // The field stands for the focused cell: its name, its text and its mark.
      labelField(m) {
        attr(field, 'aria-label', m.seen.name);
        attr(field, 'aria-describedby', m.el.id);
        attr(field, 'aria-invalid', m.seen.invalid ? 'true' : null);
      },

      // The program's focus moved to node n.
      focus(n) {
        current = n;
        const now = target();
        if (tabbable !== now) {
          if (tabbable) tabbable.tabIndex = -1;
          now.tabIndex = 0;
          tabbable = now;
        }
        const m = nodes[n];
        if (m && m.role === EDIT) api.labelField(m);
        // Not a cell: the field is not the pupil's to find (a finger's tap still focuses it).
        attr(field, 'aria-hidden', now === field ? null : 'true');
        keepFocusInLesson();
      },

      focusTarget() { return target(); },

      focusElement(el) {
        own = true;
        el.focus({preventScroll: true});
        own = false;
      },

      // Focus that came into the lesson from elsewhere (Tab from outside, an assistive
      // technology) goes to the program, unless it is where the program's focus is already.
      focusedFromOutside(el) {
        if (own || !api.owns(el) || el === target()) return;
        const n = nodes.findIndex((m) => m && m.el === el);
        if (n >= 0) post({kind: FOCUS, x: n});
      },

      // Whether Tab (backwards with `shift`) leaves the lesson: at an end of the program's cycle.
      leavesBy(shift) {
        if (!root) return false;
        const edge = Module.inclineWeb.query('tab edge');
        return edge === 'only' || edge === (shift ? 'first' : 'last');
      },

      say(text) {
        const region = document.getElementById('said');
        const p = document.createElement('p');
        p.textContent = text;
        region.appendChild(p);
        // What was said long ago is of no use to anyone.
        while (region.childElementCount > 8) region.firstElementChild.remove();
      },

      place() {
        if (!root) return;
        Object.assign(root.style, {left: canvas.style.left, top: canvas.style.top, width: canvas.style.width,
                                   height: canvas.style.height});
        root.hidden = canvas.style.visibility === 'hidden';
      },
    };

    // The DOM's focus follows the program's while it is in the lesson (or nowhere) and the page
    // has the focus; out in the browser or elsewhere in the page it is left there.
    function keepFocusInLesson() {
      const a = document.activeElement;
      const inside = a === field || api.owns(a) || ((!a || a === document.body) && document.hasFocus());
      if (running && inside && !api.leaving && !(touch && target() === field && !fieldFocused())) focusLesson();
    }
    return api;
  })();

  function show(id) {
    for (const el of document.querySelectorAll('.screen')) el.hidden = el.id !== id;
  }

  return {
    // A measurement may set this to learn of each frame as it is shown.
    onPresent: null,

    // The room the lesson may take, in device pixels (the program fits its scale to it).
    room() {
      if (!windowDev) measureWindow();
      return {width: Math.max(1, Math.floor(windowDev.w * zoom)), height: Math.max(1, Math.floor(windowDev.h * zoom))};
    },

    // width x height: the client's device pixels.
    open(caption, width, height) {
      document.title = caption;
      canvas = document.getElementById('lesson');
      field = document.getElementById('typing');
      stage = document.getElementById('stage');
      canvas.width = width;
      canvas.height = height;
      // Only ever given whole images: a canvas kept in the page's memory takes them without a
      // trip to the GPU (WebKitGTK put the first frame in 25 ms on its other kind, 6 on this).
      ctx = canvas.getContext('2d', {alpha: false, willReadFrequently: true});
      running = true;
      if (!windowDev) measureWindow();
      listen();
      show('stage');
      layout();
      if (!matchMedia('(pointer: coarse)').matches) focusField();
    },

    // A new scale: the canvas's new device pixels (its contents are presented anew).
    resize(width, height) {
      canvas.width = width;
      canvas.height = height;
      layout();
      fieldStale = true;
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

    // ms < 0: until input comes. A hidden page waits for input or to be shown again: what a
    // deadline brings (the recording pointer's next frame) cannot be seen there.
    wait(ms, resolve) {
      if (queue.length) { resolve(); return; }
      waiter = resolve;
      if (ms >= 0 && !document.hidden) timer = setTimeout(wake, ms);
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
      if (fieldStale) {
        // The focus may have moved (a tap, Tab): the field goes over the focused cell.
        fieldStale = false;
        const answer = Module.inclineWeb.query('field');
        putField(answer ? JSON.parse(answer) : null);
        if (cell && fieldFocused()) keepCellInView();
      }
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
      document.getElementById('turn').hidden = true;
      show('ended');
      mirror.say('Работа завершена');
      const again = document.getElementById('again');
      again.onclick = () => location.reload();
      again.focus();
    },

    stats() { return Object.assign({}, stats); },

    mirror,

    // The client's device pixels per layout pixel (for the page's tests).
    scale() { return Number(Module.inclineWeb.query('scale')); },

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
