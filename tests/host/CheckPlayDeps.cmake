# What `bash scripts/play.sh` installs and configures is the game's alone: the package lists it
# names hold no package of the tests, the tools or the server, and the game configures without
# the test and benchmark libraries.
#   cmake -DSOURCE=<source dir> -DWORK=<scratch folder> -P CheckPlayDeps.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCE}/scripts/play.sh install REGEX "^bash scripts/install-deps.sh")
list(LENGTH install lines)
if(NOT lines EQUAL 1)
    message(FATAL_ERROR "play.sh should install its packages with one install-deps.sh line, found: ${install}")
endif()
string(REGEX REPLACE "^bash scripts/install-deps.sh *" "" lists "${install}")
separate_arguments(lists UNIX_COMMAND "${lists}")
if(lists STREQUAL "")
    message(FATAL_ERROR "play.sh names no package list, so it would install every one")
endif()
execute_process(COMMAND bash ${SOURCE}/scripts/install-deps.sh --print ${lists}
                RESULT_VARIABLE status OUTPUT_VARIABLE packages ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "install-deps.sh --print ${lists} failed (${status}): ${errors}")
endif()
string(REPLACE "\n" ";" packages "${packages}")
foreach(needed build-essential cmake libsdl2-dev libsqlite3-dev libssl-dev fonts-liberation2)
    if(NOT needed IN_LIST packages)
        message(FATAL_ERROR "play.sh does not install ${needed}, which the game needs")
    endif()
endforeach()
foreach(unwanted libgtest-dev libgmock-dev libbenchmark-dev xvfb python3 clang postgresql chromium libpqxx-dev)
    if(unwanted IN_LIST packages)
        message(FATAL_ERROR "play.sh installs ${unwanted}, which only the tests and tools use")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DVIALORA_GAME_ONLY=ON
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the game alone does not configure without the test libraries:\n${log}")
endif()
if(EXISTS ${WORK}/tests OR EXISTS ${WORK}/server)
    message(FATAL_ERROR "the game alone configured the tests or the server")
endif()
file(REMOVE_RECURSE ${WORK})
