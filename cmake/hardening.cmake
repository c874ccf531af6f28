# Debian's hardening flags from dpkg-buildflags (fortified functions, stack protector, read-only
# relocations bound at start), for builds that are not sanitizer or fuzz builds.
find_program(BW_DPKG_BUILDFLAGS dpkg-buildflags)
option(BW_HARDEN "Add Debian's hardening flags (dpkg-buildflags) to every compile and link" ON)
# Not for the browser build: WebAssembly has no relocations to protect, and its linker takes no -z.
if(BW_HARDEN AND BW_DPKG_BUILDFLAGS AND NOT BW_SANITIZE AND NOT BW_FUZZ AND NOT EMSCRIPTEN)
    set(BW_HARDENING_FLAGS "")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${BW_DPKG_BUILDFLAGS} --get ${kind}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        foreach(flag IN LISTS flags)
            # Only the hardening: the build type chooses optimisation and debug information.
            if(kind STREQUAL "LDFLAGS")
                add_link_options(${flag})
                list(APPEND BW_HARDENING_FLAGS ${flag})
            elseif(flag MATCHES "^-D_FORTIFY_SOURCE|^-fstack-protector|^-fstack-clash|^-fcf-protection|^-Wformat|^-Werror=format")
                add_compile_options(${flag})
                list(APPEND BW_HARDENING_FLAGS ${flag})
            endif()
        endforeach()
    endforeach()
    message(STATUS "Hardening: ${BW_HARDENING_FLAGS}")
endif()
