#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "store/IniSection.h"

namespace memvane {

// The bytes of a private-profile (INI) file, read the way the Windows
// profile functions read them and changed line by line: every line that a
// change does not name keeps its bytes, and the lines written end in CR LF.
//
// Reading: LF, CR LF or a lone CR ends a line; a UTF-8 byte-order mark at
// the start is skipped; blanks (space, TAB, VT, FF, 0x1A) around names and
// values are dropped; names match in any letter case; a line starting with
// ";" is a comment; an entry line is split at its first "="; a line without
// "=" is no entry; of two sections with the same name the first counts.
// Values come back as stored, quotation marks included.
class IniDocument final {
public:
    explicit IniDocument(std::string bytes);

    const std::string& bytes() const { return bytes_; }

    IniSection readSection(std::string_view section) const&;
    // The same reading, made in the document's own bytes, which it uses up.
    IniSection readSection(std::string_view section) &&;
    // Two sections in one pass over the bytes, which it uses up: cheaper
    // than two readings when the second is small or not there.
    std::pair<IniSection, IniSection> readSections(std::string_view first,
                                                   std::string_view second) &&;

    // Changes the first line of the key in place, or adds the line after
    // the section's last entry, or adds the section at the end. False when
    // the bytes stay as they were.
    bool setKey(std::string_view section, std::string_view key, std::string_view value);
    // Removes the first line of the key; the section header stays. False
    // when there was no such line.
    bool deleteKey(std::string_view section, std::string_view key);
    // Removes every line of the section whose key `drops` picks, in one
    // pass over the bytes (one deleteKey per line would read the whole file
    // for each), and then its header when no line at all is left under it:
    // a section that the program wrote and that has emptied. `drops` is
    // called before anything changes. False when the bytes stay as they
    // were.
    bool deleteKeys(std::string_view section, const std::function<bool(std::string_view)>& drops);

private:
    std::string bytes_;
};

}  // namespace memvane
