# The board, state and engine core with their tests, and only the libraries they need: the
# configuration the ARM64 cross build (scripts/test-arm64.sh) runs under qemu-user.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

foreach(module platform state board engine)
    add_subdirectory(src/${module})
endforeach()
add_subdirectory(tests/support)
foreach(module platform state board engine)
    add_subdirectory(tests/${module})
endforeach()
