#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BringToFront.h"
#include "ui/PendingLinesModel.h"
#include "ui/PendingRemindersForm.h"
#include "ui/PendingTable.h"

namespace memvane {
namespace {

using Lines = std::vector<std::string>;

constexpr int kDate = PendingLinesModel::kDateColumn;
constexpr int kReminder = PendingLinesModel::kReminderColumn;

class PendingRemindersFormTest : public ::testing::Test {
protected:
    PendingRemindersFormTest() : grid_(builtGrid(form_)) {}

    // Built now, as a first showing would, so that tests reach it.
    static PendingTable& builtGrid(TPendingRemindersForm& form) {
        form.ensureControls();
        return *form.findChild<PendingTable*>("ValueListEditor1");
    }

    QString cellText(int row, int column) const {
        return grid_.model()->index(row, column).data().toString();
    }

    TPendingRemindersForm form_;
    PendingTable& grid_;
};

TEST_F(PendingRemindersFormTest, IsAHiddenSizeableToolWindowAtItsStartingPlace) {
    EXPECT_EQ(form_.findChildren<PendingTable*>().size(), 1);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.objectName(), "PendingRemindersForm");
    EXPECT_EQ(form_.windowTitle(), "Pending Reminders");
    EXPECT_EQ(form_.windowType(), Qt::Tool);
    EXPECT_TRUE(form_.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form_.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form_.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_EQ(form_.size(), QSize(597, 244));
    EXPECT_EQ(form_.pos(), QPoint(252, 111));
    EXPECT_EQ(form_.minimumSize(), QSize(0, 0)) << "the user can make it small";
    EXPECT_EQ(form_.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST(PendingRemindersFormGridTest, LinesGivenBeforeTheGridIsBuiltAreShownWhenItIs) {
    TPendingRemindersForm form;
    // The grid waits for the first showing; the lines wait with the form.
    EXPECT_EQ(form.findChild<PendingTable*>(), nullptr);
    const Lines lines = {"2024-03-05 09:00:00 am=first", "2024-03-06 09:00:00 am=second"};
    form.setLines({.lines = lines});
    EXPECT_EQ(form.lines(), lines);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto* grid = form.findChild<PendingTable*>(QStringLiteral("ValueListEditor1"));
    ASSERT_NE(grid, nullptr);
    const QAbstractItemModel& model = *grid->model();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1, kDate).data().toString(), "2024-03-06 09:00:00 am");
    EXPECT_EQ(model.index(1, kReminder).data().toString(), "second");
    EXPECT_EQ(form.lines(), lines);
    EXPECT_EQ(grid->geometry(), form.rect());
    form.hide();
}

TEST_F(PendingRemindersFormTest, GridFillsTheWindowAndKeepsItsColumnsOnResize) {
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    EXPECT_EQ(grid_.geometry(), form_.rect());
    const int dateWidth = grid_.columnWidth(kDate);

    form_.resize(800, 400);
    QTest::qWait(0);
    EXPECT_EQ(grid_.geometry(), form_.rect());
    EXPECT_EQ(grid_.columnWidth(kDate), dateWidth);
    EXPECT_EQ(grid_.columnWidth(kReminder), 540);
    form_.hide();
}

TEST_F(PendingRemindersFormTest, HasTwoTitledColumnsFixedRowsAndGridLines) {
    const QHeaderView& titles = *grid_.horizontalHeader();
    ASSERT_EQ(grid_.model()->columnCount(), 2);
    EXPECT_EQ(grid_.model()->headerData(kDate, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(grid_.model()->headerData(kReminder, Qt::Horizontal).toString(), "Reminder");
    // At least the design's 129 px: wider where the font needs it (below).
    EXPECT_GE(grid_.columnWidth(kDate), 129);
    EXPECT_EQ(grid_.columnWidth(kReminder), 540);
    EXPECT_FALSE(titles.isHidden());
    EXPECT_EQ(titles.height(), 18);
    EXPECT_EQ(titles.sectionResizeMode(kDate), QHeaderView::Interactive);
    EXPECT_EQ(titles.sectionResizeMode(kReminder), QHeaderView::Interactive);
    EXPECT_FALSE(titles.stretchLastSection());
    EXPECT_FALSE(titles.sectionsMovable());

    const QHeaderView& rows = *grid_.verticalHeader();
    EXPECT_TRUE(rows.isHidden());
    EXPECT_EQ(rows.sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_FALSE(rows.sectionsMovable());
    EXPECT_TRUE(grid_.showGrid());
    EXPECT_EQ(grid_.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(grid_.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    grid_.setLines(
        {.lines = {"2024-03-05 01:00:00 pm=one", "2024-03-05 02:00:00 pm=two\r\nlines"}});
    EXPECT_EQ(grid_.rowHeight(0), 18);
    EXPECT_EQ(grid_.rowHeight(1), 18);
}

TEST_F(PendingRemindersFormTest, AnEmptyListShowsOneEmptyRow) {
    EXPECT_EQ(grid_.model()->rowCount(), 1) << "at creation";
    EXPECT_EQ(cellText(0, kDate), "");
    EXPECT_EQ(cellText(0, kReminder), "");

    grid_.setLines({.lines = {"a=1", "b=2", "c=3"}});
    EXPECT_EQ(grid_.model()->rowCount(), 3);
    grid_.setLines({});
    EXPECT_EQ(grid_.model()->rowCount(), 1);
    EXPECT_EQ(cellText(0, kReminder), "");
    grid_.setLines({.lines = {"only=one"}});
    EXPECT_EQ(grid_.model()->rowCount(), 1);
    EXPECT_EQ(cellText(0, kReminder), "one");
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

struct CellCase {
    const char* name;
    std::string line;
    QString date;
    QString reminder;
};

class PendingCellTest : public PendingRemindersFormTest,
                        public ::testing::WithParamInterface<CellCase> {};

TEST_P(PendingCellTest, SplitsTheLineAtItsFirstEqualsSign) {
    const CellCase& c = GetParam();
    grid_.setLines(
        {.lines = {"2024-03-05 09:00:00 am=before", c.line, "2024-03-05 10:00:00 am=after"}});
    EXPECT_EQ(cellText(1, kDate), c.date);
    EXPECT_EQ(cellText(1, kReminder), c.reminder);
    EXPECT_EQ(cellText(2, kReminder), "after") << "rows stay in the order given";
}

const CellCase kCellCases[] = {
    {"Plain", "2024-03-05 01:15:00 pm=Call Bob", "2024-03-05 01:15:00 pm", "Call Bob"},
    {"EqualsInTheText", "2024-03-05 01:15:00 pm=a = b==c=", "2024-03-05 01:15:00 pm", "a = b==c="},
    {"EmptyText", "2024-03-05 01:15:00 pm=", "2024-03-05 01:15:00 pm", ""},
    {"NoEqualsSign", "no sign at all", "", "no sign at all"},
    {"LineBreaksDrawnAsSymbols", "d=one\r\ntwo\nthree\rfour", "d",
     QString::fromUtf8("one\u240D\u240Atwo\u240Athree\u240Dfour")},
    {"Utf8Text", "d=caf\xC3\xA9 \xE2\x82\xAC", "d", QString::fromUtf8("caf\u00E9 \u20AC")},
    {"Windows1252Text", "d=caf\xE9 \x80", "d", QString::fromUtf8("caf\u00E9 \u20AC")},
    // A text of megabytes is drawn from its start only: laying it out whole
    // would freeze the grid.
    {"LongTextShownFromItsStart", "d=" + std::string(10'000'000, 'x'), "d",
     QString(PendingLinesModel::kCellTextBytes, u'x')},
    {"LongUtf8TextCutBetweenCharacters", "d=" + repeated("\xC3\xA9", 5000), "d",
     QString(PendingLinesModel::kCellTextBytes / 2, QChar(0xE9))},
};

INSTANTIATE_TEST_SUITE_P(Cells, PendingCellTest, ::testing::ValuesIn(kCellCases),
                         [](const ::testing::TestParamInfo<CellCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(PendingRemindersFormTest, NoCellCanBeEdited) {
    grid_.setLines({.lines = {"2024-03-05 01:15:00 pm=text"}});
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    EXPECT_EQ(grid_.editTriggers(), QAbstractItemView::NoEditTriggers);
    for (int column : {kDate, kReminder}) {
        const QModelIndex cell = grid_.model()->index(0, column);
        EXPECT_FALSE(cell.flags().testFlag(Qt::ItemIsEditable));
        grid_.edit(cell);
        const QPoint centre = grid_.visualRect(cell).center();
        QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {}, centre);
    }
    grid_.setFocus();
    QTest::keyClick(&grid_, Qt::Key_F2);
    QTest::keyClicks(&grid_, "typed");
    EXPECT_TRUE(grid_.findChildren<QLineEdit*>().isEmpty()) << "a cell editor opened";
    EXPECT_EQ(cellText(0, kReminder), "text");
    form_.hide();
}

TEST_F(PendingRemindersFormTest, TheCurrentCellStaysInTheReminderColumn) {
    grid_.setLines({.lines = {"d1=one", "d2=two", "d3=three"}});
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    grid_.setFocus();
    QTest::qWait(0);
    EXPECT_EQ(grid_.currentIndex().column(), kReminder) << "on focus";

    grid_.setCurrentIndex(grid_.model()->index(1, kReminder));
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Backtab, Qt::Key_D}) {
        QTest::keyClick(&grid_, key);
        EXPECT_EQ(grid_.currentIndex().column(), kReminder) << "after key " << key;
    }
    EXPECT_EQ(grid_.currentIndex().row(), 1);

    const QModelIndex date = grid_.model()->index(2, kDate);
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, grid_.visualRect(date).center());
    EXPECT_EQ(grid_.currentIndex(), grid_.model()->index(1, kReminder))
        << "a click on a date cell moved the current cell";
    EXPECT_FALSE(grid_.selectionModel()->isSelected(date));

    const QModelIndex reminder = grid_.model()->index(2, kReminder);
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, grid_.visualRect(reminder).center());
    EXPECT_EQ(grid_.currentIndex(), reminder);

    grid_.setCurrentIndex(grid_.model()->index(0, kDate));
    EXPECT_EQ(grid_.currentIndex(), grid_.model()->index(0, kReminder));
    form_.hide();
}

// Every date the list date format gives shows whole, "am" and "pm" too, in
// the window's own font (also at twice the scale: see CMakeLists.txt).
TEST_F(PendingRemindersFormTest, TheDateColumnFitsAWholeDate) {
    Lines lines;
    for (char digit = '0'; digit <= '9'; ++digit) {
        for (const char* half : {"am", "pm"}) {
            std::string date = "0000-00-00 00:00:00 ";
            std::replace(date.begin(), date.end(), '0', digit);
            lines.push_back(date + half + "=text");
        }
    }
    lines.push_back("2026-12-16 08:42:36 pm=Buy milk");
    form_.setLines({.lines = lines});
    form_.show();
    // Taller than a small screen: a showing would fit it onto the screen.
    form_.resize(form_.width(), 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    ASSERT_EQ(grid_.rowAt(grid_.viewport()->height() - 1), -1) << "every row is in view";

    // What the grid's own cell drawing needs for the widest of them.
    const QAbstractItemView& view = grid_;
    EXPECT_LE(view.sizeHintForColumn(kDate), grid_.columnWidth(kDate));
    EXPECT_GE(grid_.columnWidth(kDate), 129);
    form_.hide();
}

// The same with every row marked as repeating: the mark takes room of its
// own beside the date (also at twice the scale: see CMakeLists.txt).
TEST_F(PendingRemindersFormTest, TheDateColumnFitsAWholeDateAndItsMark) {
    PendingLines pending;
    for (char digit = '0'; digit <= '9'; ++digit) {
        std::string date = "0000-00-00 00:00:00 pm";
        std::replace(date.begin(), date.end(), '0', digit);
        pending.lines.push_back(date + "=text");
        pending.keys.push_back("20240305090000");
        pending.repeats.emplace_back("every week");
    }
    form_.setLines(pending);
    form_.show();
    form_.resize(form_.width(), 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    ASSERT_EQ(grid_.rowAt(grid_.viewport()->height() - 1), -1) << "every row is in view";

    const QAbstractItemView& view = grid_;
    EXPECT_LE(view.sizeHintForColumn(kDate), grid_.columnWidth(kDate));
    form_.hide();
}

// A repeating reminder's "Date" cell carries a mark and says how it
// repeats; its text, the other cells and the order stay as they are.
TEST_F(PendingRemindersFormTest, ARepeatingRowsDateCellCarriesAMarkAndAHint) {
    grid_.setLines({.lines = {"2024-03-05 09:00:00 am=once", "2024-03-06 09:00:00 am=weekly",
                              "2024-03-07 09:00:00 am=fortnightly"},
                    .keys = {"20240305090000", "20240306090000", "20240307090000"},
                    .repeats = {"", "every week", "FREQ=WEEKLY;INTERVAL=2"}});
    const QAbstractItemModel& model = *grid_.model();
    const auto cell = [&](int row, int column) { return model.index(row, column); };

    EXPECT_FALSE(cell(0, kDate).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(cell(0, kDate).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(cell(1, kDate).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(cell(1, kDate).data(Qt::ToolTipRole).toString().toStdString(), "Repeats every week");
    EXPECT_EQ(cell(2, kDate).data(Qt::ToolTipRole).toString().toStdString(),
              "Repeats FREQ=WEEKLY;INTERVAL=2");
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(cell(row, kReminder).data(Qt::DecorationRole).isValid()) << row;
        EXPECT_FALSE(cell(row, kReminder).data(Qt::ToolTipRole).isValid()) << row;
    }
    EXPECT_EQ(cellText(1, kDate), "2024-03-06 09:00:00 am");
    EXPECT_EQ(cellText(1, kReminder), "weekly");
    EXPECT_EQ(cellText(2, kReminder), "fortnightly");

    // New lines in which none repeats take the marks away, and the grid is
    // told so.
    QSignalSpy changed(grid_.model(), &QAbstractItemModel::dataChanged);
    grid_.setLines({.lines = {"2024-03-05 09:00:00 am=once", "2024-03-06 09:00:00 am=weekly"},
                    .keys = {"20240305090000", "20240306090000"}});
    EXPECT_FALSE(cell(1, kDate).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(cell(1, kDate).data(Qt::ToolTipRole).isValid());
    ASSERT_EQ(changed.size(), 1);
    const auto roles = changed.at(0).at(2).value<QList<int>>();
    EXPECT_TRUE(roles.contains(Qt::DecorationRole));
    EXPECT_TRUE(roles.contains(Qt::ToolTipRole));
}

// The mark is drawn after the date, so a marked date starts where every
// other date does and is drawn the same.
TEST_F(PendingRemindersFormTest, TheMarkLeavesTheDateAsItIsDrawn) {
    const std::string date = "2024-03-06 09:00:00 am";
    grid_.setLines({.lines = {date + "=plain", date + "=marked"},
                    .keys = {"20240306090000", "20240306090001"},
                    .repeats = {"", "every week"}});
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    const QImage drawn = grid_.viewport()->grab().toImage();
    const QRect plain = grid_.visualRect(grid_.model()->index(0, kDate));
    const QRect marked = grid_.visualRect(grid_.model()->index(1, kDate));
    ASSERT_EQ(plain.size(), marked.size());
    const qreal scale = drawn.devicePixelRatio();
    const auto part = [&](const QRect& cell, int left, int width) {
        return drawn.copy(QRectF(QPointF(cell.left() + left, cell.top()) * scale,
                                 QSizeF(width, cell.height()) * scale)
                              .toAlignedRect());
    };
    const int markRoom = PendingTable::kRepeatMarkSize + 6;
    const int textWidth = plain.width() - markRoom;
    EXPECT_TRUE(part(plain, 0, textWidth) == part(marked, 0, textWidth)) << "the date moved";
    EXPECT_FALSE(part(plain, textWidth, markRoom) == part(marked, textWidth, markRoom))
        << "no mark drawn";
    form_.hide();
}

TEST_F(PendingRemindersFormTest, ColumnWidthsTheUserSetSurviveANewList) {
    grid_.horizontalHeader()->resizeSection(kDate, 200);
    grid_.setLines({.lines = {"a=1", "b=2"}});
    grid_.setLines({});
    grid_.setLines({.lines = {"c=3"}});
    EXPECT_EQ(grid_.columnWidth(kDate), 200);
    EXPECT_EQ(grid_.columnWidth(kReminder), 540);
}

TEST_F(PendingRemindersFormTest, ClosingOnlyHides) {
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    EXPECT_FALSE(form_.close());
    EXPECT_FALSE(form_.isVisible());
    bringToFront(&form_);
    EXPECT_TRUE(form_.isVisible());
    form_.hide();
}

TEST_F(PendingRemindersFormTest, CellsAreReadableByAssistiveTechnology) {
    grid_.setLines({.lines = {"2024-03-05 01:15:00 pm=Call=Bob"}});
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid_);
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->columnCount(), 2);
    EXPECT_EQ(cells->rowCount(), 1);
    ASSERT_NE(cells->cellAt(0, kReminder), nullptr);
    EXPECT_EQ(cells->cellAt(0, kDate)->text(QAccessible::Name), "2024-03-05 01:15:00 pm");
    EXPECT_EQ(cells->cellAt(0, kReminder)->text(QAccessible::Name), "Call=Bob");
}

}  // namespace
}  // namespace memvane
