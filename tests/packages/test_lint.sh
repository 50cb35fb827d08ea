#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built .deb and .rpm: lintian, rpmlint, appstreamcli and desktop-file-validate find no
# error and no warning; both carry the same files, the man page reads without a warning, each
# icon has the size its folder names, and both depend on the fonts the program draws with. The
# .rpm owns every folder of its own, so removing it leaves none behind. libappstream accepts the
# metainfo's display requirement on the screens the window fits.
#
#   test_lint.sh PACKAGE-DIR
. "$(dirname "$0")/../e2e/xserver.sh"
src="$(cd "$(dirname "$0")/../.." && pwd)"
pkgdir="$1"
[ -d "$pkgdir" ] || fail "usage: $0 PACKAGE-DIR (tools/build-packages.sh writes one)"
need lintian rpmlint rpm rpm2cpio cpio appstreamcli desktop-file-validate dpkg-deb man identify
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-lint.XXXXXX")" || fail "no temporary directory"
trap 'rm -rf "$E2E_TMP"' EXIT

one() {
  local found=("$pkgdir"/$1)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "expected one $1 in $pkgdir, found: ${found[*]}"
  echo "${found[0]}"
}
deb="$(one 'incline-lab_*_*.deb')"
changes="$(one 'incline-lab_*_*.changes')"
rpm="$(one 'incline-lab-*.x86_64.rpm')"

# Errors and warnings fail; pedantic and informational tags are only shown.
lintian --pedantic -I --fail-on error,warning "$changes" >"$E2E_TMP/lintian" 2>&1 ||
  fail "lintian: $(grep -E '^[EW]: ' "$E2E_TMP/lintian" | tr '\n' ' ')"
note "lintian: $(grep -cE '^[A-Z]: ' "$E2E_TMP/lintian") tags, none an error or warning"

rpmlint -c "$src/packaging/rpmlint.toml" "$rpm" >"$E2E_TMP/rpmlint" 2>&1 ||
  fail "rpmlint: $(grep -E ': [EW]: ' "$E2E_TMP/rpmlint" | tr '\n' ' ')"
grep -q ' 0 errors, 0 warnings' "$E2E_TMP/rpmlint" || fail "rpmlint: $(tail -n 1 "$E2E_TMP/rpmlint")"
note "rpmlint: $(grep -o '[0-9]* errors, [0-9]* warnings' "$E2E_TMP/rpmlint")"

mkdir -p "$E2E_TMP/deb" "$E2E_TMP/rpm"
dpkg-deb -x "$deb" "$E2E_TMP/deb"
(cd "$E2E_TMP/rpm" && rpm2cpio "$rpm" | cpio -idm --quiet)

# The files every package carries; each side adds only its own paperwork.
shipped() { (cd "$1" && find . -type f | sed 's#^\.##' | grep -vE "$2" | sort); }
bridge=/usr/lib/incline-lab/incline-lab-atspi.so
expected="/usr/bin/incline-lab
$bridge
/usr/share/applications/io.github.incline_lab.InclineLab.desktop
/usr/share/icons/hicolor/128x128/apps/incline-lab.png
/usr/share/icons/hicolor/16x16/apps/incline-lab.png
/usr/share/icons/hicolor/256x256/apps/incline-lab.png
/usr/share/icons/hicolor/32x32/apps/incline-lab.png
/usr/share/icons/hicolor/48x48/apps/incline-lab.png
/usr/share/icons/hicolor/64x64/apps/incline-lab.png
/usr/share/man/man1/incline-lab.1.gz
/usr/share/metainfo/io.github.incline_lab.InclineLab.metainfo.xml"
expect_eq ".deb files" "$(shipped "$E2E_TMP/deb" '^/usr/share/doc/incline-lab/(copyright|changelog\.gz)$' | tr '\n' ' ')" \
  "$(echo "$expected" | tr '\n' ' ')"
expect_eq ".rpm files" "$(shipped "$E2E_TMP/rpm" '^/usr/share/licenses/incline-lab/LICENSE$' | tr '\n' ' ')" \
  "$(echo "$expected" | tr '\n' ' ')"
while read -r f; do
  [ "$f" = /usr/bin/incline-lab ] || [ "$f" = "$bridge" ] && continue  # stripped by each side's own tools
  cmp -s "$E2E_TMP/deb$f" "$E2E_TMP/rpm$f" || fail "$f differs between the .deb and the .rpm"
done <<<"$expected"

# The licences beside the program.
head -n 1 "$E2E_TMP/deb/usr/share/doc/incline-lab/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the .deb's copyright file is not in the machine-readable format"
cmp -s "$E2E_TMP/rpm/usr/share/licenses/incline-lab/LICENSE" "$src/LICENSE" || fail "the .rpm's LICENSE is not ours"
rpm -qp --qf '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpm" | grep -qx 'l /usr/share/licenses/incline-lab/LICENSE' ||
  fail "the .rpm does not mark LICENSE as its licence"

for d in "$E2E_TMP/deb" "$E2E_TMP/rpm"; do
  what=".${d##*/}"
  appstreamcli validate --pedantic --strict --no-net "$d"/usr/share/metainfo/*.metainfo.xml >"$E2E_TMP/as" 2>&1 ||
    fail "appstreamcli on the $what's metainfo: $(grep -E '^[EWI]: ' "$E2E_TMP/as" | tr '\n' ' ')"
  desktop-file-validate "$d"/usr/share/applications/*.desktop >"$E2E_TMP/dfv" 2>&1 ||
    fail "desktop-file-validate on the $what's entry: $(cat "$E2E_TMP/dfv")"
  grep -E ': (error|warning): ' "$E2E_TMP/dfv" && fail "desktop-file-validate on the $what's entry"
  # man's own check, as lintian runs it: any diagnostic from groff is a fault of the page.
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$d/usr/share/man/man1/incline-lab.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "the $what's man page: $warnings"
  for png in "$d"/usr/share/icons/hicolor/*/apps/incline-lab.png; do
    size="$(basename "$(dirname "$(dirname "$png")")")"
    expect_eq "$what icon in $size" "$(identify -format '%wx%h' "$png")" "$size"
  done
done
note "appstreamcli: $(grep -E '^(✔|✘)' "$E2E_TMP/as")"

depends="$(dpkg-deb -f "$deb" Depends)"
for p in fonts-liberation2 fonts-dejavu-core libcairo2; do
  echo ", $depends," | grep -qE ", $p( \([^)]*\))?," || fail "the .deb does not depend on $p: $depends"
done
requires="$(rpm -qpR "$rpm")"
for p in 'font(liberationsans)' 'font(liberationserif)' 'font(dejavusans)' 'libcairo.so.2()(64bit)'; do
  grep -qxF "$p" <<<"$requires" || fail "the .rpm does not require $p"
done
note "depends: $depends"

# Installed into an rpm database of its own and removed again: what is left is only the
# system's folders that the package shares with others.
if [ "$(id -u)" -eq 0 ]; then
  rpmroot="$E2E_TMP/rpmroot"
  { rpm --root "$rpmroot" --initdb && rpm --root "$rpmroot" --nodeps -i "$rpm" && rpm --root "$rpmroot" -e incline-lab; } \
    >"$E2E_TMP/rpm-e" 2>&1 || fail "the .rpm does not install and remove in a root of its own: $(cat "$E2E_TMP/rpm-e")"
  shared='^/usr(/bin|/lib|/share(/applications|/metainfo|/licenses|/man(/man1)?|/icons(/hicolor(/[0-9]+x[0-9]+(/apps)?)?)?)?)?$'
  left="$(cd "$rpmroot" && find usr -depth -type d -empty | sed 's#^#/#' | grep -vE "$shared")"
  [ -z "$left" ] || fail "removing the .rpm leaves empty folders: $left"
  note "rpm -e leaves no folder of its own"
fi
/usr/bin/python3 "$src/tests/packages/metainfo_screens.py" "$E2E_TMP/deb/usr/share/metainfo/io.github.incline_lab.InclineLab.metainfo.xml" \
  >"$E2E_TMP/screens" 2>&1 || fail "the metainfo's display requirement: $(tr '\n' ' ' <"$E2E_TMP/screens")"
note "libappstream: $(grep -c accepted "$E2E_TMP/screens") common screens accepted, $(grep -c refused "$E2E_TMP/screens") too small refused"
