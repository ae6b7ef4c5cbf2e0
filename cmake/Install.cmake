# `cmake --install` and the .deb (CPack): the game in bin/, its assets under share/vialora/, a
# desktop entry and an icon where desktops look for them. The installed game finds its assets
# from its own place (src/host/AssetsFolder.cpp).
include(GNUInstallDirs)
install(TARGETS vialora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vialora/assets
        PATTERN "REPORT.md" EXCLUDE PATTERN "*.svg" EXCLUDE)
install(FILES packaging/vialora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/vialora.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vialora)
set(CPACK_PACKAGE_VENDOR "Vialora")
set(CPACK_PACKAGE_CONTACT "Vialora developers <games@vialora.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries it links come from dpkg-shlibdeps; the system font it draws text with does not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vialora)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
