#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tree check names each include that crosses a layer the wrong way, and lets the ones the
# code really has through. Each case is one file holding one include, in a tree of its own.
set -uo pipefail
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# file | what it includes | a piece of what the check must say ("" = nothing, status 0)
cases=(
  'src/ui/form.cpp|<cairo.h>|'
  'src/ui/form.cpp|"platform/backend.h"|'
  'src/ui/form.cpp|"platform/x11/connection.h"|only its entry point and x11/ may'
  'src/ui/form.cpp|"app/unit1.h"|ui/ may include only: ui platform'
  'src/art/dyn.cpp|"ui/painter.h"|'
  'src/art/dyn.cpp|<cairo.h>|only ui/ and platform/ may'
  'src/art/dyn.cpp|"platform/backend.h"|art/ may include only: art ui'
  'src/bench/steps.cpp|"app/unit1.h"|'
  'src/bench/steps.cpp|"platform/control_chars.h"|'
  'src/bench/steps.cpp|"platform/headless/headless_backend.h"|only its entry point and headless/ may'
  'src/app/main.cpp|"platform/x11/x11_backend.h"|'
  'src/app/main.cpp|"platform/win32/win32_backend.h"|only its entry point and win32/ may'
  'src/app/win32/main.cpp|"platform/win32/win32_backend.h"|'
  'src/app/main_web.cpp|"platform/web/web_backend.h"|'
  'src/app/program.cpp|"platform/x11/x11_backend.h"|only its entry point and x11/ may'
  'src/platform/x11/translate.cpp|"platform/utf8.h"|'
  'src/platform/x11/x11_backend.cpp|"platform/atspi/status.h"|'
  'src/platform/win32/clipboard.cpp|"platform/x11/clipboard.h"|only its entry point and x11/ may'
  'src/platform/backend.h|"platform/headless/events.h"|only its entry point and headless/ may'
  'src/platform/utf8.h|"ui/text_layout.h"|platform/ may include only: platform'
)

fail=0
for row in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$row"
  tree=$dir/tree
  rm -rf "$tree"
  mkdir -p "$tree/tests" "$tree/tools" "$tree/perf" "$tree/$(dirname "$file")"
  echo "#include $include" >"$tree/$file"
  out=$(bash "$check" "$tree" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    [ $status -eq 0 ] && [ -z "$out" ] ||
      { echo "FAIL: $file including $include was refused: $out"; fail=1; }
  else
    [ $status -eq 1 ] && [[ $out == "$file:1: "*"$expected"* ]] ||
      { echo "FAIL: $file including $include: expected '$expected', got status $status: $out"; fail=1; }
  fi
done
exit $fail
