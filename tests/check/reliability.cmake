# Hostile reminder files and changes made by other programs, through the due
# check.
add_executable(check_reliability_tests
    ${CMAKE_CURRENT_LIST_DIR}/ExternalEditTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostileFileTest.cpp
)
target_link_libraries(check_reliability_tests PRIVATE
    memvane_check memvane_test_support memvane_warnings GTest::gtest_main)
# Listing the cases may be slow under the sanitizers on a busy machine.
gtest_discover_tests(check_reliability_tests PROPERTIES LABELS reliability DISCOVERY_TIMEOUT 60)
