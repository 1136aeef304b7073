#pragma once

#include <QObject>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace memvane {

// Turns Unix signals into a Qt signal on the GUI thread. The signal handler
// only writes the signal's number into a pipe; everything else happens when
// the event loop reads it. One watcher at a time.
class UnixSignalWatcher final : public QObject {
    Q_OBJECT

public:
    // Raises std::system_error when the pipe cannot be made (no file
    // descriptor left).
    explicit UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~UnixSignalWatcher() override;
    UnixSignalWatcher(const UnixSignalWatcher&) = delete;
    UnixSignalWatcher& operator=(const UnixSignalWatcher&) = delete;

signals:
    void signalReceived(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
    std::vector<int> signalNumbers_;
};

}  // namespace memvane
