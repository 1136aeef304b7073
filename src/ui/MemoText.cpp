#include "ui/MemoText.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace memvane {

namespace {

// The user state of a block that continues the line of the block before it.
// Splitting a block keeps the state in its first part, so a line break typed
// into such a block starts a line of its own after it.
constexpr int kContinuesLine = 1;

// The characters that end a block when a plain text is put into a document.
bool endsBlock(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);  // a frame's beginning and end
}

}  // namespace

void setMemoText(QPlainTextEdit& memo, const QString& givenText) {
    // CR LF as one line break, as the stored text means it: the positions
    // below count one character for each block break.
    QString text = givenText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The text with a paragraph separator wherever a line reaches the block
    // length, and the positions where a continuing block starts: a
    // separator takes one position in the document as in this text.
    QString blocks;
    std::vector<qsizetype> continuations;
    blocks.reserve(text.size() + text.size() / kMemoBlockLength + 1);
    const QChar* const begin = text.constData();
    const qsizetype size = text.size();
    qsizetype run = 0;  // characters since the last block's start
    qsizetype copied = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (endsBlock(begin[i])) {
            run = 0;
            continue;
        }
        // A surrogate pair that does not fit whole goes to the next block.
        const qsizetype width = begin[i].isHighSurrogate() ? 2 : 1;
        if (run + width > kMemoBlockLength) {
            blocks.append(begin + copied, i - copied);
            blocks.append(QChar::ParagraphSeparator);
            copied = i;
            continuations.push_back(blocks.size());
            run = 0;
        }
        ++run;
    }
    blocks.append(begin + copied, size - copied);

    memo.setPlainText(blocks);
    QTextDocument& document = *memo.document();
    for (const qsizetype position : continuations) {
        document.findBlock(static_cast<int>(position)).setUserState(kContinuesLine);
    }
    memo.setUndoRedoEnabled(continuations.empty());
}

QString memoTextOf(const QPlainTextEdit& memo) {
    const QTextDocument& document = *memo.document();
    QString text;
    text.reserve(std::max(document.characterCount() - 1, 0));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin() && block.userState() != kContinuesLine) {
            text += u'\n';
        }
        text += block.text();
    }
    return text;
}

void moveToDeletionSide(QTextCursor& cursor, DeletionSide side) {
    if (side == DeletionSide::Forward) {
        // An empty continuing block is a position of the same place too.
        for (QTextBlock next = cursor.block().next();
             cursor.atBlockEnd() && next.isValid() && next.userState() == kContinuesLine;
             next = cursor.block().next()) {
            cursor.setPosition(next.position());
        }
        return;
    }
    for (QTextBlock block = cursor.block();
         cursor.atBlockStart() && block.userState() == kContinuesLine && block.previous().isValid();
         block = cursor.block()) {
        cursor.setPosition(block.position() - 1);
    }
}

}  // namespace memvane
