#include "check/PendingLineCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "store/TextCodec.h"

namespace memvane {
namespace {

bool IsPosixLocale(const icu::Locale& locale) {
    const std::string_view language = locale.getLanguage();
    return language == "c" || language == "posix" ||
           std::string_view(locale.getVariant()) == "POSIX";
}

icu::Locale ChooseLocale(const std::string& localeName) {
    icu::Locale locale = localeName.empty() ? icu::Locale::getDefault()
                                            : icu::Locale::createCanonical(localeName.c_str());
    if (locale.isBogus() || IsPosixLocale(locale)) {
        return icu::Locale::getRoot();
    }
    return locale;
}

// Reminder texts are mostly ASCII, which needs no code-page conversion.
icu::UnicodeString ToUnicode(std::string_view line) {
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return icu::UnicodeString::fromUTF8(
            icu::StringPiece(line.data(), static_cast<std::int32_t>(line.size())));
    }
    const std::string utf8 = AnsiToUtf8(line);
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

}  // namespace

struct PendingLineCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
};

PendingLineCollator::PendingLineCollator(const std::string& localeName)
    : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(ChooseLocale(localeName), status));
    if (U_FAILURE(status) || !impl_->collator) {
        status = U_ZERO_ERROR;
        impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !impl_->collator) {
        throw std::runtime_error(std::string("No collator for the pending list: ") +
                                 u_errorName(status));
    }
    impl_->collator->setStrength(icu::Collator::SECONDARY);
    // Punctuation and blanks stay significant (ICU's default, set here so a
    // locale's own default cannot turn it off): ignoring them at secondary
    // strength would make "a b" equal "ab" and drop one of the two lines.
    impl_->collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Collator set-up failed: ") + u_errorName(status));
    }
}

PendingLineCollator::~PendingLineCollator() = default;

int PendingLineCollator::Compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = impl_->collator->compare(ToUnicode(a), ToUnicode(b), status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Collation failed: ") + u_errorName(status));
    }
    return static_cast<int>(result);
}

std::string PendingLineCollator::SortKey(std::string_view line) const {
    const icu::UnicodeString text = ToUnicode(line);
    std::string key(64, '\0');
    for (;;) {
        // The returned length counts the key's closing zero byte.
        const std::int32_t needed =
            impl_->collator->getSortKey(text, reinterpret_cast<std::uint8_t*>(key.data()),
                                        static_cast<std::int32_t>(key.size()));
        if (needed <= 0) {
            throw std::runtime_error("Collation failed: no sort key");
        }
        const auto length = static_cast<std::size_t>(needed);
        if (length <= key.size()) {
            key.resize(length - 1);
            return key;
        }
        key.resize(length);
    }
}

std::string PendingLineCollator::LocaleName() const {
    UErrorCode status = U_ZERO_ERROR;
    return impl_->collator->getLocale(ULOC_VALID_LOCALE, status).getName();
}

}  // namespace memvane
