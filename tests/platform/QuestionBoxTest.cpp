/*
 * Opens the modal box of askToDiscard for real and checks what it returns for each way of
 * answering. The call does not return until the box is closed, so a zero-delay timer is queued
 * first. Its callback runs in the box's own event loop, finds the box as the active modal widget,
 * notes its text and parent, and gives the answer of the current case. What was noted is checked
 * after the call has returned.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/QuestionBox.h"

namespace memvane {
namespace {

// How the user answers the question once the box is open.
struct AnswerCase {
    const char* name;
    std::function<void(QMessageBox& box)> answer;
    bool discard;
};

class QuestionBoxTest : public ::testing::TestWithParam<AnswerCase> {};

// Only the Discard button throws the text away: Enter, pressed without
// reading, and Escape keep it.
TEST_P(QuestionBoxTest, OnlyDiscardDiscards) {
    QWidget owner(nullptr, Qt::Tool);
    owner.resize(200, 100);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    bool found = false;
    QString text;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        found = true;
        text = box->text();
        parent = box->parentWidget();
        // The keys go to the box once it is the active window.
        EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }));
        // Turns null if the answer destroys the box, so the check after it does not touch a dead
        // object.
        QPointer<QMessageBox> open = box;
        GetParam().answer(*box);
        // A box left open would keep askToDiscard from returning and hang the test, so it is
        // closed here once the failure is recorded.
        if (open && open->isVisible()) {
            ADD_FAILURE() << "the answer did not close the box";
            open->done(QMessageBox::Cancel);
        }
    });

    const bool discard = askToDiscard(QStringLiteral("Discard the text?"), &owner);

    ASSERT_TRUE(found);
    EXPECT_EQ(text, QStringLiteral("Discard the text?"));
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(discard, GetParam().discard);
}

void pressKey(QMessageBox& box, Qt::Key key) {
    // A real key press goes to the widget that has the focus; the box itself is the fallback when
    // none has it.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &box,
                    key);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionBoxTest,
    ::testing::Values(
        AnswerCase{"Enter", [](QMessageBox& box) { pressKey(box, Qt::Key_Return); }, false},
        AnswerCase{"Escape", [](QMessageBox& box) { pressKey(box, Qt::Key_Escape); }, false},
        AnswerCase{"CancelButton",
                   [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }, false},
        AnswerCase{"DiscardButton",
                   [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); }, true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane
