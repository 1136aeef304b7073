/*
 * Checks the about box from the outside: its fixed layout, its three labels, the colour drift, and
 * what clicks, showing and closing do. The fixture builds a form on a known palette with a fresh
 * generator and an opener that only records, so colours and opened addresses can be compared
 * exactly. Most drift tests step the form's timer by hand, while one waits for the real timer.
 * Tests that need a visible form call show() first, since the form starts hidden.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPoint>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "FormParts.h"
#include "platform/BringToFront.h"
#include "platform/Timer.h"
#include "platform/UrlOpener.h"
#include "store/RandomGenerator.h"
#include "ui/AboutForm.h"

namespace memvane {
namespace {

using testing::findPart;
using testing::tick;
using testing::timerOf;

// Records what would have been handed to the browser.
class RecordingOpener final : public UrlOpener {
public:
    // Addresses in the order they were opened, as text. It grows until a test clears it, so a test
    // with several clicks has to clear it or expect the total.
    QStringList launched;

private:
    void launch(const QUrl& url) override { launched.append(url.toString()); }
};

// Turns a colour into text such as "(240, 237, 240)", so that a failed comparison prints readable
// numbers. Alpha is left out and therefore not compared.
std::string describe(const QColor& colour) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
    // `"(" + std::string`.
    std::string text = "(";
    text += std::to_string(colour.red()) + ", " + std::to_string(colour.green()) + ", " +
            std::to_string(colour.blue()) + ")";
    return text;
}

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it.
#define EXPECT_COLOUR(actual, r, g, b) EXPECT_EQ(describe(actual), describe(QColor(r, g, b)))

// Every test starts from a button face of 240, 240, 240 and a generator at
// seed 0, as the program does on a standard colour scheme.
class AboutFormTest : public ::testing::Test {
protected:
    // The palette is application-wide and has to be set before the form is built, because the
    // expected starting colours come from it. The previous one is kept for the destructor to
    // restore.
    AboutFormTest() : savedPalette_(QApplication::palette()) {
        QPalette palette = savedPalette_;
        palette.setColor(QPalette::Button, QColor(240, 240, 240));
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
        QApplication::setPalette(palette);
        form_ = std::make_unique<TAboutForm>(random_, opener_);
        // Built now, as a first showing would, so that tests reach them.
        form_->ensureControls();
    }

    ~AboutFormTest() override {
        // The form goes first, so it never sees the palette change back, and the next test finds
        // the application as this one did.
        form_.reset();
        QApplication::setPalette(savedPalette_);
    }

    // The ASSERT returns only from this helper: if the window is never exposed, the failure is
    // recorded but the calling test carries on.
    void show() {
        bringToFront(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    QFrame* panelFrame() const { return &findPart<QFrame>(*form_, "Panel1"); }
    QLabel* labelNamed(const char* name) const { return &findPart<QLabel>(*form_, name); }
    QLabel* linkLabel() const { return labelNamed("Label2"); }

    // Reads the colour from the panel's palette, not from pixels. The tests that care about
    // painting grab an image as well.
    QColor panelColour() const { return panelFrame()->palette().color(QPalette::Window); }

    std::array<QLabel*, 3> labels() const {
        return {labelNamed("Label1"), labelNamed("Label2"), labelNamed("Label3")};
    }

    QPalette savedPalette_;
    RandomGenerator random_;
    RecordingOpener opener_;
    // Declared last, after the generator and the opener it is built with, so that it would also be
    // destroyed before them.
    std::unique_ptr<TAboutForm> form_;
};

TEST_F(AboutFormTest, WindowSettings) {
    const TAboutForm& form = *form_;
    EXPECT_EQ(form.objectName(), "AboutForm");
    EXPECT_EQ(form.windowTitle(), "AboutForm");
    EXPECT_TRUE(form.isHidden());
    EXPECT_EQ(form.size(), QSize(130, 59));
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_EQ(form.font().pixelSize(), 11);

    EXPECT_EQ(findPart<QFrame>(form, "Panel1").geometry(), QRect(0, 0, 130, 59));
    EXPECT_EQ(findPart<QFrame>(form, "Panel1").frameShape(), QFrame::Panel);
    EXPECT_EQ(findPart<QFrame>(form, "Panel1").frameShadow(), QFrame::Raised);
    EXPECT_EQ(findPart<QFrame>(form, "Panel1").lineWidth(), 1);

    EXPECT_EQ(timerOf(form).interval(), 100);
    // A form that has been built but not shown must not drift, so both the switch and the actual
    // counting are checked.
    EXPECT_FALSE(timerOf(form).enabled());
    EXPECT_FALSE(timerOf(form).isCounting());
}

TEST_F(AboutFormTest, LabelsTextsPlacesAndFonts) {
    const QString url = QStringLiteral(MEMVANE_HOMEPAGE_URL);
    const QString withoutScheme = url.mid(url.indexOf(QLatin1String("://")) + 3);
    struct Row {
        const char* name;
        QString text;
        QPoint place;
        bool underlined;
    };
    const std::array<Row, 3> rows = {{
        {"Label1", QStringLiteral("Memvane v0.2.0"), {25, 8}, false},
        {"Label3", QStringLiteral("21 Sept, 2005"), {29, 22}, false},
        {"Label2", withoutScheme, {16, 36}, true},
    }};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* label = form_->findChild<QLabel*>(QLatin1String(row.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), panelFrame());
        // The link may be cut short to fit the box (below).
        if (label != linkLabel()) {
            EXPECT_EQ(label->text(), row.text);
        }
        EXPECT_EQ(label->pos(), row.place);
        // 13 px, or the font's line height where that is more.
        EXPECT_EQ(label->height(), std::max(13, label->fontMetrics().height()));
        // Sized to the caption.
        EXPECT_EQ(label->width(), label->sizeHint().width());
        // In whole pixels this means at least as wide as the text: with an advance of 90, a width
        // of 90 passes and 89 fails.
        EXPECT_GT(label->width(), label->fontMetrics().horizontalAdvance(label->text()) - 1);
        EXPECT_EQ(label->font().pixelSize(), 11);
        EXPECT_EQ(label->font().underline(), row.underlined);
        EXPECT_TRUE(label->autoFillBackground());
    }
    // The product line and the date line fit in the box.
    EXPECT_LE(labelNamed("Label1")->geometry().right(), 128);
    EXPECT_LE(labelNamed("Label3")->geometry().right(), 128);

    EXPECT_EQ(linkLabel()->toolTip(), url);
    EXPECT_TRUE(url.startsWith(QLatin1String("https://")) ||
                url.startsWith(QLatin1String("http://")));
    EXPECT_EQ(linkLabel()->cursor().shape(), Qt::PointingHandCursor);
}

// The link stays inside the box: the whole address when it fits, else the
// address cut short with an ellipsis; the tooltip and the click keep the
// whole address (also at twice the scale: see CMakeLists.txt).
TEST_F(AboutFormTest, TheLinkFitsInsideTheBox) {
    const QString url = QStringLiteral(MEMVANE_HOMEPAGE_URL);
    const QString withoutScheme = url.mid(url.indexOf(QLatin1String("://")) + 3);
    show();
    const QLabel* link = linkLabel();

    EXPECT_LE(link->geometry().right(), panelFrame()->contentsRect().right());
    const QString shown = link->text();
    // Works out independently whether the full address fits. The link starts at x = 16 and the
    // last inner column is 128, which leaves 112 pixels: an advance of 112 is shown whole, 113 is
    // cut short.
    const bool whole = link->fontMetrics().horizontalAdvance(withoutScheme) <=
                       panelFrame()->contentsRect().right() - link->x();
    if (whole) {
        EXPECT_EQ(shown, withoutScheme);
    } else {
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // chopped(1) drops the ellipsis; what remains must be an unaltered beginning of the
        // address.
        EXPECT_TRUE(withoutScheme.startsWith(shown.chopped(1))) << shown.toStdString();
    }
    EXPECT_EQ(link->toolTip(), url);
    QTest::mouseClick(linkLabel(), Qt::LeftButton, {}, linkLabel()->rect().center());
    ASSERT_EQ(opener_.launched.size(), 1);
    // Compared as QUrl values because the opener recorded QUrl::toString(), whose spelling can
    // differ from the configured text.
    EXPECT_EQ(QUrl(opener_.launched.front()), QUrl(url));
}

TEST_F(AboutFormTest, StartsInButtonFaceWithWindowText) {
    EXPECT_COLOUR(panelColour(), 240, 240, 240);
    for (const QLabel* label : labels()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_COLOUR(label->palette().color(QPalette::Window), 240, 240, 240);
        EXPECT_COLOUR(label->palette().color(QPalette::WindowText), 0, 0, 0);
    }
    // The form's own yellow never shows: the panel covers all of it.
    const QImage image = form_->grab().toImage();
    // A grab is measured in device pixels: at a ratio of 2 the 130 by 59 form gives an image of
    // 260 by 118.
    ASSERT_EQ(image.size(), QSize(130, 59) * image.devicePixelRatio());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_NE(image.pixelColor(x, y), QColor(Qt::yellow)) << x << "," << y;
        }
    }
    // This pixel lies inside the frame line and clear of the labels, which start at x = 16 or
    // further right, so it shows the plain panel.
    EXPECT_COLOUR(image.pixelColor(5, 5), 240, 240, 240);
}

// The rows are consecutive states, each reached from the one before, and depend on the generator's
// sequence. Changing how many random numbers a step draws, or in which order, changes them. In
// each row the text is the panel colour less 96, 160 and 128: in the first, 240 - 96 = 144, 237 -
// 160 = 77 and 240 - 128 = 112.
TEST_F(AboutFormTest, DriftStepsMovePanelLabelBackgroundsAndText) {
    struct Step {
        std::array<int, 3> panel;
        std::array<int, 3> text;
    };
    const std::array<Step, 3> steps = {{
        {{240, 237, 240}, {144, 77, 112}},
        {{239, 237, 240}, {143, 77, 112}},
        {{240, 238, 235}, {144, 78, 107}},
    }};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "step " << i + 1);
        // The form is not shown here, so its own timer is stopped and only these ticks move the
        // colours.
        tick(timerOf(*form_));
        const auto& [panel, text] = steps[i];
        EXPECT_COLOUR(panelColour(), panel[0], panel[1], panel[2]);
        for (const QLabel* label : labels()) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_COLOUR(label->palette().color(QPalette::Window), panel[0], panel[1], panel[2]);
            EXPECT_COLOUR(label->palette().color(QPalette::WindowText), text[0], text[1], text[2]);
        }
    }
    // What is painted follows too.
    EXPECT_COLOUR(form_->grab().toImage().pixelColor(5, 5), 240, 238, 235);
}

TEST_F(AboutFormTest, ShowStartsTheDriftAndHideStopsIt) {
    show();
    EXPECT_TRUE(timerOf(*form_).enabled());
    EXPECT_TRUE(timerOf(*form_).isCounting());

    // The timer drives the steps: the first one arrives about 100 ms later.
    QElapsedTimer waited;
    waited.start();
    // Polling every 20 ms against an interval of 100 ms is meant to catch the first step before
    // the second turns the panel to 239, 237, 240. The 5 second limit keeps a timer that never
    // fires from hanging the run.
    while (panelColour() == QColor(240, 240, 240) && waited.elapsed() < 5000) {
        QTest::qWait(20);
    }
    EXPECT_COLOUR(panelColour(), 240, 237, 240);

    form_->hide();
    EXPECT_FALSE(timerOf(*form_).enabled());
    EXPECT_FALSE(timerOf(*form_).isCounting());
}

// Two ticks reach the second state of the drift table above. Hiding and showing must keep that
// state, and the next tick must give the third one; a form that reset its colours or reseeded its
// generator would fail here.
TEST_F(AboutFormTest, ColoursCarryOverBetweenShowings) {
    show();
    tick(timerOf(*form_));
    tick(timerOf(*form_));
    form_->hide();
    ASSERT_FALSE(timerOf(*form_).enabled());

    show();
    EXPECT_TRUE(timerOf(*form_).enabled());
    EXPECT_COLOUR(panelColour(), 239, 237, 240);
    EXPECT_COLOUR(labelNamed("Label1")->palette().color(QPalette::WindowText), 143, 77, 112);
    // The generator goes on with its sequence.
    tick(timerOf(*form_));
    EXPECT_COLOUR(panelColour(), 240, 238, 235);
}

TEST_F(AboutFormTest, ShowingAgainWhileShownOnlyRaises) {
    show();
    tick(timerOf(*form_));
    const QPoint place = form_->pos();
    bringToFront(form_.get());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(timerOf(*form_).enabled());
    // Still the state after a single tick: raising the box neither resets the colours nor takes a
    // step of its own.
    EXPECT_COLOUR(panelColour(), 240, 237, 240);
    EXPECT_EQ(form_->pos(), place);
}

TEST_F(AboutFormTest, CentredOnThePrimaryScreenTheFirstTimeThenKeptThere) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    show();
    // On a screen of 800 by 600 at the origin this gives (335, 270), as 541 / 2 rounds down. The
    // lower bound of 0 keeps the box at the screen's top left corner when the screen is smaller
    // than the box.
    EXPECT_EQ(form_->pos(), QPoint(screen.left() + std::max(0, (screen.width() - 130) / 2),
                                   screen.top() + std::max(0, (screen.height() - 59) / 2)));
    form_->hide();
    // Moved while hidden, so a second centring at the next showing would be noticed.
    form_->move(10, 20);
    show();
    EXPECT_EQ(form_->pos(), QPoint(10, 20));
}

TEST_F(AboutFormTest, CloseOnlyHides) {
    show();
    // QWidget::close() returns false when the close event is refused. The form hides itself
    // instead, which is why the same object can be shown again afterwards.
    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isHidden());
    EXPECT_FALSE(timerOf(*form_).enabled());
    show();
    EXPECT_TRUE(form_->isVisible());
}

TEST_F(AboutFormTest, ClicksHideTheBoxExceptOnTheLink) {
    struct Row {
        const char* name;
        const char* target;
        QPoint at;  // in the target; null means its centre
        Qt::MouseButton button;
        bool staysShown;
        int opened;
    };
    const std::array<Row, 6> rows = {{
        {"Label1", "Label1", {}, Qt::LeftButton, false, 0},
        {"Label3", "Label3", {}, Qt::LeftButton, false, 0},
        {"PanelCorner", "Panel1", {4, 54}, Qt::LeftButton, false, 0},
        {"PanelRight", "Panel1", {125, 30}, Qt::LeftButton, false, 0},
        {"Link", "Label2", {}, Qt::LeftButton, true, 1},
        {"RightButtonOnLabel1", "Label1", {}, Qt::RightButton, true, 0},
    }};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows that hide the box would leave the next one without a visible target, so each row
        // shows it again and clears the recorded addresses.
        show();
        opener_.launched.clear();
        auto* target = form_->findChild<QWidget*>(QLatin1String(row.target));
        ASSERT_NE(target, nullptr);
        // A null point stands for the centre, so a row cannot ask for (0, 0) itself.
        QTest::mouseClick(target, row.button, {},
                          row.at.isNull() ? target->rect().center() : row.at);
        EXPECT_EQ(form_->isVisible(), row.staysShown);
        // The count is asserted before front() is used, which needs a non-empty list.
        ASSERT_EQ(opener_.launched.size(), row.opened);
        if (row.opened > 0) {
            EXPECT_EQ(QUrl(opener_.launched.front()), QUrl(QStringLiteral(MEMVANE_HOMEPAGE_URL)));
        }
    }
}

TEST_F(AboutFormTest, PressAndReleaseMustMeetOnOneComponent) {
    struct Row {
        const char* name;
        const char* pressOn;
        const char* releaseOn;
        QPoint releaseAt;  // in releaseOn
    };
    const std::array<Row, 3> rows = {{
        {"LinkThenLabel1", "Label2", "Label1", {5, 5}},
        {"Label1ThenLink", "Label1", "Label2", {5, 5}},
        {"DraggedOffLabel1", "Label1", "Label1", {-10, 30}},
    }};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        show();
        auto* pressOn = form_->findChild<QWidget*>(QLatin1String(row.pressOn));
        auto* releaseOn = form_->findChild<QWidget*>(QLatin1String(row.releaseOn));
        ASSERT_NE(pressOn, nullptr);
        ASSERT_NE(releaseOn, nullptr);
        QTest::mousePress(pressOn, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(releaseOn, Qt::LeftButton, {}, row.releaseAt);
        EXPECT_TRUE(form_->isVisible());
        // The list is not cleared between rows, because no row may add to it.
        EXPECT_TRUE(opener_.launched.isEmpty());
    }
}

TEST_F(AboutFormTest, OnlyWebAddressesAreOpenedFromTheLink) {
    show();
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "www.example.org"}) {
        SCOPED_TRACE(address);
        // A click takes its address from the label's tooltip, so replacing the tooltip is enough
        // to try others. The last one has no scheme at all. A refused address must also leave the
        // box open, like any other click on the link.
        linkLabel()->setToolTip(QString::fromLatin1(address));
        QTest::mouseClick(linkLabel(), Qt::LeftButton, {}, linkLabel()->rect().center());
        EXPECT_TRUE(form_->isVisible());
        EXPECT_TRUE(opener_.launched.isEmpty()) << opener_.launched.join(u' ').toStdString();
    }
}

// Only the link opens the address: a click on the panel or on the other
// labels hides the box instead.
TEST_F(AboutFormTest, OnlyAClickOnTheLinkOpensTheAddress) {
    for (QWidget* other : std::initializer_list<QWidget*>{labelNamed("Label1"),
                                                          labelNamed("Label3"), panelFrame()}) {
        SCOPED_TRACE(other->objectName().toStdString());
        show();
        // The point is relative to each widget, so for the panel it is the first pixel inside the
        // frame line.
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_FALSE(form_->isVisible());
        EXPECT_TRUE(opener_.launched.isEmpty());
    }
    show();
    QTest::mouseClick(linkLabel(), Qt::LeftButton, {}, linkLabel()->rect().center());
    // Exactly one: the clicks in the loop added nothing, and a single click must not open the
    // address twice.
    EXPECT_EQ(opener_.launched.size(), 1);
}

}  // namespace
}  // namespace memvane
