#include "store/HtmlEntities.h"

#include <cstddef>
#include <cstdint>

#include "store/IntConversion.h"

namespace memvane {

namespace {

bool isPlain(unsigned char c) {
    return c >= 32 && c <= 122 && c != '&' && c != '=';
}

void appendReference(std::string& out, unsigned char c) {
    out += "&#";
    if (c >= 100) {
        out += static_cast<char>('0' + c / 100);
    }
    if (c >= 10) {
        out += static_cast<char>('0' + c / 10 % 10);
    }
    out += static_cast<char>('0' + c % 10);
    out += ';';
}

// The byte a reference stands for: its value modulo 256, taken as the
// non-negative remainder so that "&#-1;" is the byte 255 like "&#255;".
char byteOf(std::int32_t value) {
    const std::int32_t rest = value % 256;
    return static_cast<char>(static_cast<unsigned char>(rest < 0 ? rest + 256 : rest));
}

}  // namespace

std::string HTMLentitiesEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlain(c)) {
            out += ch;
        } else {
            appendReference(out, c);
        }
    }
    return out;
}

std::string HTMLentitiesDecode(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    appendHTMLentitiesDecoded(out, encoded);
    return out;
}

void appendHTMLentitiesDecoded(std::string& out, std::string_view encoded) {
    const std::size_t n = encoded.size();
    std::size_t i = 0;
    while (i < n) {
        // Plain text up to the next "&" goes over in one piece.
        const std::size_t amp = encoded.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(encoded.substr(i));
            return;
        }
        out.append(encoded.substr(i, amp - i));
        i = amp;
        if (i + 1 < n && encoded[i + 1] == '#') {
            // The reference ends at the nearest ";" one, two or three
            // characters after the "#"; anything longer is plain text.
            std::size_t end = 0;
            for (std::size_t k = 3; k <= 5; ++k) {
                if (i + k < n && encoded[i + k] == ';') {
                    end = i + k;
                    break;
                }
            }
            if (end != 0) {
                out += byteOf(parseInt(encoded.substr(i + 2, end - i - 2)));
                i = end + 1;
                continue;
            }
        }
        out += '&';
        ++i;
    }
}

}  // namespace memvane
