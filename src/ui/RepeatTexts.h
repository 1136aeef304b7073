#pragma once

#include <QString>
#include <string>

namespace memvane {

// How a repeat is told, from its rule's description ("every week", or the
// rule's own text): as a hint of its own, "Repeats every week", and as a
// line under a reminder's text, "repeats every week".
inline QString repeatHint(const std::string& description) {
    return QStringLiteral("Repeats ") + QString::fromStdString(description);
}
inline QString repeatLine(const std::string& description) {
    return QStringLiteral("repeats ") + QString::fromStdString(description);
}

}  // namespace memvane
