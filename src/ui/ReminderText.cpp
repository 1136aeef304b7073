#include "ui/ReminderText.h"

#include <QByteArray>

#include "store/StoredText.h"

namespace memvane {

std::string storedTextOfMemo(const QString& memoText) {
    const QByteArray utf8 = memoText.toUtf8();
    return storedTextOfTyped(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString memoTextOfStored(std::string_view stored) {
    const std::string text = typedTextOfStored(stored);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace memvane
