/*
 * Checks icons built by NamedIconEngine::withThemeName from a picture and a theme name: they
 * report the name only when the current theme has such an icon, yet they draw the picture. The
 * fixture writes a one-icon theme to a temporary folder, points QIcon's process-wide theme
 * settings at it, and puts the former settings back afterwards. The theme's bell is yellow and the
 * tests' picture red, so the colour of a pixel tells which of the two was drawn.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <filesystem>

#include "TempDir.h"
#include "TrayTestPictures.h"
#include "platform/NamedIconEngine.h"

namespace memvane {
namespace {

using testing::plainPicture;
using testing::TempDir;
using testing::writeFileBytes;

// A small icon theme of its own, holding one icon "memvane-test-bell", in
// place of the system's themes while a test runs.
class NamedIconEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before any step that can fail: googletest runs TearDown even after a fatal failure
        // in SetUp, and it restores from these.
        savedPaths_ = QIcon::themeSearchPaths();
        savedTheme_ = QIcon::themeName();
        const auto theme = folder_.filePath("memvane-test");
        std::filesystem::create_directories(theme / "16x16/apps");
        writeFileBytes(theme / "index.theme",
                       "[Icon Theme]\nName=memvane-test\nDirectories=16x16/apps\n\n"
                       "[16x16/apps]\nSize=16\nType=Fixed\n");
        QPixmap bell(16, 16);
        bell.fill(Qt::yellow);
        ASSERT_TRUE(
            bell.save(QString::fromStdString((theme / "16x16/apps/memvane-test-bell.png")), "PNG"));
        QIcon::setThemeSearchPaths({QString::fromStdString(folder_.path().native())});
        QIcon::setThemeName(QStringLiteral("memvane-test"));
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(savedPaths_);
        QIcon::setThemeName(savedTheme_);
    }

    TempDir folder_;
    QStringList savedPaths_;
    QString savedTheme_;
};

TEST_F(NamedIconEngineTest, NameOnlyWhenTheThemeHasIt) {
    const QIcon picture = plainPicture(Qt::red);
    EXPECT_EQ(NamedIconEngine::withThemeName(picture, QStringLiteral("memvane-test-bell")).name(),
              QStringLiteral("memvane-test-bell"));
    EXPECT_TRUE(NamedIconEngine::withThemeName(picture, QStringLiteral("memvane-test-missing"))
                    .name()
                    .isEmpty());
}

TEST_F(NamedIconEngineTest, DrawsItsOwnPictureNotTheTheme) {
    const QIcon picture = plainPicture(Qt::red);
    const QIcon named =
        NamedIconEngine::withThemeName(picture, QStringLiteral("memvane-test-bell"));
    ASSERT_FALSE(named.isNull());
    for (int size : {16, 22, 32}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(named.pixmap(size).toImage(), picture.pixmap(size).toImage());
        QImage painted(size, size, QImage::Format_ARGB32);
        painted.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read below.
            QPainter painter(&painted);
            named.paint(&painter, painted.rect());
        }
        EXPECT_EQ(painted.pixelColor(size / 2, size / 2), QColor(Qt::red));
    }
    // Copies keep the name (QIcon copies share or clone the engine).
    QIcon copy = named;
    // Without detach() the copy would share the engine of named, and the check below would not
    // cover a cloned one.
    copy.detach();
    EXPECT_EQ(copy.name(), QStringLiteral("memvane-test-bell"));
}

}  // namespace
}  // namespace memvane
