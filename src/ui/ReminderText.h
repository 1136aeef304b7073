#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace memvane {

// The stored form of a memo's text: the text as 8-bit bytes (Windows-1252
// when every character has a byte there and those bytes are no UTF-8,
// UTF-8 otherwise: utf8ToStoredText) with line breaks written CR LF as in files
// from Windows, every leading and trailing byte of code 32 or below
// removed, then entity-encoded.
std::string storedTextOfMemo(const QString& memoText);

// The text of a stored value as the memo shows it: decoded (EConvertError
// when a character reference is no number), read as UTF-8 or, failing that,
// as Windows-1252, with CR LF, CR and LF each one line break.
QString memoTextOfStored(std::string_view stored);

}  // namespace memvane
