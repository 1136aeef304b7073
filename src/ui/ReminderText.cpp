#include "ui/ReminderText.h"

#include <QByteArray>
#include <QChar>

#include "store/HtmlEntities.h"
#include "store/TextCodec.h"

namespace memvane {

namespace {

bool isBlankOrControl(char byte) {
    return static_cast<unsigned char>(byte) <= 32;
}

std::string_view trimmed(std::string_view bytes) {
    while (!bytes.empty() && isBlankOrControl(bytes.front())) {
        bytes.remove_prefix(1);
    }
    while (!bytes.empty() && isBlankOrControl(bytes.back())) {
        bytes.remove_suffix(1);
    }
    return bytes;
}

}  // namespace

std::string storedTextOfMemo(const QString& memoText) {
    QString text = memoText;
    // A text document may hold Unicode line and paragraph separators where
    // a plain text holds line feeds.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray utf8 = text.toUtf8();
    // Windows-1252 where the text allows it, so that the Windows version
    // shows it too; UTF-8 otherwise. Either reads back as typed.
    const std::string bytes =
        utf8ToStoredText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return HTMLentitiesEncode(trimmed(bytes));
}

QString memoTextOfStored(std::string_view stored) {
    const std::string text = storedTextToUtf8(HTMLentitiesDecode(stored));
    QString memoText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    memoText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memoText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return memoText;
}

}  // namespace memvane
