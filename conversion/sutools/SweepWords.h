#pragma once
// The seven vibroseis sweep words of an SU trace header (corr, sfs, sfe, slen,
// styp, stas, stae: 16-bit at bytes 124 .. 136), read from the first trace and
// written into every trace.

#include "conversion/sutools/ToolChecks.h"

#include <QString>

#include <array>
#include <optional>

namespace sutools {

constexpr int kSweepWordCount = 7;
constexpr std::array<int, kSweepWordCount> kSweepWordBytes = {124, 126, 128, 130, 132, 134, 136};
using SweepWords = std::array<qint16, kSweepWordCount>;

// The words of the first trace; std::nullopt (with the reason) when the file
// cannot be read that far.
std::optional<SweepWords> readSweepWords(const QString& path, QString* error = nullptr);

struct SweepWrite {
    bool ok = false;
    QString error;
    int ns = 0;
    qint64 traces = 0;
};

// Writes the words into every trace of a plausible SU file of whole traces,
// through a temporary file that replaces it at the end; every other byte
// stays. `progress` gets the trace written and the count.
SweepWrite writeSweepWords(const QString& path, const SweepWords& words, const Progress& progress = {});

} // namespace sutools
