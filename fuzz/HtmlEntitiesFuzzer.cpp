// The entity encoding on arbitrary bytes: decoding any stored value either
// gives a text or raises a conversion error, and decoding what the encoder
// wrote gives back the text exactly. The encoded text is one line of the
// plain characters and references only, at most six times as long.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/EConvertError.h"
#include "store/HtmlEntities.h"

namespace {

void expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "HtmlEntitiesFuzzer: %s\n", what);
        std::abort();
    }
}

bool isPlain(unsigned char c) {
    return c >= 32 && c <= 122 && c != '&' && c != '=';
}

// Plain characters and "&#<1 to 3 digits>;" references, nothing else.
bool isEncodedForm(std::string_view encoded) {
    std::size_t i = 0;
    while (i < encoded.size()) {
        if (encoded[i] != '&') {
            if (!isPlain(static_cast<unsigned char>(encoded[i]))) {
                return false;
            }
            ++i;
            continue;
        }
        const std::size_t end = encoded.find(';', i);
        if (encoded.substr(i, 2) != "&#" || end == std::string_view::npos || end < i + 3 ||
            end > i + 5) {
            return false;
        }
        for (std::size_t d = i + 2; d < end; ++d) {
            if (encoded[d] < '0' || encoded[d] > '9') {
                return false;
            }
        }
        i = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    try {
        const std::string decoded = memvane::HTMLentitiesDecode(bytes);
        // A reference is at least four characters and gives one.
        expect(decoded.size() <= bytes.size(), "decoding made the text longer");
    } catch (const memvane::EConvertError&) {
        // A hand-edited reference whose digits are no number.
    }

    const std::string encoded = memvane::HTMLentitiesEncode(bytes);
    expect(encoded.size() >= bytes.size() && encoded.size() <= 6 * bytes.size(),
           "encoded length out of bounds");
    expect(isEncodedForm(encoded), "the encoder wrote something other than the stored form");
    expect(memvane::HTMLentitiesDecode(encoded) == bytes, "decode(encode(text)) != text");
    return 0;
}
