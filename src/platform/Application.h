#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <functional>

namespace memvane {

// The application object: the one place where an exception that leaves an
// event handler is caught and shown, and the way the program ends.
class Application final : public QApplication {
    Q_OBJECT

public:
    // Receives the finished text of the error box. Tests put their own here
    // so that no modal box blocks them.
    using ErrorReporter = std::function<void(const QString& text)>;
    // Answers the question before typed text is thrown away: true to
    // discard it. Tests put their own here, as for the error box.
    using DiscardQuestion = std::function<bool(const QString& question)>;

    // The id of the installed desktop entry, the application id: the
    // desktop file name that task switchers and Wayland's app_id match
    // the program's windows to.
    static const QString& desktopEntryId();

    Application(int& argc, char** argv);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running Application, or nullptr when the QApplication is another.
    static Application* instance();

    // Runs the event handling of Qt; an exception that leaves it is shown in
    // the error box and the loop goes on with the next event.
    bool notify(QObject* receiver, QEvent* event) override;

    // Replaces the error box; an empty reporter restores the box.
    void setErrorReporter(ErrorReporter reporter);
    // Shows the exception being handled, above the window of `source`, the
    // object whose handler raised it (see errorBoxOwner). Call only inside
    // a catch block.
    void reportCurrentException(const QObject* source = nullptr);
    // Shows a message the way an exception's message is shown; a message
    // whose box is open already is not shown again.
    void reportError(const QString& message, const QObject* source = nullptr);

    // Replaces the question box; an empty one restores the box.
    void setDiscardQuestion(DiscardQuestion question);
    // Asks whether what the user typed may be thrown away, above the window
    // of `source` (see errorBoxOwner); true to discard it.
    bool mayDiscard(const QString& question, const QObject* source = nullptr);

    // Ends the message loop once the present handler has returned. Asks no
    // window and cannot be refused (no close events are sent). Before the
    // loop runs, it makes run() return at once.
    void endProgram();
    bool isEnding() const { return ending_; }

    // The message loop, unless endProgram() came first.
    int run();

private:
    ErrorReporter reporter_;
    DiscardQuestion discardQuestion_;
    // The messages whose boxes are open now. A box runs a loop of its own,
    // in which the due check, a later start's request or a notification can
    // meet the same fault again.
    QStringList openErrors_;
    bool ending_ = false;
};

}  // namespace memvane
