# The reminder window: layout, show logic, commands and their helpers.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(memvane_reminder_window_tests
    DateTimePickerTest.cpp
    MemoBlocksTest.cpp
    PasteTest.cpp
    ReminderFormCommandsTest.cpp
    ReminderFormLayoutTest.cpp
    ReminderFormNotificationTest.cpp
    ReminderFormShowTest.cpp
    ReminderTextTest.cpp
)
target_compile_definitions(memvane_reminder_window_tests PRIVATE
    MEMVANE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
target_link_libraries(memvane_reminder_window_tests PRIVATE
    memvane_qt_test_main memvane_ui memvane_test_support Qt6::Test GTest::gtest
    memvane_warnings)
gtest_discover_tests(memvane_reminder_window_tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "ui"
    DISCOVERY_TIMEOUT 30)

# The button captions fit at twice the scale too.
add_test(NAME ReminderFormLayoutTest.StartsInEntryModeWithCaptionsThatFitTheButtonsAtScale2
    COMMAND memvane_reminder_window_tests
            --gtest_filter=ReminderFormLayoutTest.StartsInEntryModeWithCaptionsThatFitTheButtons)
set_tests_properties(
    ReminderFormLayoutTest.StartsInEntryModeWithCaptionsThatFitTheButtonsAtScale2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" LABELS "ui")
