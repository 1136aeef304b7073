#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace memvane {

// The memo's text in its stored form (storedTextOfTyped).
std::string storedTextOfMemo(const QString& memoText);

// A stored value as the memo shows it (typedTextOfStored); EConvertError
// when a character reference is no number.
QString memoTextOfStored(std::string_view stored);

}  // namespace memvane
