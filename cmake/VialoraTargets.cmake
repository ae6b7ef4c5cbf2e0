# Helpers that give every module, test and benchmark the same settings.

# vialora_warnings(target): the project's warning level.
function(vialora_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
endfunction()

# vialora_module(name SOURCES ... [DEPENDS ...]): a static library vialora_<name> built from src/<name>.
# Headers are included as "<module>/<Header>.h" from src/.
function(vialora_module name)
    cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(vialora_${name} STATIC ${M_SOURCES})
    target_include_directories(vialora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vialora_${name} PUBLIC ${M_DEPENDS})
    vialora_warnings(vialora_${name})
endfunction()

# vialora_test(name SOURCES ... [DEPENDS ...] [THREADS]): a GoogleTest binary registered with CTest.
# THREADS marks tests that start threads; the ThreadSanitizer configuration runs those.
function(vialora_test name)
    cmake_parse_arguments(T "THREADS" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_DEPENDS} vialora_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    vialora_warnings(${name})
    # The tests' own code takes little of their run and builds two to three times faster at -O0;
    # the game's code they test keeps its configuration's optimisation.
    target_compile_options(${name} PRIVATE -O0)
    set(label unit)
    if(T_THREADS)
        set(label threads)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label})
endfunction()

# vialora_benchmark(name SOURCES ... [DEPENDS ...]): a Google Benchmark binary (not run by the tests).
function(vialora_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
    vialora_warnings(${name})
endfunction()

# vialora_add_subfolders(): adds every folder below the current one that has a CMakeLists.txt.
function(vialora_add_subfolders)
    file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(entry ${entries})
        if(EXISTS ${entry}/CMakeLists.txt)
            add_subdirectory(${entry})
        endif()
    endforeach()
endfunction()
