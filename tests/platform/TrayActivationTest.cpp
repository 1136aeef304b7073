/*
 * Tests which tray activations run the menu's default item, as a table of activation reason and
 * tray protocol, and how the protocol is detected. The reason alone does not decide: a Trigger
 * runs the item under StatusNotifier but not under XEmbed, while a double click runs it under
 * both.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "platform/TrayActivation.h"

namespace memvane {
namespace {

struct ActivationCase {
    const char* name;
    QSystemTrayIcon::ActivationReason reason;
    TrayProtocol protocol;
    bool runsDefault;
};

class TrayActivationTest : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(TrayActivationTest, RunsTheDefaultItemOnlyWhereTheUserAskedToOpen) {
    const ActivationCase& c = GetParam();
    EXPECT_EQ(runsDefaultItem(c.reason, c.protocol), c.runsDefault);
}

using Tray = QSystemTrayIcon;
constexpr auto kXEmbed = TrayProtocol::XEmbed;
constexpr auto kSni = TrayProtocol::StatusNotifier;

INSTANTIATE_TEST_SUITE_P(
    Reasons, TrayActivationTest,
    ::testing::Values(ActivationCase{"XEmbedDoubleClick", Tray::DoubleClick, kXEmbed, true},
                      ActivationCase{"XEmbedSingleClick", Tray::Trigger, kXEmbed, false},
                      ActivationCase{"XEmbedRightPress", Tray::Context, kXEmbed, false},
                      ActivationCase{"XEmbedMiddle", Tray::MiddleClick, kXEmbed, false},
                      ActivationCase{"SniActivation", Tray::Trigger, kSni, true},
                      ActivationCase{"SniDoubleClick", Tray::DoubleClick, kSni, true},
                      ActivationCase{"SniMenuRequest", Tray::Context, kSni, false},
                      ActivationCase{"SniMiddle", Tray::MiddleClick, kSni, false},
                      ActivationCase{"Unknown", Tray::Unknown, kSni, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TrayProtocolTest, QtsEmbeddedTrayWindowMeansXEmbed) {
    // This has to be asked before the widget below exists. Creating a widget with that object name
    // is enough to turn the answer to XEmbed, even though it is never shown, and it is destroyed
    // with the test so that the name does not linger for later ones.
    EXPECT_EQ(detectTrayProtocol(), TrayProtocol::StatusNotifier);
    QWidget embedded;
    embedded.setObjectName(QStringLiteral("QSystemTrayIconSys"));
    EXPECT_EQ(detectTrayProtocol(), TrayProtocol::XEmbed);
}

}  // namespace
}  // namespace memvane
