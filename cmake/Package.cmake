# A Debian package: `cpack -G DEB` in the build folder (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roamlet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Roamlet")
set(CPACK_PACKAGE_CONTACT "Roamlet developers <roamlet@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tray monitor and mode switch for an HWD15 mobile router")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tray monitor and mode switch for an HWD15 mobile router\n Roamlet lives in the system tray and shows the network, signal and battery of an\n HWD15 mobile Wi-Fi router (WiMAX 2+, LTE, WiMAX), switches its communication mode,\n counts the data usage per network, keeps its history, warns before a limit and\n offers an API console.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SQLite driver of the usage history as a plug-in, which the library scan cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# Qt's Wayland platform, so that a Wayland session runs the program natively, not through
# XWayland; Qt's own words (context menus, standard buttons) in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-wayland, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
