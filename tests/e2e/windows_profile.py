"""How the Windows private-profile functions read a reminder file: the
section's key names in file order, and the value that a read of each name
gives. The Windows version of the program knows only this reading, so a
file that lists well here is one it shows, alerts and deletes as before.

The rules are those observed by running the Windows functions as a black
box: LF, CR LF and a lone CR each end a line; names match in any case; the
first section of a name is the one used; a line is split at its first "=";
blanks (space, TAB, VT, FF, 0x1A) around names and values are trimmed; a
value between two equal quotation marks loses them; ";" starts a comment;
a line without "=" is skipped; a repeated key is listed again but reads the
first one's value. Without a byte-order mark the bytes pass through as they
are; with a UTF-8 one the rest is UTF-8. Texts are given as bytes."""

import re

_BLANKS = b" \t\x0b\x0c\x1a"
_UTF8_MARK = b"\xef\xbb\xbf"


def _lines(data):
    if data.startswith(_UTF8_MARK):
        data = data[len(_UTF8_MARK):]
    return re.split(rb"\r\n|\r|\n", data)


def _section_name(line):
    """The name of a section header line, or None for any other line."""
    if not line.startswith(b"[") or b"]" not in line:
        return None
    return line[1:line.index(b"]")].strip(_BLANKS)


def _entries(data, section):
    """The (name, value) lines of the first section named `section`, in file
    order, as written (quotes kept)."""
    wanted = section.encode().lower()
    inside, seen = False, False
    entries = []
    for raw in _lines(data):
        line = raw.strip(_BLANKS)
        name = _section_name(line)
        if name is not None:
            # Only the first section of the name counts.
            inside = not seen and name.lower() == wanted
            seen = seen or inside
            continue
        if not inside or line.startswith(b";") or b"=" not in line:
            continue
        key, value = line.split(b"=", 1)
        key = key.strip(_BLANKS)
        if key:
            entries.append((key, value.strip(_BLANKS)))
    return entries


def _unquoted(value):
    if len(value) >= 2 and value[:1] in (b'"', b"'") and value[-1:] == value[:1]:
        return value[1:-1]
    return value


def read_section(data, section):
    """What the Windows functions give for `section` of a file holding
    `data`: [(key name, value read by that name)] in the order in which
    they list the names."""
    entries = _entries(data, section)
    first = {}
    for key, value in entries:
        first.setdefault(key.lower(), _unquoted(value))
    return [(key, first[key.lower()]) for key, _ in entries]
