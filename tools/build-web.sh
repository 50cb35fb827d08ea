#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the lesson as a page for the browser: dist/web/incline-lab.html.
#
# The libraries under the program (zlib, libpng, pixman, FreeType, cairo) are cross-built with
# Debian's Emscripten from Debian's own source packages, fetched through a private apt set-up
# in the cache (the machine's apt configuration is left as it is). They are built once into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/incline-lab/wasm-<key>
# where the key names the source versions, the compiler's version and this recipe's revision,
# and are reused by every later run.
#
#   tools/build-web.sh              the dependencies if missing, then the program and the page
#   tools/build-web.sh --deps-only  only the dependencies; prints their prefix
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

deps_only=0
for a in "$@"; do
  case $a in
    --deps-only) deps_only=1 ;;
    *) echo "usage: $0 [--deps-only]" >&2; exit 2 ;;
  esac
done

# Raised whenever the way the libraries are configured changes, so old builds are not reused
# (our patches to them count by their contents).
recipe=2
packages=(zlib libpng1.6 pixman freetype cairo)
jobs=${INCLINE_JOBS:-$(nproc)}

cache=${XDG_CACHE_HOME:-$HOME/.cache}/incline-lab
apt_dir=$cache/apt-wasm
mkdir -p "$cache"

bash "$here/tools/install-deps.sh" --web
# Debian's emcc finds its JavaScript helpers (acorn) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
for tool in emcc emconfigure emmake emcmake apt-get dpkg-source; do
  command -v "$tool" >/dev/null || { echo "build-web: $tool is missing (bash tools/install-deps.sh --web)" >&2; exit 1; }
done
em_version=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null || emcc -dumpversion)

# --- A private apt configuration that knows the source packages of this machine's release ---

# One deb-src line per archive the machine uses for its release's main suite (not -updates or
# -security), read from its own deb822 and one-line source lists.
write_source_list() {
  python3 - "$@" <<'EOF'
import glob, re, sys
out = []
def add(uri, suite, opts):
    if "-" in suite or "/" in suite:
        return
    line = "deb-src " + (f"[{opts}] " if opts else "") + f"{uri} {suite} main"
    if line not in out:
        out.append(line)
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields, key = {}, None
        for raw in stanza.splitlines():
            if raw.startswith("#") or not raw.strip():
                continue
            if raw[0] in " \t" and key:
                fields[key] += " " + raw.strip()
                continue
            key, _, value = raw.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields.get("enabled", "yes").lower() == "no":
            continue
        if "deb" not in fields.get("types", "").split() or "main" not in fields.get("components", "").split():
            continue
        opts = f"signed-by={fields['signed-by']}" if "signed-by" in fields and "\n" not in fields["signed-by"] and fields["signed-by"].startswith("/") else ""
        for uri in fields.get("uris", "").split():
            for suite in fields.get("suites", "").split():
                add(uri, suite, opts)
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for raw in lines:
        m = re.match(r"^\s*deb\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s+(.*)$", raw)
        if m and "main" in m.group(4).split():
            add(m.group(2), m.group(3), " ".join(o for o in (m.group(1) or "").split() if o.startswith("signed-by=")))
if not out:
    sys.exit("build-web: no Debian archive for the release's main suite in /etc/apt")
print("\n".join(out))
EOF
}

apt_opts=(
  -o Dir::Etc::sourcelist="$apt_dir/sources.list"
  -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/apt-cache"
  -o Dir::State::status=/dev/null
  -o Debug::NoLocking=1
  -o APT::Sandbox::User="$(id -un)"
  -q
)

apt_private_update() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/apt-cache/archives/partial"
  write_source_list >"$apt_dir/sources.list.new"
  # A changed list of archives means the lists we hold are not what it names.
  if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list" || [ ! -e "$apt_dir/lists/.updated" ]; then
    mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
    apt-get "${apt_opts[@]}" update >&2
    touch "$apt_dir/lists/.updated"
  else
    rm -f "$apt_dir/sources.list.new"
  fi
}

# The version apt would fetch of a source package.
source_version() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | awk -v p="$1" '
    /^Package:/ { pkg = $2 } /^Version:/ && pkg == p { print $2; exit }'
}

apt_private_update
declare -A version
key_text="recipe $recipe; emscripten $em_version; patches $(cat "$here"/tools/web/*.patch | sha256sum | cut -c1-12)"
for p in "${packages[@]}"; do
  v=$(source_version "$p")
  [ -n "$v" ] || { echo "build-web: no source package $p in $apt_dir/sources.list" >&2; exit 1; }
  version[$p]=$v
  key_text+="; $p $v"
done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/wasm-$key

# --- The libraries, cross-built once ---

# Debian's Emscripten brings its system libraries prebuilt, in a cache it never writes to; they
# are all this build needs.

# Where autoconf's own config.sub predates wasm32-unknown-emscripten, Debian's current one knows it.
fresh_config_sub() {
  local f
  while IFS= read -r f; do cp /usr/share/misc/config.sub "$f"; done < <(find . -name config.sub)
  while IFS= read -r f; do cp /usr/share/misc/config.guess "$f"; done < <(find . -name config.guess)
}

# Unpacks a source package into $cache/src-wasm/<package>-<version>/tree, Debian's patches applied.
# Where the archive lacks the Debian part of a package (seen: pixman's diff.gz) the upstream
# tarball, checked by apt against the archive's signed index, is used as it is.
fetch_source() {
  local p=$1 v=${version[$1]} dir=$cache/src-wasm/$1-${version[$1]}
  [ -e "$dir/.unpacked" ] && return 0
  rm -rf "$dir" && mkdir -p "$dir"
  cd "$dir"
  if ! apt-get "${apt_opts[@]}" source --download-only "$p=$v"; then
    local orig=(./*.orig.tar.*)
    [ -e "${orig[0]}" ] || return 1
    echo "build-web: $p: the archive lacks its Debian part; building the upstream source alone" >&2
    mkdir tree && tar -xf "${orig[0]}" -C tree --strip-components=1
  else
    dpkg-source -x ./*.dsc tree
  fi
  touch .unpacked
  cd - >/dev/null
}

host=wasm32-unknown-emscripten
cflags="-O2"
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"

build_zlib() {
  CFLAGS=$cflags emconfigure ./configure --static --prefix="$prefix"
  emmake make -j"$jobs" libz.a
  emmake make install
}

build_libpng1.6() {
  fresh_config_sub
  CFLAGS=$cflags emconfigure ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
    --disable-hardware-optimizations --without-binconfigs
  emmake make -j"$jobs" libpng16.la
  emmake make install-libLTLIBRARIES install-pkgincludeHEADERS install-nodist_pkgincludeHEADERS \
    install-pkgconfigDATA install-header-links install-library-links install-libpng-pc
}

# Without threads: TLS through pthreads would need the page served cross-origin isolated.
build_pixman() {
  fresh_config_sub
  CFLAGS=$cflags emconfigure ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
    --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx \
    --disable-arm-simd --disable-arm-neon --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gcc-inline-asm \
    --disable-timers --disable-gtk --disable-libpng
  emmake make -j"$jobs" -C pixman
  emmake make -C pixman install
  emmake make install-pkgconfigDATA
}

build_freetype() {
  CFLAGS=$cflags emconfigure ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
    --with-zlib=yes --with-png=no --with-bzip2=no --with-harfbuzz=no --with-brotli=no
  emmake make -j"$jobs"
  emmake make install
}

# Image surfaces, PNG and FreeType fonts only; no fontconfig (the program registers its fonts).
build_cairo() {
  fresh_config_sub
  # Debian's patches touch configure.ac and Makefile.am for its own packaging; the generated
  # files shipped with the source serve this build, so make must not regenerate them.
  touch aclocal.m4 && touch configure && find . -name Makefile.in -exec touch {} + && touch config.h.in
  ax_cv_c_float_words_bigendian=no CFLAGS="$cflags -DCAIRO_NO_MUTEX=1" \
    emconfigure ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
    --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xlib-xcb --disable-xcb-shm \
    --disable-qt --disable-quartz --disable-win32 --disable-os2 --disable-beos --disable-drm \
    --disable-gl --disable-glesv2 --disable-glesv3 --disable-cogl --disable-directfb --disable-vg \
    --disable-egl --disable-glx --disable-wgl --disable-script --enable-ft --disable-fc --enable-png \
    --disable-ps --disable-pdf --disable-svg --disable-tee --disable-xml --disable-gobject \
    --disable-interpreter --disable-trace --disable-symbol-lookup --disable-valgrind \
    --disable-full-testing --disable-test-surfaces
  emmake make -j"$jobs" -C src libcairo.la
  emmake make -C src install-libLTLIBRARIES install-cairoincludeHEADERS install-nodist_cairoincludeHEADERS \
    install-pkgconfigDATA
}

if [ ! -e "$prefix/.complete" ]; then
  echo "build-web: building the libraries into $prefix ($key_text)" >&2
  mkdir -p "$prefix"
  for p in "${packages[@]}"; do
    # A library built by an interrupted run is kept; the one it was building is started again.
    [ -e "$prefix/.built-$p" ] && continue
    rm -rf "$cache/build-$key/$p" && mkdir -p "$cache/build-$key"
    echo "build-web: $p ${version[$p]}" >&2
    fetch_source "$p" >&2
    work=$cache/build-$key/$p
    cp -a "$cache/src-wasm/$p-${version[$p]}/tree" "$work"
    for patch in "$here/tools/web/$p"-*.patch; do
      [ -e "$patch" ] && patch -d "$work" -p1 -s <"$patch"
    done
    log=$cache/build-$key/$p.log
    # errexit holds inside the subshell only outside a condition.
    set +e
    (set -e; cd "$work"; "build_$p") >"$log" 2>&1
    status=$?
    set -e
    if [ "$status" != 0 ]; then
      tail -40 "$log" >&2
      echo "build-web: building $p failed; the whole log is $log" >&2
      exit 1
    fi
    touch "$prefix/.built-$p"
  done
  printf '%s\n' "$key_text" >"$prefix/.complete"
  rm -rf "$cache/build-$key"
fi

if [ "$deps_only" = 1 ]; then
  echo "$prefix"
  exit 0
fi

# --- The program and the page ---

build=$here/build/web
# CMake keeps what pkg-config told it: a build configured against the libraries of another key
# starts afresh, or it would go on linking those.
if [ -e "$build/CMakeCache.txt" ] && ! grep -q "$prefix/include" "$build/CMakeCache.txt"; then rm -rf "$build"; fi
# Only our cross-built libraries, never the machine's own.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
mkdir -p "$build"
emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DINCLINE_WEB_LINK_OPTIONS="${INCLINE_WEB_LINK_OPTIONS-}" -DINCLINE_WERROR="${INCLINE_WERROR:-OFF}" \
  -DINCLINE_TESTS=OFF -DINCLINE_BENCHMARKS=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target incline-lab
mkdir -p "$here/dist/web"
cp "$build/incline-lab.html" "$here/dist/web/incline-lab.html.tmp"
mv "$here/dist/web/incline-lab.html.tmp" "$here/dist/web/incline-lab.html"
echo "build-web: $here/dist/web/incline-lab.html ($(stat -c %s "$here/dist/web/incline-lab.html") bytes)"
