/*
 * Passes reminder text between Qt strings and the store's std::string forms, crossing over in
 * UTF-8.
 */
#include "ui/ReminderText.h"

#include <QByteArray>

#include "store/DateFormat.h"
#include "store/ReminderKey.h"
#include "store/StoredText.h"
#include "store/TextCodec.h"

namespace memvane {

std::string storedTextOfMemo(const QString& memoText) {
    const QByteArray utf8 = memoText.toUtf8();
    // The view borrows the bytes of `utf8`, which therefore has to be a named local that outlives
    // this call.
    return storedTextOfTyped(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString memoTextOfStored(std::string_view stored) {
    const std::string text = typedTextOfStored(stored);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString listDateOfKey(const std::string& key, const LocaleValues& locale) {
    // The formatted date is in the stored form, so it becomes UTF-8 before Qt reads it.
    const std::string date = storedTextToUtf8(formatListDate(parseKey(key, locale), locale));
    return QString::fromUtf8(date.data(), static_cast<qsizetype>(date.size()));
}

}  // namespace memvane
