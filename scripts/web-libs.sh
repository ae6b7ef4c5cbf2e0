#!/usr/bin/env bash
# Builds every library the browser build links, for WebAssembly, from Debian's source packages:
# SDL2, SDL2_image (PNG), SDL2_mixer (MP3, WAV), SDL2_ttf with FreeType, SQLite, tinyxml2,
# jsoncpp, libpng, zlib and OpenSSL's libcrypto. They go into build/web-libs/prefix (headers,
# static libraries, pkg-config files). A second run does nothing once the prefix is complete.
#   bash scripts/web-libs.sh            builds what is missing
#   bash scripts/web-libs.sh --prefix   prints the prefix's path
# Needs Debian's emscripten and dpkg-dev (scripts/install-deps.sh web); fetches the sources with
# `apt-get source`, adding a deb-src entry for the machine's Debian mirror when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

root=$PWD/build/web-libs
prefix=$root/prefix
sources=$root/src
if [[ "${1:-}" == "--prefix" ]]; then
    echo "$prefix"
    exit 0
fi

# Debian's optimiser runs Node scripts that need Node's acorn, which Debian keeps in its own folder.
export NODE_PATH=/usr/share/nodejs
# Each library is built once; its stamp names the version of this script's recipe for it.
recipe_version=1
jobs=${VIALORA_WEB_JOBS:-3}

complete() { [[ -f "$prefix/.built-$1-$recipe_version" ]]; }
mark_complete() { touch "$prefix/.built-$1-$recipe_version"; }

libraries=(zlib libpng freetype sdl2 sdl2-image sdl2-mixer sdl2-ttf sqlite tinyxml2 jsoncpp crypto)
all_complete=true
for library in "${libraries[@]}"; do
    complete "$library" || all_complete=false
done
for companion in SDL2_image SDL2_mixer SDL2_ttf; do
    [[ -f "$prefix/lib/pkgconfig/$companion.pc" ]] || all_complete=false
done
if $all_complete; then
    exit 0
fi
command -v emcc > /dev/null || { echo "emcc is missing: install Debian's emscripten (bash scripts/install-deps.sh web)" >&2; exit 1; }
mkdir -p "$prefix" "$sources"

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        sudo "$@"
    fi
}

# One field of the machine's first Debian entry, URIs or Suites, from the deb822 file or the
# one-line list.
debian_entry() {
    local field=$1 file=/etc/apt/sources.list.d/debian.sources column=0
    [[ $field == Suites ]] && column=1
    if [[ -f $file ]]; then
        awk -v field="$field:" '$1 == field && !found { print $2; found = 1 }' "$file"
    elif [[ -f /etc/apt/sources.list ]]; then
        awk -v column="$column" '$1 == "deb" && !found { print $(($2 ~ /^\[/ ? 3 : 2) + column); found = 1 }' \
            /etc/apt/sources.list
    fi
}

ensure_source_entries() {
    if grep -rqs -e '^deb-src' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    local mirror suite
    mirror=$(debian_entry URIs)
    suite=$(debian_entry Suites)
    [[ -n $mirror && -n $suite ]] || { echo "No Debian mirror found in the apt sources" >&2; exit 1; }
    echo "Adding the source packages of $mirror $suite to apt" >&2
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$mirror" "$suite" | as_root tee /etc/apt/sources.list.d/vialora-web-sources.sources > /dev/null
    as_root apt-get update -qq >&2
}

# Unpacks Debian's source package once and prints its folder.
fetch_source() {
    local package=$1
    local folder
    folder=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1)
    if [[ -z $folder ]]; then
        ensure_source_entries
        (cd "$sources" && apt-get source -qq "$package" > /dev/null 2>&1) ||
            { echo "apt-get source $package failed" >&2; exit 1; }
        folder=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1)
    fi
    [[ -n $folder ]] || { echo "The source of $package could not be unpacked" >&2; exit 1; }
    echo "$folder"
}

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
common_flags="-O2 -pthread"

run_before_make() { :; }

cmake_library() {
    local name=$1 package=$2
    shift 2
    complete "$name" && return
    local folder
    folder=$(fetch_source "$package")
    echo "Building $name for the browser from $(basename "$folder")"
    rm -rf "$root/build-$name"
    emcmake cmake -S "$folder" -B "$root/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="$common_flags" -DCMAKE_CXX_FLAGS="$common_flags" "$@" > "$root/build-$name.log" 2>&1 ||
        { tail -n 30 "$root/build-$name.log"; exit 1; }
    cmake --build "$root/build-$name" -j"$jobs" >> "$root/build-$name.log" 2>&1 || { tail -n 30 "$root/build-$name.log"; exit 1; }
    cmake --install "$root/build-$name" >> "$root/build-$name.log" 2>&1 || { tail -n 30 "$root/build-$name.log"; exit 1; }
    mark_complete "$name"
}

# configure_library NAME PACKAGE [CONFIGURE_ARGUMENTS...]; a function before_make, when set,
# runs in the build folder between configure and make.
configure_library() {
    local name=$1 package=$2
    shift 2
    complete "$name" && return
    local folder
    folder=$(fetch_source "$package")
    echo "Building $name for the browser from $(basename "$folder")"
    rm -rf "$root/build-$name"
    mkdir -p "$root/build-$name"
    (cd "$root/build-$name" && CFLAGS="$common_flags" CXXFLAGS="$common_flags" emconfigure "$folder/configure" \
        --prefix="$prefix" --host=wasm32-unknown-emscripten --disable-shared --enable-static "$@" &&
        run_before_make "$folder" && emmake make -j"$jobs" && emmake make install) > "$root/build-$name.log" 2>&1 ||
        { tail -n 30 "$root/build-$name.log"; exit 1; }
    mark_complete "$name"
}

# Debian's zlib source leaves out the Windows files its CMake script lists: its own configure it is.
if ! complete zlib; then
    folder=$(fetch_source zlib)
    echo "Building zlib for the browser from $(basename "$folder")"
    rm -rf "$root/build-zlib"
    cp -r "$folder" "$root/build-zlib"
    (cd "$root/build-zlib" && CFLAGS="$common_flags" emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j"$jobs" libz.a && emmake make install) > "$root/build-zlib.log" 2>&1 ||
        { tail -n 30 "$root/build-zlib.log"; exit 1; }
    mark_complete zlib
fi
cmake_library libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_library freetype freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON
cmake_library sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_THREADS=ON
# SDL's companion libraries install no pkg-config file when built for Emscripten; the game's
# build finds them through one.
write_sdl_companion_pc() {
    local name=$1 private_libraries=$2 version
    [[ -f "$prefix/lib/pkgconfig/$name.pc" ]] && return
    version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' "$prefix/lib/cmake/$name/${name}ConfigVersion.cmake")
    printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: %s\nDescription: %s for the browser\nVersion: %s\nRequires: sdl2\nLibs: -L${libdir} -l%s %s\nCflags: -I${includedir}/SDL2\n' \
        "$prefix" "$name" "$name" "$version" "$name" "$private_libraries" > "$prefix/lib/pkgconfig/$name.pc"
}

cmake_library sdl2-image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
cmake_library sdl2-mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF
cmake_library sdl2-ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_library tinyxml2 tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF
cmake_library jsoncpp libjsoncpp -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
    -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF
write_sdl_companion_pc SDL2_image "-lpng16 -lz"
write_sdl_companion_pc SDL2_mixer ""
write_sdl_companion_pc SDL2_ttf "-lfreetype -lpng16 -lz"
# SQLite's full source builds its parser generator first, which must run here: made by the
# machine's own compiler, it is up to date for make.
run_before_make() { gcc -O2 -o lemon "$1/tool/lemon.c" && cp "$1/tool/lempar.c" .; }
configure_library sqlite sqlite3 --disable-readline --disable-tcl --enable-threadsafe --disable-load-extension

# libcrypto alone, portable C (no assembly, no threads of its own, no engines or shared objects).
if ! complete crypto; then
    folder=$(fetch_source openssl)
    echo "Building crypto for the browser from $(basename "$folder")"
    rm -rf "$root/build-crypto"
    cp -r "$folder" "$root/build-crypto"
    (cd "$root/build-crypto" && CC=emcc AR=emar RANLIB=emranlib CFLAGS="$common_flags" ./Configure linux-generic32 \
        no-asm no-threads no-shared no-dso no-engine no-tests no-sock no-ui-console --prefix="$prefix" \
        --libdir=lib && make -j"$jobs" build_libs && make install_dev) > "$root/build-crypto.log" 2>&1 ||
        { tail -n 30 "$root/build-crypto.log"; exit 1; }
    mark_complete crypto
fi
echo "The browser's libraries are in $prefix"
