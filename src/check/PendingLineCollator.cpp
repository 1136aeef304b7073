#include "check/PendingLineCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/ucol.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "store/TextCodec.h"

namespace memvane {
namespace {

bool isPosixLocale(const icu::Locale& locale) {
    const std::string_view language = locale.getLanguage();
    return language == "c" || language == "posix" ||
           std::string_view(locale.getVariant()) == "POSIX";
}

icu::Locale chooseLocale(const std::string& localeName) {
    icu::Locale locale = localeName.empty() ? icu::Locale::getDefault()
                                            : icu::Locale::createCanonical(localeName.c_str());
    if (locale.isBogus() || isPosixLocale(locale)) {
        return icu::Locale::getRoot();
    }
    return locale;
}

icu::StringPiece piece(std::string_view text) {
    return icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()));
}

// Whether an element of the set (a character or a string) begins with a
// date character.
bool beginsWithDateCharacter(const icu::UnicodeSet& set) {
    icu::UnicodeSetIterator it(set);
    while (it.next()) {
        const icu::UnicodeString& text = it.getString();
        const char16_t first = text.isEmpty() ? char16_t{0x80} : text.charAt(0);
        if (first < 0x80 && PendingLineCollator::isDateCharacter(static_cast<char>(first))) {
            return true;
        }
    }
    return false;
}

// Whether two lines that agree up to a byte where both hold a different
// digit, all the agreed bytes being date characters, are ordered by those
// two digits alone. They are when the collator maps each date character to
// collation elements of its own whatever follows it (no contraction or
// context mapping begins with one) and gives the ten digits distinct primary
// weights in their numeric order (no numeric collation): the equal
// beginnings give equal weights, and the first different primary weight is
// the digits'. The root collation has no such mapping (a test enumerates
// them); a locale's rules could add one, and those are checked here, at a
// fraction of the cost of enumerating every mapping of the collator.
bool collatorLetsDigitsDecide(const icu::Collator& collator) {
    UErrorCode status = U_ZERO_ERROR;
    if (collator.getAttribute(UCOL_NUMERIC_COLLATION, status) != UCOL_OFF || U_FAILURE(status)) {
        return false;
    }
    const std::unique_ptr<icu::UnicodeSet> tailored(collator.getTailoredSet(status));
    if (U_FAILURE(status) || !tailored) {
        return false;
    }
    if (beginsWithDateCharacter(*tailored)) {
        return false;
    }
    // Distinct primary weights in numeric order: "1z" before "2a" can only
    // come from the digits.
    for (char digit = '0'; digit < '9'; ++digit) {
        const char lower[] = {digit, 'z'};
        const char higher[] = {static_cast<char>(digit + 1), 'a'};
        if (collator.compareUTF8(icu::StringPiece(lower, 2), icu::StringPiece(higher, 2), status) !=
                UCOL_LESS ||
            collator.compareUTF8(icu::StringPiece(higher, 2), icu::StringPiece(lower, 2), status) !=
                UCOL_GREATER ||
            U_FAILURE(status)) {
            return false;
        }
    }
    return true;
}

// The order of two texts that agree up to a byte where both hold a
// different digit, all within both dates: <0 or >0 as that digit says, which
// is the collator's order when collatorLetsDigitsDecide. 0 when the dates do
// not decide. Bytes before the first difference are equal, so they are all
// date characters when they lie within both dates.
int digitOrder(std::string_view a, std::string_view b) {
    const std::size_t i = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (i < PendingLineCollator::dateLength(a) && i < PendingLineCollator::dateLength(b) &&
        isDigit(a[i]) && isDigit(b[i])) {
        return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace

// The ICU collator is made at the first comparison, not with the object:
// its rules and data cost start-up time and memory that a program waiting in
// the tray need not pay before its first due check.
struct PendingLineCollator::Impl {
    icu::Locale locale;
    // Null until the first comparison.
    std::unique_ptr<icu::Collator> collator;
    // See collatorLetsDigitsDecide; checked once for the collator in use.
    bool digitsDecideAfterEqualDates = false;

    void create();
};

void PendingLineCollator::Impl::create() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !made) {
        status = U_ZERO_ERROR;
        made.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !made) {
        throw std::runtime_error(std::string("No collator for the pending list: ") +
                                 u_errorName(status));
    }
    made->setStrength(icu::Collator::SECONDARY);
    // Punctuation and blanks stay significant (ICU's default, set here so a
    // locale's own default cannot turn it off): ignoring them at secondary
    // strength would make "a b" equal "ab" and drop one of the two lines.
    made->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Collator set-up failed: ") + u_errorName(status));
    }
    digitsDecideAfterEqualDates = collatorLetsDigitsDecide(*made);
    collator = std::move(made);
}

// The locale is taken now, so a later change of ICU's default does not
// change the order of this object.
PendingLineCollator::PendingLineCollator(const std::string& localeName)
    : impl_(std::make_unique<Impl>()) {
    impl_->locale = chooseLocale(localeName);
}

const PendingLineCollator::Impl& PendingLineCollator::ready() const {
    // A failed creation throws and is tried again at the next comparison.
    if (!impl_->collator) {
        impl_->create();
    }
    return *impl_;
}

PendingLineCollator::~PendingLineCollator() = default;

bool PendingLineCollator::isAscii(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string PendingLineCollator::toUtf8(std::string_view line) {
    return isAscii(line) ? std::string(line) : storedTextToUtf8(line);
}

int PendingLineCollator::compare(std::string_view a, std::string_view b) const {
    return compareUtf8(toUtf8(a), toUtf8(b));
}

// Most pairs of pending lines differ first in a digit of their dates, which
// decides their order without ICU (where the collator allows it; see
// collatorLetsDigitsDecide). The others go to ICU's compare, which skips
// the common beginning and has a fast path for Latin text; on reminder lines
// it is several times cheaper than building a sort key per line.
int PendingLineCollator::compareUtf8(std::string_view a, std::string_view b) const {
    if (ready().digitsDecideAfterEqualDates) {
        const int order = digitOrder(a, b);
        if (order != 0) {
            return order;
        }
    }
    return compareWithIcu(a, b);
}

std::size_t PendingLineCollator::dateLength(std::string_view line) {
    std::size_t length = 0;
    while (length < line.size() && isDateCharacter(line[length])) {
        ++length;
    }
    return length;
}

int PendingLineCollator::compareWithIcu(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ready().collator->compareUTF8(piece(a), piece(b), status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Collation failed: ") + u_errorName(status));
    }
    return static_cast<int>(result);
}

bool PendingLineCollator::rootMapsDateCharactersAlone() {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> root(
        icu::Collator::createInstance(icu::Locale::getRoot(), status));
    icu::UnicodeSet mappings;
    if (U_SUCCESS(status)) {
        ucol_getContractionsAndExpansions(root->toUCollator(), mappings.toUSet(), nullptr, true,
                                          &status);
    }
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Root collation unreadable: ") + u_errorName(status));
    }
    return !mappings.isEmpty() && !beginsWithDateCharacter(mappings);
}

bool PendingLineCollator::digitsDecideAfterEqualDates() const {
    return ready().digitsDecideAfterEqualDates;
}

std::string PendingLineCollator::localeName() const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = ready().collator->getLocale(ULOC_VALID_LOCALE, status);
    const std::string name = locale.getName();
    return name.empty() ? "root" : name;
}

}  // namespace memvane
