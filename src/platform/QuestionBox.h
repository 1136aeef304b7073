#pragma once

#include <QString>

class QWidget;

namespace memvane {

// The modal question before something the user typed is thrown away: the
// program's name as caption, the warning icon, "Discard" and "Cancel".
// Cancel is the default and the escape button, so that a key pressed
// without reading never loses the text. Opens above `owner` (null: above
// every window) and gives the focus back afterwards, as the error box does.
// True when the user chose Discard.
bool askToDiscard(const QString& question, QWidget* owner);

}  // namespace memvane
