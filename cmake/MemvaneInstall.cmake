# Installing Memvane, for one user or system-wide:
#
#   cmake --install build --prefix ~/.local
#   cmake --install build --prefix ~/.local --component autostart   # start at login
#   cmake --build build --target uninstall-autostart                # stop that again
#   cmake --build build --target uninstall                          # remove everything
#
# The reminder file lives beside the executable when the user may write
# there, else in the user's data folder. Installs the executable, its manual
# page, the desktop entry, the icons (hicolor: SVG and PNG sizes of the idle
# and both alert pictures) and the AppStream metainfo.
include(GNUInstallDirs)

set(MEMVANE_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(MEMVANE_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS memvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The metainfo names the program by its id and links the home page; '&' of
# a query is written as XML wants it.
string(REPLACE "&" "&amp;" MEMVANE_HOMEPAGE_URL_XML "${MEMVANE_HOMEPAGE_URL}")
configure_file(${MEMVANE_DATA_DIR}/${MEMVANE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${MEMVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${MEMVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The pictures: the tray's own drawings under the names the program asks the
# icon theme for. The PNG sizes are rendered from them at build time by
# memvane_render_icons (src/ui).

set(memvane_icon_folder ${CMAKE_BINARY_DIR}/icons/hicolor)
set(memvane_icon_pngs)
foreach(picture idle alert-1 alert-2)
    if(picture STREQUAL "idle")
        set(name ${MEMVANE_APP_ID})
    else()
        set(name ${MEMVANE_APP_ID}-${picture})
    endif()
    set(svg ${PROJECT_SOURCE_DIR}/src/ui/icons/${picture}.svg)
    set(pngs)
    foreach(size IN LISTS MEMVANE_ICON_SIZES)
        list(APPEND pngs ${memvane_icon_folder}/${size}x${size}/apps/${name}.png)
    endforeach()
    add_custom_command(
        OUTPUT ${pngs}
        COMMAND memvane_render_icons ${svg} ${memvane_icon_folder} ${name} ${MEMVANE_ICON_SIZES}
        DEPENDS memvane_render_icons ${svg}
        COMMENT "Rendering the ${name} icon"
        VERBATIM)
    list(APPEND memvane_icon_pngs ${pngs})
    install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${name}.svg)
endforeach()
add_custom_target(memvane_icons ALL DEPENDS ${memvane_icon_pngs})
install(DIRECTORY ${memvane_icon_folder} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png")

# The desktop entry names the installed executable by its full path, which
# is only known at install time (--prefix, DESTDIR).
set(memvane_entry_args
    "\"${MEMVANE_DATA_DIR}/${MEMVANE_APP_ID}.desktop.in\" \"${CMAKE_BINARY_DIR}/desktop-entry\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/memvane\"")
install(CODE "
    include(\"${CMAKE_CURRENT_LIST_DIR}/MemvaneDesktopEntry.cmake\")
    set(MEMVANE_APP_ID ${MEMVANE_APP_ID})
    set(MEMVANE_PROGRAM_NAME ${MEMVANE_PROGRAM_NAME})
    memvane_install_desktop_entry(${memvane_entry_args}
        \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

# Start at login: the same entry in the user's autostart folder
# ($XDG_CONFIG_HOME/autostart, by default ~/.config/autostart). Only on
# request: a plain install leaves the login alone.
install(CODE "
    include(\"${CMAKE_CURRENT_LIST_DIR}/MemvaneDesktopEntry.cmake\")
    memvane_autostart_folder(autostart)
    set(MEMVANE_APP_ID ${MEMVANE_APP_ID})
    set(MEMVANE_PROGRAM_NAME ${MEMVANE_PROGRAM_NAME})
    memvane_install_desktop_entry(${memvane_entry_args} \"\${autostart}\")
" COMPONENT autostart EXCLUDE_FROM_ALL)

# Uninstalling removes what the install manifests of this build list; the
# reminder file beside the executable is not among them and stays.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMEMVANE_MANIFESTS=install_manifest.txt,install_manifest_autostart.txt
            -P ${CMAKE_CURRENT_LIST_DIR}/MemvaneUninstall.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
add_custom_target(uninstall-autostart
    COMMAND ${CMAKE_COMMAND} -DMEMVANE_MANIFESTS=install_manifest_autostart.txt
            -P ${CMAKE_CURRENT_LIST_DIR}/MemvaneUninstall.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)

# The manual page, written from the built program's --help.
set(memvane_man_page ${CMAKE_BINARY_DIR}/memvane.1)
add_custom_command(
    OUTPUT ${memvane_man_page}
    COMMAND ${CMAKE_COMMAND} -DMEMVANE_PROGRAM=$<TARGET_FILE:memvane>
            -DMEMVANE_VERSION=${PROJECT_VERSION} -DMEMVANE_OUTPUT=${memvane_man_page}
            -P ${CMAKE_CURRENT_LIST_DIR}/MemvaneManPage.cmake
    DEPENDS memvane ${CMAKE_CURRENT_LIST_DIR}/MemvaneManPage.cmake
    COMMENT "Writing the manual page memvane.1 from memvane --help"
    VERBATIM)
add_custom_target(memvane_man_page ALL DEPENDS ${memvane_man_page})
# In a component of its own: the Debian package ships it compressed instead
# (MemvanePackage.cmake).
install(FILES ${memvane_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)
