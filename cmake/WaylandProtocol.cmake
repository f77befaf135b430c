# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland protocol's C glue, made by wayland-scanner: the header of one side (client or server), included by its
# file name, and the interface tables, compiled into `target`. `protocol` is a path inside Debian's wayland-protocols,
# or an absolute one.
function(restova_add_wayland_protocol target side protocol)
    find_package(PkgConfig REQUIRED)
    find_program(RESTOVA_WAYLAND_SCANNER wayland-scanner REQUIRED)
    if(IS_ABSOLUTE ${protocol})
        set(xml ${protocol})
    else()
        pkg_get_variable(protocols_dir wayland-protocols pkgdatadir)
        if(NOT protocols_dir)
            message(FATAL_ERROR "wayland-protocols is not installed")
        endif()
        set(xml ${protocols_dir}/${protocol})
    endif()
    get_filename_component(name ${xml} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
    set(header ${out}/${name}-${side}-protocol.h)
    set(code ${out}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${RESTOVA_WAYLAND_SCANNER} ${side}-header ${xml} ${header}
        DEPENDS ${xml} VERBATIM)
    add_custom_command(OUTPUT ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${RESTOVA_WAYLAND_SCANNER} private-code ${xml} ${code}
        DEPENDS ${xml} VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
    target_include_directories(${target} PRIVATE ${out})
endfunction()
