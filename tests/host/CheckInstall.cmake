# Installs the build into a fresh folder and starts the installed game headless, without
# --assets: it must take the assets installed beside it and end well.
#   cmake -DBUILD=<build dir> -DWORK=<scratch folder> -P CheckInstall.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/usr RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/vialora share/applications/vialora.desktop share/icons/hicolor/256x256/apps/vialora.png
             share/vialora/assets/Levels/1.xml share/vialora/assets/fonts/1.fnt)
    if(NOT EXISTS ${WORK}/usr/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND ${WORK}/usr/bin/vialora --headless --frames 60 --level 11 --data-dir ${WORK}/data
                        --screenshot ${WORK}/level-11.png
                RESULT_VARIABLE status ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed game ended with ${status}:\n${log}")
endif()
file(REAL_PATH ${WORK}/usr/share/vialora/assets installed)
string(FIND "${log}" "Assets from ${installed}/" found)
if(found EQUAL -1 OR NOT EXISTS ${WORK}/level-11.png)
    message(FATAL_ERROR "the installed game did not take its installed assets:\n${log}")
endif()
file(REMOVE_RECURSE ${WORK})
