#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb (dpkg-buildpackage on a copy of the source) and the .rpm (rpmbuild on the tree
# `cmake --install` stages from the same build), the tests and benchmarks left out; writes them to OUTDIR, dist/ by
# default. Nothing is written into the source tree but OUTDIR.
#
#   bash tools/build-packages.sh [OUTDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/dist}" && cd "${1:-$root/dist}" && pwd)
jobs=$(nproc)

version=$(sed -n 's/^project(incline-lab VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "build-packages: no project version in CMakeLists.txt" >&2; exit 1; }
# Every place that names the version names the same one, or the packages would say one version
# and hold another.
changelog=$(sed -n '1s/^incline-lab (\([^)-]*\)[^)]*).*/\1/p' "$root/debian/changelog")
rpmlog=$(sed -n '/^%changelog/{n;s/.* - \([^ -]*\)-[^ ]*$/\1/p;q}' "$root/packaging/incline-lab.rpm.in")
release=$(sed -n '0,/<release /s/.*<release version="\([^"]*\)".*/\1/p' "$root/data/io.github.incline_lab.InclineLab.metainfo.xml")
for place in "debian/changelog:$changelog" "packaging/incline-lab.rpm.in:$rpmlog" "the metainfo's newest release:$release"; do
  [ "${place##*:}" = "$version" ] ||
    { echo "build-packages: CMakeLists.txt says $version, ${place%:*} says ${place##*:}; make them agree" >&2; exit 1; }
done
bash "$root/tools/install-deps.sh" --packages

work=$(mktemp -d "${TMPDIR:-/tmp}/incline-packages.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The source as git sees it (uncommitted edits and new files included, ignored ones not);
# a tree without git is copied whole but for its build outputs.
src="$work/incline-lab-$version"
mkdir -p "$src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    xargs -0 cp --parents -t "$src")
else
  tar -C "$root" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$src" -xf -
fi

echo "build-packages: .deb of incline-lab $version"
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$jobs") >"$work/deb.log" 2>&1 ||
  { tail -n 40 "$work/deb.log" >&2; echo "build-packages: dpkg-buildpackage failed" >&2; exit 1; }
rm -f "$out"/incline-lab[-_]*.deb "$out"/incline-lab_*.buildinfo "$out"/incline-lab_*.changes \
  "$out"/incline-lab-*.rpm
cp "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out"/

# The rpm packs the same program: dpkg-buildpackage leaves its build tree, installed again here.
echo "build-packages: .rpm of incline-lab $version"
objdir="$src/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"
DESTDIR="$work/stage" cmake --install "$objdir" --strip >"$work/rpm.log" 2>&1 &&
  rpmbuild -bb --define "_topdir $work/rpmbuild" --define "version $version" \
    --define "stagedir $work/stage" --define "licensefile $src/LICENSE" \
    "$src/packaging/incline-lab.rpm.in" >>"$work/rpm.log" 2>&1 ||
  { tail -n 40 "$work/rpm.log" >&2; echo "build-packages: the rpm build failed" >&2; exit 1; }
cp "$work"/rpmbuild/RPMS/*/*.rpm "$out"/

ls -1 "$out"
