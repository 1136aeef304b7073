# Checks that a translation is complete and up to date with the sources: a
# copy of it brought up to date by lupdate gains no text, and lrelease
# finds no text unfinished in it. Run as a script:
#
#   cmake -DLUPDATE=<lupdate> -DLRELEASE=<lrelease> -DSOURCES=<src> -DTS=<memvane_xx.ts>
#         -DWORK=<scratch folder> -P TranslationsComplete.cmake

get_filename_component(name "${TS}" NAME)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY_FILE "${TS}" "${WORK}/${name}")

execute_process(
    COMMAND "${LUPDATE}" -locations none -no-obsolete "${SOURCES}" -ts "${WORK}/${name}"
    OUTPUT_VARIABLE updated ERROR_VARIABLE updated RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${updated}")
endif()
if(NOT updated MATCHES "Found ([0-9]+) source text\\(s\\) \\(0 new and ([0-9]+) already existing\\)")
    message(FATAL_ERROR "${name} lacks texts of the sources; run lupdate:\n${updated}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "${name} is not up to date:\n${updated}")
endif()
set(texts ${CMAKE_MATCH_1})

execute_process(
    COMMAND "${LRELEASE}" "${WORK}/${name}" -qm "${WORK}/check.qm"
    OUTPUT_VARIABLE released ERROR_VARIABLE released RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lrelease failed:\n${released}")
endif()
# Every text of the sources translated and finished; an empty translation
# is "untranslated" to lrelease.
if(NOT released MATCHES "Generated ${texts} translation\\(s\\) \\(${texts} finished and 0 unfinished\\)"
   OR released MATCHES "untranslated")
    message(FATAL_ERROR "${name} has texts left to translate:\n${released}")
endif()
message(STATUS "${name}: ${texts} texts, all translated")
