# Plays level 1 for a few seconds in a real window on a virtual display, then ends: the game must
# end well there too (in the sanitizer builds: with nothing leaked and no data race).
#   cmake -DGAME=<vialora> -DWORK=<scratch folder> -P CheckWindow.cmake
find_program(XVFB_RUN xvfb-run REQUIRED)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${GAME} --level 1 --frames 240 --data-dir ${WORK}/data
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the game in a window ended with ${status}:\n${log}")
endif()
file(REMOVE_RECURSE ${WORK})
