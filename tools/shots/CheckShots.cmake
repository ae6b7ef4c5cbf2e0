# Runs vialora-shots into a fresh folder and checks that every screenshot was written.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${SHOTS} ${OUT} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vialora-shots failed (${status}): ${errors}")
endif()
foreach(shot splash-0.5s.png splash-1.5s.png board.png data/bomb_red_potion.png bubble-goals-one-540x960.png
             bubble-failed-960x540.png level-50-goals.png level-1000.png
             messages-540x960.png friends-960x540.png settings-960x540.png credits-540x960.png
             map-phone-360x640-bottom.png map-tablet-hd-2048x1536-top.png
             menu-result-540x960.png menu-pause-960x540.png)
    if(NOT EXISTS ${OUT}/${shot})
        message(FATAL_ERROR "vialora-shots did not write ${shot}")
    endif()
endforeach()
