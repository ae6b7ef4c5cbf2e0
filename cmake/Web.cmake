# The browser build (VIALORA_WEB, under Emscripten's toolchain): the game's modules from the same
# sources as the desktop, linked with the libraries scripts/web-libs.sh built from Debian's
# sources, and the page (cmake/WebPage.cmake). No tests, tools, server or benchmarks.
if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "VIALORA_WEB needs Emscripten's toolchain: emcmake cmake -S . -B build/web -DVIALORA_WEB=ON")
endif()
set(VIALORA_WEB_LIBS ${PROJECT_SOURCE_DIR}/build/web-libs/prefix CACHE PATH "Where scripts/web-libs.sh put the libraries")
if(NOT EXISTS ${VIALORA_WEB_LIBS}/lib/libSDL2.a)
    message(FATAL_ERROR "The browser's libraries are missing from ${VIALORA_WEB_LIBS}: run bash scripts/web-libs.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${VIALORA_WEB_LIBS})
list(PREPEND CMAKE_PREFIX_PATH ${VIALORA_WEB_LIBS})
# Emscripten's sysroot has an SDL2 package of its own that asks for its download-at-build-time
# port: ours comes first.
set(SDL2_DIR ${VIALORA_WEB_LIBS}/lib/cmake/SDL2 CACHE PATH "SDL2 for the browser" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} ${VIALORA_WEB_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(OPENSSL_ROOT_DIR ${VIALORA_WEB_LIBS})
set(OPENSSL_USE_STATIC_LIBS ON)

# Debian's emcc runs Node scripts that need Node's acorn, which Debian keeps in its own folder:
# every compile and link step finds it, whoever starts the build.
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Threads are Emscripten's pthreads: every object is built for shared memory.
add_compile_options(-pthread)
add_link_options(-pthread)

find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
