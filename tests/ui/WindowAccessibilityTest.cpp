// What a screen reader announces of each window: its caption as its name
// and the role of a window, and the about box's link by its whole address.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ManualClock.h"
#include "TempDir.h"
#include "store/LocaleValues.h"
#include "ui/AboutForm.h"
#include "ui/PendingRemindersForm.h"
#include "ui/ReminderForm.h"

namespace memvane {
namespace {

// One row of the parameter table. The name becomes the suffix of the generated test's name, so it
// must be unique and hold only letters, digits or underscores.
struct WindowCase {
    const char* name;
    // A factory rather than a finished window, so that each test builds its own from the fixture's
    // clock and file path. Only the reminder window's factory uses these arguments.
    std::function<std::unique_ptr<QWidget>(const Clock&, const std::filesystem::path&)> make;
    QString announced;
};

class WindowAccessibilityTest : public ::testing::TestWithParam<WindowCase> {
protected:
    testing::ManualClock clock_;
    testing::TempDir folder_;
};

TEST_P(WindowAccessibilityTest, IsAnnouncedAsAWindowByItsCaption) {
    // Being local, the window is destroyed before the fixture's clock and folder, which it may
    // have been built from.
    const std::unique_ptr<QWidget> window =
        GetParam().make(clock_, folder_.filePath("Memvane.ini"));
    window->show();
    // Qt keeps ownership of the interface it returns, so it is not deleted here. A null result
    // means Qt has none for this widget, and the assertion ends the test before it is used.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Window);
    EXPECT_EQ(accessible->text(QAccessible::Name), GetParam().announced);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowAccessibilityTest,
    ::testing::Values(WindowCase{"ReminderWindow",
                                 [](const Clock& clock, const std::filesystem::path& file) {
                                     return std::make_unique<TReminderForm>(
                                         ReminderFormContext{clock, LocaleValues{}, file});
                                 },
                                 QStringLiteral("Memvane v0.2.0")},
                      WindowCase{"PendingWindow",
                                 [](const Clock&, const std::filesystem::path&) {
                                     return std::make_unique<TPendingRemindersForm>();
                                 },
                                 QStringLiteral("Pending Reminders")},
                      // The box shows no caption of its own.
                      WindowCase{"AboutBox",
                                 [](const Clock&, const std::filesystem::path&) {
                                     // A newly built box has the window title AboutForm, as
                                     // WindowShellsTest expects, yet the name announced is About
                                     // Memvane; the title cannot stand in for it.
                                     return std::make_unique<TAboutForm>();
                                 },
                                 QStringLiteral("About Memvane")}),
    [](const auto& row) { return std::string(row.param.name); });

// The box may show the address cut short; it is read out whole.
TEST(AboutLinkAccessibilityTest, IsReadAsTheWholeAddress) {
    TAboutForm form;
    // This test never shows the box, so it asks for the controls itself before looking up the
    // label.
    form.ensureControls();
    // The lookup goes by object name and type, so renaming the label or changing its class yields
    // null here.
    auto* link = form.findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(link, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), TAboutForm::homepageUrl());
}

}  // namespace
}  // namespace memvane
