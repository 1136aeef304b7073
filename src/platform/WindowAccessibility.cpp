#include "platform/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QWidget>

#include "platform/ManagedWindow.h"

namespace memvane {

namespace {

// Asked for each class of an object, the most derived first: the name
// "QWidget" comes only for a widget of no class that Qt has an interface
// for, and before Qt's own answer for it.
QAccessibleInterface* windowInterface(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (!isManagedWindow(*widget)) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void installWindowAccessibility() {
    QAccessible::installFactory(&windowInterface);
}

}  // namespace memvane
