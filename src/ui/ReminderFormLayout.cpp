#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTextOption>
#include <initializer_list>

#include "ui/DateTimePicker.h"
#include "ui/MemoEdit.h"
#include "ui/ReminderForm.h"
#include "ui/ReportedCommand.h"

namespace memvane {

namespace {

constexpr int kSelectorPanelHeight = 25;
constexpr int kButtonPanelHeight = 26;
constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 18;
// The design's font is 11 pixels high; smaller sizes are tried when the
// desktop's font is wider than the buttons allow, down to this one.
constexpr int kLargestFontPixels = 11;
constexpr int kSmallestFontPixels = 8;
// Room a button's frame takes on each side of its caption.
constexpr int kButtonMargin = 2;

// The desktop's own user-interface font, at the largest size up to the
// design's 11 pixels at which every button caption fits its fixed width.
QFont windowFont(std::initializer_list<QString> captions) {
    QFont font = QApplication::font();
    for (int pixels = kLargestFontPixels; pixels >= kSmallestFontPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const QString& caption : captions) {
            fits = fits && metrics.horizontalAdvance(caption) <= kButtonWidth - 2 * kButtonMargin;
        }
        if (fits) {
            break;
        }
    }
    return font;
}

// A panel with a lowered outer and a raised inner bevel, one pixel each.
QFrame* makePanel(const QString& name, const QRect& geometry, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    panel->setGeometry(geometry);
    return panel;
}

QPushButton* makeButton(const QString& name, const QString& caption, int left, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, 4, kButtonWidth, kButtonHeight);
    // As on the desktop the window was made for: Enter does not press the
    // focused button, which would take Enter from the memo.
    button->setAutoDefault(false);
    return button;
}

// A button's command; an error it raises goes to the error box from here.
void runCommand(TReminderForm* form, void (TReminderForm::*command)()) {
    runReported(form, [&] { (form->*command)(); });
}

}  // namespace

void TReminderForm::chooseFont() {
    setFont(windowFont(
        {AddReminderButton->text(), DismissReminderButton->text(), RemindLaterButton->text()}));
}

void TReminderForm::setVisible(bool visible) {
    // Built before the window is polished and shown, so that the controls
    // are polished and shown with it.
    if (visible) {
        ensureControls();
    }
    QWidget::setVisible(visible);
}

void TReminderForm::ensureControls() {
    if (MessageMemo != nullptr) {
        return;
    }
    createControls();
    chooseFont();
    DatePicker->setValue(pickerMoment_);
    TimePicker->setValue(pickerMoment_);
}

void TReminderForm::createControls() {
    const QString addCaption = tr("Add Reminder");
    const QString deleteCaption = tr("Delete Reminder");
    const QString laterCaption = tr("Remind Me Later");

    // Created first, so that it is the first control the keyboard reaches.
    MessageMemo = new MemoEdit(this);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    // Screen readers announce these names; the window shows no labels.
    MessageMemo->setAccessibleName(tr("Reminder text"));
    MessageMemo->setGeometry(0, kSelectorPanelHeight + kButtonPanelHeight, kClientWidth,
                             kClientHeight - kSelectorPanelHeight - kButtonPanelHeight);
    MessageMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MessageMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Enter starts a new line; Tab moves on to the next control.
    MessageMemo->setTabChangesFocus(true);

    DateTimeSelectorPanel = makePanel(QStringLiteral("DateTimeSelectorPanel"),
                                      QRect(0, 0, kClientWidth, kSelectorPanelHeight), this);
    DatePicker = new DateTimePicker(DateTimePicker::Kind::Date, DateTimeSelectorPanel);
    DatePicker->setObjectName(QStringLiteral("DatePicker"));
    DatePicker->setAccessibleName(tr("Reminder date"));
    DatePicker->setGeometry(2, 2, 185, 21);
    TimePicker = new DateTimePicker(DateTimePicker::Kind::Time, DateTimeSelectorPanel);
    TimePicker->setObjectName(QStringLiteral("TimePicker"));
    TimePicker->setAccessibleName(tr("Reminder time"));
    TimePicker->setGeometry(188, 2, 74, 21);

    Panel1 = makePanel(QStringLiteral("Panel1"),
                       QRect(0, kSelectorPanelHeight, kClientWidth, kButtonPanelHeight), this);
    DismissReminderButton =
        makeButton(QStringLiteral("DismissReminderButton"), deleteCaption, 4, Panel1);
    RemindLaterButton = makeButton(QStringLiteral("RemindLaterButton"), laterCaption, 90, Panel1);
    AddReminderButton = makeButton(QStringLiteral("AddReminderButton"), addCaption, 176, Panel1);
    DismissReminderButton->setEnabled(false);
    RemindLaterButton->setEnabled(false);

    setTabOrder(MessageMemo, DatePicker);
    setTabOrder(DatePicker, TimePicker);
    setTabOrder(TimePicker, AddReminderButton);
    setTabOrder(AddReminderButton, DismissReminderButton);
    setTabOrder(DismissReminderButton, RemindLaterButton);
    MessageMemo->setFocus();

    connect(AddReminderButton, &QPushButton::clicked, this,
            [this] { runCommand(this, &TReminderForm::AddReminderButtonClick); });
    connect(DismissReminderButton, &QPushButton::clicked, this,
            [this] { runCommand(this, &TReminderForm::DismissReminderButtonClick); });
    connect(RemindLaterButton, &QPushButton::clicked, this,
            [this] { runCommand(this, &TReminderForm::RemindLaterButtonClick); });

    createRepeatControls();
}

}  // namespace memvane
