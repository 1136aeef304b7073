#pragma once

#include <QWidget>

class QCloseEvent;
class QColor;
class QEvent;
class QFrame;
class QHideEvent;
class QLabel;
class QObject;
class QShowEvent;

namespace memvane {

class RandomGenerator;
class Timer;
class UrlOpener;

// The about window: a small borderless box that stays on top, with the
// product name and version, a date line and a link to the maker's web
// address. While it is shown its colours drift a little every 100 ms. A
// click anywhere but on the link hides it. Closing it only hides it; its
// colours carry over from one showing to the next.
class TAboutForm final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 130;
    static constexpr int kClientHeight = 59;
    static constexpr int kDriftInterval = 100;  // milliseconds

    // The maker's web address, fixed when the program is built.
    static const QString& homepageUrl();

    // Draws from the program's generator; opens the link in the browser.
    explicit TAboutForm(QWidget* parent = nullptr);
    // Tests bring a generator and an opener of their own.
    TAboutForm(RandomGenerator& random, UrlOpener& opener, QWidget* parent = nullptr);

    // Builds the labels now unless they are built already.
    void ensureControls();
    // Showing builds the labels first.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // --- Components (owned by the form) -------------------------------------
    QFrame* Panel1;  // fills the window and holds the labels
    // The labels are sized to their texts, which loads the font
    // configuration and the fonts: they are built when the window is first
    // shown or by ensureControls(). Null until then.
    QLabel* Label2 = nullptr;  // the link
    QLabel* Label3 = nullptr;  // the date line
    QLabel* Label1 = nullptr;  // product and version
    Timer* Timer1;             // the colour drift: 100 ms, disabled until shown

    // --- Handlers -----------------------------------------------------------
    void FormShow();  // starts the drift
    void FormHide();  // stops it
    // Bound to the form, Panel1, Label1 and Label3: hides the window.
    void FormClick(QObject* sender);
    // Opens the address in the sender's tooltip; only a label is taken.
    void Label2Click(QObject* sender);
    // One drift step.
    void Timer1Timer();

    QLabel* addLabel(const QString& objectName, const QString& caption, int left, int top);
    static void sizeToText(QLabel* label);
    void fitLink();
    void setPanelColour(const QColor& colour);
    void placeOnFirstShow();

    RandomGenerator& random_;
    UrlOpener& opener_;
    // The component a left press went down on; a click needs the release
    // on the same one.
    QObject* pressed_ = nullptr;
    bool placed_ = false;
};

}  // namespace memvane
