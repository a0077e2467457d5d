# Installing Natalium as a Linux desktop program, and its Debian package.
#
#   cmake --install build --prefix PREFIX    PREFIX/bin/natalium (a link), the program folder
#                                            PREFIX/lib/natalium/, the menu entry, the icons,
#                                            the AppStream metadata, the manual page and the
#                                            licence and changelogs in PREFIX/share/doc/natalium
#   (cd build && cpack -G DEB)               natalium_<version>-1_<arch>.deb
set(NATALIUM_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/data/desktop)
set(NATALIUM_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(NATALIUM_ICON_SIZES 16 22 24 32 48 64 128 256)

# ---------------------------------------------------------------- hardening
# What is shipped is built with the flags Debian builds its own packages with: dpkg-buildflags
# with every hardening feature (stack protector, _FORTIFY_SOURCE=2, read-only relocations bound
# at start), plus -fcf-protection, which Debian 12's dpkg does not add yet. Only the program's own
# targets get them; sanitizer and fuzzing builds instrument the code their own way, and a build
# without optimisation cannot fortify. The windows module too is bound at load (-z now): Qt's own
# libraries already are, and binding the module's few hundred calls into them costs under a
# millisecond, which bench/run.sh cannot tell from noise in the time until the window is mapped.
option(NATALIUM_HARDENING "Build the program with Debian's hardening flags (dpkg-buildflags)" ON)
if(NATALIUM_HARDENING AND NOT NATALIUM_SANITIZE AND NOT NATALIUM_FUZZ
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  find_program(NATALIUM_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT NATALIUM_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags was not found; it gives Debian's hardening flags. "
      "Install it with: apt install dpkg-dev (or configure with -DNATALIUM_HARDENING=OFF)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run from the source folder, so that its path is mapped to "." in what is compiled.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${NATALIUM_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(NATALIUM_HARDENING_${kind} ${flags})
  endforeach()
  # Optimisation and debugging information stay with the build type.
  list(REMOVE_ITEM NATALIUM_HARDENING_CXXFLAGS -g -O2)
  set(NATALIUM_HARDENING_COMPILE
      ${NATALIUM_HARDENING_CPPFLAGS} ${NATALIUM_HARDENING_CXXFLAGS} -fcf-protection)
  foreach(target natalium_platform natalium_core natalium_gui natalium_services natalium_calendar
                 natalium_windows natalium)
    target_compile_options(${target} PRIVATE ${NATALIUM_HARDENING_COMPILE})
  endforeach()
  foreach(target natalium_services natalium_calendar natalium_windows natalium)
    target_link_options(${target} PRIVATE ${NATALIUM_HARDENING_LDFLAGS})
  endforeach()
  list(JOIN NATALIUM_HARDENING_COMPILE " " compile_flags)
  list(JOIN NATALIUM_HARDENING_LDFLAGS " " link_flags)
  message(STATUS "Hardening: ${compile_flags} ${link_flags}")
endif()

# ---------------------------------------------------------------- installation
# The icon in every size a desktop asks for, drawn from the one SVG.
# (rsvg-convert was found for the tool-bar images.)
set(NATALIUM_ICON_OUTPUTS)
foreach(size ${NATALIUM_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/natalium.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${NATALIUM_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${NATALIUM_DESKTOP_DIR}/natalium.svg
    DEPENDS ${NATALIUM_DESKTOP_DIR}/natalium.svg
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND NATALIUM_ICON_OUTPUTS ${icon})
endforeach()

# The manual page, compressed as Debian keeps them (no name or time in the gzip header).
set(NATALIUM_MAN_PAGE ${CMAKE_BINARY_DIR}/man/natalium.1.gz)
add_custom_command(OUTPUT ${NATALIUM_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "gzip -9n -c '${NATALIUM_DESKTOP_DIR}/natalium.1' > '${NATALIUM_MAN_PAGE}'"
  DEPENDS ${NATALIUM_DESKTOP_DIR}/natalium.1
  COMMENT "Compressing the manual page" VERBATIM)

# The changelogs, compressed the same way.
set(NATALIUM_CHANGELOGS)
foreach(changelog changelog changelog.Debian)
  set(compressed ${CMAKE_BINARY_DIR}/doc/${changelog}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND sh -c "gzip -9n -c '${NATALIUM_PACKAGING_DIR}/${changelog}' > '${compressed}'"
    DEPENDS ${NATALIUM_PACKAGING_DIR}/${changelog}
    COMMENT "Compressing ${changelog}" VERBATIM)
  list(APPEND NATALIUM_CHANGELOGS ${compressed})
endforeach()
add_custom_target(natalium_desktop_files ALL
  DEPENDS ${NATALIUM_ICON_OUTPUTS} ${NATALIUM_MAN_PAGE} ${NATALIUM_CHANGELOGS})

install(TARGETS natalium RUNTIME DESTINATION lib/natalium)
install(TARGETS natalium_windows LIBRARY DESTINATION lib/natalium)
install(TARGETS natalium_services LIBRARY DESTINATION lib/natalium)
install(TARGETS natalium_calendar LIBRARY DESTINATION lib/natalium)
# A stripped install (--strip, and the Debian package) also drops the compiler's version notes,
# as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(binary natalium libnatalium_windows.so libnatalium_services.so
                   libnatalium_calendar.so)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/natalium/\${binary}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")
# The files shipped beside the program, the help files among them.
install(DIRECTORY ${NATALIUM_PROGRAM_DIR}/ DESTINATION lib/natalium USE_SOURCE_PERMISSIONS
        PATTERN natalium EXCLUDE PATTERN libnatalium_windows.so EXCLUDE
        PATTERN libnatalium_services.so EXCLUDE PATTERN libnatalium_calendar.so EXCLUDE)
install(CODE "
  file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin)
  file(CREATE_LINK ../lib/natalium/natalium \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/natalium SYMBOLIC)
")
install(FILES ${NATALIUM_DESKTOP_DIR}/natalium.desktop DESTINATION share/applications)
install(FILES ${NATALIUM_DESKTOP_DIR}/natalium.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${NATALIUM_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/natalium.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${NATALIUM_DESKTOP_DIR}/natalium.metainfo.xml DESTINATION share/metainfo)
install(FILES ${NATALIUM_MAN_PAGE} DESTINATION share/man/man1)
install(FILES ${NATALIUM_PACKAGING_DIR}/copyright ${NATALIUM_CHANGELOGS}
        DESTINATION share/doc/natalium)
install(FILES ${NATALIUM_PACKAGING_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME natalium)

# The Debian package: dependencies on libraries found by dpkg-shlibdeps, plus what the program
# starts or loads by name: the desktop tools for links and mail, the CUPS client for printing,
# Qt's X11 display plugin (in libqt6gui6) and SVG plugins, the font the windows fall back to and
# ping for the update check. Qt's Wayland plugin and its Dutch texts are recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME natalium)
set(CPACK_PACKAGE_VERSION 2.34a)
set(CPACK_PACKAGE_VENDOR "The Natalium team")
set(CPACK_PACKAGE_CONTACT "The Natalium team <team@natalium.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reminds you in time of birthdays")
# Lines of at most 80 columns, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "Natalium keeps a list of people with their dates of birth. Started at log-on,
it shows one coloured sentence for every birthday that falls a few days back or
ahead, in English, Dutch or a wording of your own, and closes itself after a
countdown.
.
Around that: a grid editor of the list, a calendar, a year calendar and a list
of names to print or mail, imports from vCard files, an export to iCalendar,
dated backups, and help in English and Dutch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "xdg-utils, cups-client, libqt6gui6, libqt6svg6, fonts-dejavu-core, iputils-ping")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# The services that keep the desktop's address books, which can be read for an import.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "evolution-data-server")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# No maintainer scripts. CPack writes a postinst and a postrm that run ldconfig whenever a shared
# object lies anywhere under /usr/lib, even in /usr/lib/natalium, which the linker never searches;
# naming scripts of those names here stops it, and as these files do not exist none is added.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/no-maintainer-scripts/postinst
    ${CMAKE_BINARY_DIR}/no-maintainer-scripts/postrm)
# Every file of the package carries the time of the newest entry of the Debian changelog (unless
# SOURCE_DATE_EPOCH is set already), so that the same sources give the same package.
execute_process(
  COMMAND dpkg-parsechangelog -l ${NATALIUM_PACKAGING_DIR}/changelog.Debian -STimestamp
  OUTPUT_VARIABLE NATALIUM_CHANGELOG_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE changelog_time_result)
if(NOT changelog_time_result EQUAL 0 OR NATALIUM_CHANGELOG_TIME STREQUAL "")
  message(FATAL_ERROR "dpkg-parsechangelog (package dpkg-dev) could not read "
    "${NATALIUM_PACKAGING_DIR}/changelog.Debian")
endif()
set(NATALIUM_CPACK_CONFIG ${CMAKE_BINARY_DIR}/NataliumCPackConfig.cmake)
file(WRITE ${NATALIUM_CPACK_CONFIG} "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${NATALIUM_CHANGELOG_TIME})
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${NATALIUM_CPACK_CONFIG})
include(CPack)
