# Installing Natalium as a Linux desktop program, and its Debian package.
#
#   cmake --install build --prefix PREFIX    PREFIX/bin/natalium (a link), the program folder
#                                            PREFIX/lib/natalium/, the menu entry, the icons,
#                                            the AppStream metadata and the manual page
#   (cd build && cpack -G DEB)               natalium_<version>-1_<arch>.deb
set(NATALIUM_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/data/desktop)
set(NATALIUM_APPSTREAM_ID example.natalium.Natalium)
set(NATALIUM_ICON_SIZES 16 22 24 32 48 64 128 256)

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
add_custom_target(natalium_desktop_files ALL DEPENDS ${NATALIUM_ICON_OUTPUTS} ${NATALIUM_MAN_PAGE})

install(TARGETS natalium RUNTIME DESTINATION lib/natalium)
install(TARGETS natalium_windows LIBRARY DESTINATION lib/natalium)
install(TARGETS natalium_services LIBRARY DESTINATION lib/natalium)
# The files shipped beside the program, the help files among them.
install(DIRECTORY ${NATALIUM_PROGRAM_DIR}/ DESTINATION lib/natalium USE_SOURCE_PERMISSIONS
        PATTERN natalium EXCLUDE PATTERN libnatalium_windows.so EXCLUDE
        PATTERN libnatalium_services.so EXCLUDE)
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
install(FILES ${NATALIUM_DESKTOP_DIR}/${NATALIUM_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${NATALIUM_MAN_PAGE} DESTINATION share/man/man1)

# The Debian package: dependencies on libraries found by dpkg-shlibdeps, plus what the program
# starts or loads by name: the desktop tools for links and mail, the CUPS client for printing,
# Qt's display and SVG plugins, and the font the windows fall back to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME natalium)
set(CPACK_PACKAGE_VERSION 2.34a)
set(CPACK_PACKAGE_VENDOR "The Natalium team")
set(CPACK_PACKAGE_CONTACT "The Natalium team <team@natalium.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reminds you in time of birthdays")
set(CPACK_PACKAGE_DESCRIPTION
    "Natalium keeps a list of people with their dates of birth. Started at log-on, it shows one
coloured sentence for every birthday that falls a few days back or ahead, in English, Dutch or
a wording of your own, and closes itself after a countdown.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://natalium.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, cups-client, qt6-qpa-plugins, libqt6svg6, fonts-dejavu-core, iputils-ping")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
