# The due check's timer handler and the pending reminders window.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(memvane_due_check_ui_tests
    DueCheckTest.cpp
    PendingRemindersFormTest.cpp
)
target_link_libraries(memvane_due_check_ui_tests PRIVATE
    memvane_qt_test_main memvane_ui memvane_test_support Qt6::Test GTest::gtest
    memvane_warnings)
gtest_discover_tests(memvane_due_check_ui_tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "ui"
    DISCOVERY_TIMEOUT 30)

# Whole dates at twice the scale too.
add_test(NAME PendingRemindersFormTest.TheDateColumnFitsAWholeDateAtScale2
    COMMAND memvane_due_check_ui_tests
            --gtest_filter=PendingRemindersFormTest.TheDateColumnFitsAWholeDate)
set_tests_properties(PendingRemindersFormTest.TheDateColumnFitsAWholeDateAtScale2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" LABELS "ui")
