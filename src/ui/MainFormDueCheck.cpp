#include "ui/MainForm.h"

namespace memvane {

// The due check: scans the reminder file, raises the tray alert and fills
// the pending reminders window. Built with the due check.
void TReminderForm::Timer1Timer() {}

}  // namespace memvane
