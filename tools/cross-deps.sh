#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the libraries under the program as static libraries, from Debian's own source
# packages, for one target:
#   windows  pixman, libpng, FreeType, cairo (with cairo-ft) and GoogleTest, for
#            x86_64-w64-mingw32 with Debian's mingw-w64 (tools/build-windows.sh)
#   web      zlib, libpng, pixman, FreeType and cairo, for wasm32 with Debian's Emscripten
#            (tools/build-web.sh)
# into ${XDG_CACHE_HOME:-~/.cache}/incline-lab/TARGET-KEY, where the key names the source
# versions, the compiler's and the target's own table and recipes below (not the rest of this
# script), so that a change to one target builds only that one again. Built once: a later run
# finds the finished prefix and only prints it.
#
# The sources come through a private apt configuration in the cache (deb-src entries made from
# the machine's apt sources, their release's main suite only); the machine's apt set-up is not
# touched.
#
#   tools/cross-deps.sh TARGET [--print-key] [--refresh]
#     --print-key   print the prefix's name in the cache and exit (after reading the versions)
#     --refresh     read the source lists again even when they are cached
# Prints the prefix on stdout; everything else goes to stderr. JOBS: make's jobs (all cores).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

usage() { echo "usage: $0 windows|web [--print-key] [--refresh]" >&2; exit 2; }
[ $# -ge 1 ] || usage
target=$1
shift
case $target in windows | web) ;; *) usage ;; esac
print_key=0
refresh=0
for a in "$@"; do
  case $a in
    --print-key) print_key=1 ;;
    --refresh) refresh=1 ;;
    *) usage ;;
  esac
done

cache=${XDG_CACHE_HOME:-$HOME/.cache}/incline-lab
jobs=${JOBS:-$(nproc)}
log() { echo "cross-deps $target: $*" >&2; }

# --- The targets ---
#
# Each has a table, TARGET_table: one row a library, "PACKAGE STAGE FROM". The packages of a
# stage are built side by side, after those of the stages before. FROM is "apt" for a Debian
# source package, fetched with apt-get source and unpacked with Debian's patches, or the folder
# where an installed Debian package keeps its sources. Then, all called with the prefix in
# $prefix:
#   TARGET_tools     checks the tools; prints what besides the sources makes the libraries what
#                    they are (the compiler's version, ...)
#   TARGET_env       exports what the recipes share
#   TARGET_PACKAGE   the recipe: run in a copy of the package's sources, installs into $prefix
#   TARGET_finish    run once everything is built
# and, if the target has changes of ours to the sources, TARGET_patches: the folder in the tree
# that holds them, PACKAGE-*.patch, applied after Debian's.

# The Windows program: the posix thread model's GCC (the win32 one has no std::thread).
windows_table=(
  "pixman      1 apt"
  "libpng1.6   1 apt"
  "freetype    1 apt"
  "googletest  1 /usr/src/googletest"
  "cairo       2 apt"
)
windows_host=x86_64-w64-mingw32

windows_tools() {
  local h=$windows_host t p
  for t in $h-gcc-posix $h-g++-posix; do
    command -v "$t" >/dev/null || { log "$t is missing (bash tools/install-deps.sh --windows)"; exit 1; }
  done
  echo "cc $($h-gcc-posix -dumpfullversion)"
  for p in mingw-w64-x86-64-dev libz-mingw-w64-dev; do echo "$p $(dpkg-query -W -f='${Version}' "$p")"; done
}

windows_env() {
  local h=$windows_host
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$h/lib/pkgconfig" PKG_CONFIG_PATH=
  export CC=$h-gcc-posix CXX=$h-g++-posix AR=$h-ar RANLIB=$h-ranlib STRIP=$h-strip
  export CFLAGS="-O2" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
}

windows_configure() {
  ./configure --host=$windows_host --prefix="$prefix" --enable-static --disable-shared \
    --disable-dependency-tracking "$@"
}

windows_pixman() {
  windows_configure --disable-gtk --disable-libpng --disable-openmp
  make -C pixman -j"$jobs" install
  make install-pkgconfigDATA
}

windows_libpng1.6() {
  windows_configure
  make -j"$jobs" install
}

windows_freetype() {
  windows_configure --with-zlib=yes --with-png=no --with-bzip2=no --with-harfbuzz=no --with-brotli=no
  make -j"$jobs"
  make install
}

# GoogleTest, for the tests run under Wine.
windows_googletest() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF
  cmake --build build -j"$jobs"
  cmake --install build
}

# Only the image surface with FreeType fonts and PNG output is used. The win32 surface and fonts
# stay in because cairo's UTF-16 file-name code builds only with them; the GCC of mingw-w64
# wants libssp for the fortified string functions cairo's configure turns on.
windows_cairo() {
  windows_configure LIBS=-lssp \
    --enable-ft=yes --enable-fc=no --enable-png=yes \
    --enable-win32=yes --enable-win32-font=yes \
    --enable-xlib=no --enable-xlib-xrender=no --enable-xcb=no --enable-xlib-xcb=no --enable-xcb-shm=no \
    --enable-qt=no --enable-quartz=no --enable-quartz-font=no --enable-quartz-image=no \
    --enable-gl=no --enable-glesv2=no --enable-glesv3=no --enable-cogl=no --enable-directfb=no \
    --enable-vg=no --enable-egl=no --enable-glx=no --enable-wgl=no --enable-drm=no \
    --enable-script=no --enable-ps=no --enable-pdf=no --enable-svg=no --enable-tee=no --enable-xml=no \
    --enable-gobject=no --enable-trace=no --enable-interpreter=no --enable-symbol-lookup=no \
    --enable-test-surfaces=no --enable-full-testing=no --disable-valgrind --disable-gtk-doc
  make -C src -j"$jobs" install
}

# The static link takes the libraries themselves; libtool's files would only name more.
windows_finish() {
  find "$prefix/lib" -name '*.la' -delete
}

# The page: without threads (TLS through pthreads would need the page served cross-origin
# isolated). Debian's Emscripten brings its system libraries prebuilt.
web_table=(
  "zlib        1 apt"
  "pixman      1 apt"
  "libpng1.6   2 apt"
  "freetype    2 apt"
  "cairo       3 apt"
)
web_host=wasm32-unknown-emscripten
web_patches=tools/web

web_tools() {
  local t
  for t in emcc emconfigure emmake; do
    command -v "$t" >/dev/null || { log "$t is missing (bash tools/install-deps.sh --web)"; exit 1; }
  done
  echo "emscripten $(cat /usr/share/emscripten/emscripten-version.txt)"
  echo "patches $(cat "$here/$web_patches"/*.patch | sha256sum | cut -c1-12)"
}

web_env() {
  # Debian's emcc finds its JavaScript helpers (acorn) among Debian's node modules.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
  export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
}

# Where autoconf's own config.sub predates wasm32-unknown-emscripten, Debian's current one knows it.
web_config_sub() {
  find . -name config.sub -exec cp /usr/share/misc/config.sub {} \;
  find . -name config.guess -exec cp /usr/share/misc/config.guess {} \;
}

web_configure() {
  web_config_sub
  emconfigure ./configure --host=$web_host --prefix="$prefix" --disable-shared --enable-static "$@"
}

web_zlib() {
  CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix"
  emmake make -j"$jobs" libz.a
  emmake make install
}

web_libpng1.6() {
  CFLAGS=-O2 web_configure --disable-hardware-optimizations --without-binconfigs
  emmake make -j"$jobs" libpng16.la
  emmake make install-libLTLIBRARIES install-pkgincludeHEADERS install-nodist_pkgincludeHEADERS \
    install-pkgconfigDATA install-header-links install-library-links install-libpng-pc
}

web_pixman() {
  CFLAGS=-O2 web_configure --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 \
    --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-iwmmxt \
    --disable-mips-dspr2 --disable-gcc-inline-asm --disable-timers --disable-gtk --disable-libpng
  emmake make -j"$jobs" -C pixman
  emmake make -C pixman install
  emmake make install-pkgconfigDATA
}

web_freetype() {
  CFLAGS=-O2 web_configure --with-zlib=yes --with-png=no --with-bzip2=no --with-harfbuzz=no --with-brotli=no
  emmake make -j"$jobs"
  emmake make install
}

# Image surfaces, PNG and FreeType fonts only; no fontconfig (the program registers its fonts).
web_cairo() {
  ax_cv_c_float_words_bigendian=no CFLAGS="-O2 -DCAIRO_NO_MUTEX=1" web_configure \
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

web_finish() { :; }

# --- The private apt configuration ---

apt_dir=$cache/apt-sources
src_dir=$cache/sources
apt_opts=(
  -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
  -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::State::status=/dev/null"
  -o "Debug::NoLocking=1"
  # apt hands downloads to its own user, which cannot write into the user's cache.
  -o "APT::Sandbox::User=$(id -un)"
  -q
)

# One "deb-src [signed-by=KEYRING] URI SUITE main" line for each archive the machine uses for
# its release's main suite (not -updates or -security: their sources are not needed), read from
# its deb822 (.sources) and one-line (.list) source lists.
machine_sources() {
  local files=() f
  for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function add(uri, suite, keyring) {
      if (suite ~ /[-\/]/) return
      print "deb-src " (keyring ~ /^\// ? "[signed-by=" keyring "] " : "") uri " " suite " main"
    }
    function flush(  n, m, i, j, u, s) {
      if (f["types"] ~ /(^| )deb( |$)/ && tolower(f["enabled"]) != "no" && f["components"] ~ /(^| )main( |$)/) {
        n = split(f["uris"], u, " "); m = split(f["suites"], s, " ")
        # A key written into the stanza itself spans lines; only a keyring file is passed on.
        for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) add(u[i], s[j], f["signed-by"] ~ / / ? "" : f["signed-by"])
      }
      split("", f); field = ""
    }
    FNR == 1 { flush() }
    /^[ \t]*#/ { next }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^[ \t]*$/) { flush(); next }
      # A line that starts with a blank goes on with the field before it.
      if ($0 ~ /^[ \t]/) { if (field != "") { sub(/^[ \t]+/, ""); f[field] = f[field] " " $0 } next }
      field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^[ \t]+/, ""); f[field] = $0
      next
    }
    # deb [OPTIONS] URI SUITE COMPONENTS...
    $1 == "deb" {
      i = 2; keyring = ""
      if ($2 ~ /^\[/) {
        for (; i <= NF; i++) {
          if ($i ~ /signed-by=/) { keyring = $i; sub(/.*signed-by=/, "", keyring); sub(/\]$/, "", keyring) }
          if ($i ~ /\]$/) break
        }
        i++
      }
      for (k = i + 2; k <= NF; k++) if ($k == "main") add($i, $(i + 1), keyring)
    }
    END { flush() }
  ' "${files[@]}"
}

# The version apt would fetch of a source package: the highest it knows.
source_version() {
  local v best=
  while read -r v; do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done < <(apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null |
           awk -v p="$1" '/^Package:/ { pkg = $2 } /^Version:/ && pkg == p { print $2 }')
  echo "$best"
}

# Unpacks a source package into $src_dir/PACKAGE-VERSION, Debian's patches applied. Where the
# archive lacks the Debian part of a package (seen: pixman's .diff.gz), the upstream tarball,
# checked against the .dsc, is unpacked alone.
fetch() {
  local p=$1 v=$2 dir=$src_dir/$1-$2 dsc orig sum f
  [ -e "$dir/.unpacked" ] && return 0
  rm -rf "$dir"
  mkdir -p "$src_dir/dl"
  log "fetching the source of $p $v"
  (cd "$src_dir/dl" && apt-get "${apt_opts[@]}" source --download-only "$p=$v" >&2) ||
    log "not every file of $p could be fetched"
  dsc=$src_dir/dl/${p}_${v#*:}.dsc
  [ -e "$dsc" ] || { log "no $dsc"; return 1; }
  if ! dpkg-source -x "$dsc" "$dir" >&2; then
    rm -rf "$dir"
    orig=$(sed -n 's/^ [0-9a-f]\{64\} [0-9]* \([^ ]*\.orig\.tar\.[a-z0-9]*\)$/\1/p' "$dsc" | head -n1)
    sum=$(sed -n "s/^ \([0-9a-f]\{64\}\) [0-9]* ${orig//./\\.}\$/\1/p" "$dsc")
    [ -n "$orig" ] && [ -e "$src_dir/dl/$orig" ] || { log "no upstream tarball of $p"; return 1; }
    echo "$sum  $src_dir/dl/$orig" | sha256sum -c --quiet >&2 || return 1
    log "$p: building the upstream tarball $orig without its Debian changes"
    mkdir -p "$dir"
    tar -xf "$src_dir/dl/$orig" -C "$dir" --strip-components=1
  fi
  # Debian's patches touch configure.ac and Makefile.am, which make would then want to run
  # autotools on again; the released build files serve, so they are made newer again.
  for f in aclocal.m4 configure config.h.in Makefile.in; do
    find "$dir" -name "$f" -exec touch {} +
  done
  touch "$dir/.unpacked"
}

# The rest is read whole before it runs, so that a checkout during a build changes nothing of it.
{
for t in apt-get apt-cache dpkg-source flock patch; do
  command -v "$t" >/dev/null || { log "$t is missing"; exit 1; }
done
mkdir -p "$cache" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"
# The lists and the unpacked sources are shared by the targets: one run at a time reads them.
exec 9>"$apt_dir.lock"
flock 9
machine_sources | sort -u >"$apt_dir/sources.list.new"
if [ ! -s "$apt_dir/sources.list.new" ]; then
  log "no main suite of a Debian release in /etc/apt/sources.list{,.d/*}"
  exit 1
fi
# A changed list of archives means the lists held are not what it names.
if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list" || [ ! -e "$apt_dir/lists/.updated" ] ||
   [ "$refresh" = 1 ]; then
  mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
  log "reading the source lists"
  apt-get "${apt_opts[@]}" update >&2
  touch "$apt_dir/lists/.updated"
else
  rm "$apt_dir/sources.list.new"
fi

# --- The key, from the table's versions and the target's own recipe ---

declare -n table=${target}_table
declare -A version from stage
for row in "${table[@]}"; do
  read -r p s f <<<"$row"
  stage[$p]=$s
  from[$p]=$f
  if [ "$f" = apt ]; then
    version[$p]=$(source_version "$p")
  else
    version[$p]=$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null || true)
  fi
  [ -n "${version[$p]}" ] || { log "no version of $p: not in the source lists, or not installed"; exit 1; }
done
tools=$("${target}_tools")
# The target's table and functions as bash reads them, so that comments and the other target
# change nothing.
recipe=$(declare -p $(compgen -A variable "${target}_"); declare -f $(compgen -A function "${target}_"))
key_text="$target $(for p in "${!version[@]}"; do echo "$p ${version[$p]}"; done | sort | tr '\n' ' ')"
key_text+="$(tr '\n' ' ' <<<"$tools")recipe $(sha256sum <<<"$recipe" | cut -c1-12)"
name=$target-$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/$name
if [ "$print_key" = 1 ]; then
  echo "$name"
  exit 0
fi
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# --- Fetch and build ---

start=$(date +%s)
# Everything is fetched first, so that the builds do not wait on the network.
for row in "${table[@]}"; do
  read -r p _ <<<"$row"
  [ "${from[$p]}" != apt ] || fetch "$p" "${version[$p]}"
done
log "sources at hand in $(($(date +%s) - start)) s"
# The recipes now read only their own copies; the prefix is built by one run at a time.
flock -u 9
exec 8>"$prefix.lock"
flock 8
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
"${target}_env"

work=$cache/build-$name
patches_of=${target}_patches
patches=${!patches_of-}
log "building into $prefix ($key_text)"
mkdir -p "$prefix" "$work"

# Builds one package in a fresh copy of its sources, with our patches; its log stays in $work.
# A package built by an interrupted run is kept.
build() {
  local p=$1 t0 dir=$work/$1 patch status
  [ -e "$prefix/.built-$p" ] && return 0
  t0=$(date +%s)
  rm -rf "$dir"
  if [ "${from[$p]}" = apt ]; then
    cp -a "$src_dir/$p-${version[$p]}" "$dir"
  else
    cp -a "${from[$p]}" "$dir"
  fi
  if [ -n "$patches" ]; then
    for patch in "$here/$patches/$p"-*.patch; do
      [ -e "$patch" ] && patch -d "$dir" -p1 -s <"$patch"
    done
  fi
  log "building $p ${version[$p]}"
  # errexit holds inside the subshell only outside a condition.
  set +e
  (set -e; cd "$dir"; "${target}_$p") >"$dir.log" 2>&1
  status=$?
  set -e
  if [ "$status" != 0 ]; then
    log "building $p failed; its first errors and the end of its log ($dir.log):"
    grep -m 5 -A 3 -E 'error:|Error [0-9]' "$dir.log" >&2 || true
    tail -n 20 "$dir.log" >&2
    return 1
  fi
  touch "$prefix/.built-$p"
  log "built $p in $(($(date +%s) - t0)) s"
}

# The packages of a stage side by side, make's jobs shared among them.
stages=$(printf '%s\n' "${stage[@]}" | sort -nu)
all_jobs=$jobs
for s in $stages; do
  group=()
  for row in "${table[@]}"; do
    read -r p n _ <<<"$row"
    [ "$n" = "$s" ] && group+=("$p")
  done
  jobs=$((all_jobs / ${#group[@]} > 0 ? all_jobs / ${#group[@]} : 1))
  pids=()
  for p in "${group[@]}"; do
    build "$p" &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" = 0 ] || exit 1
done
jobs=$all_jobs
"${target}_finish"

# The licences of what the program links, to go beside it.
mkdir -p "$prefix/share/licences"
for p in "${!from[@]}"; do
  [ "${from[$p]}" = apt ] || continue
  d=$src_dir/$p-${version[$p]}
  licence=$d/debian/copyright
  [ -f "$licence" ] || licence=$d/COPYING
  cp "$licence" "$prefix/share/licences/$p.txt"
done
printf '%s\n' "$key_text" >"$prefix/.complete"
rm -rf "$work"
log "built in $(($(date +%s) - start)) s into $prefix"
echo "$prefix"
exit 0
}
