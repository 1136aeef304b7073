#pragma once

#include <cstdint>
#include <span>

namespace memvane {

// One size of a tray picture: size x size pixels, line by line, each a
// premultiplied ARGB value (QImage::Format_ARGB32_Premultiplied).
struct TrayPictureSize {
    int size;
    const std::uint32_t* pixels;
};

// The tray pictures at the sizes trays ask for, rendered from
// src/ui/icons/*.svg when the program is built (src/ui/CMakeLists.txt).
extern const std::span<const TrayPictureSize> kIdleTrayPicture;
extern const std::span<const TrayPictureSize> kAlert1TrayPicture;
extern const std::span<const TrayPictureSize> kAlert2TrayPicture;

}  // namespace memvane
