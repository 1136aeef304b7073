#include "store/TextCodec.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace memvane {

namespace {

// Windows-1252 for the bytes 0x80-0x9F. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the
// same number, as Windows itself converts them.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut sequences.
bool isValidUtf8(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;  // bounds of the second byte
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) {
                low = 0xA0;
            } else if (c == 0xED) {
                high = 0x9F;
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) {
                low = 0x90;
            } else if (c == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false;
        }
        if (n - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (!isContinuation(static_cast<unsigned char>(bytes[i + k]))) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first byte or character it cannot map,
// instead of putting a substitute in its place.
Converter openStrictConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// Bytes in one encoding to bytes in another, through UTF-16; nothing when a
// byte sequence or a character has no place in the other encoding.
std::optional<std::string> convert(const char* from, const char* to, std::string_view bytes) {
    if (bytes.empty()) {
        return std::string();
    }
    const Converter source = openStrictConverter(from);
    const Converter target = openStrictConverter(to);
    if (!source || !target || bytes.size() > static_cast<std::size_t>(INT32_MAX / 4)) {
        return std::nullopt;
    }
    const auto size = static_cast<int32_t>(bytes.size());
    // No encoding here takes fewer bytes per UTF-16 unit than one.
    std::vector<UChar> units(bytes.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t unitCount =
        ucnv_toUChars(source.get(), units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                      size, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // At most four bytes per UTF-16 unit in any of them.
    std::string out(static_cast<std::size_t>(unitCount) * 4 + 1, '\0');
    const int32_t length =
        ucnv_fromUChars(target.get(), out.data(), static_cast<int32_t>(out.size()), units.data(),
                        unitCount, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

const char* converterName(FileTextEncoding encoding) {
    return encoding == FileTextEncoding::Utf16Be ? "UTF-16BE" : "UTF-16LE";
}

// Every byte read as Windows-1252.
std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c <= 0x9F) {
            appendUtf8(out, kCp1252High[c - 0x80U]);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

std::string storedTextToUtf8(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
}

std::string storedTextPrefixToUtf8(std::string_view bytes, std::size_t maxBytes) {
    if (bytes.size() <= maxBytes) {
        return storedTextToUtf8(bytes);
    }
    if (!isValidUtf8(bytes)) {
        return cp1252ToUtf8(bytes.substr(0, maxBytes));
    }
    std::size_t end = maxBytes;
    while (end > 0 && isContinuation(static_cast<unsigned char>(bytes[end]))) {
        --end;
    }
    return std::string(bytes.substr(0, end));
}

std::string utf8ToStoredText(std::string_view utf8) {
    if (isAscii(utf8)) {
        return std::string(utf8);
    }
    std::optional<std::string> ansi = convert("UTF-8", "windows-1252", utf8);
    // The Windows-1252 bytes only when they read back as the same text; that
    // also rules out every one of them that is valid UTF-8.
    if (!ansi || storedTextToUtf8(*ansi) != utf8) {
        return std::string(utf8);
    }
    return std::move(*ansi);
}

FileTextEncoding encodingOfFileBytes(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        return FileTextEncoding::Utf16Le;
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return FileTextEncoding::Utf16Be;
    }
    return FileTextEncoding::Bytes;
}

std::optional<std::string> utf16ToUtf8(std::string_view bytes, FileTextEncoding encoding) {
    return convert(converterName(encoding), "UTF-8", bytes);
}

std::optional<std::string> utf8ToUtf16(std::string_view text, FileTextEncoding encoding) {
    return convert("UTF-8", converterName(encoding), text);
}

}  // namespace memvane
