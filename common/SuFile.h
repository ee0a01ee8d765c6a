#pragma once
// SU trace files: a plain sequence of traces, each a 240-byte header followed by
// ns 32-bit IEEE floats, all little-endian, no file header. ns and dt come from
// the first trace (bytes 114 and 116) and hold for the whole file.
//
// Every access is bounds-checked: a read or write that would reach past the end
// of the file is refused with a message naming the file, the trace and what
// disagreed; nothing is ever read from or written past the end.
//
//   suite::SuFile f;
//   if (!f.open(path, suite::SuFile::ReadWrite)) { show(f.errorString()); return; }
//   if (!f.plausible()) { show(f.errorString()); return; }     // before writing in place
//   for (qint64 k = 1; k <= f.traceCount(); ++k)
//       if (!f.writeInt16(k, suite::su::FirstBreak, pick[k])) { show(f.errorString()); break; }
//
// Big files are streamed with SuTraceReader / SuTraceWriter (one trace at a time
// from any QIODevice, standard input and output included).

#include "common/ReplacementFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace suite {

// Header words the suite uses: byte offsets inside the 240-byte trace header.
namespace su {
constexpr int HeaderBytes = 240;

constexpr int Tracl = 0;        // int32  trace sequence number
constexpr int Tracr = 4;        // int32  trace number
constexpr int Fldr = 8;         // int32  field record number
constexpr int Tracf = 12;       // int32  channel number within the record
constexpr int Cdp = 20;         // int32  the suite: original trace index in the field record
constexpr int Trid = 28;        // int16  trace identification code
constexpr int Nhs = 32;         // int16  stack count (radar mark 95)
constexpr int Duse = 34;        // int16  the suite: trace type code 0..5
constexpr int Offset = 36;      // int32  source-receiver distance
constexpr int Gelev = 40;       // int32  receiver elevation
constexpr int Selev = 44;       // int32  source elevation
constexpr int Sdepth = 48;      // FLOAT in the suite (depth x 100), int32 in the published layout
constexpr int Scalel = 68;      // int16  elevation scalar
constexpr int Scalco = 70;      // int16  coordinate scalar
constexpr int Sx = 72;          // int32
constexpr int Sy = 76;          // int32
constexpr int Gx = 80;          // int32
constexpr int Gy = 84;          // int32
constexpr int Delrt = 108;      // int16  recording delay (ms)
constexpr int Ns = 114;         // int16  samples per trace
constexpr int Dt = 116;         // int16  sample interval (microseconds)
constexpr int Velocity1 = 212;  // int16  own words shown by the header editor
constexpr int Thick1 = 214;
constexpr int Velocity2 = 216;
constexpr int Thick2 = 218;
constexpr int Velocity3 = 220;
constexpr int FirstBreak = 222; // int16  first-break pick in tenths of a ms, 0 = none
} // namespace su

enum class WordType { Int16, Int32, Float32 };

inline int wordWidth(WordType t) { return t == WordType::Int16 ? 2 : 4; }

// One row of the header-word table.
struct SuHeaderWord {
    const char* name;  // "tracl", "sdepth", "first-break" ...
    int byte;          // offset inside the trace header
    WordType type;
    const char* caption = nullptr;  // the header editor's caption (" sstat", "d1/fbp", "First breaks" ...)
};

// Every word of bytes 0 to 223, in byte order: the 80 words of the published
// trace header (names as published, igi, d1, shortpad ...) followed by the
// suite's own words Velocity1 .. Velocity3 and the first-break word. Entry i
// is the header editor's word number i + 1 (1 to 86).
const std::vector<SuHeaderWord>& suHeaderWords();
// Look a word up by name or by editor caption (case-insensitive, caption blanks
// ignored); nullptr when unknown.
const SuHeaderWord* findSuHeaderWord(const QString& name);
// The header editor's word number 1 to 86; nullptr outside that range.
const SuHeaderWord* suHeaderWordByNumber(int number);
constexpr int SuHeaderWordCount = 86;

// Layout arithmetic, 64-bit throughout.
inline qint64 suTraceLength(qint64 ns) { return su::HeaderBytes + 4 * ns; }
// File length / trace length rounded to the nearest whole number (2.4 -> 2, 2.6 -> 3;
// an exact half to the even count). 0 when the trace length is not positive.
qint64 suTraceCount(qint64 fileBytes, qint64 ns);
// Byte offset of trace k (counted from 1).
inline qint64 suTraceOffset(qint64 k, qint64 ns) { return (k - 1) * suTraceLength(ns); }

// Little-endian field access on a byte buffer. The caller guarantees that
// byte + width <= buf.size() (checked with an assertion; out of range gives 0 / no write).
qint16 getInt16LE(const QByteArray& buf, qint64 byte);
qint32 getInt32LE(const QByteArray& buf, qint64 byte);
float getFloatLE(const QByteArray& buf, qint64 byte);
void putInt16LE(QByteArray& buf, qint64 byte, qint16 v);
void putInt32LE(QByteArray& buf, qint64 byte, qint32 v);
void putFloatLE(QByteArray& buf, qint64 byte, float v);

// Whether the caller of a plausibility check uses the sample interval (or
// writes header words in place): then dt must be positive.
enum class DtUse { Needed, NotNeeded };

// The plausibility check of an SU file, shared by every reader of the suite.
// From the first trace's ns and dt and the file length:
//   - ns must be at least 1 and the file must hold at least one whole trace;
//   - the length should be a whole number of traces; a cut last trace is
//     allowed, with a warning that names it (cutWarning());
//   - a file that reads consistently with its bytes swapped and not as it is
//     (a whole number of traces, ns repeated in the second trace's header) is
//     big-endian: it is named so and refused;
//   - dt > 0 only where the caller uses dt (DtUse::Needed).
struct SuProbe {
    enum class Verdict {
        Unreadable,   // missing, unreadable, or too short to hold ns and dt
        NoSamples,    // ns < 1 read little-endian, and no better reading swapped
        TooShort,     // shorter than one trace of ns samples
        BigEndian,    // the bytes-swapped reading is the consistent one
        Cut,          // whole traces and a cut last trace
        Whole,        // a whole number of traces
    };
    Verdict verdict = Verdict::Unreadable;
    QString path;
    QString error;              // Unreadable: why
    QByteArray firstHeader;     // the first min(240, file length) bytes
    qint64 fileSize = 0;
    qint64 bytesRead = 0;       // bytes the probe read
    int ns = 0;                 // ns and dt of the first trace, little-endian
    int dt = 0;
    int nsSwapped = 0;          // the same two words byte-swapped
    int dtSwapped = 0;

    qint64 traceLength() const { return suTraceLength(ns); }
    qint64 wholeTraces() const;     // whole traces of ns samples
    qint64 spareBytes() const;      // bytes of a cut last trace (0 when whole)
    qint64 swappedTraceLength() const { return suTraceLength(nsSwapped); }
    qint64 swappedWholeTraces() const;

    // Cut or Whole; with DtUse::Needed also dt > 0.
    bool readable(DtUse use = DtUse::Needed) const;
    bool cut() const { return verdict == Verdict::Cut; }
    // Why the file is refused ("<path>: not a plausible SU file: ..."); empty
    // when readable(use).
    QString refusal(DtUse use = DtUse::Needed) const;
    // "<path>: its last trace, trace N, is cut: ..." for a Cut file, else empty.
    QString cutWarning() const;
};

// Probes an open file (its position is left anywhere) or a path.
SuProbe probeSuFile(QIODevice& file, qint64 fileSize, const QString& path);
SuProbe probeSuFile(const QString& path);

// Positioned, bounds-checked access to one SU file on disk.
class SuFile {
public:
    enum Mode { ReadOnly, ReadWrite };

    SuFile() = default;
    ~SuFile();
    SuFile(const SuFile&) = delete;
    SuFile& operator=(const SuFile&) = delete;

    // Opens an existing file and reads ns and dt of the first trace.
    // False (with errorString()) when the file cannot be opened or is shorter
    // than the 118 bytes that hold ns and dt. Never creates or truncates a file.
    bool open(const QString& path, Mode mode = ReadOnly);
    void close();
    bool isOpen() const { return file_.isOpen(); }

    QString path() const { return path_; }
    QString errorString() const { return error_; }

    int ns() const { return ns_; }     // samples per trace (first trace, int16)
    int dt() const { return dt_; }     // sample interval in microseconds (first trace, int16)
    qint64 fileSize() const;
    qint64 traceLength() const { return suTraceLength(ns_); }
    qint64 traceCount() const { return suTraceCount(fileSize(), ns_); }
    qint64 traceOffset(qint64 k) const { return suTraceOffset(k, ns_); }

    // The shared plausibility check (SuProbe): false with errorString() for a
    // refused file (no samples, not one whole trace, big-endian, and with
    // DtUse::Needed dt <= 0). True for a file of whole traces, and for one
    // with a cut last trace: warning() then names it.
    // Header words and samples are written in place only into a file of whole
    // traces with dt > 0: the write functions refuse any other, unchanged.
    bool plausible(DtUse use = DtUse::Needed);
    // The verdict of the last plausible() (Unreadable before any).
    SuProbe::Verdict verdict() const { return probe_ ? probe_->verdict : SuProbe::Verdict::Unreadable; }
    // The cut-trace warning of the last plausible(); empty for whole traces.
    QString warning() const { return warning_; }
    bool isCut() const { return !warning_.isEmpty(); }

    // One header word of trace k (1-based) at byte b of its header. Refused when
    // k is outside 1..traceCount(), b + width is beyond the trace length, or the
    // bytes lie past the end of the file.
    std::optional<qint16> readInt16(qint64 k, int b);
    std::optional<qint32> readInt32(qint64 k, int b);
    std::optional<float> readFloat(qint64 k, int b);
    std::optional<double> readWord(qint64 k, int b, WordType t);  // any type as a number
    bool writeInt16(qint64 k, int b, qint16 v);
    bool writeInt32(qint64 k, int b, qint32 v);
    bool writeFloat(qint64 k, int b, float v);

    // The 240 header bytes of trace k; writeHeader needs exactly 240 bytes.
    std::optional<QByteArray> readHeader(qint64 k);
    bool writeHeader(qint64 k, const QByteArray& header);

    // The ns samples of trace k as one block. writeSamples needs exactly ns values.
    std::optional<std::vector<float>> readSamples(qint64 k);
    bool readSamples(qint64 k, std::vector<float>& out);  // reuses out's storage
    bool writeSamples(qint64 k, const std::vector<float>& samples);

    // Raw bytes at an absolute file offset (for probes of damaged files).
    std::optional<QByteArray> readRaw(qint64 offset, qint64 count);

private:
    bool checkTrace(qint64 k, qint64 b, qint64 width, const char* what);
    bool checkWritable(const char* what);
    bool readAt(qint64 offset, char* dst, qint64 count);
    bool writeAt(qint64 offset, const char* src, qint64 count);
    void fail(const QString& text);

    QFile file_;
    QString path_;
    QString error_;
    QString warning_;
    std::optional<SuProbe> probe_;   // the last probe (of this length)
    Mode mode_ = ReadOnly;
    int ns_ = 0;
    int dt_ = 0;
};

// ns and dt of the first trace of a file; std::nullopt with *error set when the
// file cannot be read that far or the shared probe names it big-endian. Any
// other fault (ns < 1, not one whole trace, dt <= 0) is the caller's to judge.
struct SuSampling {
    int ns = 0;
    int dt = 0;
    qint64 traceCount = 0;
    qint64 fileSize = 0;
    bool cut = false;   // whole traces and a cut last one
};
std::optional<SuSampling> readSuSampling(const QString& path, QString* error = nullptr);

// One trace in memory: the 240 header bytes and its samples.
struct SuTrace {
    QByteArray header = QByteArray(su::HeaderBytes, '\0');
    std::vector<float> samples;

    qint16 int16At(int b) const { return getInt16LE(header, b); }
    qint32 int32At(int b) const { return getInt32LE(header, b); }
    float floatAt(int b) const { return getFloatLE(header, b); }
    void setInt16(int b, qint16 v) { putInt16LE(header, b, v); }
    void setInt32(int b, qint32 v) { putInt32LE(header, b, v); }
    void setFloat(int b, float v) { putFloatLE(header, b, v); }
    int ns() const { return int16At(su::Ns); }
    int dt() const { return int16At(su::Dt); }
};

// Reads trace after trace from a device (file, standard input, process).
// ns is taken from the first trace's header and used for every trace, as the
// suite's file layout says. next() returns std::nullopt at the clean end of the
// data (atEnd() true, no error) or on a cut or unreadable trace (hasError()).
class SuTraceReader {
public:
    explicit SuTraceReader(QIODevice& in, QString name = QString());
    std::optional<SuTrace> next();
    bool next(SuTrace& trace);          // same, reusing trace's storage
    bool hasError() const { return !error_.isEmpty(); }
    QString errorString() const { return error_; }
    qint64 tracesRead() const { return count_; }
    int ns() const { return ns_; }      // 0 before the first trace

private:
    qint64 readFully(char* dst, qint64 n);
    QIODevice& in_;
    QString name_;
    QString error_;
    qint64 count_ = 0;
    int ns_ = -1;
    QByteArray buf_;
};

// Writes traces one after the other: 240 header bytes as they are, then the
// samples as little-endian floats.
class SuTraceWriter {
public:
    explicit SuTraceWriter(QIODevice& out, QString name = QString());
    bool write(const SuTrace& trace);
    bool write(const QByteArray& header, const std::vector<float>& samples);
    QString errorString() const { return error_; }
    qint64 tracesWritten() const { return count_; }

private:
    QIODevice& out_;
    QString name_;
    QString error_;
    qint64 count_ = 0;
    QByteArray buf_;
};

} // namespace suite
