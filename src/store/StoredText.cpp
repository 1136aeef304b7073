#include "store/StoredText.h"

#include "store/HtmlEntities.h"
#include "store/TextCodec.h"

namespace memvane {

namespace {

constexpr std::string_view kLineSeparator = "\u2028";
constexpr std::string_view kParagraphSeparator = "\u2029";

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

std::string replacedAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

// Every line break of the typed text as CR LF; a lone CR is no line break
// of the memo's and stays as it is.
std::string withCrLfLineBreaks(std::string_view text) {
    std::string lines = replacedAll(text, kParagraphSeparator, "\n");
    lines = replacedAll(lines, kLineSeparator, "\n");
    lines = replacedAll(lines, "\r\n", "\n");
    return replacedAll(lines, "\n", "\r\n");
}

}  // namespace

std::string storedTextOfTyped(std::string_view typedUtf8) {
    // Windows-1252 where the text allows it, so that the Windows version
    // shows it too; UTF-8 otherwise. Either reads back as typed.
    const std::string bytes = utf8ToStoredText(withCrLfLineBreaks(typedUtf8));
    return HTMLentitiesEncode(trimmed(bytes));
}

std::string typedTextOfStored(std::string_view stored) {
    const std::string text = storedTextToUtf8(HTMLentitiesDecode(stored));
    return replacedAll(replacedAll(text, "\r\n", "\n"), "\r", "\n");
}

}  // namespace memvane
