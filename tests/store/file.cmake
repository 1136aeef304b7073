# The text encoding and the reminder file.
add_executable(store_file_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/HtmlEntitiesTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TextCodecTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/IniSectionTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ReminderIniReadTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ReminderIniWriteTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ReminderIniSafetyTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ReminderFileSharingTest.cpp
)
target_compile_definitions(store_file_tests PRIVATE
    MEMVANE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
target_link_libraries(store_file_tests PRIVATE
    memvane_store memvane_test_support memvane_warnings GTest::gtest_main ICU::uc)
# Listing the cases may be slow under the sanitizers on a busy machine.
gtest_discover_tests(store_file_tests DISCOVERY_TIMEOUT 60)
