#include "store/IniDocument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "store/AsciiCase.h"

namespace memvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end)
// its line end (empty on a last line without one).
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

enum class LineKind { Other, Section, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;  // the section name or the key
    std::string_view value;
};

ParsedLine parse(std::string_view content) {
    ParsedLine parsed;
    const std::string_view text = trim(content);
    if (text.empty() || text.front() == ';') {
        return parsed;
    }
    if (text.front() == '[') {
        const std::size_t close = text.rfind(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = text.substr(1, close - 1);
        }
        // "[abc" without "]" is a junk line.
        return parsed;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return parsed;
    }
    parsed.name = trim(text.substr(0, equals));
    // A nameless entry could never be read by its key; the Windows listing
    // would even end at it. It counts as no entry.
    if (parsed.name.empty()) {
        return parsed;
    }
    parsed.kind = LineKind::Entry;
    parsed.value = trim(text.substr(equals + 1));
    return parsed;
}

// Walks the lines of the file, after a byte-order mark.
class LineReader final {
public:
    explicit LineReader(std::string_view bytes)
        : bytes_(bytes), pos_(bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

    bool next(Line& line) {
        if (pos_ >= bytes_.size()) {
            return false;
        }
        line.begin = pos_;
        // Two vectorised searches beat a byte loop over both characters.
        const std::string_view rest = bytes_.substr(pos_);
        std::size_t i = rest.find('\n');
        const std::size_t cr = rest.substr(0, i).find('\r');
        if (cr != std::string_view::npos) {
            i = cr;
        }
        if (i == std::string_view::npos) {
            line.contentEnd = line.end = pos_ = bytes_.size();
            return true;
        }
        i += pos_;
        line.contentEnd = i;
        if (bytes_[i] == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\n') {
            ++i;
        }
        line.end = pos_ = i + 1;
        return true;
    }

    std::string_view content(const Line& line) const {
        return bytes_.substr(line.begin, line.contentEnd - line.begin);
    }

private:
    std::string_view bytes_;
    std::size_t pos_;
};

// Where a section and one of its keys stand in the file.
struct SectionPlace {
    bool found = false;
    Line lastLine;  // the header, or the section's last entry line
    bool keyFound = false;
    Line keyLine;  // the key's first line
};

SectionPlace locate(std::string_view bytes, std::string_view section, std::string_view key) {
    SectionPlace place;
    LineReader reader(bytes);
    Line line;
    while (reader.next(line)) {
        const ParsedLine parsed = parse(reader.content(line));
        if (parsed.kind == LineKind::Section) {
            if (place.found) {
                break;  // the first section of the name is the one used
            }
            if (equalIgnoringCase(parsed.name, section)) {
                place.found = true;
                place.lastLine = line;
            }
        } else if (parsed.kind == LineKind::Entry && place.found) {
            place.lastLine = line;
            if (!place.keyFound && equalIgnoringCase(parsed.name, key)) {
                place.keyFound = true;
                place.keyLine = line;
            }
        }
    }
    return place;
}

bool endsWithLineEnd(std::string_view bytes) {
    return bytes.empty() || bytes == kByteOrderMark || bytes.back() == '\n' || bytes.back() == '\r';
}

std::string entryLine(std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + value.size() + 3);
    text.append(key).append("=").append(value).append(kLineEnd);
    return text;
}

// The entries of a second section, copied out as the pass goes by.
class CopiedSection final {
public:
    explicit CopiedSection(std::string_view name) : name_(name) {}

    std::string_view name() const { return name_; }
    void add(std::string_view name, std::string_view value) {
        IniSection::LineSpan& span = spans_.emplace_back();
        span.begin = static_cast<std::uint32_t>(text_.size());
        span.keySize = static_cast<std::uint32_t>(name.size());
        span.size = static_cast<std::uint32_t>(name.size() + 1 + value.size());
        text_.append(name).append("=").append(value);
    }
    IniSection take() { return IniSection(std::move(text_), std::move(spans_)); }

private:
    std::string_view name_;
    std::string text_;
    std::vector<IniSection::LineSpan> spans_;
};

// The section's entries as "name=value" lines, gathered at the front of
// the file's own bytes: a line is never longer than the text it comes from
// and is written no further on than that text begins, so the bytes still to
// be read stay intact, and the whole section costs no allocation beyond the
// line table. A second section, when asked for, is copied out in the same
// pass: it is the small one.
IniSection collectSection(std::string bytes, std::string_view section,
                          CopiedSection* second = nullptr) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("Section too large");
    }
    std::vector<IniSection::LineSpan> spans;
    char* const out = bytes.data();
    std::size_t written = 0;
    LineReader reader(bytes);
    Line line;
    // Where the line is: 0 elsewhere, 1 in the first section of the name,
    // 2 in the second's.
    int inSection = 0;
    bool firstSeen = false;
    bool secondSeen = second == nullptr;
    while (reader.next(line)) {
        const ParsedLine parsed = parse(reader.content(line));
        if (parsed.kind == LineKind::Section) {
            inSection = 0;
            if (!firstSeen && equalIgnoringCase(parsed.name, section)) {
                inSection = 1;
                firstSeen = true;
            } else if (!secondSeen && equalIgnoringCase(parsed.name, second->name())) {
                inSection = 2;
                secondSeen = true;
            } else if (firstSeen && secondSeen) {
                break;
            }
        } else if (parsed.kind == LineKind::Entry && inSection == 2) {
            second->add(parsed.name, parsed.value);
        } else if (parsed.kind == LineKind::Entry && inSection == 1) {
            const std::size_t nameSize = parsed.name.size();
            const std::size_t valueSize = parsed.value.size();
            std::memmove(out + written, parsed.name.data(), nameSize);
            out[written + nameSize] = '=';
            std::memmove(out + written + nameSize + 1, parsed.value.data(), valueSize);
            IniSection::LineSpan& span = spans.emplace_back();
            span.begin = static_cast<std::uint32_t>(written);
            span.keySize = static_cast<std::uint32_t>(nameSize);
            span.size = static_cast<std::uint32_t>(nameSize + 1 + valueSize);
            written += span.size;
        }
    }
    bytes.resize(written);
    return IniSection(std::move(bytes), std::move(spans));
}

}  // namespace

IniDocument::IniDocument(std::string bytes) : bytes_(std::move(bytes)) {}

IniSection IniDocument::readSection(std::string_view section) const& {
    return collectSection(bytes_, section);
}

IniSection IniDocument::readSection(std::string_view section) && {
    return collectSection(std::move(bytes_), section);
}

std::pair<IniSection, IniSection> IniDocument::readSections(std::string_view first,
                                                            std::string_view second) && {
    CopiedSection copied(second);
    IniSection firstSection = collectSection(std::move(bytes_), first, &copied);
    return {std::move(firstSection), copied.take()};
}

bool IniDocument::setKey(std::string_view section, std::string_view key, std::string_view value) {
    const SectionPlace place = locate(bytes_, section, key);
    std::string entry = entryLine(key, value);
    if (place.keyFound) {
        const Line& old = place.keyLine;
        if (std::string_view(bytes_).substr(old.begin, old.end - old.begin) == entry) {
            return false;
        }
        bytes_.replace(old.begin, old.end - old.begin, entry);
        return true;
    }
    if (place.found) {
        const Line& after = place.lastLine;
        if (after.contentEnd == after.end) {
            // The file's last line had no line end: it gets one first.
            entry.insert(0, kLineEnd);
        }
        bytes_.insert(after.end, entry);
        return true;
    }
    if (!endsWithLineEnd(bytes_)) {
        bytes_.append(kLineEnd);
    }
    bytes_.append("[").append(section).append("]").append(kLineEnd).append(entry);
    return true;
}

bool IniDocument::deleteKey(std::string_view section, std::string_view key) {
    const SectionPlace place = locate(bytes_, section, key);
    if (!place.keyFound) {
        return false;
    }
    bytes_.erase(place.keyLine.begin, place.keyLine.end - place.keyLine.begin);
    return true;
}

bool IniDocument::deleteKeys(std::string_view section,
                             const std::function<bool(std::string_view)>& drops) {
    // The byte ranges to remove, found before any is removed.
    std::vector<std::pair<std::size_t, std::size_t>> removed;
    LineReader reader(bytes_);
    Line line;
    bool inSection = false;
    bool sectionDone = false;
    Line header;
    bool lineKept = false;
    const auto endSection = [&] {
        if (inSection && !lineKept) {
            removed.emplace_back(header.begin, header.end);
        }
        inSection = false;
        sectionDone = true;
    };
    while (!sectionDone && reader.next(line)) {
        const ParsedLine parsed = parse(reader.content(line));
        if (parsed.kind == LineKind::Section) {
            if (inSection) {
                endSection();
            } else if (equalIgnoringCase(parsed.name, section)) {
                inSection = true;
                header = line;
            }
        } else if (inSection) {
            if (parsed.kind == LineKind::Entry && drops(parsed.name)) {
                removed.emplace_back(line.begin, line.end);
            } else {
                lineKept = true;
            }
        }
    }
    if (!sectionDone) {
        endSection();
    }
    if (removed.empty()) {
        return false;
    }
    // The header comes before its lines: the ranges are put in file order.
    std::sort(removed.begin(), removed.end());
    std::string kept;
    kept.reserve(bytes_.size());
    std::size_t from = 0;
    for (const auto& [begin, end] : removed) {
        kept.append(bytes_, from, begin - from);
        from = end;
    }
    kept.append(bytes_, from, std::string::npos);
    bytes_ = std::move(kept);
    return true;
}

}  // namespace memvane
