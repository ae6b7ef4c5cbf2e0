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
    folder=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | head -n 1)
    if [[ -z $folder ]]; then
        ensure_source_entries
        (cd "$sources" && apt-get source -qq "$package" > /dev/null 2>&1) ||
            { echo "apt-get source $package failed" >&2; exit 1; }
        folder=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | head -n 1)
    fi
    [[ -n $folder ]] || { echo "The source of $package could not be unpacked" >&2; exit 1; }
    echo "$folder"
}

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
common_flags="-O2 -pthread"

# build_library NAME PACKAGE RECIPE [ARGUMENTS...]: unless NAME is complete, unpacks PACKAGE's
# source and runs RECIPE SOURCE_FOLDER BUILD_FOLDER ARGUMENTS... (its output in build-NAME.log).
build_library() {
    local name=$1 package=$2 recipe=$3
    shift 3
    complete "$name" && return
    local folder build=$root/build-$name
    folder=$(fetch_source "$package")
    echo "Building $name for the browser from $(basename "$folder")"
    rm -rf "$build"
    ("$recipe" "$folder" "$build" "$@") > "$build.log" 2>&1 || { tail -n 30 "$build.log"; exit 1; }
    mark_complete "$name"
}

cmake_recipe() {
    local folder=$1 build=$2
    shift 2
    emcmake cmake -S "$folder" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="$common_flags" -DCMAKE_CXX_FLAGS="$common_flags" "$@" &&
        cmake --build "$build" -j"$jobs" && cmake --install "$build"
}

# Debian's zlib source leaves out the Windows files its CMake script lists, and that script
# renames zconf.h in the source folder: zlib's own configure, in a copy.
zlib_recipe() {
    local folder=$1 build=$2
    cp -r "$folder" "$build" && cd "$build" &&
        CFLAGS="$common_flags" emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j"$jobs" libz.a && emmake make install
}

# SQLite's full source (Debian ships no amalgamation) builds its parser generator first, which
# must run here: made by the machine's own compiler, it is up to date for make.
sqlite_recipe() {
    local folder=$1 build=$2
    mkdir -p "$build" && cd "$build" &&
        CFLAGS="$common_flags" emconfigure "$folder/configure" --prefix="$prefix" --host=wasm32-unknown-emscripten \
            --disable-shared --enable-static --disable-readline --disable-tcl --enable-threadsafe \
            --disable-load-extension &&
        gcc -O2 -o lemon "$folder/tool/lemon.c" && cp "$folder/tool/lempar.c" . &&
        emmake make -j"$jobs" && emmake make install
}

# libcrypto alone, portable C (no assembly, no threads of its own, no engines or shared objects).
crypto_recipe() {
    local folder=$1 build=$2
    cp -r "$folder" "$build" && cd "$build" &&
        CC=emcc AR=emar RANLIB=emranlib CFLAGS="$common_flags" ./Configure linux-generic32 no-asm no-threads \
            no-shared no-dso no-engine no-tests no-sock no-ui-console --prefix="$prefix" --libdir=lib &&
        make -j"$jobs" build_libs && make install_dev
}

build_library zlib zlib zlib_recipe
build_library libpng libpng1.6 cmake_recipe -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build_library freetype freetype cmake_recipe -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON
build_library sdl2 libsdl2 cmake_recipe -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_THREADS=ON
# SDL's companion libraries install no pkg-config file when built for Emscripten; the game's
# build finds them through one.
write_sdl_companion_pc() {
    local name=$1 private_libraries=$2 version
    [[ -f "$prefix/lib/pkgconfig/$name.pc" ]] && return
    version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' "$prefix/lib/cmake/$name/${name}ConfigVersion.cmake")
    printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: %s\nDescription: %s for the browser\nVersion: %s\nRequires: sdl2\nLibs: -L${libdir} -l%s %s\nCflags: -I${includedir}/SDL2\n' \
        "$prefix" "$name" "$name" "$version" "$name" "$private_libraries" > "$prefix/lib/pkgconfig/$name.pc"
}

build_library sdl2-image libsdl2-image cmake_recipe -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
build_library sdl2-mixer libsdl2-mixer cmake_recipe -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF
build_library sdl2-ttf libsdl2-ttf cmake_recipe -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
build_library tinyxml2 tinyxml2 cmake_recipe -Dtinyxml2_BUILD_TESTING=OFF
build_library jsoncpp libjsoncpp cmake_recipe -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
    -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF
write_sdl_companion_pc SDL2_image "-lpng16 -lz"
write_sdl_companion_pc SDL2_mixer ""
write_sdl_companion_pc SDL2_ttf "-lfreetype -lpng16 -lz"
build_library sqlite sqlite3 sqlite_recipe
build_library crypto openssl crypto_recipe
echo "The browser's libraries are in $prefix"
