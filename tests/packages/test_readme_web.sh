#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's command for the page, in a fresh clone where nothing has been built: the work tree
# copied as a clone has it, `bash tools/build-web.sh` run there, the page written, and the
# page's word for a browser without JavaScript in it. The cross-built libraries come from the
# shared cache, as they do for a second run on any machine.
. "$(dirname "$0")/../e2e/xserver.sh"
src="$(cd "$(dirname "$0")/../.." && pwd)"
need git emcc
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-web-clone.XXXXXX")" || fail "no temporary directory"
trap 'rm -rf "$E2E_TMP"' EXIT
clone="$E2E_TMP/incline-lab"
mkdir -p "$clone"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  xargs -0 cp --parents -t "$clone") || fail "cannot copy the work tree"
[ ! -e "$clone/build" ] || fail "the copy has a build folder"
command="$(grep -m1 -x 'bash tools/build-web.sh' "$src/README.md")"
[ -n "$command" ] || fail "the README does not give 'bash tools/build-web.sh' as the page's command"
(cd "$clone" && bash -c "$command") >"$E2E_TMP/build.log" 2>&1 ||
  { tail -n 20 "$E2E_TMP/build.log" >&2; fail "bash tools/build-web.sh failed in a fresh clone"; }
page="$clone/dist/web/incline-lab.html"
[ -s "$page" ] || fail "no page at dist/web/incline-lab.html"
grep -q '<noscript>' "$page" || fail "the page says nothing to a browser without JavaScript"
note "the page from a fresh clone: $(stat -c %s "$page") bytes"
