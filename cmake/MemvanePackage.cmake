# The Debian package, built by CPack from the install rules of
# MemvaneInstall.cmake into the build folder (scripts/package configures,
# builds and packs in one go):
#
#   cpack --config build/CPackConfig.cmake      # build/memvane_<version>-1_<arch>.deb
#
# It installs into /usr what a plain install does, except that the manual
# page is compressed, and adds what Debian asks of every package: the
# copyright file and the Debian changelog. The autostart entry is shipped as
# a file each user may copy into ~/.config/autostart; nothing starts the
# program for every user. The dependencies come from the libraries the
# program links (dpkg-shlibdeps). There are no maintainer scripts: the
# reminders live in each user's home folder and the package never touches
# them, on install or on removal.

find_program(MEMVANE_DPKG dpkg)
if(NOT MEMVANE_DPKG)
    message(STATUS "No dpkg: the Debian package cannot be built on this machine")
    return()
endif()
execute_process(COMMAND ${MEMVANE_DPKG} --print-architecture
                OUTPUT_VARIABLE memvane_deb_architecture OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# A stand-in address in the reserved example.org domain, like the home page's
# default: give the real one when the package is published.
set(MEMVANE_PACKAGE_MAINTAINER "Memvane developers <memvane@example.org>" CACHE STRING
    "The Debian package's Maintainer: a name and a mail address")
set(MEMVANE_PACKAGE_RELEASE 1)
set(memvane_package_version ${PROJECT_VERSION}-${MEMVANE_PACKAGE_RELEASE})
set(memvane_debian_dir ${MEMVANE_DATA_DIR}/debian)
set(memvane_package_stage ${CMAKE_BINARY_DIR}/debian)
set(memvane_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/memvane)

# The changelog's newest entry names the version the package is built as:
# a new version in project() needs a new entry first.
file(STRINGS ${memvane_debian_dir}/changelog.in memvane_changelog_head LIMIT_COUNT 1)
if(NOT memvane_changelog_head MATCHES "^memvane \\(${memvane_package_version}\\) ")
    message(FATAL_ERROR "data/debian/changelog.in starts with \"${memvane_changelog_head}\"; "
                        "its newest entry must be for ${memvane_package_version}")
endif()

configure_file(${memvane_debian_dir}/copyright.in ${memvane_package_stage}/copyright @ONLY)
configure_file(${memvane_debian_dir}/changelog.in ${memvane_package_stage}/changelog.Debian @ONLY)

# Debian wants the changelog and manual pages compressed with gzip -9, and
# without a time stamp (-n) so that the same tree builds the same package.
find_program(MEMVANE_GZIP gzip REQUIRED)
set(memvane_packaged_changelog ${memvane_package_stage}/changelog.Debian.gz)
set(memvane_packaged_man_page ${memvane_package_stage}/memvane.1.gz)
add_custom_command(
    OUTPUT ${memvane_packaged_changelog}
    COMMAND ${MEMVANE_GZIP} -9 -n -k -f ${memvane_package_stage}/changelog.Debian
    DEPENDS ${memvane_package_stage}/changelog.Debian
    VERBATIM)
add_custom_command(
    OUTPUT ${memvane_packaged_man_page}
    COMMAND ${CMAKE_COMMAND} -E copy ${memvane_man_page} ${memvane_package_stage}/memvane.1
    COMMAND ${MEMVANE_GZIP} -9 -n -f ${memvane_package_stage}/memvane.1
    DEPENDS ${memvane_man_page}
    VERBATIM)
add_custom_target(memvane_package_files ALL
    DEPENDS ${memvane_packaged_changelog} ${memvane_packaged_man_page})

# The package's own files, in a component that a plain install leaves out.
install(FILES ${memvane_package_stage}/copyright ${memvane_packaged_changelog}
        DESTINATION ${memvane_doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${memvane_packaged_man_page}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
install(CODE "
    include(\"${CMAKE_CURRENT_LIST_DIR}/MemvaneDesktopEntry.cmake\")
    set(MEMVANE_APP_ID ${MEMVANE_APP_ID})
    set(MEMVANE_PROGRAM_NAME ${MEMVANE_PROGRAM_NAME})
    memvane_install_desktop_entry(${memvane_entry_args}
        \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/memvane\")
" COMPONENT debian EXCLUDE_FROM_ALL)

# The package holds the default component (program, desktop entry, icons,
# metainfo) and its own; the uncompressed manual page (component manual)
# is left out.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME memvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small reminders that wait in the notification area")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Memvane lives in the notification area (the tray) of the desktop. Type a\n"
    "short text, pick a date and a time and file it; when that moment has\n"
    "passed, the tray icon starts to blink, and opening Memvane shows the\n"
    "reminder so that you can delete it or file it again for later. A second\n"
    "window lists the pending reminders; from a shell, memvane adds, moves,\n"
    "deletes and lists them.\n"
    "\n"
    "Each user's reminders are kept in a plain INI file in the home folder,\n"
    "~/.local/share/memvane/Memvane.ini.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MEMVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MEMVANE_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MEMVANE_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${memvane_deb_architecture})
# Debian's usual name; the install test reads the package from there.
set(CPACK_DEBIAN_FILE_NAME memvane_${memvane_package_version}_${memvane_deb_architecture}.deb)
set(MEMVANE_DEB_FILE ${CMAKE_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps adds the packages of the linked libraries to this one: Qt
# loads its platform plugins (X11, Wayland) at run time, so no link names
# them, and without one the program cannot show its icon or a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Without these the program works and is quieter or partly English: the
# themed sound it plays when a reminder falls due, and Qt's own texts (a text
# field's menu, a message box's buttons) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop, qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Installed with the prefix the program is run from, so that the desktop
# entries name /usr/bin/memvane; DESTDIR puts the files into CPack's stage.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
