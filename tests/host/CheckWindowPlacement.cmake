# The window in real launches on a virtual 1280 x 768 screen: the first window fits the screen,
# a size the script gives it is kept in the settings file and comes back at the next launch, so
# do fullscreen and a place off every screen (ignored); a size on the command line is not fitted;
# a turned window stays on the screen.
#   cmake -DGAME=<vialora> -DWORK=<scratch folder> -P CheckWindowPlacement.cmake
find_program(XVFB_RUN xvfb-run REQUIRED)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(conf ${WORK}/data/vialora.conf)

# Runs the game with the arguments; `log` gets what it logged. These launches check where the
# window goes, not leaks (TheGameRunsInAWindow does): LeakSanitizer's own tracer has crashed at the
# exit of a window launch here (signal 11 inside the tracer), in some build folders and not others.
function(launch)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
                            ${XVFB_RUN} -a -s "-screen 0 1280x768x24" ${GAME} --data-dir ${WORK}/data ${ARGN}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the game ended with ${status}:\n${err}")
    endif()
    set(log "${err}${out}" PARENT_SCOPE)
endfunction()

function(expect text what)
    string(FIND "${${what}}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "expected '${text}' in the ${what}:\n${${what}}")
    endif()
endfunction()

file(WRITE ${WORK}/resize.txt "0.5 size 700x600\n1.0 quit\n")
launch(--script ${WORK}/resize.txt)
expect("Window of 409 x 728 points" log)  # 540 x 960 scaled into the screen less a title bar
file(READ ${conf} kept)
expect("window_width = 700" kept)
expect("window_height = 600" kept)
expect("window_fullscreen = 0" kept)

launch(--frames 30)
expect("Window of 700 x 600 points" log)

file(APPEND ${conf} "window_fullscreen = 1\n")
launch(--frames 30)
expect("(fullscreen), drawn at 1280 x 768 pixels" log)
file(READ ${conf} kept)
expect("window_width = 700" kept)  # the size it goes back to
string(REGEX MATCH "window_fullscreen = 0" leftover "${kept}")
if(leftover)
    message(FATAL_ERROR "fullscreen was not kept:\n${kept}")
endif()

string(REGEX REPLACE "window_x = [0-9]+" "window_x = 5000" kept "${kept}")
string(REPLACE "window_fullscreen = 1" "window_fullscreen = 0" kept "${kept}")
file(WRITE ${conf} "${kept}")
launch(--frames 30)
expect("is off every screen; it opens centred" log)

launch(--size 540x960 --frames 30)
expect("Window of 540 x 960 points" log)

# Turned, a wide window would be taller than the screen: it keeps its shape and fits instead.
file(WRITE ${WORK}/turn.txt "0.5 rotate\n1.0 quit\n")
launch(--size 1200x700 --script ${WORK}/turn.txt)
expect("Window turned to 424 x 728" log)
file(REMOVE_RECURSE ${WORK})
