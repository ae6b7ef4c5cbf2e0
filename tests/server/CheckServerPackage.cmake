# Builds the server's Debian package, unpacks it into a scratch root and checks what it holds:
# its files, the configuration kept as a conffile, maintainer scripts that parse, a unit that
# systemd-analyze verifies, and the packaged server starting from the packaged configuration.
#   cmake -DBUILD=<build dir> -DWORK=<scratch folder> -P CheckServerPackage.cmake
find_program(SYSTEMD_ANALYZE systemd-analyze)
find_program(DPKG_DEB dpkg-deb)
if(NOT SYSTEMD_ANALYZE OR NOT DPKG_DEB)
    message("The server package check is skipped: systemd-analyze or dpkg-deb is not installed "
            "(the systemd and dpkg packages, deps/server.list)")
    return()
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN} ended with ${status}:\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
run(${CMAKE_CPACK_COMMAND} -G DEB -B ${WORK}/out -D CPACK_COMPONENTS_ALL=server --config ${BUILD}/CPackConfig.cmake)
file(GLOB package ${WORK}/out/vialora-server_*.deb)
if(NOT package)
    message(FATAL_ERROR "no vialora-server package was made:\n${output}")
endif()
run(${DPKG_DEB} -x ${package} ${WORK}/root)
run(${DPKG_DEB} -e ${package} ${WORK}/control)

foreach(file usr/bin/vialora-server usr/lib/systemd/system/vialora-server.service etc/vialora-server/server.conf)
    if(NOT EXISTS ${WORK}/root/${file})
        message(FATAL_ERROR "not in the package: ${file}")
    endif()
endforeach()
file(READ ${WORK}/control/conffiles conffiles)
if(NOT conffiles STREQUAL "/etc/vialora-server/server.conf\n")
    message(FATAL_ERROR "the configuration is not the package's only conffile: ${conffiles}")
endif()
foreach(script postinst prerm postrm)
    run(sh -n ${WORK}/control/${script})
endforeach()

# The unit's default dependencies (sysinit.target and the like) are looked up in the root too.
file(GLOB system_units /lib/systemd/system/*.target /lib/systemd/system/system.slice)
file(COPY ${system_units} DESTINATION ${WORK}/root/usr/lib/systemd/system FOLLOW_SYMLINK_CHAIN)
run(${SYSTEMD_ANALYZE} verify --man=no --root=${WORK}/root vialora-server.service)
if(NOT output STREQUAL "")
    message(FATAL_ERROR "systemd-analyze verify found fault with the unit:\n${output}")
endif()

# The packaged server reads the packaged configuration; the command line after it points the
# database into the scratch folder. SIGTERM after two seconds ends it, with status 0.
run(timeout --preserve-status -s TERM 2 ${WORK}/root/usr/bin/vialora-server
    --config ${WORK}/root/etc/vialora-server/server.conf --port 0 --db sqlite:${WORK}/server.db)
if(NOT output MATCHES "listening on http://127\\.0\\.0\\.1:[0-9]+/")
    message(FATAL_ERROR "the packaged server did not start from its configuration:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK})
