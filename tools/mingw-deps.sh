#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the libraries the Windows program links (pixman, FreeType, libpng, cairo with
# cairo-ft, GoogleTest) as static libraries for x86_64-w64-mingw32, from Debian's own source
# packages, into a prefix under the user's cache keyed by the source versions and the
# compiler. Built once: a later run finds the finished prefix and only prints its path.
#
# The sources come through a private apt configuration in the cache (a deb-src entry made from
# the machine's own apt sources, main suite only); the machine's apt setup is not touched.
#
# Prints the prefix on stdout; everything else goes to stderr.
#   --print-key   print the cache key and exit (after reading the versions)
#   --refresh     read the source lists again even when they are cached
set -euo pipefail

host=x86_64-w64-mingw32
cache=${XDG_CACHE_HOME:-$HOME/.cache}/incline-lab
aptdir=$cache/apt-mingw
srcdir=$cache/src-mingw
jobs=$(nproc)
print_key=0
refresh=0
for a in "$@"; do
  case $a in
    --print-key) print_key=1 ;;
    --refresh) refresh=1 ;;
    *) echo "mingw-deps.sh: unknown option $a" >&2; exit 2 ;;
  esac
done

log() { echo "mingw-deps: $*" >&2; }

# --- The private apt configuration ---

# One "deb-src [signed-by=KEY] URI SUITE main" line for each source of the machine whose
# suite is a release's main suite (no -updates, no -security: their sources are not needed).
machine_sources() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    # deb822 stanzas are separated by blank lines; comments start with '#'.
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && comps ~ /(^| )main( |$)/) {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            if (s[j] !~ /-/) {
              opt = key != "" ? "[signed-by=" key "] " : ""
              print "deb-src " opt u[i] " " s[j] " main"
            }
        }
        types = uris = suites = comps = key = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
        if (field == "types") types = $0
        else if (field == "uris") uris = $0
        else if (field == "suites") suites = $0
        else if (field == "components") comps = $0
        else if (field == "signed-by") key = $0
        else if (field == "enabled") enabled = tolower($0)
      }
      END { flush() }
    ' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    # deb [options] URI SUITE COMPONENTS...
    awk '
      $1 == "deb" {
        opts = ""; i = 2
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
        uri = $i; suite = $(i + 1); main = 0
        for (k = i + 2; k <= NF; k++) if ($k == "main") main = 1
        if (main && suite !~ /-/) { sub(/^ /, "", opts); print "deb-src " (opts != "" ? opts " " : "") uri " " suite " main" }
      }
    ' "$f"
  done
}

mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$srcdir"
apt_opts=(
  -o "Dir::Etc::sourcelist=$aptdir/sources.list"
  -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$aptdir/lists"
  -o "Dir::Cache=$aptdir/cache"
  -o "Debug::NoLocking=1"
  -q
)
# apt hands downloads to its own user, which cannot write into root's cache.
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi

machine_sources | sort -u >"$aptdir/sources.list.new"
if [ ! -s "$aptdir/sources.list.new" ]; then
  log "no main-suite Debian source found in /etc/apt/sources.list{,.d/*}"
  exit 1
fi
if ! cmp -s "$aptdir/sources.list.new" "$aptdir/sources.list"; then
  mv "$aptdir/sources.list.new" "$aptdir/sources.list"
  refresh=1
else
  rm "$aptdir/sources.list.new"
fi
if [ "$refresh" = 1 ] || ! ls "$aptdir/lists/"*Sources* >/dev/null 2>&1; then
  log "reading the source lists"
  apt-get "${apt_opts[@]}" update >&2
fi

# The version apt would fetch, read from the name of its .dsc file.
source_version() {
  apt-get "${apt_opts[@]}" source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p" | head -n1
}

packages=(pixman freetype libpng1.6 cairo)
declare -A version
for p in "${packages[@]}"; do
  version[$p]=$(source_version "$p")
  if [ -z "${version[$p]}" ]; then
    log "apt has no source package $p"
    exit 1
  fi
done

cc=$host-gcc-posix
cxx=$host-g++-posix
for t in "$cc" "$cxx"; do
  command -v "$t" >/dev/null || { log "$t is missing (Debian package g++-mingw-w64-x86-64-posix)"; exit 1; }
done
pkgver() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo none; }
gtest_version=$(pkgver googletest)
key_text="${packages[*]/%/} ${version[*]} gtest=$gtest_version zlib=$(pkgver libz-mingw-w64-dev)"
# This script is the recipe: a change to it builds everything again.
key_text+=" cc=$($cc -dumpfullversion) crt=$(pkgver mingw-w64-x86-64-dev) recipe=$(sha256sum <"$0" | cut -c1-12)"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-12)
name="cairo-${version[cairo]%%-*}-$key"
prefix=$cache/mingw-$name
if [ "$print_key" = 1 ]; then
  echo "$name"
  exit 0
fi
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# --- Fetch and build ---

# Unpacks a source package into $srcdir/NAME-VERSION and prints that folder. Where the
# archive lacks the Debian part of a package (seen: pixman's .diff.gz), the upstream tarball,
# checked against the .dsc, is unpacked alone.
fetch() {
  local p=$1 v=${version[$1]} dir dsc orig sum
  dir=$srcdir/$p-$v
  if [ ! -e "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$srcdir/dl"
    log "fetching the source of $p $v"
    (cd "$srcdir/dl" && apt-get "${apt_opts[@]}" source --download-only "$p=$v" >&2) ||
      log "not every file of $p could be fetched"
    dsc=$srcdir/dl/${p}_${v#*:}.dsc
    [ -e "$dsc" ] || { log "no $dsc"; return 1; }
    if ! dpkg-source -x "$dsc" "$dir" >&2; then
      rm -rf "$dir"
      orig=$(sed -n 's/^ [0-9a-f]\{64\} [0-9]* \([^ ]*\.orig\.tar\.[a-z0-9]*\)$/\1/p' "$dsc" | head -n1)
      sum=$(sed -n "s/^ \([0-9a-f]\{64\}\) [0-9]* ${orig//./\\.}\$/\1/p" "$dsc")
      [ -n "$orig" ] && [ -e "$srcdir/dl/$orig" ] || { log "no upstream tarball of $p"; return 1; }
      echo "$sum  $srcdir/dl/$orig" | sha256sum -c --quiet >&2 || return 1
      log "$p: building the upstream tarball $orig without its Debian changes"
      mkdir -p "$dir"
      tar -xf "$srcdir/dl/$orig" -C "$dir" --strip-components=1
    fi
    # Debian's patches touch configure.ac and Makefile.am, which make would then want to run
    # autotools on again; the released build files serve, so they are made newer again.
    local f
    for f in aclocal.m4 configure config.h.in Makefile.in; do
      find "$dir" -name "$f" -exec touch {} +
    done
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

start=$(date +%s)
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/prefix
mkdir -p "$stage"

export PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig:/usr/$host/lib/pkgconfig"
export PKG_CONFIG_PATH=
export CC=$cc CXX=$cxx AR=$host-ar RANLIB=$host-ranlib STRIP=$host-strip
export CFLAGS="-O2" CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib"
common=(--host="$host" --prefix="$stage" --enable-static --disable-shared --disable-dependency-tracking)

# Each library is configured and built out of its source tree, in a copy-free build folder.
build_pixman() {
  local s b=$work/pixman
  s=$(fetch pixman)
  mkdir -p "$b" && cd "$b"
  "$s/configure" "${common[@]}" --disable-gtk --disable-libpng --disable-openmp >"$b.log" 2>&1
  make -C pixman -j"$jobs" install >>"$b.log" 2>&1
  make install-pkgconfigDATA >>"$b.log" 2>&1
}

build_libpng() {
  local s b=$work/libpng
  s=$(fetch libpng1.6)
  mkdir -p "$b" && cd "$b"
  "$s/configure" "${common[@]}" >"$b.log" 2>&1
  make -j"$jobs" install >>"$b.log" 2>&1
}

build_freetype() {
  local s b=$work/freetype
  s=$(fetch freetype)
  mkdir -p "$b" && cd "$b"
  "$s/configure" "${common[@]}" --with-zlib=yes --with-png=no --with-bzip2=no --with-harfbuzz=no \
    --with-brotli=no >"$b.log" 2>&1
  make -j"$jobs" >>"$b.log" 2>&1
  make install >>"$b.log" 2>&1
}

build_cairo() {
  local s b=$work/cairo
  s=$(fetch cairo)
  mkdir -p "$b" && cd "$b"
  # Only the image surface with FreeType fonts and PNG output is used. The win32 surface and
  # fonts stay in because cairo's UTF-16 file-name code builds only with them; the GCC of
  # mingw-w64 wants libssp for the fortified string functions cairo's configure turns on.
  "$s/configure" "${common[@]}" LIBS=-lssp \
    --enable-ft=yes --enable-fc=no --enable-png=yes \
    --enable-win32=yes --enable-win32-font=yes \
    --enable-xlib=no --enable-xlib-xrender=no --enable-xcb=no --enable-xlib-xcb=no --enable-xcb-shm=no \
    --enable-qt=no --enable-quartz=no --enable-quartz-font=no --enable-quartz-image=no \
    --enable-gl=no --enable-glesv2=no --enable-glesv3=no --enable-cogl=no --enable-directfb=no \
    --enable-vg=no --enable-egl=no --enable-glx=no --enable-wgl=no --enable-drm=no \
    --enable-script=no --enable-ps=no --enable-pdf=no --enable-svg=no --enable-tee=no --enable-xml=no \
    --enable-gobject=no --enable-trace=no --enable-interpreter=no --enable-symbol-lookup=no \
    --enable-test-surfaces=no --enable-full-testing=no --disable-valgrind --disable-gtk-doc \
    >"$b.log" 2>&1
  make -C src -j"$jobs" install >>"$b.log" 2>&1
}

# GoogleTest from Debian's own source copy, for the tests run under Wine.
build_gtest() {
  local b=$work/gtest
  cmake -S /usr/src/googletest -B "$b" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_INSTALL_PREFIX="$stage" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF \
    >"$b.log" 2>&1
  cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1
  cmake --install "$b" >>"$b.log" 2>&1
}

run() {
  local t0=$(date +%s)
  log "building $1"
  if ! "build_$1"; then
    log "building $1 failed; its first errors and the end of its log:"
    grep -m 5 -A 3 -E 'error:|Error [0-9]' "$work/$1.log" >&2 || true
    tail -n 20 "$work/$1.log" >&2
    exit 1
  fi
  log "built $1 in $(($(date +%s) - t0)) s"
}

# Fetch everything first, so that the builds below run without waiting on the network.
for p in "${packages[@]}"; do fetch "$p" >/dev/null || exit 1; done
log "sources fetched in $(($(date +%s) - start)) s"

# pixman, libpng and FreeType do not need each other; cairo needs them all.
pids=()
for lib in pixman libpng freetype gtest; do
  (run "$lib") &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
run cairo

# The licences of what the program links, to go beside it.
mkdir -p "$stage/share/licences"
for p in "${packages[@]}"; do
  d=$srcdir/$p-${version[$p]}
  if [ -f "$d/debian/copyright" ]; then
    cp "$d/debian/copyright" "$stage/share/licences/$p.txt"
  else
    cp "$d/COPYING" "$stage/share/licences/$p.txt"
  fi
done
printf '%s\n' "$key_text" >"$stage/.key"
rm -rf "$prefix"
# The .pc files name the staging folder; they must name the prefix.
grep -rl "$stage" "$stage/lib/pkgconfig" "$stage/bin" "$stage/lib/cmake" 2>/dev/null |
  xargs -r sed -i "s|$stage|$prefix|g"
find "$stage/lib" -name '*.la' -delete
mv "$stage" "$prefix"
touch "$prefix/.complete"
log "dependencies built in $(($(date +%s) - start)) s into $prefix"
echo "$prefix"
