# SPDX-License-Identifier: GPL-3.0-or-later
# What scripts/architecture-graph draws: the program's own targets, without tests, tools or generated helpers.
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^tst_" "_test_support$" "^restova_e2e$" "^shell_test_desktop$" "^store_writer$"
    "^quit_probe$" "^kit_qml_tests$" "^bench_" "^restova_view_grab$" "^restova_kit_gallery$" "_resources_"
    "_qmltyperegistration$" "_autogen" "_tooling$" "_qmlcache$" "plugin$" "plugin_init$")
