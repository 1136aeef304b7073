#pragma once

class QWidget;

namespace memvane {

// Makes the window visible and brings it to the front with the keyboard
// focus; a visible window is only brought to the front, restored first when
// it is minimised.
void bringToFront(QWidget* window);

}  // namespace memvane
