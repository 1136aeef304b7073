#include "ui/AboutForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "MemvaneIdentity.h"
#include "platform/Timer.h"
#include "platform/UrlOpener.h"
#include "store/ColourDrift.h"
#include "store/RandomGenerator.h"
#include "store/RgbColour.h"

namespace memvane {

namespace {

constexpr int kLabelHeight = 13;

// The window's font. "MS Sans Serif" is rarely installed outside Windows;
// DejaVu Sans Condensed keeps the lines inside the small box at the same
// pixel size, and DejaVu Sans is there on nearly every Linux desktop.
QFont aboutFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

// "https://host/path" is shown as "host/path".
QString withoutScheme(const QString& address) {
    const qsizetype separator = address.indexOf(QLatin1String("://"));
    return separator < 0 ? address : address.mid(separator + 3);
}

RgbColour toRgb(const QColor& colour) {
    return RgbColour{static_cast<std::uint8_t>(colour.red()),
                     static_cast<std::uint8_t>(colour.green()),
                     static_cast<std::uint8_t>(colour.blue())};
}

QColor toQColor(RgbColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace

const QString& TAboutForm::homepageUrl() {
    static const QString url = QString::fromUtf8(kHomepageUrl);
    return url;
}

TAboutForm::TAboutForm(QWidget* parent)
    : TAboutForm(RandomGenerator::global(), UrlOpener::desktop(), parent) {}

TAboutForm::TAboutForm(RandomGenerator& random, UrlOpener& opener, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      random_(random),
      opener_(opener) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("AboutForm"));
    // The box shows no caption; screen readers announce this name instead
    // of the form's own.
    setAccessibleName(tr("About %1").arg(QString::fromUtf8(kProgramName)));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(aboutFont());
    // The form's own colour; the panel always covers it.
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::Window, Qt::yellow);
    setPalette(formPalette);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Panel1->setAutoFillBackground(true);
    setPanelColour(QApplication::palette().color(QPalette::Button));

    Timer1 = new Timer(this, kDriftInterval, false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &Timer::timeout, this, &TAboutForm::Timer1Timer);

    // Clicks are told apart in eventFilter: the link opens, the rest hides.
    for (QWidget* clickable : std::initializer_list<QWidget*>{this, Panel1}) {
        clickable->installEventFilter(this);
    }
}

void TAboutForm::setVisible(bool visible) {
    // Built before the window is polished and shown, so that the labels are
    // polished and shown with it.
    if (visible) {
        ensureControls();
    }
    QWidget::setVisible(visible);
}

void TAboutForm::ensureControls() {
    if (Label1 != nullptr) {
        return;
    }
    // Created in the order the window declares its components.
    Label2 = addLabel(QStringLiteral("Label2"), withoutScheme(homepageUrl()), 16, 36);
    Label2->setToolTip(homepageUrl());
    // Read out whole, however short the box cuts the caption.
    Label2->setAccessibleName(homepageUrl());
    Label2->setCursor(Qt::PointingHandCursor);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    Label2->setFont(linkFont);
    fitLink();
    Label3 = addLabel(QStringLiteral("Label3"), tr("21 Sept, 2005"), 29, 22);
    Label1 = addLabel(QStringLiteral("Label1"), QString::fromUtf8(kProgramCaption), 25, 8);
    for (QWidget* clickable : std::initializer_list<QWidget*>{Label1, Label2, Label3}) {
        clickable->installEventFilter(this);
    }
}

QLabel* TAboutForm::addLabel(const QString& objectName, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, Panel1);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Opaque: the label paints the panel's colour, which it inherits.
    label->setAutoFillBackground(true);
    label->move(left, top);
    sizeToText(label);
    return label;
}

void TAboutForm::sizeToText(QLabel* label) {
    // As wide as the caption and at least as high as the font's lines, so
    // that no desktop font cuts a caption.
    label->resize(label->sizeHint().width(), std::max(kLabelHeight, label->fontMetrics().height()));
}

void TAboutForm::fitLink() {
    // An address wider than the box is cut short with an ellipsis inside
    // it; the tooltip and the link keep the whole address.
    const int room = Panel1->contentsRect().right() + 1 - Label2->x();
    const QString whole = withoutScheme(homepageUrl());
    Label2->setText(whole);
    if (Label2->sizeHint().width() > room) {
        const int margins =
            Label2->sizeHint().width() - Label2->fontMetrics().horizontalAdvance(whole);
        Label2->setText(Label2->fontMetrics().elidedText(whole, Qt::ElideRight, room - margins));
    }
    sizeToText(Label2);
}

void TAboutForm::FormShow() {
    Timer1->setEnabled(true);
}

void TAboutForm::FormHide() {
    Timer1->setEnabled(false);
}

void TAboutForm::FormClick(QObject* /*sender*/) {
    hide();
}

void TAboutForm::Label2Click(QObject* sender) {
    const auto* label = qobject_cast<const QLabel*>(sender);
    if (label == nullptr) {
        return;
    }
    // Whether a browser started is not reported; the box stays shown.
    static_cast<void>(opener_.open(label->toolTip()));
}

void TAboutForm::Timer1Timer() {
    ensureControls();
    const DriftedColours drifted =
        colourDriftStep(toRgb(Panel1->palette().color(QPalette::Window)), random_);
    setPanelColour(toQColor(drifted.panel));
    const QColor text = toQColor(drifted.text);
    for (QLabel* label : {Label1, Label2, Label3}) {
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, text);
        label->setPalette(labelPalette);
    }
}

void TAboutForm::setPanelColour(const QColor& colour) {
    // The labels set only their text colour, so they take this background
    // from the panel.
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, colour);
    Panel1->setPalette(panelPalette);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    // A click is a left press and release on the same component, released
    // over it, as a button takes it.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        pressed_ = watched;
        return true;
    }
    const QObject* pressed = std::exchange(pressed_, nullptr);
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (pressed != watched || widget == nullptr ||
        !widget->rect().contains(mouse->position().toPoint())) {
        return QWidget::eventFilter(watched, event);
    }
    if (watched == Label2) {
        Label2Click(watched);
    } else {
        FormClick(watched);
    }
    return true;
}

void TAboutForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt also reports the window coming back after being minimised or
    // uncovered; only a real showing counts.
    if (event->spontaneous()) {
        return;
    }
    placeOnFirstShow();
    FormShow();
}

void TAboutForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) {
        return;
    }
    pressed_ = nullptr;
    FormHide();
}

void TAboutForm::closeEvent(QCloseEvent* event) {
    // Closing only hides; the window lives until the program ends.
    event->ignore();
    hide();
}

void TAboutForm::placeOnFirstShow() {
    if (placed_) {
        return;
    }
    placed_ = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    move(area.left() + std::max(0, (area.width() - kClientWidth) / 2),
         area.top() + std::max(0, (area.height() - kClientHeight) / 2));
}

}  // namespace memvane
