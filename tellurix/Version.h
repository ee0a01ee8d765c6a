#pragma once
// The version of the main program: the start window shows it, "Check for
// Update" tells it, and the application object carries it.

#include <QString>

namespace tlx {

inline constexpr int kVersionMajor = 5;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 14;

// "5.1.14"
inline QString programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

} // namespace tlx
