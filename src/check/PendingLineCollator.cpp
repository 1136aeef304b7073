#include "check/PendingLineCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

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

icu::StringPiece Piece(std::string_view text) {
    return icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()));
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

bool PendingLineCollator::IsAscii(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string PendingLineCollator::ToUtf8(std::string_view line) {
    return IsAscii(line) ? std::string(line) : AnsiToUtf8(line);
}

int PendingLineCollator::Compare(std::string_view a, std::string_view b) const {
    return CompareUtf8(ToUtf8(a), ToUtf8(b));
}

// ICU's compare skips the common beginning (pending lines share their date's
// leading digits) and has a fast path for Latin text; on reminder lines it
// is several times cheaper than building a sort key per line.
int PendingLineCollator::CompareUtf8(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = impl_->collator->compareUTF8(Piece(a), Piece(b), status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Collation failed: ") + u_errorName(status));
    }
    return static_cast<int>(result);
}

std::string PendingLineCollator::LocaleName() const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = impl_->collator->getLocale(ULOC_VALID_LOCALE, status);
    const std::string name = locale.getName();
    return name.empty() ? "root" : name;
}

}  // namespace memvane
