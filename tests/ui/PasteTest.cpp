/*
 * Checks that Ctrl+V with a clipboard holding no format leaves the memo, the date and time pickers
 * and the pending grid unchanged, and that ordinary text still reaches the memo. Each test shows
 * its window, fills the clipboard, sends the key through pressPaste and compares the control with
 * its earlier content. The clipboard is shared by the whole process, so it is cleared after each
 * test.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <string>
#include <vector>

#include "ReminderFormFixture.h"
#include "ui/PendingRemindersForm.h"
#include "ui/PendingTable.h"

namespace memvane::testing {
namespace {

// What the clipboard offers when the program that copied has ended, or a
// middle-click finds no selection: data with no format at all.
void offerEmptyClipboard() {
    // The clipboard takes ownership of the new object.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
}

void pressPaste(QWidget* control) {
    control->setFocus();
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
}

class PasteTest : public ReminderFormFixture {
protected:
    void SetUp() override {
        form_->show();
        // A fatal failure here makes the test body be skipped, while TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(PasteTest, APasteWithoutTextLeavesTheMemoAsTyped) {
    QPlainTextEdit* memo = memoEdit();
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    QTest::keyClicks(memo, "Buy milk");
    offerEmptyClipboard();

    pressPaste(memo);  // Qt 6.4's own editor ends the program here
    // Called directly as well, so the check doesn't depend on how the editor handles the key.
    memo->paste();

    EXPECT_EQ(memo->toPlainText(), "Buy milk");
    EXPECT_FALSE(memo->canPaste());
}

TEST_F(PasteTest, APasteWithTextStillGoesIntoTheMemo) {
    QPlainTextEdit* memo = memoEdit();
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    QTest::keyClicks(memo, "Buy ");
    QGuiApplication::clipboard()->setText(QStringLiteral("milk"));

    pressPaste(memo);

    EXPECT_EQ(memo->toPlainText(), "Buy milk");
}

TEST_F(PasteTest, APasteWithoutTextLeavesThePickersAsTheyWere) {
    for (DateTimePicker* picker : {datePicker(), timePicker()}) {
        ASSERT_NE(picker, nullptr);
        // Both pickers run the same checks; the trace tells which one failed.
        SCOPED_TRACE(picker->objectName().toStdString());
        const QString shown = picker->text();
        const DateTime value = picker->value();
        offerEmptyClipboard();

        pressPaste(picker);

        EXPECT_EQ(picker->text().toStdString(), shown.toStdString());
        EXPECT_EQ(picker->value(), value);
    }
}

// Without the fixture's TearDown, this test must clear the clipboard itself.
TEST(PendingGridPasteTest, APasteWithoutTextLeavesTheGridAsItWas) {
    TPendingRemindersForm form;
    form.setLines({.lines = {"2024-03-05 09:00:00 am=Call Bob"}});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    offerEmptyClipboard();

    // Looked up only after show(), because the first showing builds the grid.
    auto& grid = findPart<PendingTable>(form, "ValueListEditor1");
    pressPaste(&grid);

    EXPECT_EQ(form.lines(), std::vector<std::string>{"2024-03-05 09:00:00 am=Call Bob"});
    EXPECT_TRUE(grid.findChildren<QLineEdit*>().isEmpty()) << "an editor opened";
    QGuiApplication::clipboard()->clear();
}

}  // namespace
}  // namespace memvane::testing
