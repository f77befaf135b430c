# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build folder, or scripts/package for a release build.
set(CPACK_PACKAGE_NAME restova)
set(CPACK_PACKAGE_VENDOR "Restova developers")
set(CPACK_PACKAGE_CONTACT "Restova developers <dev@restova.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop break reminder")
set(CPACK_PACKAGE_DESCRIPTION "Restova keeps a list of break schedules, each with its own interval, duration and \
hours, and counts down to the next break due inside your working hours. When a break is due it covers your monitors \
with a break screen that can be skipped only once its lock has run out. It plays a short cue, warns two minutes \
ahead, notices when you are away and can be paused from its tray icon.")

if(UNIX)
    set(CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/qml-runtime-packages restova_qml_runtime REGEX "^[^#]")
# Qt's Wayland platform, for a Wayland session without Xwayland: a plugin, which dpkg-shlibdeps cannot see either.
list(APPEND restova_qml_runtime qt6-wayland)
list(JOIN restova_qml_runtime ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-color-emoji")

include(CPack)
