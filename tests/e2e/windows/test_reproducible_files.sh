#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows files carry no build time: the program's PE header has no time stamp (nor its
# resource directory), and the installer made twice from the same files, their times changed in
# between, is the same bytes.
#   test_reproducible_files.sh DIST/incline-lab.exe NATIVE-RUNNER BUILD/incline-lab-script.exe
set -euo pipefail
exe="$1"
build="$(cd "$(dirname "$3")" && pwd)"
dist="$(cd "$(dirname "$exe")" && pwd)"
root="$(cd "$(dirname "$0")/../../.." && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v makensis >/dev/null || { echo "SKIP: makensis is not installed (packages-windows.txt)" >&2; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed" >&2; exit 77; }

# The COFF header's TimeDateStamp, and the resource directory's.
python3 - "$exe" <<'PY' || exit 1
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
stamp = struct.unpack_from("<I", data, pe + 8)[0]
sections, optional = struct.unpack_from("<H12xH", data, pe + 6)
opt = pe + 24
magic = struct.unpack_from("<H", data, opt)[0]
dirs = opt + (112 if magic == 0x20B else 96)
rva = struct.unpack_from("<I", data, dirs + 2 * 8)[0]  # the resource directory
res_stamp = None
for i in range(sections):
    s = opt + optional + 40 * i
    vsize, vaddr, rsize, raw = struct.unpack_from("<IIII", data, s + 8)
    if vaddr <= rva < vaddr + max(vsize, rsize):
        res_stamp = struct.unpack_from("<I", data, raw + rva - vaddr + 4)[0]
print(f"reproducible: PE time stamp {stamp:#x}, resource directory's {res_stamp:#x}")
if stamp or res_stamp:
    sys.exit(f"FAIL: {sys.argv[1]} carries a time stamp")
PY

tmp="$(mktemp -d "${TMPDIR:-/tmp}/incline-repro.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
version="$(sed -n 's/^project(incline-lab VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
for n in 1 2; do
  mkdir -p "$tmp/dist$n/licences"
  cp "$dist/incline-lab.exe" "$tmp/dist$n/"
  cp "$dist/licences/"*.txt "$tmp/dist$n/licences/"
  touch -d "@$((1700000000 + n * 86400))" "$tmp/dist$n/incline-lab.exe" "$tmp/dist$n/licences/"*.txt
  makensis -V1 -DVERSION="$version" -DDIST="$tmp/dist$n" -DOUTFILE="$tmp/setup$n.exe" \
    -DICON="$build/icons/incline-lab.ico" "$root/packaging/windows/incline-lab.nsi" >/dev/null ||
    fail "makensis failed"
done
cmp "$tmp/setup1.exe" "$tmp/setup2.exe" >/dev/null || fail "two builds of the installer differ: $(cmp "$tmp/setup1.exe" "$tmp/setup2.exe")"
echo "reproducible: the installer built twice, $(stat -c %s "$tmp/setup1.exe") bytes alike"
