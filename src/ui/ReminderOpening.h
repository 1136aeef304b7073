#pragma once

namespace memvane {

// What became of a request to show a filed reminder in the reminder window.
enum class ReminderOpening {
    Opened,    // the window shows it
    NotFiled,  // the file holds no reminder under that key
    Declined,  // the window keeps the text typed in it, as the user chose
};

}  // namespace memvane
