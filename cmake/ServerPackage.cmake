# The game server's part of the install and its own Debian package, vialora-server: the binary,
# a systemd unit running it as the vialora-server system user with its data under
# /var/lib/vialora-server, and its options in /etc/vialora-server/server.conf. A plain
# `cmake --install` leaves it out (it writes to /etc); `--component server` or cpack puts it in.
install(TARGETS vialora-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server EXCLUDE_FROM_ALL)
install(FILES packaging/server/vialora-server.service DESTINATION lib/systemd/system COMPONENT server
        EXCLUDE_FROM_ALL)
install(FILES packaging/server/server.conf DESTINATION /etc/vialora-server COMPONENT server EXCLUDE_FROM_ALL)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME vialora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "The reference game server: the scripts the game calls (events, level
statistics, test devices, user-data sync, friends' token messages), a status page, a health
check and metrics, over SQLite or PostgreSQL, run as a systemd service.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/server/conffiles;${PROJECT_SOURCE_DIR}/packaging/server/postinst;${PROJECT_SOURCE_DIR}/packaging/server/prerm;${PROJECT_SOURCE_DIR}/packaging/server/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
