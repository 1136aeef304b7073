# Date-times, the date formatting, locale values, integer conversion, keys
# and the free key a new reminder is filed under.
add_executable(store_dates_tests
    ${CMAKE_CURRENT_LIST_DIR}/DateTimeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DateFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FreeKeyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IntConversionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocaleValuesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReminderKeyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellTimeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemClockTest.cpp
)
target_link_libraries(store_dates_tests PRIVATE
    memvane_store memvane_test_support memvane_warnings GTest::gtest_main)
# Listing the cases may be slow under the sanitizers on a busy machine.
gtest_discover_tests(store_dates_tests DISCOVERY_TIMEOUT 60)
