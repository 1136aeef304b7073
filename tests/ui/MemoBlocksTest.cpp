#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string>

#include "ui/MemoEdit.h"
#include "ui/MemoText.h"

namespace memvane {
namespace {

// Letters that change from one character to the next, so that a piece out
// of place or lost shows.
QString letters(qsizetype length) {
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i) {
        text[i] = QChar(static_cast<char16_t>(u'a' + i % 26));
    }
    return text;
}

qsizetype longestBlock(const QTextDocument& document) {
    qsizetype longest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        longest = std::max<qsizetype>(longest, block.text().size());
    }
    return longest;
}

struct MemoCase {
    const char* name;
    QString text;
    QString memoText;  // what the memo gives back
    int blocks;
};

class MemoBlocksTest : public ::testing::TestWithParam<MemoCase> {
protected:
    QPlainTextEdit memo;
};

TEST_P(MemoBlocksTest, GivesTheTextBackFromBlocksOfBoundedLength) {
    const MemoCase& row = GetParam();
    setMemoText(memo, row.text);
    EXPECT_TRUE(memoTextOf(memo) == row.memoText) << memoTextOf(memo).size();
    EXPECT_EQ(memo.document()->blockCount(), row.blocks);
    EXPECT_LE(longestBlock(*memo.document()), kMemoBlockLength);
    // Undo would lose the marks of a line held in several blocks.
    EXPECT_EQ(memo.isUndoRedoEnabled(), row.text.size() <= kMemoBlockLength);
}

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x94\x94");  // a surrogate pair

const MemoCase kMemoCases[] = {
    {"Empty", QString(), QString(), 1},
    {"ShortLines", QStringLiteral("Call Bob\nat 10\n"), QStringLiteral("Call Bob\nat 10\n"), 3},
    {"LineOfTheBlockLength", letters(kMemoBlockLength), letters(kMemoBlockLength), 1},
    {"LineOneLonger", letters(kMemoBlockLength + 1), letters(kMemoBlockLength + 1), 2},
    {"TenMegabytesOnOneLine", letters(10'000'000) + u'\n', letters(10'000'000) + u'\n',
     10'000'000 / kMemoBlockLength + 2},
    {"LongLinesAmongShortOnes",
     QStringLiteral("a\n") + letters(3 * kMemoBlockLength) + QStringLiteral("\nb"),
     QStringLiteral("a\n") + letters(3 * kMemoBlockLength) + QStringLiteral("\nb"), 5},
    {"CrLfIsOneLineBreak", QStringLiteral("x\r\n") + letters(2 * kMemoBlockLength),
     QStringLiteral("x\n") + letters(2 * kMemoBlockLength), 3},
    // The block ends after the pair, never between its two halves.
    {"SurrogatePairAtTheBlockEnd", letters(kMemoBlockLength - 1) + kEmoji + u'z',
     letters(kMemoBlockLength - 1) + kEmoji + u'z', 2},
};

INSTANTIATE_TEST_SUITE_P(Texts, MemoBlocksTest, ::testing::ValuesIn(kMemoCases),
                         [](const auto& row) { return std::string(row.param.name); });

class MemoBlocksTypingTest : public ::testing::Test {
protected:
    MemoBlocksTypingTest() {
        setMemoText(memo, letters(3 * kMemoBlockLength));
        memo.show();
    }

    // Puts the cursor at a position of the text.
    void moveTo(qsizetype position) {
        QTextCursor cursor = memo.textCursor();
        // Two block breaks stand before the third block's characters.
        cursor.setPosition(static_cast<int>(position + position / kMemoBlockLength));
        memo.setTextCursor(cursor);
    }

    QPlainTextEdit memo;
};

TEST_F(MemoBlocksTypingTest, TextTypedIntoALongLineStaysInThatLine) {
    moveTo(2 * kMemoBlockLength + 5);
    QTest::keyClicks(&memo, "XY");
    QString expected = letters(3 * kMemoBlockLength);
    expected.insert(2 * kMemoBlockLength + 5, QStringLiteral("XY"));
    EXPECT_TRUE(memoTextOf(memo) == expected);
}

TEST_F(MemoBlocksTypingTest, EnterInAContinuingBlockBreaksTheLineThere) {
    moveTo(kMemoBlockLength + 10);
    QTest::keyClick(&memo, Qt::Key_Return);
    QString expected = letters(3 * kMemoBlockLength);
    expected.insert(kMemoBlockLength + 10, u'\n');
    EXPECT_TRUE(memoTextOf(memo) == expected);
}

// A long line shows split where a block ends; the cursor has two positions
// there, the first block's end and the next block's start. Either way a
// key that deletes removes a character of the text, the first press too.
struct SplitKeyCase {
    const char* name;
    qsizetype split;     // the text's position where a block ends
    bool afterTheBreak;  // the cursor at the next block's start
    Qt::Key key;
    int presses;
    qsizetype removedFrom;  // the characters of the text removed
    qsizetype removed;
};

class MemoSplitKeyTest : public ::testing::TestWithParam<SplitKeyCase> {
protected:
    MemoEdit memo;
};

TEST_P(MemoSplitKeyTest, DeletesACharacterOfTheText) {
    const SplitKeyCase& row = GetParam();
    const QString text = letters(3 * kMemoBlockLength);
    setMemoText(memo, text);
    memo.show();
    QTextCursor cursor = memo.textCursor();
    // One block break stands before each later block's characters.
    const qsizetype breaksBefore = row.split / kMemoBlockLength - 1;
    cursor.setPosition(static_cast<int>(row.split + breaksBefore + (row.afterTheBreak ? 1 : 0)));
    memo.setTextCursor(cursor);

    for (int press = 0; press < row.presses; ++press) {
        QTest::keyClick(&memo, row.key);
    }

    QString expected = text;
    expected.remove(row.removedFrom, row.removed);
    EXPECT_TRUE(memoTextOf(memo) == expected)
        << "the memo holds " << memoTextOf(memo).size() << " characters, not " << expected.size();
}

constexpr qsizetype kSplit = kMemoBlockLength;

INSTANTIATE_TEST_SUITE_P(
    Keys, MemoSplitKeyTest,
    ::testing::Values(
        SplitKeyCase{"DeleteAtTheBlockEnd", kSplit, false, Qt::Key_Delete, 1, kSplit, 1},
        SplitKeyCase{"DeleteAtTheNextBlockStart", kSplit, true, Qt::Key_Delete, 1, kSplit, 1},
        SplitKeyCase{"BackspaceAtTheNextBlockStart", kSplit, true, Qt::Key_Backspace, 1, kSplit - 1,
                     1},
        SplitKeyCase{"BackspaceAtTheBlockEnd", kSplit, false, Qt::Key_Backspace, 1, kSplit - 1, 1},
        SplitKeyCase{"DeleteTwiceAtTheSecondSplit", 2 * kSplit, false, Qt::Key_Delete, 2,
                     2 * kSplit, 2},
        SplitKeyCase{"BackspaceTwiceAtTheSecondSplit", 2 * kSplit, true, Qt::Key_Backspace, 2,
                     2 * kSplit - 2, 2}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MemoBlocksTypingTest, AShortTextGivesUndoBack) {
    setMemoText(memo, QStringLiteral("short"));
    EXPECT_TRUE(memo.isUndoRedoEnabled());
    QTest::keyClicks(&memo, "er");
    memo.undo();
    EXPECT_EQ(memoTextOf(memo), QStringLiteral("short"));
}

}  // namespace
}  // namespace memvane
