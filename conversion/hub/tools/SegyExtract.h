#pragma once
// SEG-Y trace extraction: the head of a SEG-Y file (its 3600-byte file header
// and its first traces, copied byte for byte) as a small file for trials.
// Neither ns nor the trace count is read from the file: the user gives both,
// and traces are taken as a 240-byte header and ns 4-byte samples.

#include <QString>

namespace conv::segyx {

constexpr qint64 kFileHeaderBytes = 3600;

// 3600 + traces x (240 + 4 x ns), in 64 bits.
qint64 extractSize(qint64 traces, qint64 ns);

struct Result {
    bool ok = false;
    QString error;          // names the file
    qint64 bytes = 0;       // bytes copied
    qint64 traces = 0;      // whole traces copied
    bool shortInput = false;   // the input held fewer traces than asked
};

// Copies the first extractSize(traces, ns) bytes of `input` into `output`
// (through a temporary file that replaces it only when complete). An input
// shorter than that gives its file header and the whole traces it holds
// (shortInput set). Refused: output = input, an input shorter than the file
// header, traces or ns below 1.
Result extract(const QString& input, const QString& output, qint64 traces, qint64 ns);

} // namespace conv::segyx
