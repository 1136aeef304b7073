#include "platform/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <utility>

#include "platform/IconList.h"
#include "platform/TrayActivation.h"

namespace memvane {

namespace {

// The first characters of a text, never splitting a surrogate pair.
QString firstCharacters(const QString& text, int count) {
    if (text.size() <= count) {
        return text;
    }
    auto cut = static_cast<qsizetype>(count);
    if (text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return text.left(cut);
}

}  // namespace

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent), cycleTimer_(this, kDefaultCycleInterval, false), watch_(this) {
    connect(&cycleTimer_, &Timer::timeout, this, &TrayIcon::cycleStep);
    connect(&watch_, &TrayWatch::trayAppeared, this, &TrayIcon::onTrayAppeared);
}

TrayIcon::~TrayIcon() {
    // The icon leaves the notification area with the QSystemTrayIcon; the
    // icon list may already be gone, so nothing refers to it any more.
    iconList_ = nullptr;
}

void TrayIcon::setHint(const QString& text) {
    QString hint = firstCharacters(text, kMaxHintLength);
    // Over StatusNotifierItem every setToolTip reaches the host as a
    // NewToolTip signal, an unchanged text too.
    if (hint == hint_) {
        return;
    }
    hint_ = std::move(hint);
    if (trayIcon_ != nullptr) {
        trayIcon_->setToolTip(hint_);
    }
}

void TrayIcon::setIconList(const IconList* list) {
    iconList_ = list;
    iconIndex_ = 0;
    if (iconList_ && !iconList_->isEmpty()) {
        showPicture(iconList_->icon(0));
    }
    updateCycleTimer();
}

void TrayIcon::setIconIndex(int index) {
    if (!iconList_ || iconList_->isEmpty()) {
        iconIndex_ = 0;
        return;
    }
    iconIndex_ = std::clamp(index, 0, iconList_->count() - 1);
    showPicture(iconList_->icon(iconIndex_));
}

void TrayIcon::setCycleIcons(bool cycle) {
    cycleIcons_ = cycle;
    if (cycle) {
        setIconIndex(0);
    }
    updateCycleTimer();
}

void TrayIcon::setCycleInterval(int milliseconds) {
    cycleTimer_.setInterval(milliseconds);
}

void TrayIcon::setPopupMenu(QMenu* menu) {
    popupMenu_ = menu;
    // Qt opens this menu at the cursor on a right-button press.
    if (trayIcon_ != nullptr) {
        trayIcon_->setContextMenu(menu);
    }
}

QSystemTrayIcon& TrayIcon::systemTrayIcon() {
    if (trayIcon_ == nullptr) {
        trayIcon_ = new QSystemTrayIcon(this);
        trayIcon_->setIcon(currentIcon_);
        trayIcon_->setToolTip(hint_);
        trayIcon_->setContextMenu(popupMenu_);
        connect(trayIcon_, &QSystemTrayIcon::activated, this, &TrayIcon::handleActivation);
    }
    return *trayIcon_;
}

void TrayIcon::show() {
    shown_ = true;
    if (trayIcon_ != nullptr || watch_.isTrayAvailable()) {
        systemTrayIcon().show();
    }
    watch_.start();
}

void TrayIcon::hide() {
    shown_ = false;
    watch_.stop();
    if (trayIcon_ != nullptr) {
        trayIcon_->hide();
    }
}

void TrayIcon::cycleStep() {
    if (!iconList_ || iconList_->isEmpty()) {
        return;
    }
    iconIndex_ = (iconIndex_ + 1) % iconList_->count();
    showPicture(iconList_->icon(iconIndex_));
}

void TrayIcon::handleActivation(QSystemTrayIcon::ActivationReason reason) {
    if (runsDefaultItem(reason, detectTrayProtocol())) {
        runDefaultItem();
    }
}

void TrayIcon::runDefaultItem() {
    if (!popupMenu_) {
        return;
    }
    QAction* item = popupMenu_->defaultAction();
    if (item && item->isEnabled()) {
        item->trigger();
    }
}

void TrayIcon::showPicture(const QIcon& picture) {
    currentIcon_ = picture;
    if (trayIcon_ != nullptr) {
        trayIcon_->setIcon(picture);
    }
}

void TrayIcon::updateCycleTimer() {
    // A cycle that is already running keeps its rhythm: enabling an enabled
    // timer does not restart it. One picture needs no timer at all.
    const bool needed = cycleIcons_ && iconList_ && iconList_->count() > 1;
    cycleTimer_.setEnabled(needed);
}

void TrayIcon::onTrayAppeared() {
    if (!shown_) {
        return;
    }
    if (trayIcon_ == nullptr) {
        // The first notification area: Qt's one-time choice sees it.
        systemTrayIcon().show();
        return;
    }
    // Qt looks for an XEmbed tray only when the icon is shown; one that
    // appears later is reached by showing the icon again.
    trayIcon_->hide();
    trayIcon_->show();
}

}  // namespace memvane
