# `cmake --install` and the .deb (CPack): the game in bin/, its assets under share/vialora/, a
# desktop entry and an icon where desktops look for them. The installed game finds its assets
# from its own place (src/host/AssetsFolder.cpp). The game server is a package of its own
# (cmake/ServerPackage.cmake).
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
install(TARGETS vialora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vialora/assets
        PATTERN "REPORT.md" EXCLUDE PATTERN "*.svg" EXCLUDE)
install(FILES packaging/vialora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/vialora.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# The player's build (VIALORA_GAME_ONLY) has no server to package.
if(TARGET vialora-server)
    include(cmake/ServerPackage.cmake)
    set(CPACK_COMPONENTS_ALL game server)
else()
    set(CPACK_COMPONENTS_ALL game)
endif()
set(CPACK_PACKAGE_NAME vialora)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME vialora)
set(CPACK_PACKAGE_VENDOR "Vialora")
set(CPACK_PACKAGE_CONTACT "Vialora developers <games@vialora.example.com>")
# The summary is both packages' first line; each says below it what it holds.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vialora, a match-3 potion puzzle game")
set(CPACK_COMPONENT_GAME_DESCRIPTION "The game, for the desktop.")
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries it links come from dpkg-shlibdeps; the system font it draws text with does not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vialora)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
