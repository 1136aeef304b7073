#pragma once

#include <QWidget>

class QCloseEvent;

namespace memvane {

// The about window: a small borderless box that stays on top. Closing it
// only hides it.
class TAboutForm final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 130;
    static constexpr int kClientHeight = 59;

    explicit TAboutForm(QWidget* parent = nullptr);

    // Its panel, labels, link and colour timer come here.

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace memvane
