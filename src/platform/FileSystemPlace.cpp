/*
 * Translates a path into a device and a path within that device's file system, so that one file
 * reached through two mounts compares equal. The mount table is read line by line, the mount point
 * that best covers the path is kept, and its root field joined with the rest of the path gives the
 * place. The helpers pass views into the table and the path, while the result owns its strings.
 */
#include "platform/FileSystemPlace.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace memvane {

namespace {

// The mount table writes a blank, tab, line break or backslash in a path as
// a backslash and three octal digits.
std::string unescaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t at = 0; at < field.size(); ++at) {
        const auto isOctal = [&](std::size_t i) {
            return i < field.size() && field[i] >= '0' && field[i] <= '7';
        };
        // For "\040" this gives (0 << 6) | (4 << 3) | 0 = 32, a blank. A backslash without three
        // octal digits after it is copied as it stands.
        if (field[at] == '\\' && isOctal(at + 1) && isOctal(at + 2) && isOctal(at + 3)) {
            text += static_cast<char>(((field[at + 1] - '0') << 6) | ((field[at + 2] - '0') << 3) |
                                      (field[at + 3] - '0'));
            // The loop's own step skips the fourth character.
            at += 3;
        } else {
            text += field[at];
        }
    }
    return text;
}

// The first `count` fields of a line, split at blanks.
std::vector<std::string_view> fieldsOf(std::string_view line, std::size_t count) {
    std::vector<std::string_view> fields;
    // A short line gives fewer fields than asked for, which the caller must check.
    while (fields.size() < count) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        const std::size_t end = line.find(' ');
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return fields;
}

// What follows the mount point in the path ("" or "/..."), or nothing when
// the mount point is not above the path.
std::optional<std::string_view> belowMountPoint(std::string_view path, std::string_view point) {
    // The general test below would refuse "/home" here, since the character after the point "/" is
    // "h", not a slash.
    if (point == "/") {
        return path;
    }
    // The slash test keeps the point "/home" from matching "/homes/a".
    if (!path.starts_with(point) || (path.size() > point.size() && path[point.size()] != '/')) {
        return std::nullopt;
    }
    return path.substr(point.size());
}

}  // namespace

std::optional<FileSystemPlace> placeInMounts(std::string_view mountInfo,
                                             const std::filesystem::path& realPath) {
    // Fields: mount id, parent id, major:minor, root, mount point, ...
    constexpr std::size_t kDevice = 2;
    constexpr std::size_t kRoot = 3;
    constexpr std::size_t kMountPoint = 4;
    const std::string& path = realPath.native();
    std::optional<FileSystemPlace> place;
    std::size_t longestPoint = 0;
    while (!mountInfo.empty()) {
        const std::size_t end = mountInfo.find('\n');
        const std::string_view line = mountInfo.substr(0, end);
        mountInfo.remove_prefix(end == std::string_view::npos ? mountInfo.size() : end + 1);
        const std::vector<std::string_view> fields = fieldsOf(line, kMountPoint + 1);
        // Skips blank or truncated lines before the fields are indexed.
        if (fields.size() <= kMountPoint) {
            continue;
        }
        // Unescaped only after the split, or a blank within a path would end its field.
        const std::string point = unescaped(fields[kMountPoint]);
        const std::optional<std::string_view> below = belowMountPoint(path, point);
        // A tie passes, so the later line wins.
        if (!below || (place && point.size() < longestPoint)) {
            continue;
        }
        longestPoint = point.size();
        std::string root = unescaped(fields[kRoot]);
        // Cleared so that joining it with "/a" does not give "//a".
        if (root == "/") {
            root.clear();
        }
        // With root "/data" mounted at "/mnt", the path "/mnt/a" becomes "/data/a".
        std::string inFileSystem = root + std::string(*below);
        place = FileSystemPlace{std::string(fields[kDevice]),
                                inFileSystem.empty() ? std::string("/") : inFileSystem};
    }
    return place;
}

std::optional<FileSystemPlace> fileSystemPlace(const std::filesystem::path& realPath) {
    std::ifstream table("/proc/self/mountinfo");
    if (!table) {
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
    return placeInMounts(text, realPath);
}

}  // namespace memvane
