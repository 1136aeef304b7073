# Install-time helpers for the desktop entry, included by the install script.

# The user's autostart folder, as the freedesktop autostart standard places it.
function(memvane_autostart_folder out)
    if(DEFINED ENV{XDG_CONFIG_HOME} AND IS_ABSOLUTE "$ENV{XDG_CONFIG_HOME}")
        set(${out} "$ENV{XDG_CONFIG_HOME}/autostart" PARENT_SCOPE)
    elseif(DEFINED ENV{HOME} AND IS_ABSOLUTE "$ENV{HOME}")
        set(${out} "$ENV{HOME}/.config/autostart" PARENT_SCOPE)
    else()
        message(FATAL_ERROR "Neither XDG_CONFIG_HOME nor HOME names the autostart folder")
    endif()
endfunction()

# An Exec= value that runs exactly `program`: quoted as freedesktop desktop
# entries require, so any path works (spaces, quotes, '$', '%').
function(memvane_desktop_exec program out)
    if(program MATCHES "[\n\r]")
        message(FATAL_ERROR "A line break in the install path cannot go into a desktop entry")
    endif()
    string(REPLACE "\\" "\\\\" quoted "${program}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    string(REPLACE "`" "\\`" quoted "${quoted}")
    string(REPLACE "$" "\\$" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    # The value as a whole is a string of the entry: its backslashes double.
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

# Writes the entry for `program` into `stage` and installs it into
# `destination` (recorded in the install manifest). file(INSTALL) puts
# $DESTDIR in front of `destination` itself. The caller sets
# MEMVANE_PROGRAM_NAME and MEMVANE_APP_ID, the entry's name and icon.
function(memvane_install_desktop_entry template stage program destination)
    memvane_desktop_exec("${program}" MEMVANE_DESKTOP_EXEC)
    get_filename_component(name "${template}" NAME)
    string(REGEX REPLACE "\\.in$" "" name "${name}")
    configure_file("${template}" "${stage}/${name}" @ONLY)
    file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${stage}/${name}")
    # file(INSTALL) records the file in this function's copy of the list.
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
