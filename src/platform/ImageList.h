#pragma once

#include <QIcon>
#include <QList>
#include <initializer_list>

namespace memvane {

// An ordered list of pictures (16 x 16 designs) that the tray icon shows.
// A picture is any QIcon: a compiled-in drawing, or one taken from the icon
// theme with QIcon::fromTheme and a compiled-in fallback.
class ImageList final {
public:
    ImageList() = default;
    ImageList(std::initializer_list<QIcon> images) : images_(images) {}

    void add(const QIcon& image) { images_.append(image); }
    int count() const { return static_cast<int>(images_.size()); }
    bool isEmpty() const { return images_.isEmpty(); }
    // index must be within 0 .. count() - 1.
    const QIcon& image(int index) const { return images_.at(index); }

private:
    QList<QIcon> images_;
};

}  // namespace memvane
