# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests: an X server of the test's own, the program in it, and the
# few looks at the screen the tests need. Sourced, not run. Every test calls e2e_begin "$@" first.
#
# Exit status 77 tells CTest the test was skipped; the reason goes to stderr.

CAPTION="Лабораторные работы, 7 класс"
WAIT_S=30  # how long anything may take before the test gives up on it (a hang, not a timing)

E2E_TMP=""
SERVER_PID=""
WM_PID=""
APP_PID=""
APP_RC=""

note() { echo "e2e: $*" >&2; }

skip() {
  echo "SKIP: $*" >&2
  exit 77
}

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_TMP" ]; then
    for f in "$E2E_TMP"/app.err "$E2E_TMP"/app.out; do
      [ -s "$f" ] && { echo "--- $(basename "$f")" >&2; tail -n 20 "$f" >&2; }
    done
  fi
  exit 1
}

e2e_cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill -TERM "$APP_PID" 2>/dev/null
    for _ in $(seq 20); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$APP_PID" 2>/dev/null
  fi
  [ -n "$WM_PID" ] && kill -TERM "$WM_PID" 2>/dev/null
  if [ -n "$SERVER_PID" ] && kill -0 "$SERVER_PID" 2>/dev/null; then
    kill -TERM "$SERVER_PID" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$SERVER_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$SERVER_PID" 2>/dev/null
  fi
  wait 2>/dev/null
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
}

# e2e_begin BINARY
e2e_begin() {
  BIN="$1"
  [ -n "$BIN" ] || fail "usage: $0 PATH-TO-incline-lab"
  [ -x "$BIN" ] || fail "not an executable: $BIN"
  E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-e2e.XXXXXX")" || fail "no temporary directory"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  # Nothing of the caller's desktop may leak in: the program talks only to our server.
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (see packages.txt)"
  done
}

# Waits for a server started with -displayfd 3 to name its display, and for it to answer.
await_server() {
  local log="$1" what="$2"
  for _ in $(seq $((WAIT_S * 10))); do
    if ! kill -0 "$SERVER_PID" 2>/dev/null; then
      skip "$what did not start: $(grep -m1 -E '\(EE\)|Fatal|error' "$log" 2>/dev/null || tail -n 1 "$log")"
    fi
    if [ -s "$E2E_TMP/displayfd" ]; then
      export DISPLAY=":$(head -n 1 "$E2E_TMP/displayfd" | tr -dc 0-9)"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  skip "$what did not answer within ${WAIT_S} s"
}

# Xorg with the dummy video driver, modes 1920x1080 (at start) and 1600x900, no window manager.
start_xorg_dummy() {
  need Xorg xrandr xdpyinfo xdotool xwininfo
  local drv
  drv="$(ls /usr/lib/xorg/modules/drivers/dummy_drv.so /usr/lib/*/xorg/modules/drivers/dummy_drv.so 2>/dev/null | head -n 1)"
  [ -n "$drv" ] || skip "the Xorg dummy video driver is not installed (xserver-xorg-video-dummy)"
  cat >"$E2E_TMP/xorg.conf" <<'EOF'
Section "ServerFlags"
  Option "DontVTSwitch" "true"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "AllowMouseOpenFail" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1920x1080" 173.00 1920 2048 2248 2576 1080 1083 1088 1120 -hsync +vsync
  Modeline "1600x900" 118.25 1600 1696 1856 2112 900 903 908 934 -hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1920x1080" "1600x900"
    Virtual 1920 1080
  EndSubSection
EndSection
EOF
  # -displayfd: the server takes the first free display number and tells us which.
  Xorg -displayfd 3 -config "$E2E_TMP/xorg.conf" -noreset -nolisten tcp -logfile "$E2E_TMP/xorg.log" \
    3>"$E2E_TMP/displayfd" >"$E2E_TMP/xorg.out" 2>&1 &
  SERVER_PID=$!
  await_server "$E2E_TMP/xorg.log" "Xorg with the dummy driver"
  [ "$(screen_size)" = "1920x1080" ] || skip "the dummy Xorg came up at $(screen_size), not 1920x1080"
  xrandr --current | grep -q '^ *1600x900 ' || skip "the dummy Xorg offers no 1600x900 mode"
}

# Xvfb with one screen of the given size (one fixed mode), and any further arguments for it.
# -noreset: what a test sets up (the keyboard layout, say) stays when the client that set it goes.
start_xvfb() {
  need Xvfb xdpyinfo xdotool xwininfo
  Xvfb -displayfd 3 -screen 0 "${1:-1920x1080}x24" -nolisten tcp -noreset "${@:2}" 3>"$E2E_TMP/displayfd" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  SERVER_PID=$!
  await_server "$E2E_TMP/xvfb.log" "Xvfb"
}

# Openbox as the window manager of our server, with its stock configuration; waits until it
# has taken the screen.
start_openbox() {
  need openbox xprop
  HOME="$E2E_TMP" openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq $((WAIT_S * 10))); do
    kill -0 "$WM_PID" 2>/dev/null || skip "openbox did not start: $(tail -n 1 "$E2E_TMP/openbox.log")"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  skip "openbox did not take the screen within ${WAIT_S} s"
}

# The frame the window manager put around the window: "LEFT RIGHT TOP BOTTOM".
frame_extents() {
  xprop -id "$WIN" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p'
}

# The screen's size as the server reports it, WIDTHxHEIGHT; xrandr and xdpyinfo must agree.
screen_size() {
  local a b
  b="$(xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p')"
  if command -v xrandr >/dev/null 2>&1; then
    a="$(xrandr --current 2>/dev/null | sed -n 's/.* current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')"
    [ "$a" = "$b" ] || { echo "xrandr:$a/xdpyinfo:$b"; return; }
  fi
  echo "$b"
}

start_app() {
  "$BIN" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
  APP_PID=$!
}

# Waits for the program's window to be mapped; sets WIN.
wait_window() {
  WIN="$(timeout "$WAIT_S" xdotool search --sync --onlyvisible --name "^${CAPTION}\$" 2>/dev/null | head -n 1)"
  if [ -z "$WIN" ]; then
    kill -0 "$APP_PID" 2>/dev/null || { wait "$APP_PID"; fail "the program ended (status $?) before its window showed"; }
    fail "no window named \"$CAPTION\" within ${WAIT_S} s"
  fi
}

# "X,Y WIDTHxHEIGHT" of the window's client area on the screen. (xwininfo, not xdotool
# getwindowgeometry: under a reparenting window manager the latter counts the frame's offset twice.)
window_geometry() {
  xwininfo -id "$WIN" | awk -F: '
    /Absolute upper-left X/ {x = $2 + 0} /Absolute upper-left Y/ {y = $2 + 0}
    /^ *Width/ {w = $2 + 0} /^ *Height/ {h = $2 + 0}
    END {printf "%d,%d %dx%d\n", x, y, w, h}'
}

# Waits for the program to end; sets APP_RC.
wait_exit() {
  for _ in $(seq $((WAIT_S * 10))); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID"
      APP_RC=$?
      APP_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end within ${WAIT_S} s"
}

is_running() { kill -0 "$APP_PID" 2>/dev/null; }

# Starts the program and waits for its window, and checks that the display was switched (the
# dummy server's 1920x1080 to 1600x900).
start_app_switched() {
  start_app
  wait_window
  expect_eq "display while running" "$(screen_size)" "1600x900"
}

# Waits for the program to end and checks that it ended with status 0 and gave the display back
# (1920x1080, the dummy server's own mode); $1 and $2 name the two checks.
expect_clean_end() {
  wait_exit
  expect_eq "$1" "$APP_RC" "0"
  expect_eq "$2" "$(screen_size)" "1920x1080"
}

# Starts the program once more in the foreground while a lesson runs, and checks that it ended
# with status 0, said $2 and left the display switched; $1, when given, names the case in the
# checks.
second_start_says() {
  local rc case=${1:+, $1}
  timeout "$WAIT_S" "$BIN" >"$E2E_TMP/second.out" 2>"$E2E_TMP/second.err"
  rc=$?
  expect_eq "exit status of the second start$case" "$rc" "0"
  expect_eq "what the second start said$case" "$(cat "$E2E_TMP/second.err" "$E2E_TMP/second.out")" "$2"
  expect_eq "display after the second start$case" "$(screen_size)" "1600x900"
}

# Clicks at client coordinates of the window (no frame: the client origin is the window's).
# No --sync: it waits for a movement that never comes when the pointer is already there; the
# server handles the move before the click anyway.
click_at() {
  xdotool mousemove --window "$WIN" "$1" "$2" click 1
}

press_key() {
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  xdotool key "$1"
}

expect_eq() {
  [ "$2" = "$3" ] || fail "$1: expected $3, got $2"
  note "$1: $2"
}

# Like expect_eq, for what the program does in answer to the window manager: COMMAND's output is
# read again until it is EXPECTED or WAIT_S seconds have gone by.
#   expect_eventually NAME EXPECTED COMMAND...
expect_eventually() {
  local name=$1 expected=$2 got
  shift 2
  for _ in $(seq $((WAIT_S * 10))); do
    got="$("$@")"
    [ "$got" = "$expected" ] && break
    sleep 0.1
  done
  expect_eq "$name" "$got" "$expected"
}

# A table of cases, one string a case with '|' between its fields: runs FN once a case, the fields
# as its arguments, in the table's order.
#   for_each_case FN "${CASES[@]}"
for_each_case() {
  local fn=$1 c fields
  shift
  for c in "$@"; do
    IFS='|' read -r -a fields <<<"$c"
    "$fn" "${fields[@]}"
  done
}

# The lit outputs, "NAME WxH+X+Y" each, space separated (the dummy driver may call a lit output
# disconnected).
output_layout() {
  xrandr --current | sed -n 's/^\([^ ]*\) \(dis\)\{0,1\}connected \(primary \)\{0,1\}\([0-9]*x[0-9]*+[0-9]*+[0-9]*\).*/\1 \4/p' |
    tr '\n' ' ' | sed 's/ $//'
}

# The helper client built beside the program (tests/support/other_client.cpp); sets OTHER.
need_other_client() {
  OTHER="$(dirname "$BIN")/x-other-client"
  [ -x "$OTHER" ] || skip "$OTHER is not built (cmake --build --preset release --target all)"
}

# The screen's size with its physical size, as xdpyinfo has it: "1920x1080 pixels (508x285 millimeters)".
screen_physical() {
  xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *\(.*\)$/\1/p'
}

# A checksum of the window's pixels in a rectangle of client coordinates: X Y W H.
region_digest() {
  "$OTHER" digest "$WIN" "$@" || fail "cannot read the window's pixels at $*"
}

# Waits until the rectangle X Y W H no longer shows what its checksum BEFORE says.
await_region_change() {
  local before="$1" what="$2"
  shift 2
  for _ in $(seq $((WAIT_S * 20))); do
    [ "$(region_digest "$@")" != "$before" ] && return 0
    is_running || fail "the program ended while waiting for $what"
    sleep 0.05
  done
  fail "$what did not happen within ${WAIT_S} s"
}

# The bench's step buttons in client coordinates (the experiment page lies at 8, 8): "X Y W H"
# of each, in the order of the six steps, and "проверить" after them.
STEP_BUTTONS=(
  "1224 198 160 28"  # вес бруска
  "24 78 209 28"     # движение тела
  "24 108 209 28"    # высота
  "264 108 210 28"   # убрать линейку (the upright one)
  "24 138 209 28"    # пройденный путь
  "264 138 210 28"   # убрать линейку (the long one)
  "24 168 209 28"    # проверить
)

# Clicks the middle of step button N (0 to 6).
click_step() {
  local x y w h
  read -r x y w h <<<"${STEP_BUTTONS[$1]}"
  click_at $((x + w / 2)) $((y + h / 2))
}

# Runs step N and waits until it has ended: the next step's button, disabled until then, changes
# its look.
run_step() {
  local next
  # shellcheck disable=SC2086  # X Y W H
  next="$(region_digest ${STEP_BUTTONS[$(($1 + 1))]})"
  click_step "$1"
  # shellcheck disable=SC2086
  await_region_change "$next" "the end of step $(($1 + 1))" ${STEP_BUTTONS[$(($1 + 1))]}
}

# From the title page to the bench, the weighing done, and the pull up the board ("движение
# тела") under way: clicked, and its pulling dynamometer on the bench.
start_step2() {
  click_at $((412 + 95)) 634  # "задание"
  sleep 0.3
  run_step 0
  local bench
  bench="$(region_digest 176 256 324 118)"  # where the pulling dynamometer appears
  click_step 1
  await_region_change "$bench" "the pull up the board" 176 256 324 118
}
