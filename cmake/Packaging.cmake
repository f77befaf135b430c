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
# The QML modules are loaded at run time, so dpkg-shlibdeps cannot see them; without them Restova dies at start.
set(restova_qml_runtime
    qml6-module-qtquick
    qml6-module-qtqml
    qml6-module-qtqml-models
    qml6-module-qtqml-workerscript
    qml6-module-qtquick-window
    qml6-module-qtquick-controls
    qml6-module-qtquick-templates
    qml6-module-qtquick-layouts
    qml6-module-qt5compat-graphicaleffects)
list(JOIN restova_qml_runtime ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-color-emoji")

include(CPack)
