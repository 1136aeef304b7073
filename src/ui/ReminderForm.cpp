#include "ui/ReminderForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <span>

#include "MemvaneIdentity.h"
#include "platform/Application.h"
#include "platform/BringToFront.h"
#include "platform/DefaultReminderFileLocation.h"
#include "platform/DesktopNotifier.h"
#include "platform/NamedIconEngine.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "ui/AboutForm.h"
#include "ui/PendingRemindersForm.h"
#include "ui/ReminderNotifications.h"
#include "ui/TrayPictureData.h"

namespace memvane {

namespace {

// One tray picture at every size it was rendered at. Taken from pixels
// compiled into the program: no file is decoded and no image or icon-engine
// plugin is loaded.
QIcon trayPicture(std::span<const TrayPictureSize> sizes, const QString& themeName) {
    QIcon icon;
    for (const TrayPictureSize& size : sizes) {
        const QImage image(reinterpret_cast<const uchar*>(size.pixels), size.size, size.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    // The installed icons carry the same pictures under these names.
    return NamedIconEngine::withThemeName(icon, themeName);
}

// The installed icons carry the tray's pictures under the application id.
QString iconName(const char* suffix) {
    return QString::fromUtf8(kApplicationId) + QLatin1String(suffix);
}

}  // namespace

const QString& TReminderForm::initialCaption() {
    static const QString kCaption = QString::fromUtf8(kProgramCaption);
    return kCaption;
}

const QString& TReminderForm::idleHint() {
    static const QString kHint = QString::fromUtf8(kProgramName);
    return kHint;
}

TReminderForm::TReminderForm(const ReminderFormContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Timer1(new Timer(this)),
      CoolTrayIcon1(new TrayIcon(this)),
      ImageList1{trayPicture(kIdleTrayPicture, iconName({}))},
      ImageList2{trayPicture(kAlert1TrayPicture, iconName("-alert-1")),
                 trayPicture(kAlert2TrayPicture, iconName("-alert-2"))},
      PopupMenu1(new QMenu(this)),
      clock_(context.clock.get()),
      locale_(context.locale),
      reminderFile_(
          context.reminderFilePath.empty()
              ? defaultReminderFileLocation()
              : ReminderFileLocation{context.reminderFilePath, context.reminderFileInUserData}),
      notifications_(new ReminderNotifications(locale_, this)) {
    setObjectName(QStringLiteral("ReminderForm"));
    setWindowTitle(initialCaption());
    // Every window of the program shows the bell in its title bar and in
    // task switchers, not Qt's stock picture.
    QGuiApplication::setWindowIcon(ImageList1.icon(0));
    setFixedSize(kClientWidth, kClientHeight);
    // Centred on the screen the first time it is shown; afterwards it comes
    // back where it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // The native window exists from the start, hidden, and is the program's
    // first: a close request from the window manager or a session tool can
    // only be sent to a window that exists, and one that reaches the hidden
    // main window ends the program. Its controls still wait for the first
    // showing (ensureControls).
    create();

    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &Timer::timeout, this, &TReminderForm::Timer1Timer);
    createMenu();
    createTrayIcon();
    connect(notifications_, &ReminderNotifications::openRequested, this,
            &TReminderForm::openNotifiedReminder);
    connect(notifications_, &ReminderNotifications::remindLaterRequested, this,
            &TReminderForm::remindInTenMinutes);
    connect(notifications_, &ReminderNotifications::serverReady, this,
            &TReminderForm::requestQuickCheck);

    // An error in the creation handler is shown like any other; the program
    // starts all the same.
    try {
        FormCreate();
    } catch (...) {
        if (Application* application = Application::instance()) {
            application->reportCurrentException();
        } else {
            throw;
        }
    }
}

TReminderForm::~TReminderForm() = default;

void TReminderForm::createMenu() {
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Open1 = PopupMenu1->addAction(tr("&Open"));
    Pending1 = PopupMenu1->addAction(tr("&Pending"));
    N1 = PopupMenu1->addSeparator();
    About1 = PopupMenu1->addAction(tr("&About"));
    Exit1 = PopupMenu1->addAction(tr("E&xit"));
    Open1->setObjectName(QStringLiteral("Open1"));
    Pending1->setObjectName(QStringLiteral("Pending1"));
    N1->setObjectName(QStringLiteral("N1"));
    About1->setObjectName(QStringLiteral("About1"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    // The default item is drawn in bold and is what a double-click runs.
    PopupMenu1->setDefaultAction(Open1);

    connect(Open1, &QAction::triggered, this, &TReminderForm::Open1Click);
    connect(Pending1, &QAction::triggered, this, &TReminderForm::Pending1Click);
    connect(About1, &QAction::triggered, this, &TReminderForm::About1Click);
    connect(Exit1, &QAction::triggered, this, &TReminderForm::Exit1Click);
}

void TReminderForm::createTrayIcon() {
    CoolTrayIcon1->setObjectName(QStringLiteral("CoolTrayIcon1"));
    CoolTrayIcon1->setIconList(&ImageList1);
    CoolTrayIcon1->setCycleIcons(true);
    CoolTrayIcon1->setCycleInterval(TrayIcon::kDefaultCycleInterval);
    CoolTrayIcon1->setHint(idleHint());
    CoolTrayIcon1->setIconIndex(0);
    CoolTrayIcon1->setPopupMenu(PopupMenu1);
    // Added once every setting is in place, so the first picture and
    // tooltip shown are the final ones.
    CoolTrayIcon1->show();
}

void TReminderForm::FormCreate() {
    // Records the path only: nothing is read, created or locked here.
    book_ = std::make_unique<ReminderBook>(reminderFile_);
    setPickersToNow();
}

void TReminderForm::Open1Click() {
    // Already open, perhaps minimised or behind other windows: brought back
    // and to the front as it is, without the show logic.
    if (isVisible()) {
        bringToFront(this);
        return;
    }
    setPickersToNow();
    // Showing runs the show logic (showEvent); an error there reaches the
    // application's error box and the window appears all the same.
    bringToFront(this);
}

void TReminderForm::open() {
    Open1Click();
}

void TReminderForm::quit() {
    Exit1Click();
}

bool TReminderForm::queryClose() {
    bool canClose = true;
    FormCloseQuery(canClose);
    return canClose;
}

void TReminderForm::hideTrayIcon() {
    CoolTrayIcon1->hide();
}

void TReminderForm::withdrawNotifications() {
    notifications_->withdrawAll();
}

void TReminderForm::setNotifier(std::unique_ptr<DesktopNotifier> notifier) {
    notifications_->setNotifier(std::move(notifier));
}

void TReminderForm::setPendingRemindersForm(TPendingRemindersForm* form) {
    pendingRemindersForm_ = form;
    if (form != nullptr) {
        // Either window may go first when the program ends.
        form->setReminderOpener([self = QPointer<TReminderForm>(this)](const std::string& key) {
            return self != nullptr ? self->openFiledReminder(key) : ReminderOpening::NotFiled;
        });
        form->setRepeatKeeper(
            {.ruleOf = [self = QPointer<TReminderForm>(this)](
                           const std::string& key) -> std::optional<RepeatRule> {
                 if (self == nullptr) {
                     return std::nullopt;
                 }
                 const std::optional<RepeatEntry> repeat = self->book_->repeatOf(key);
                 return repeat ? std::optional<RepeatRule>(repeat->rule) : std::nullopt;
             },
             .setRule =
                 [self = QPointer<TReminderForm>(this)](const std::string& key,
                                                        const std::optional<RepeatRule>& rule) {
                     return self != nullptr && self->setRepeatOf(key, rule);
                 }});
    }
}

void TReminderForm::Pending1Click() {
    if (pendingRemindersForm_) {
        bringToFront(pendingRemindersForm_);
    }
}

void TReminderForm::About1Click() {
    if (aboutForm_) {
        bringToFront(aboutForm_);
    }
}

void TReminderForm::Exit1Click() {
    // No close query: a text typed and not yet added is given up.
    if (Application* application = Application::instance()) {
        application->endProgram();
    }
}

void TReminderForm::FormCloseQuery(bool& canClose) {
    if (!isVisible()) {
        if (Application* application = Application::instance()) {
            application->endProgram();
        }
        return;
    }
    hide();
    CoolTrayIcon1->setHint(idleHint());
    requestQuickCheck();
    canClose = false;
}

void TReminderForm::closeEvent(QCloseEvent* event) {
    if (queryClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace memvane
