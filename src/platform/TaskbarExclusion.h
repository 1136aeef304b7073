#pragma once

#include <QObject>

class QWindow;

namespace memvane {

// Keeps every window of the program off the taskbar and out of the task
// switcher. The window manager drops the window state each time a window is
// withdrawn, and Qt makes a new native window after a close, so the state is
// set again on every showing. Installed on the application by Application.
class TaskbarExclusion final : public QObject {
    Q_OBJECT

public:
    explicit TaskbarExclusion(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Sets _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on the
    // window. Does nothing where the display is not an X server.
    static void apply(QWindow* window);
};

}  // namespace memvane
