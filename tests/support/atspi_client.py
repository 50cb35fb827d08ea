# SPDX-License-Identifier: GPL-3.0-or-later
"""The lesson as a screen reader meets it: the program's tree read through pyatspi, the
library Orca is built on, on the AT-SPI bus the test started; keys sent with xdotool.

  atspi_client.py absent                 the program is not on the bus
  atspi_client.py lesson EXPECTED.TSV "X,Y WxH"
                                         the shared table, the press action, the lesson by keys;
                                         the window's client area on the screen, as xwininfo has it
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# The shared table's roles, as AT-SPI names them.
ROLES = {
    "window": "frame",
    "page": "panel",
    "static text": "label",
    "picture": "image",
    "push button": "push button",
    "editable text": "entry",
    "table": "table",
}
WAIT_S = 30
said = []


def fail(msg):
    print("FAIL: " + msg, file=sys.stderr)
    sys.exit(1)


def note(msg):
    print("atspi: " + msg, file=sys.stderr)


def pump(seconds):
    """Runs the main loop, where events arrive, for a while."""
    ctx = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, test, timeout=WAIT_S):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if test():
            return
        pump(0.1)
    fail("no %s within %d s" % (what, timeout))


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "incline-lab":
            return app
    return None


def walk(obj, out):
    out[obj.get_accessible_id()] = obj
    for child in obj:
        walk(child, out)


def has(obj, state):
    return obj.getState().contains(state)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(keys), check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", text], check=True)


def on_announcement(event):
    said.append(str(event.any_data))


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            control, role, name = line.split("\t", 2)
            rows.append((control, role, name.replace("\\r\\n", "\r\n")))
    return rows


def await_said(text):
    wait_for('announcement "%s" (heard: %s)' % (text, said[-3:]), lambda: text in said)
    note('heard "%s"' % text)


def lesson(table_path, geometry):
    wait_for("incline-lab on the accessibility bus", lambda: find_app() is not None)
    app = find_app()
    nodes = {}
    walk(app[0], nodes)

    # Every control of every page, with the role and name of the shared table.
    rows = read_table(table_path)
    for control, role, name in rows:
        obj = nodes.get(control)
        if obj is None:
            fail("%s is not in the tree" % control)
        if obj.getRoleName() != ROLES[role]:
            fail("%s: role %s, expected %s" % (control, obj.getRoleName(), ROLES[role]))
        if obj.name != name:
            fail("%s: name %r, expected %r" % (control, obj.name, name))
    extra = set(nodes) - {r[0] for r in rows}
    if extra:
        fail("in the tree but not in the table: %s" % sorted(extra))
    note("%d controls match the table" % len(rows))

    # Where a button is on the screen: its place in the window, from the window's corner.
    origin, size = geometry.split()
    wx, wy = (int(v) for v in origin.split(","))
    ext = nodes["Btn_exp1"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if (ext.x, ext.y, ext.width, ext.height) != (wx + 412, wy + 620, 190, 28):
        fail("задание is at %s, the window at %s" % ((ext.x, ext.y, ext.width, ext.height), geometry))
    frame = app[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if "%d,%d %dx%d" % (frame.x, frame.y, frame.width, frame.height) != geometry:
        fail("the window's extents %s, xwininfo says %s" % (frame, geometry))

    table = nodes["Image5"].queryTable()
    cells = ["Edit_p", "Edit_h", "Edit_ap", "Edit_F", "Edit_s", "Edit_az", "Edit_kpd"]
    if table.nColumns != 7 or table.nRows != 1:
        fail("table of %d x %d" % (table.nRows, table.nColumns))
    for i, c in enumerate(cells):
        if table.getColumnDescription(i) != nodes[c].name:
            fail("column %d heading %r" % (i, table.getColumnDescription(i)))
        if table.getAccessibleAt(0, i).get_accessible_id() != c:
            fail("cell %d is not %s" % (i, c))

    pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")

    # To the bench by keys: the focus starts on the first navigation button.
    if not has(nodes["Btn_tit"], pyatspi.STATE_FOCUSED):
        fail("the first navigation button has no focus")
    key("Tab", "Tab", "Return")
    wait_for("the bench shown", lambda: has(nodes["Btn_brus"], pyatspi.STATE_SHOWING))

    # The press action of "вес бруска" runs the weighing.
    brus = nodes["Btn_brus"].queryAction()
    if brus.nActions != 1 or brus.getName(0) != "press" or brus.getKeyBinding(0) != "<Alt>1":
        fail("вес бруска's action: %d, %s, %s" % (brus.nActions, brus.getName(0), brus.getKeyBinding(0)))
    if has(nodes["Btn_brus_dviz"], pyatspi.STATE_SENSITIVE):
        fail("движение тела is enabled before the weighing")
    brus.doAction(0)
    await_said("Динамометр на штативе: показывает 1,8 Н")
    if nodes["Image4"].description != "показывает 1,8 Н":
        fail("the dynamometer's description: %r" % nodes["Image4"].description)
    wait_for("движение тела enabled", lambda: has(nodes["Btn_brus_dviz"], pyatspi.STATE_SENSITIVE))

    # The other five steps by their keys.
    for k, next_button, heard in [
        ("2", "Btn_h", "Динамометр, которым тянут брусок: показывает 1,4 Н"),
        ("3", "Btn_h_v", "Вертикальная линейка: верхний край доски на высоте 5 см"),
        ("4", "Btn_s", None),
        ("5", "Btn_s_v", "Линейка вдоль доски: путь бруска по доске 25 см"),
        ("6", "Btn_prov", "Результаты измерений и вычислений занесите в таблицу"),
    ]:
        key("alt+" + k)
        wait_for(next_button + " enabled", lambda: has(nodes[next_button], pyatspi.STATE_SENSITIVE))
        if heard:
            await_said(heard)

    # Into the cells with Tab; one value wrong.
    values = ["1,8", "0,05", "0,09", "1,5", "0,25", "0,35", "26"]
    for _ in range(12):
        if has(nodes["Edit_p"], pyatspi.STATE_FOCUSED):
            break
        key("Tab")
        pump(0.1)
    if not has(nodes["Edit_p"], pyatspi.STATE_FOCUSED):
        fail("Tab does not reach the weight cell")
    for v in values:
        type_text(v)
        key("Tab")
    for c, v in zip(cells, values):
        wait_for("%s reading %s" % (c, v), lambda: nodes[c].queryText().getText(0, -1) == v)
    if nodes["Edit_p"].queryText().caretOffset != 3:
        fail("the weight cell's caret at %d" % nodes["Edit_p"].queryText().caretOffset)
    note("the cells read what was typed")
    key("alt+7")
    await_said("Верно 6 из 7. Ошибка: Сила F, Н")
    wait_for("the force cell marked wrong", lambda: has(nodes["Edit_F"], pyatspi.STATE_INVALID_ENTRY))
    if nodes["Edit_F"].queryText().getText(0, -1) != "ошибка" or nodes["Edit_p"].description != "верно":
        fail("the marks: %r, %r" % (nodes["Edit_F"].queryText().getText(0, -1), nodes["Edit_p"].description))

    # Correct it: Tab to the force cell (Tab selects its text), type, check again.
    for _ in range(12):
        if has(nodes["Edit_F"], pyatspi.STATE_FOCUSED):
            break
        key("Tab")
        pump(0.1)
    type_text("1,4")
    key("alt+7")
    await_said("Верно 7 из 7")
    await_said("Готово")
    wait_for("повторить enabled", lambda: has(nodes["Btn_povt"], pyatspi.STATE_SENSITIVE))
    key("alt+8")
    wait_for("вес бруска enabled again", lambda: has(nodes["Btn_brus"], pyatspi.STATE_SENSITIVE))
    note("the lesson was done by keys alone, the weighing by the press action")


def absent():
    pump(1.0)
    if find_app() is not None:
        fail("incline-lab is on the accessibility bus without an assistive technology")
    note("not on the bus")


if __name__ == "__main__":
    if sys.argv[1:2] == ["absent"]:
        absent()
    elif sys.argv[1:2] == ["lesson"] and len(sys.argv) == 4:
        lesson(sys.argv[2], sys.argv[3])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
