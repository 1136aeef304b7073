# Crash safety, faults, hostile files and changes made by other programs.
add_executable(memvane_crash_writer ${CMAKE_CURRENT_LIST_DIR}/crash_writer.cpp)
target_link_libraries(memvane_crash_writer PRIVATE memvane_store memvane_warnings)

add_executable(store_reliability_tests
    ${CMAKE_CURRENT_LIST_DIR}/CrashSafetyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiskFaultTest.cpp
)
target_compile_definitions(store_reliability_tests PRIVATE
    MEMVANE_CRASH_WRITER="$<TARGET_FILE:memvane_crash_writer>")
target_link_libraries(store_reliability_tests PRIVATE
    memvane_store memvane_test_support memvane_warnings GTest::gtest_main)
add_dependencies(store_reliability_tests memvane_crash_writer)
# Listing the cases may be slow under the sanitizers on a busy machine.
gtest_discover_tests(store_reliability_tests PROPERTIES LABELS reliability DISCOVERY_TIMEOUT 60)
