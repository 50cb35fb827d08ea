#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One version everywhere: project() in CMakeLists.txt (handed in by CMake), the program's
# --version, the newest entry of debian/changelog, of the RPM recipe's %changelog and of the
# AppStream release list; the three release entries carry the same date.
#
#   test_versions.sh PROJECT-VERSION PATH-TO-incline-lab
. "$(dirname "$0")/../e2e/xserver.sh"
src="$(cd "$(dirname "$0")/../.." && pwd)"
version="$1"
bin="$2"
[ -n "$version" ] && [ -x "$bin" ] || fail "usage: $0 PROJECT-VERSION PATH-TO-incline-lab"
need dpkg-parsechangelog

expect_eq "incline-lab --version" "$("$bin" --version)" "incline-lab $version"

changelog="$src/debian/changelog"
expect_eq "debian/changelog" "$(dpkg-parsechangelog -l "$changelog" -S Version)" "$version"
deb_date="$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)"

# "* Tue Dec 22 2026 Name <mail> - 1.0.0-1", the first line after %changelog.
rpm_entry="$(sed -n '/^%changelog/{n;p;q}' "$src/packaging/incline-lab.rpm.in")"
expect_eq "packaging/incline-lab.rpm.in %changelog" "$(sed -n 's/.* - \([^ -]*\)-[^ ]*$/\1/p' <<<"$rpm_entry")" "$version"
expect_eq "date of the RPM recipe's entry" "$(date -u -d "$(cut -d' ' -f3-5 <<<"$rpm_entry")" +%F)" "$deb_date"

metainfo="$src/data/io.github.incline_lab.InclineLab.metainfo.xml"
release="$(grep -m1 '<release ' "$metainfo")"
expect_eq "newest AppStream release" "$(sed -n 's/.* version="\([^"]*\)".*/\1/p' <<<"$release")" "$version"
expect_eq "date of the AppStream release" "$(sed -n 's/.* date="\([^"]*\)".*/\1/p' <<<"$release")" "$deb_date"

# tools/build-packages.sh refuses a tree whose places disagree, before it builds anything: a
# copy of the scripts and the version places, one of them moved on at a time.
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-versions.XXXXXX")" || fail "no temporary directory"
trap 'rm -rf "$E2E_TMP"' EXIT
# file | sed expression that moves its version on
moves=(
  "CMakeLists.txt|s/^project(incline-lab VERSION $version/project(incline-lab VERSION $version.9/"
  "debian/changelog|1s/($version)/($version.9)/"
  "packaging/incline-lab.rpm.in|/^%changelog/{n;s/ - $version-/ - $version.9-/}"
  "data/io.github.incline_lab.InclineLab.metainfo.xml|0,/<release /s/version=\"$version\"/version=\"$version.9\"/"
)
for m in "${moves[@]}"; do
  IFS='|' read -r file move <<<"$m"
  tree="$E2E_TMP/tree"
  rm -rf "$tree" && mkdir -p "$tree/tools" "$tree/debian" "$tree/packaging" "$tree/data"
  for f in CMakeLists.txt debian/changelog packaging/incline-lab.rpm.in data/io.github.incline_lab.InclineLab.metainfo.xml \
    tools/build-packages.sh; do cp "$src/$f" "$tree/$f"; done
  sed -i "$move" "$tree/$file"
  cmp -s "$src/$file" "$tree/$file" && fail "the move of $file changed nothing"
  bash "$tree/tools/build-packages.sh" "$E2E_TMP/out" >"$E2E_TMP/out.log" 2>"$E2E_TMP/err.log"
  expect_eq "status of build-packages.sh with $file moved on" "$?" "1"
  grep -q "says $version.9\|says $version, .* says $version.9" "$E2E_TMP/err.log" ||
    fail "build-packages.sh with $file moved on: \"$(cat "$E2E_TMP/err.log")\""
  [ -z "$(ls -A "$E2E_TMP/out" 2>/dev/null)" ] || fail "build-packages.sh with $file moved on wrote $(ls "$E2E_TMP/out")"
done
