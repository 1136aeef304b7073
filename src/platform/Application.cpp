#include "platform/Application.h"

#include <QScopeGuard>
#include <exception>
#include <utility>

#include "MemvaneIdentity.h"
#include "platform/ErrorBox.h"
#include "platform/QuestionBox.h"
#include "platform/ScreenFit.h"
#include "platform/TaskbarExclusion.h"
#include "platform/WindowAccessibility.h"

namespace memvane {

const QString& Application::desktopEntryId() {
    static const QString kId = QString::fromUtf8(kApplicationId);
    return kId;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The name people see, not the executable's: a StatusNotifierItem host
    // lists the tray icon under it (the item's Id and Title).
    setApplicationName(QString::fromUtf8(kProgramName));
    setDesktopFileName(desktopEntryId());
    // The program lives in the tray: hiding its last window must not end it.
    setQuitOnLastWindowClosed(false);
    installEventFilter(new TaskbarExclusion(this));
    installEventFilter(new ScreenFit(this));
    installWindowAccessibility();
}

Application::~Application() = default;

Application* Application::instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException(receiver);
    }
    return false;
}

void Application::setErrorReporter(ErrorReporter reporter) {
    reporter_ = std::move(reporter);
}

void Application::reportCurrentException(const QObject* source) {
    try {
        throw;
    } catch (const std::exception& error) {
        reportError(QString::fromLocal8Bit(errorBoxText(error.what())), source);
    } catch (...) {
        reportError(
            QString::fromLocal8Bit(errorBoxText(tr("An unknown error occurred").toStdString())),
            source);
    }
}

void Application::reportError(const QString& message, const QObject* source) {
    // One box for one fault: a box stacked under an open one with the same
    // text would only have to be closed again.
    if (openErrors_.contains(message)) {
        return;
    }
    openErrors_.append(message);
    const auto closed = qScopeGuard([this, message] { openErrors_.removeOne(message); });
    if (reporter_) {
        reporter_(message);
    } else {
        showErrorBox(message, errorBoxOwner(source));
    }
}

void Application::setDiscardQuestion(DiscardQuestion question) {
    discardQuestion_ = std::move(question);
}

bool Application::mayDiscard(const QString& question, const QObject* source) {
    if (discardQuestion_) {
        return discardQuestion_(question);
    }
    return askToDiscard(question, errorBoxOwner(source));
}

void Application::endProgram() {
    ending_ = true;
    // exit() ends every running loop without the close events that quit()
    // sends, so no window can refuse it.
    QCoreApplication::exit(0);
}

int Application::run() {
    return ending_ ? 0 : exec();
}

}  // namespace memvane
