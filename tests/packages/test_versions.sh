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
