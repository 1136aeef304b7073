#include "ui/About.h"

#include <QCloseEvent>

namespace memvane {

TAboutForm::TAboutForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("AboutForm"));
    setFixedSize(kClientWidth, kClientHeight);
}

void TAboutForm::closeEvent(QCloseEvent* event) {
    // Closing only hides; the window lives until the program ends.
    event->ignore();
    hide();
}

}  // namespace memvane
