#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows icon file holds every size the icon tool drew, each image the same pixels (alpha
# included) as the tool's PNG of that size: the small ones stored as DIBs with their rows in
# the right order and the alpha made straight, the 256-pixel one as the PNG itself.
#   icon_file.sh ICON.ico ICON-DIR
set -euo pipefail
ico="$1"
dir="$2"
command -v convert >/dev/null && command -v compare >/dev/null || { echo "SKIP: ImageMagick is not installed" >&2; exit 77; }
sizes="$(convert "$ico" -format '%w ' info:)"
[ "$sizes" = "16 20 24 32 40 48 64 256 " ] || { echo "FAIL: the icon holds sizes $sizes" >&2; exit 1; }
i=0
for s in $sizes; do
  n="$(compare -metric AE "$ico[$i]" "$dir/$s/incline-lab.png" null: 2>&1 | awk '{printf "%d", $1}')"
  [ "$n" = "0" ] || { echo "FAIL: the ${s}-pixel image differs from the tool's PNG in ${n:-all} pixels" >&2; exit 1; }
  echo "icon: ${s}x${s} as drawn"
  i=$((i + 1))
done
