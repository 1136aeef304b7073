#pragma once

#include <QString>
#include <QtGlobal>

class QPlainTextEdit;
class QTextCursor;

namespace memvane {

// Qt lays out each block (line) of a text document whole, again at every
// change to it, in time that grows with its length and faster than that for
// a run without a place to break: a reminder of megabytes on one line would
// freeze the memo for minutes. A line longer than this is held in several
// blocks of at most this many characters, each after the first marked as
// continuing the line of the block before it; the memo's text joins them
// again. On screen such a line breaks where a block ends.
inline constexpr qsizetype kMemoBlockLength = 4096;

// Replaces the memo's text. Undo and redo are off while a line is held in
// several blocks: undoing the join or the split of two blocks would lose
// the mark and put a line break into the text.
void setMemoText(QPlainTextEdit& memo, const QString& text);

// The memo's text: its lines joined by line feeds, a line held in several
// blocks joined whole. Line and paragraph separators typed into a line stay
// as they are.
QString memoTextOf(const QPlainTextEdit& memo);

// Where a line is held in two blocks, one place in the text has two cursor
// positions: the end of the first block and the start of the next. A key
// that deletes there must act on the text's next (or previous) character,
// not on the break between the blocks, which is not in the text. Moves the
// cursor to the position of that place on the side the deletion goes to;
// elsewhere the cursor stays.
enum class DeletionSide { Forward, Backward };
void moveToDeletionSide(QTextCursor& cursor, DeletionSide side);

}  // namespace memvane
