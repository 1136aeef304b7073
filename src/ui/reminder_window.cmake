# The reminder window: its controls, the show logic and the three commands.
target_sources(memvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DateTimePicker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReminderFormCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReminderFormLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReminderFormShow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtDateTime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReminderText.cpp
)
