# Writes the manual page memvane.1 from what `memvane --help` prints, so the
# two never disagree. Run as a script:
#
#   cmake -DMEMVANE_PROGRAM=<memvane> -DMEMVANE_VERSION=<x.y.z> -DMEMVANE_OUTPUT=<memvane.1>
#         -P MemvaneManPage.cmake
#
# The usage line becomes SYNOPSIS, the description DESCRIPTION, each option
# an entry of OPTIONS, the lines about the reminder file FILES (without the
# path of the machine that built it), each command of "Examples:" an entry of
# EXAMPLES and each status of "Exit status:" an entry of EXIT STATUS.

cmake_minimum_required(VERSION 3.20)

# In English whatever the builder's language: the page is the English one.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=LANGUAGE
            --unset=LC_MESSAGES LC_ALL=C LANG=C ${MEMVANE_PROGRAM} --help --file FILE
    OUTPUT_VARIABLE help
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "memvane --help ended with ${result}")
endif()

# Text for roff: backslashes and hyphens escaped, no line starting a request.
function(memvane_roff out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(section "usage")
set(synopsis "")
set(description "")
set(options "")
set(files "")
set(exit_status "")
set(examples "")
foreach(line IN LISTS lines)
    if(section STREQUAL "usage")
        string(REGEX REPLACE "^Usage: [^ ]+ " "" synopsis "${line}")
        set(section "description")
    elseif(line STREQUAL "Options:")
        set(section "options")
    elseif(line MATCHES "^Reminder file: ")
        set(section "files")
    elseif(line STREQUAL "Examples:")
        set(section "examples")
    elseif(line STREQUAL "Exit status:")
        set(section "exit status")
    elseif(line STREQUAL "")
        continue()
    elseif(section STREQUAL "description")
        memvane_roff(text "${line}")
        string(APPEND description "${text}\n")
    elseif(section STREQUAL "options")
        if(line MATCHES "^  (-[^ ].*[^ ])  +([^ ].*)$")
            memvane_roff(names "${CMAKE_MATCH_1}")
            memvane_roff(text "${CMAKE_MATCH_2}")
            string(APPEND options ".TP\n.B ${names}\n${text}\n")
        else()
            string(STRIP "${line}" line)
            memvane_roff(text "${line}")
            string(APPEND options "${text}\n")
        endif()
    elseif(section STREQUAL "files")
        memvane_roff(text "${line}")
        string(APPEND files "${text}\n")
    elseif(section STREQUAL "examples")
        # A command in bold as it is typed, its quotes kept; what it does
        # below it.
        if(line MATCHES "^  (memvane .*)$")
            memvane_roff(command "${CMAKE_MATCH_1}")
            string(APPEND examples ".TP\n\\fB${command}\\fR\n")
        else()
            string(STRIP "${line}" line)
            memvane_roff(text "${line}")
            string(APPEND examples "${text}\n")
        endif()
    elseif(section STREQUAL "exit status")
        if(line MATCHES "^  ([0-9]+)  +([^ ].*)$")
            memvane_roff(text "${CMAKE_MATCH_2}")
            string(APPEND exit_status ".TP\n.B ${CMAKE_MATCH_1}\n${text}\n")
        else()
            string(STRIP "${line}" line)
            memvane_roff(text "${line}")
            string(APPEND exit_status "${text}\n")
        endif()
    endif()
endforeach()
memvane_roff(synopsis "${synopsis}")

file(WRITE ${MEMVANE_OUTPUT}
    ".TH MEMVANE 1 \"\" \"memvane ${MEMVANE_VERSION}\" \"User Commands\"\n"
    ".nh\n.SH NAME\nmemvane \\- small reminders that wait in the notification area\n"
    ".SH SYNOPSIS\n.B memvane\n${synopsis}\n"
    ".SH DESCRIPTION\n${description}"
    ".SH OPTIONS\n${options}"
    ".SH EXIT STATUS\n${exit_status}"
    ".SH FILES\n${files}"
    ".SH EXAMPLES\n${examples}")
