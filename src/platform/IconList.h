#pragma once

#include <QIcon>
#include <QList>
#include <initializer_list>

namespace memvane {

// An ordered list of pictures (16 x 16 designs) that the tray icon shows.
// A picture is any QIcon: a compiled-in drawing, or one taken from the icon
// theme with QIcon::fromTheme and a compiled-in fallback.
class IconList final {
public:
    IconList() = default;
    IconList(std::initializer_list<QIcon> icons) : icons_(icons) {}

    void add(const QIcon& icon) { icons_.append(icon); }
    int count() const { return static_cast<int>(icons_.size()); }
    bool isEmpty() const { return icons_.isEmpty(); }
    // index must be within 0 .. count() - 1.
    const QIcon& icon(int index) const { return icons_.at(index); }

private:
    QList<QIcon> icons_;
};

}  // namespace memvane
