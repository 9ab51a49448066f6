# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers

# Debian's hardening flags, as dpkg-buildflags gives them to every package build: format
# checks, _FORTIFY_SOURCE, the stack protector and read-only relocations. Taken for every
# build but the sanitizer one (the sanitizers bring checks of their own), so the program the
# tests run is the program the package installs. What the build type already sets (-g, -O)
# and the path maps that differ from folder to folder (and would defeat a shared compiler
# cache) are left out.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS AND NOT TARVELO_SANITIZE)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      continue()
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-g|^-O|^-f(file|debug|macro)-prefix-map=")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    message(STATUS "dpkg-buildflags ${kind}: ${flags}")
  endforeach()
endif()
