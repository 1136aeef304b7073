#pragma once

#include <QString>
#include <string>

namespace memvane {

// How a repeat is told, from its rule's description ("every week", or the
// rule's own text): as a hint of its own, "Repeats every week", and as a
// line under a reminder's text, "repeats every week". Each named repeat is
// one whole phrase in the user's language; a rule without a name is quoted.
QString repeatHint(const std::string& description);
QString repeatLine(const std::string& description);

}  // namespace memvane
