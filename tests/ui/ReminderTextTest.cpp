#include <gtest/gtest.h>

#include <QString>

#include "store/EConvertError.h"
#include "ui/ReminderText.h"

namespace memvane {
namespace {

// A text document may give the memo's line breaks as Unicode paragraph and
// line separators, and characters beyond the BMP come as surrogate pairs;
// each comes back as typed.
TEST(MemoTextTest, WhatTheMemoHoldsRoundTrips) {
    const QString typed = QString::fromUtf8("Zo\u00eb & Co\n\u00c3\u00a9 \U0001F514 bell");
    EXPECT_EQ(memoTextOfStored(storedTextOfMemo(typed)), typed);

    QString separated = typed;
    separated.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    separated += QChar::LineSeparator + QStringLiteral("x");
    EXPECT_EQ(memoTextOfStored(storedTextOfMemo(separated)), typed + QStringLiteral("\nx"));
}

TEST(MemoTextTest, StoredFormIsTheCoreOne) {
    EXPECT_EQ(storedTextOfMemo(QString::fromUtf8(" Caf\u00e9\n")), "Caf&#233;");
    EXPECT_EQ(memoTextOfStored("a&#13;&#10;b"), QStringLiteral("a\nb"));
    EXPECT_THROW(memoTextOfStored("x&#ab;"), EConvertError);
}

}  // namespace
}  // namespace memvane
