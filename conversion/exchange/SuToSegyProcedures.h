#pragma once
// The SU to SEG-Y window's logic: the input choice's trace count, the
// conversion through segyhdrs and segywrite, and the parameter help.

#include <QString>

#include <optional>

namespace conv {

class Hub;

// The six parameter boxes as they stand.
struct SegyWriteBoxes {
    QString Text8 = QStringLiteral("0");       // endian
    QString Text3 = QStringLiteral("1");       // trmin
    QString Text4 = QStringLiteral("10000");   // trmax
    QString Text5 = QStringLiteral("1");       // buffer
    QString Text6 = QStringLiteral("1");       // conv
    QString Text7 = QStringLiteral("0");       // errmax
};

class SuToSegyProcedures {
public:
    explicit SuToSegyProcedures(Hub& hub) : hub_(hub) {}

    // After the input dialog: reads ns and dt of the file's first trace
    // (SU_dt := dt) and gives its trace count, file length / (240 + 4 ns), as
    // a plain number; std::nullopt when the file cannot be read.
    std::optional<QString> traceMaximum(const QString& path);

    // Convert: nothing when Input_File is empty; else the checks, the
    // overwrite question, convert.sh in the program folder and its run.
    // True when the SEG-Y file was written.
    bool convert(const QString& input, const QString& output, const SegyWriteBoxes& boxes);

    // The Info box.
    void info();

private:
    void problem(const QString& detail);
    Hub& hub_;
};

} // namespace conv
