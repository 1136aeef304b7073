#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BringToFront.h"
#include "ui/PendingLinesModel.h"
#include "ui/PendingRemindersForm.h"
#include "ui/PendingTable.h"
#include "ui/RepeatMarkDelegate.h"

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

// At the starting size the "Reminder" column reaches past the window's
// right edge, so the grid scrolls sideways. Moving through the rows, by the
// keys or by a click, still scrolls only up and down: the "Date" column
// stays in view. A window opened again starts at its left edge.
TEST_F(PendingRemindersFormTest, MovingThroughTheRowsKeepsTheDateInView) {
    Lines lines;
    for (int i = 0; i < 30; ++i) {
        lines.push_back("2024-03-05 09:00:0" + std::to_string(i % 10) + " am=reminder " +
                        std::to_string(i));
    }
    form_.setLines({.lines = lines});
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    const QScrollBar& sideways = *grid_.horizontalScrollBar();
    ASSERT_TRUE(sideways.isVisible()) << "the columns are wider than the window";
    const auto dateInView = [&] {
        const QModelIndex date = grid_.model()->index(grid_.currentIndex().row(), kDate);
        return sideways.value() == 0 && grid_.visualRect(date).left() == 0;
    };
    grid_.setFocus();
    QTest::qWait(0);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_PageUp,
                        Qt::Key_Home, Qt::Key_PageDown}) {
        QTest::keyClick(&grid_, key);
        EXPECT_TRUE(dateInView()) << "after key " << key << ": scrolled " << sideways.value();
    }
    // Up and down the view still follows the current row.
    QTest::keyClick(&grid_, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid_.currentIndex().row(), 29);
    const QRect last = grid_.visualRect(grid_.currentIndex());
    EXPECT_GE(last.top(), 0);
    EXPECT_LE(last.bottom(), grid_.viewport()->height());
    EXPECT_TRUE(dateInView());

    const QModelIndex reminder = grid_.indexAt(QPoint(300, 5));
    ASSERT_EQ(reminder.column(), kReminder);
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, QPoint(300, 5));
    EXPECT_EQ(grid_.currentIndex(), reminder);
    EXPECT_TRUE(dateInView()) << "after a click: scrolled " << sideways.value();

    // Scrolled sideways by hand, closed and opened again.
    grid_.horizontalScrollBar()->setValue(sideways.maximum());
    ASSERT_GT(sideways.value(), 0);
    form_.hide();
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    EXPECT_EQ(sideways.value(), 0);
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

// Every date of the list date format, each "am" and "pm", all as lines of
// repeating reminders, or of ones that do not repeat.
PendingLines everyKindOfDate(bool repeating) {
    PendingLines pending;
    for (char digit = '0'; digit <= '9'; ++digit) {
        for (const char* half : {"am", "pm"}) {
            std::string date = "0000-00-00 00:00:00 ";
            std::replace(date.begin(), date.end(), '0', digit);
            pending.lines.push_back(date + half + "=text");
            pending.keys.emplace_back("20240305090000");
            pending.repeats.emplace_back(repeating ? "every week" : "");
        }
    }
    return pending;
}

// The mark takes no room of its own: the "Date" column starts as wide with
// repeating reminders as without, as wide as the widest date needs in the
// grid's own cell drawing, and never under the design's 129 px (also at
// twice the scale: see CMakeLists.txt).
TEST_F(PendingRemindersFormTest, RepeatingRowsLeaveTheDateColumnAsWideAsDesigned) {
    TPendingRemindersForm plainForm;
    PendingTable& plainGrid = builtGrid(plainForm);
    form_.setLines(everyKindOfDate(true));
    plainForm.setLines(everyKindOfDate(false));
    for (TPendingRemindersForm* form : {&form_, &plainForm}) {
        form->show();
        form->resize(form->width(), 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    ASSERT_EQ(grid_.rowAt(grid_.viewport()->height() - 1), -1) << "every row is in view";
    ASSERT_TRUE(grid_.model()->index(0, kDate).data(PendingLinesModel::kRepeatsRole).toBool());

    const QAbstractItemView& view = grid_;
    const QAbstractItemView& plainView = plainGrid;
    EXPECT_EQ(view.sizeHintForColumn(kDate), plainView.sizeHintForColumn(kDate));
    EXPECT_EQ(grid_.columnWidth(kDate),
              std::max(PendingTable::kDateColumnWidth, plainView.sizeHintForColumn(kDate)));
    EXPECT_EQ(grid_.columnWidth(kDate), plainGrid.columnWidth(kDate));
    form_.hide();
    plainForm.hide();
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

    constexpr int kRepeats = PendingLinesModel::kRepeatsRole;
    EXPECT_FALSE(cell(0, kDate).data(kRepeats).isValid());
    EXPECT_FALSE(cell(0, kDate).data(Qt::ToolTipRole).isValid());
    EXPECT_TRUE(cell(1, kDate).data(kRepeats).toBool());
    EXPECT_TRUE(cell(2, kDate).data(kRepeats).toBool());
    EXPECT_EQ(cell(1, kDate).data(Qt::ToolTipRole).toString().toStdString(), "Repeats every week");
    EXPECT_EQ(cell(2, kDate).data(Qt::ToolTipRole).toString().toStdString(),
              "Repeats FREQ=WEEKLY;INTERVAL=2");
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(cell(row, kReminder).data(kRepeats).isValid()) << row;
        EXPECT_FALSE(cell(row, kReminder).data(Qt::ToolTipRole).isValid()) << row;
        // No picture: the style would make room for it beside the date.
        for (int column : {kDate, kReminder}) {
            EXPECT_FALSE(cell(row, column).data(Qt::DecorationRole).isValid()) << row;
        }
    }
    EXPECT_EQ(cellText(1, kDate), "2024-03-06 09:00:00 am");
    EXPECT_EQ(cellText(1, kReminder), "weekly");
    EXPECT_EQ(cellText(2, kReminder), "fortnightly");

    // New lines in which none repeats take the marks away, and the grid is
    // told so.
    QSignalSpy changed(grid_.model(), &QAbstractItemModel::dataChanged);
    grid_.setLines({.lines = {"2024-03-05 09:00:00 am=once", "2024-03-06 09:00:00 am=weekly"},
                    .keys = {"20240305090000", "20240306090000"}});
    EXPECT_FALSE(cell(1, kDate).data(kRepeats).isValid());
    EXPECT_FALSE(cell(1, kDate).data(Qt::ToolTipRole).isValid());
    ASSERT_EQ(changed.size(), 1);
    const auto roles = changed.at(0).at(2).value<QList<int>>();
    EXPECT_TRUE(roles.contains(kRepeats));
    EXPECT_TRUE(roles.contains(Qt::ToolTipRole));
}

// Pixels of a drawn cell, in device pixels.
struct DrawnCell {
    QImage image;
    int scale;  // device pixels per pixel

    QColor at(int x, int y) const { return image.pixelColor(x, y); }
};

// What a mark changes in a cell: the marked cell's pixels where it differs
// from the same cell unmarked, transparent elsewhere. Fails when a changed
// pixel lies outside the top right corner or next to a pixel of the date
// (any pixel of the unmarked cell other than its background).
void findMark(const DrawnCell& plain, const DrawnCell& marked, QImage* mark) {
    ASSERT_EQ(plain.image.size(), marked.image.size());
    const int width = plain.image.width();
    const int height = plain.image.height();
    const int corner = RepeatMarkDelegate::kLargestMark * plain.scale;
    const QColor background = plain.at(width - 1, 0);
    *mark = QImage(plain.image.size(), QImage::Format_ARGB32);
    mark->fill(Qt::transparent);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (plain.at(x, y) == marked.at(x, y)) {
                continue;
            }
            mark->setPixelColor(x, y, marked.at(x, y));
            ASSERT_LT(y, corner) << "at " << x << "," << y;
            ASSERT_LT(width - 1 - x, corner) << "at " << x << "," << y;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = std::clamp(x + dx, 0, width - 1);
                    const int ny = std::clamp(y + dy, 0, height - 1);
                    ASSERT_EQ(plain.at(nx, ny), background)
                        << "the mark at " << x << "," << y << " touches the date at " << nx << ","
                        << ny;
                }
            }
        }
    }
}

// The width of a mark found by findMark, counted from the cell's right.
int markWidth(const QImage& mark) {
    for (int x = 0; x < mark.width(); ++x) {
        for (int y = 0; y < mark.height(); ++y) {
            if (mark.pixelColor(x, y).alpha() != 0) {
                return mark.width() - x;
            }
        }
    }
    return 0;
}

struct MarkCase {
    const char* name;
    int dateColumnWidth;  // 0: as the grid starts
    bool darkPalette;
    // Whether the date leaves room for a mark: a column the user narrowed
    // until it cuts the date may leave too little above it.
    bool roomForTheMark;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class RepeatMarkTest : public PendingRemindersFormTest,
                       public ::testing::WithParamInterface<MarkCase> {
protected:
    DrawnCell drawnDateCell(const QImage& viewport, int row) const {
        const QRect cell = grid_.visualRect(grid_.model()->index(row, kDate));
        const int scale = qRound(viewport.devicePixelRatio());
        return {viewport.copy(QRect(cell.topLeft() * scale, cell.size() * scale)), scale};
    }
};

// Two dates, a wide one and a narrower one, each listed for a reminder that
// does not repeat and for one that does. Every pixel the mark changes is in
// the cell's top right corner with only the unmarked cell's background
// around it: the date is drawn as it is without the mark, and the mark
// never touches it. The mark is in the palette's highlight colour, and the
// same beside either date (also at twice the scale: see CMakeLists.txt).
TEST_P(RepeatMarkTest, TheMarkLeavesTheDateAsItIsDrawn) {
    const MarkCase& c = GetParam();
    if (c.darkPalette) {
        QPalette dark = grid_.palette();
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        grid_.setPalette(dark);
    }
    if (c.dateColumnWidth != 0) {
        grid_.setColumnWidth(kDate, c.dateColumnWidth);
    }
    const std::string wide = "2024-03-08 08:08:08 pm";
    const std::string narrower = "2024-03-11 11:11:11 am";
    grid_.setLines(
        {.lines = {wide + "=a", wide + "=b", narrower + "=c", narrower + "=d"},
         .keys = {"20240308200808", "20240308200809", "20240311111111", "20240311111112"},
         .repeats = {"", "every week", "", "every week"}});
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    const QImage viewport = grid_.viewport()->grab().toImage();
    const DrawnCell plainWide = drawnDateCell(viewport, 0);
    ASSERT_EQ(plainWide.at(plainWide.image.width() - 1, 0), grid_.palette().color(QPalette::Base));
    QImage markBesideWide;
    QImage markBesideNarrower;
    ASSERT_NO_FATAL_FAILURE(findMark(plainWide, drawnDateCell(viewport, 1), &markBesideWide));
    ASSERT_NO_FATAL_FAILURE(
        findMark(drawnDateCell(viewport, 2), drawnDateCell(viewport, 3), &markBesideNarrower));
    if (!c.roomForTheMark) {
        form_.hide();
        return;
    }

    // Big enough to be seen.
    EXPECT_GE(markWidth(markBesideWide), 4 * plainWide.scale) << "no mark drawn, or a tiny one";
    const QPalette::ColorGroup group =
        grid_.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const int right = markBesideWide.width() - 1;
    EXPECT_EQ(markBesideWide.pixelColor(right, 0),
              grid_.palette().color(group, QPalette::Highlight));
    EXPECT_TRUE(markBesideWide == markBesideNarrower) << "the mark differs beside a narrower date";
    form_.hide();
}

const MarkCase kMarkCases[] = {
    {"AsTheGridStarts", 0, false, true},
    {"InADarkPalette", 0, true, true},
    {"InAWideColumn", 220, false, true},
    {"InAColumnThatCutsTheDate", 90, false, false},
};

INSTANTIATE_TEST_SUITE_P(Marks, RepeatMarkTest, ::testing::ValuesIn(kMarkCases),
                         [](const ::testing::TestParamInfo<MarkCase>& row) {
                             return std::string(row.param.name);
                         });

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
