# SPDX-License-Identifier: GPL-3.0-or-later
# Client code for Wayland protocols, generated from their XML files with wayland-scanner at build time; the
# generated code is C.
enable_language(C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

# Adds the client header and code of each protocol file to `target`, and links it with libwayland-client.
function(restova_add_wayland_protocols target)
    foreach(protocol IN LISTS ARGN)
        get_filename_component(name ${protocol} NAME_WE)
        set(header ${CMAKE_CURRENT_BINARY_DIR}/${name}-client-protocol.h)
        set(code ${CMAKE_CURRENT_BINARY_DIR}/${name}-protocol.c)
        add_custom_command(OUTPUT ${header}
            COMMAND ${WAYLAND_SCANNER} client-header ${protocol} ${header}
            DEPENDS ${protocol} VERBATIM)
        add_custom_command(OUTPUT ${code}
            COMMAND ${WAYLAND_SCANNER} private-code ${protocol} ${code}
            DEPENDS ${protocol} VERBATIM)
        target_sources(${target} PRIVATE ${header} ${code})
    endforeach()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${target} PRIVATE PkgConfig::WaylandClient)
endfunction()
