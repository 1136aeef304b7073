# The about window: the colour drift, the window itself and the check of the
# maker's web address at configure time.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(memvane_about_tests
    AboutFormTest.cpp
    ColourDriftTest.cpp
)
# The tests compare the link with the address the program was built with.
target_compile_definitions(memvane_about_tests PRIVATE
    "MEMVANE_HOMEPAGE_URL=\"${MEMVANE_HOMEPAGE_URL}\"")
target_link_libraries(memvane_about_tests PRIVATE
    memvane_qt_test_main memvane_ui Qt6::Test GTest::gtest memvane_warnings)
gtest_discover_tests(memvane_about_tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "ui"
    DISCOVERY_TIMEOUT 30)

# Addresses the build takes (0) or refuses (1).
set(memvane_homepage_cases
    "Https|https://www.example.org/memvane|0"
    "HttpWithPortAndQuery|http://example.org:8080/a?b=c&d=e|0"
    "File|file:///etc/passwd|1"
    "Javascript|javascript:alert(1)|1"
    "Ftp|ftp://example.org/|1"
    "NoScheme|www.example.org/memvane|1"
    "NoHost|https://|1"
    "UserInfo|https://user@example.org/|1"
    "Space|https://example.org/a b|1"
    "Quote|https://example.org/a\"b|1"
    "Backslash|https://example.org/a\\\\b|1")
foreach(case IN LISTS memvane_homepage_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 url)
    list(GET fields 2 refused)
    add_test(NAME HomepageUrlCheck.${name}
        COMMAND ${CMAKE_COMMAND} "-DURL=${url}"
                "-DCHECK=${PROJECT_SOURCE_DIR}/src/ui/HomepageUrl.cmake"
                -P ${CMAKE_CURRENT_SOURCE_DIR}/HomepageUrlCheck.cmake)
    set_tests_properties(HomepageUrlCheck.${name} PROPERTIES LABELS "ui" WILL_FAIL ${refused})
endforeach()

# The about box's texts fit at twice the scale too.
add_test(NAME AboutFormTest.TheLinkFitsInsideTheBoxAtScale2
    COMMAND memvane_about_tests --gtest_filter=AboutFormTest.TheLinkFitsInsideTheBox:AboutFormTest.LabelsTextsPlacesAndFonts)
set_tests_properties(AboutFormTest.TheLinkFitsInsideTheBoxAtScale2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" LABELS "ui")
