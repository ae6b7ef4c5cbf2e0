# The browser build's program and page: link settings for the game, one bundle of assets per
# screen profile (a device loads only its own), one shared by all, the music apart (loaded after
# the first frame), and the page folder build/web/page with content-hashed names
# (tools/web/make_page.py). docs/web-build.md describes what comes out.

# vialora_web_program(target): the game's link settings for the browser.
function(vialora_web_program target)
    set(sdl_library_functions ${CMAKE_BINARY_DIR}/sdl-library-functions.json)
    file(WRITE ${sdl_library_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
    target_link_libraries(${target} PRIVATE ${VIALORA_WEB_LIBS}/lib/libfreetype.a ${VIALORA_WEB_LIBS}/lib/libpng16.a
                                            ${VIALORA_WEB_LIBS}/lib/libz.a)
    target_link_options(${target} PRIVATE
        -lGL -lidbfs.js
        -sENVIRONMENT=web,worker
        -sFORCE_FILESYSTEM=1
        # Enough workers for the save, the event upload, requests and the splash's loaders, started
        # with the page: a thread must never wait for a worker the busy main thread would make.
        -sPTHREAD_POOL_SIZE=8
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB
        -sEXIT_RUNTIME=0
        # SDL's JavaScript calls these of Emscripten's library (what its port would ask for); from
        # a file, as CMake cannot pass their "$" through to the linker.
        -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_library_functions}
        "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency','FS_createPath','FS_createDataFile','FS_createPreloadedFile']")
endfunction()

# One bundle: file_packager's .data and its loader .js, from `source@place` pairs.
function(vialora_web_bundle name)
    cmake_parse_arguments(B "" "" "FILES;DEPENDS" ${ARGN})
    set(out ${CMAKE_BINARY_DIR}/bundles)
    file(MAKE_DIRECTORY ${out})
    add_custom_command(
        OUTPUT ${out}/assets-${name}.data ${out}/assets-${name}.js
        COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py assets-${name}.data --preload ${B_FILES}
                --exclude REPORT.md *.svg --js-output=assets-${name}.js --no-node
        WORKING_DIRECTORY ${out}
        DEPENDS ${B_DEPENDS}
        COMMENT "The browser's asset bundle ${name}"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY VIALORA_WEB_BUNDLES ${out}/assets-${name}.data ${out}/assets-${name}.js)
endfunction()

function(vialora_web_page)
    set(assets ${PROJECT_SOURCE_DIR}/assets)
    file(GLOB_RECURSE shared CONFIGURE_DEPENDS ${assets}/Levels/* ${assets}/fonts/*)
    file(GLOB effects CONFIGURE_DEPENDS ${assets}/Audio/*.wav)
    file(GLOB music CONFIGURE_DEPENDS ${assets}/Audio/*.mp3)
    set(effect_places)
    foreach(file ${effects})
        get_filename_component(name ${file} NAME)
        list(APPEND effect_places ${file}@/assets/Audio/${name})
    endforeach()
    set(music_places)
    foreach(file ${music})
        get_filename_component(name ${file} NAME)
        list(APPEND music_places ${file}@/assets/Audio/${name})
    endforeach()
    vialora_web_bundle(common
        FILES ${assets}/Levels@/assets/Levels ${assets}/fonts@/assets/fonts ${assets}/map.xml@/assets/map.xml
              ${assets}/CREDITS.md@/assets/CREDITS.md ${effect_places}
        DEPENDS ${shared} ${effects} ${assets}/map.xml ${assets}/CREDITS.md)
    vialora_web_bundle(music FILES ${music_places} DEPENDS ${music})
    foreach(profile phone:IPhone tablet:IPad tablet-hd:IPadHD)
        string(REPLACE ":" ";" pair ${profile})
        list(GET pair 0 name)
        list(GET pair 1 folder)
        file(GLOB_RECURSE images CONFIGURE_DEPENDS ${assets}/${folder}/*)
        vialora_web_bundle(${name} FILES ${assets}/${folder}@/assets/${folder} DEPENDS ${images})
    endforeach()

    get_property(bundles GLOBAL PROPERTY VIALORA_WEB_BUNDLES)
    set(page ${PROJECT_SOURCE_DIR}/src/host/web/index.html)
    set(maker ${PROJECT_SOURCE_DIR}/tools/web/make_page.py)
    file(GLOB_RECURSE installable CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
    add_custom_command(
        OUTPUT ${CMAKE_BINARY_DIR}/page/index.html ${CMAKE_BINARY_DIR}/page/web-files.json
        COMMAND python3 ${maker} --out ${CMAKE_BINARY_DIR}/page --page ${page} --engine $<TARGET_FILE:vialora>
                --bundles ${CMAKE_BINARY_DIR}/bundles --installable ${PROJECT_SOURCE_DIR}/web
        DEPENDS vialora ${bundles} ${page} ${maker} ${installable}
        COMMENT "The browser's page folder, build/web/page"
        VERBATIM)
    add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page/index.html)
endfunction()
