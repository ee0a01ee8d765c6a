// A SEG-Y stream (reel header, optional extended text headers, traces) turned into
// SU traces, as segyread and quickflip do it.
#pragma once

#include "sumodules/lib/ModuleIo.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace sumod {

struct SegyToSuOptions {
    bool swap = true;             // endian=0: the file is big-endian
    bool convert = true;          // conv=1: every known sample code becomes float
    bool override = false;        // over=1: take format= and read unknown codes raw
    std::optional<int> format;    // format= (only with over=1)
    std::optional<int> ns;        // ns=, else the binary header's
    std::int64_t trmin = 1;       // first and last trace written, 1-based
    std::int64_t trmax = std::numeric_limits<std::int64_t>::max();
    bool clean = false;           // zero bytes 180-209 as segyclean does
    // Where the reel header goes (empty: not written): ASCII cards, the binary
    // header in the machine's order, the extended text headers.
    std::string headerFile, binaryFile, extendedFile;
};

// Reads the whole SEG-Y stream `in` and writes its traces to `out`. Throws
// ModuleError for an unusable reel header (nothing written) or a trace cut short
// (after the whole traces before it).
// Returns the number of traces written.
std::int64_t segyToSu(const SegyToSuOptions& options, InStream& in, OutStream& out,
                      FileAccess& files);

}  // namespace sumod
