/*
 * Finds the date and time separators by scanning the locale's strftime formats, not by formatting
 * a sample. A scanner steps from one conversion to the next, and the literal text between two
 * neighbours counts only if it passes a separator test; an empty string means "none found"
 * throughout. The system reading starts from the fallbacks and replaces a value only when the
 * locale gives something usable, so a result can mix both.
 */
#include "store/LocaleValues.h"

#include <langinfo.h>

#include <cstddef>
#include <optional>
#include <utility>

namespace memvane {

namespace {

constexpr std::size_t kMaxSeparatorLength = 4;

// One conversion of a strftime format: where it starts and ends, and its
// conversion character.
struct Conversion {
    // The range is half-open: `begin` is the "%" and `end` is one past the specifier. In "%-d.%m"
    // the first conversion is 0 to 3 and the next begins at 4, which leaves "." between them.
    std::size_t begin = 0;
    std::size_t end = 0;
    char specifier = 0;
};

// Finds the next conversion at or after `from`, skipping the flags, width
// and E/O modifiers that glibc allows between "%" and the specifier.
std::optional<Conversion> nextConversion(std::string_view format, std::size_t from) {
    std::size_t percent = format.find('%', from);
    while (percent != std::string_view::npos) {
        std::size_t pos = percent + 1;
        while (pos < format.size() &&
               std::string_view("_-0^#").find(format[pos]) != std::string_view::npos) {
            ++pos;
        }
        while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
            ++pos;
        }
        if (pos < format.size() && (format[pos] == 'E' || format[pos] == 'O')) {
            ++pos;
        }
        // The format stops in the middle of a conversion, so no text is left to search.
        if (pos >= format.size()) {
            return std::nullopt;
        }
        if (format[pos] != '%') {
            return Conversion{percent, pos + 1, format[pos]};
        }
        // "%%" is a literal percent sign, not a conversion.
        percent = format.find('%', pos + 1);
    }
    return std::nullopt;
}

// Tests bytes, not characters: the bytes of a multi-byte UTF-8 character lie outside these ASCII
// ranges, so such text is refused.
bool isSeparator(std::string_view text) {
    if (text.empty() || text.size() > kMaxSeparatorLength) {
        return false;
    }
    for (const char c : text) {
        const bool blank = c == ' ';
        const bool punctuation = (c >= '!' && c <= '/') || (c >= ':' && c <= '@') ||
                                 (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
        // "%" has to be excluded by hand because it lies between "!" and "/". It can turn up here
        // since nextConversion steps over "%%": in "%H%%%M" the text between the fields is "%%".
        if ((!blank && !punctuation) || c == '%') {
            return false;
        }
    }
    return true;
}

// The literal text after a conversion, up to the next conversion (which
// must exist: a trailing text separates nothing).
std::string textAfter(std::string_view format, const Conversion& conversion) {
    const std::optional<Conversion> next = nextConversion(format, conversion.end);
    if (!next) {
        return {};
    }
    // Adjacent conversions, as in "%H%M", give an empty text, which isSeparator refuses.
    const std::string_view text = format.substr(conversion.end, next->begin - conversion.end);
    return isSeparator(text) ? std::string(text) : std::string();
}

std::string langInfo(nl_item item) {
    // Copied at once, because a later nl_langinfo or setlocale call may overwrite the string it
    // points to.
    const char* value = nl_langinfo(item);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

// Fields before the hour are passed over, and the first hour field decides: "%p %I:%M" skips "%p"
// and gives ":".
std::string timeSeparatorOfFormat(std::string_view timeFormat) {
    for (std::optional<Conversion> conversion = nextConversion(timeFormat, 0); conversion;
         conversion = nextConversion(timeFormat, conversion->end)) {
        switch (conversion->specifier) {
            case 'T':
            case 'R':
                return ":";
            case 'H':
            case 'I':
            case 'k':
            case 'l':
                return textAfter(timeFormat, *conversion);
            default:
                break;
        }
    }
    return {};
}

// Only the first conversion is examined. For "%d.%m.%Y" it ends at 2 and the next begins at 3,
// which gives "."; the second separator is not compared.
std::string dateSeparatorOfFormat(std::string_view dateFormat) {
    const std::optional<Conversion> first = nextConversion(dateFormat, 0);
    if (!first) {
        return {};
    }
    switch (first->specifier) {
        case 'D':
            return "/";
        case 'F':
            return "-";
        default:
            return textAfter(dateFormat, *first);
    }
}

LocaleValues readSystemLocaleValues() {
    LocaleValues values;
    static constexpr nl_item kMonthItems[12] = {ABMON_1, ABMON_2,  ABMON_3,  ABMON_4,
                                                ABMON_5, ABMON_6,  ABMON_7,  ABMON_8,
                                                ABMON_9, ABMON_10, ABMON_11, ABMON_12};
    for (std::size_t i = 0; i < values.shortMonthNames.size(); ++i) {
        std::string name = langInfo(kMonthItems[i]);
        if (!name.empty()) {
            values.shortMonthNames[i] = std::move(name);
        }
    }

    // Some locales give their time format as "%r", the 12-hour format.
    std::string timeSeparator = timeSeparatorOfFormat(langInfo(T_FMT));
    // "%r" matches no case of the time search and so arrives here as empty. A 12-hour format such
    // as "%I:%M:%S %p" then supplies ":".
    if (timeSeparator.empty()) {
        timeSeparator = timeSeparatorOfFormat(langInfo(T_FMT_AMPM));
    }
    if (!timeSeparator.empty()) {
        values.timeSeparator = std::move(timeSeparator);
    }

    std::string dateSeparator = dateSeparatorOfFormat(langInfo(D_FMT));
    if (!dateSeparator.empty()) {
        values.dateSeparator = std::move(dateSeparator);
    }

    // This item is the text itself, not a format, so it needs no scan.
    std::string decimalSeparator = langInfo(RADIXCHAR);
    if (!decimalSeparator.empty()) {
        values.decimalSeparator = std::move(decimalSeparator);
    }
    return values;
}

}  // namespace memvane
