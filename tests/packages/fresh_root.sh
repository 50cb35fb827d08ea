# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the fresh-machine tests: a minimal Debian made with debootstrap from the registry
# this machine's apt sources name, kept in ${XDG_CACHE_HOME:-~/.cache}/incline-lab/ (only the
# first run downloads it), copied anew for each run into a chroot that is taken down again.
# Sourced after tests/e2e/xserver.sh and e2e_begin.

# The first apt source of this machine that serves a suite of Debian, one-line or deb822 style.
# The archive that serves this machine's release serves the other releases too.
machine_mirror() {
  local suite
  . /etc/os-release
  suite="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n "s/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) $suite .*main.*/\2/p" "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && awk -v suite="$suite" '
      BEGIN {RS = ""; FS = "\n"}
      {uris = ""; ok = 0; deb = 0
       for (i = 1; i <= NF; i++) {
         if ($i ~ /^URIs:/) {uris = $i; sub(/^URIs: */, "", uris); sub(/ .*/, "", uris)}
         if ($i ~ /^Suites:/ && (" " substr($i, 8) " ") ~ (" " suite " ")) ok = 1
         if ($i ~ /^Types:.*deb( |$)/) deb = 1
       }
       if (ok && deb && uris != "") print uris}' "$f"
  done | head -n 1
}

FRESH_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/incline-lab"
ROOT=""
MOUNTS=()

# fresh_base SUITE: makes the cached minimal tree of SUITE once; sets BASE and ARCHIVES (apt's
# downloads, kept beside it).
fresh_base() {
  local suite="$1" mirror started
  [ "$(id -u)" -eq 0 ] || skip "debootstrap and chroot need root"
  need debootstrap chroot mount umount flock
  mirror="$(machine_mirror)"
  [ -n "$mirror" ] || skip "no apt source for this machine's release in /etc/apt/sources.list{,.d}"
  BASE="$FRESH_CACHE/debootstrap-$suite"
  ARCHIVES="$FRESH_CACHE/apt-archives-$suite"
  mkdir -p "$FRESH_CACHE" "$ARCHIVES/partial"
  # One debootstrap at a time fills the cache; a half-made tree is never taken for a whole one.
  exec 9>"$FRESH_CACHE/debootstrap-$suite.lock"
  flock 9
  if [ ! -e "$BASE/.complete" ]; then
    note "debootstrap $suite (minbase) into $BASE: the first run downloads the base system"
    rm -rf "$BASE.part"
    started=$SECONDS
    debootstrap --variant=minbase "$suite" "$BASE.part" "$mirror" >"$E2E_TMP/debootstrap.log" 2>&1 ||
      { tail -n 20 "$E2E_TMP/debootstrap.log" >&2; rm -rf "$BASE.part"; fail "debootstrap $suite failed"; }
    touch "$BASE.part/.complete"
    rm -rf "$BASE"
    mv "$BASE.part" "$BASE"
    note "debootstrap took $((SECONDS - started)) s"
  fi
  flock -u 9
}

fresh_cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    pkill -KILL -P "$APP_PID" 2>/dev/null
    kill -KILL "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
  fi
  fresh_take_down
  e2e_cleanup
}

# Unmounts what the chroot has mounted and removes it.
fresh_take_down() {
  local i
  [ -n "$ROOT" ] || return 0
  # Whatever still runs inside holds its mounts.
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$ROOT" ] && kill -KILL "$pid" 2>/dev/null
  done
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do umount "${MOUNTS[$i]}" 2>/dev/null || umount -l "${MOUNTS[$i]}"; done
  MOUNTS=()
  if grep -qF " $ROOT/" /proc/mounts; then
    echo "e2e: left $ROOT in place: something is still mounted in it" >&2
  else
    rm -rf "$ROOT"
  fi
  ROOT=""
}

fresh_bind() {
  mkdir -p "$ROOT$2"
  mount --bind "$1" "$ROOT$2" || fail "cannot bind $1 into the chroot"
  MOUNTS+=("$ROOT$2")
}

# fresh_root: a copy of BASE to work in, with /proc, apt's download cache and name resolution.
# apt locks the download cache it shares with every other fresh root of the release, so one test
# at a time holds it, whatever started the others.
fresh_root() {
  exec 8>"$ARCHIVES.lock"
  flock 8
  ROOT="$(mktemp -d "${TMPDIR:-/tmp}/incline-fresh.XXXXXX")" || fail "no temporary directory"
  trap fresh_cleanup EXIT
  cp -a "$BASE/." "$ROOT/"
  mount -t proc proc "$ROOT/proc" || fail "cannot mount /proc in the chroot"
  MOUNTS+=("$ROOT/proc")
  fresh_bind "$ARCHIVES" /var/cache/apt/archives
  cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true
}

# A command in the chroot, with the environment of a fresh login and nothing of ours.
in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

# expect_title_page WHAT: the window WIN shows $E2E_TMP/expected.png, the headless title page.
# The first frames may still be coming: look until the page matches or time runs out. The
# rightmost 16 columns hold only the right edge of the page's frame, where the real window and the
# headless frame disagree by a few pixels whatever the fonts; the lettering and every button lie
# left of them. A mismatch is kept as ${TMPDIR:-/tmp}/incline-fresh-shown.png.
expect_title_page() {
  local diff="" kept="${TMPDIR:-/tmp}/incline-fresh-shown.png"
  for _ in $(seq $((WAIT_S * 2))); do
    import -window "$WIN" "$E2E_TMP/shown.png" 2>/dev/null || fail "cannot take a screenshot of the window"
    diff="$(compare -metric AE -extract 1584x720+0+0 "$E2E_TMP/shown.png" "$E2E_TMP/expected.png" null: 2>&1)"
    [ "$diff" = 0 ] && break
    sleep 0.5
  done
  if [ "$diff" != 0 ]; then
    cp "$E2E_TMP/shown.png" "$kept"
    fail "$1: the title page differs in $diff pixels from the headless one (saved as $kept)"
  fi
  note "$1: the title page has the same pixels as the headless back end's"
}
