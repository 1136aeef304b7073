#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace memvane {

struct LocaleValues;

// The memo's text in its stored form (storedTextOfTyped).
std::string storedTextOfMemo(const QString& memoText);

// A stored value as the memo shows it (typedTextOfStored); EConvertError
// when a character reference is no number.
QString memoTextOfStored(std::string_view stored);

// A reminder key's date as the pending list shows it, by which messages
// name a reminder; EConvertError when the key does not parse.
QString listDateOfKey(const std::string& key, const LocaleValues& locale);

}  // namespace memvane
