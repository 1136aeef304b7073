// The date formatting on arbitrary formats, date-time values (not a number
// and infinities included) and locale values: it never fails and never
// writes more than 256 bytes. Making a key of any value gives 14 digits.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/DateFormat.h"
#include "store/DateTime.h"
#include "store/LocaleValues.h"
#include "store/ReminderKey.h"

namespace {

void expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "DateFormatFuzzer: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Any bit pattern: NaN, infinities, denormals and far-off dates too.
    const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
    double days = 0;
    static_assert(sizeof days == sizeof bits);
    std::memcpy(&days, &bits, sizeof days);
    if (input.ConsumeBool()) {
        // Mostly values within the calendar's range, where formatting works
        // on real fields.
        days = input.ConsumeFloatingPointInRange<double>(-693593.0, 2958466.0);
    }
    const memvane::DateTime value = memvane::DateTime::fromDays(days);
    memvane::LocaleValues locale;
    if (input.ConsumeBool()) {
        for (std::string& name : locale.shortMonthNames) {
            name = input.ConsumeRandomLengthString(40);
        }
        locale.timeSeparator = input.ConsumeRandomLengthString(8);
    }
    const std::string format = input.ConsumeRemainingBytesAsString();

    const std::string text = memvane::formatDateTime(format, value, locale);
    expect(text.size() <= memvane::kMaxFormattedLength, "the formatted text is too long");

    const std::string key = memvane::makeKey(value);
    expect(key.size() == memvane::kReminderKeyLength &&
               key.find_first_not_of("0123456789") == std::string::npos,
           "a key is not 14 digits");
    return 0;
}
