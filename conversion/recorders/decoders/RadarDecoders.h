#pragma once
// Ground-radar profiles and ASCII sample tables into SU traces.
//
// Sample tables (list entries of RecordConversion, RecordDecoder.h):
//   AsciiColumnDecoder   one text file per trace, one value per line
//   CommaTableDecoder    one comma-separated table, a column per trace
//
// Radar profiles (one data file, streamed trace by trace from a device that
// the caller opened; RadarConversion.h runs them into an SU file):
//   Dt1Decoder           EKKO DT1: a 128-byte header before each trace
//   RamacDecoder         RAMAC rd3: headerless traces
//   DztDecoder           GSSI DZT: a 1024-byte file header, then the scans
//
// Every radar trace carries the radar trace mark, nhs = kRadarTraceMark; the
// sample tables carry it when their radar box is ticked (else nhs 1).
// Time scale: DT1 and RAMAC write dt = the interval in ns x 1000 (the window
// does the scaling), DZT and the tables the typed value.
//
// Time zero (DT1, RAMAC): r leading samples are removed from every trace;
// output sample k (from 0) is input sample k + r, so a trace keeps ns - r
// samples and r = 0 keeps them all.

#include "conversion/recorders/decoders/RecordDecoder.h"

#include <QByteArrayView>
#include <QDateTime>

#include <functional>
#include <optional>

class QIODevice;

namespace rec {

// nhs of every trace that a radar converter writes.
constexpr qint16 kRadarTraceMark = 95;

// ---------------------------------------------------------------- tables

// The words both table converters write into trace i (from 1): tracl = tracr
// = 0, fldr 1, tracf = cdp = i, trid 1, nvs 1, nhs (95 or 1), duse 1, ns, dt.
TraceWords tableWords(const DecodeParams& params, qint32 trace, bool radar);

// One text file per trace (a list entry is one trace: place.record is its
// number): line j is sample j, the leading number of the line (a line without
// one reads 0 and is counted); lines beyond ns are not read. A file of fewer
// than ns lines is short (error 62), never padded. params.channels is 1.
class AsciiColumnDecoder final : public RecordDecoder {
public:
    explicit AsciiColumnDecoder(bool radar) : radar_(radar) {}
    QString format() const override { return QStringLiteral("ASCII column"); }
    Proposal probe(const QByteArray&) const override { return {}; }
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;

private:
    bool radar_;
};

// One comma-separated table (a list entry is the whole table): items separated
// by commas or line ends, quoted items allowed (TextItems, CommaLineEndQuoted);
// with ns samples and N = params.channels traces, item (i - 1) N + j is sample
// i of trace j. The table is held whole as floats before the first trace is
// written. A table of fewer than ns N items is short (error 62).
// With the DZT box (dzt = true): every value less 32767 (the exported
// unsigned 16-bit samples), and samples 1 and 2 of every trace (the scan's
// counter and mark words) set to 0; nhs = 95.
class CommaTableDecoder final : public RecordDecoder {
public:
    explicit CommaTableDecoder(bool dzt) : dzt_(dzt) {}
    QString format() const override { return QStringLiteral("ASCII table"); }
    Proposal probe(const QByteArray&) const override { return {}; }
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
    static constexpr double kDztOffset = 32767;

private:
    bool dzt_;
};

// Items of a text (comma or line separated, quotes allowed) as the table's
// selection counts them.
qint64 countTableItems(QByteArrayView text);
// Items of a text as the one-file-per-trace selection counts them (commas and
// line ends, no quotes).
qint64 countColumnItems(QByteArrayView text);

// ---------------------------------------------------------------- DZT header

// The fields of a DZT file header that the converters read (little-endian).
struct DztHeader {
    static constexpr qint64 kSize = 1024;   // the scans start here
    qint16 constant = 0;        // bytes 2-3 (the data offset, 1024): "Constante"
    qint16 samples = 0;         // bytes 4-5: samples per scan
    qint16 bits = 0;            // bytes 6-7: bits per sample (8, 16 or 32)
    float scansPerSecond = 0;   // bytes 10-13
    float scansPerMetre = 0;    // bytes 14-17
    float window = 0;           // bytes 26-29: the time window in ns
    qint16 channels = 0;        // bytes 52-53

    // 1, 2 or 4 bytes for 8, 16 or 32 bits; 0 for any other value.
    static int bytesOfBits(qint64 bits);
    // The sample interval in ns: window / samples x 1000 as a 32-bit float
    // (48 ns and 512 samples: 93.75); nothing when either is 0.
    std::optional<float> interval() const;
    // The trace spacing in cm: 1 / scans per metre x 100; nothing for 0.
    std::optional<float> spacing() const;
};

// The header from the first bytes of a DZT file; an error (62) when there are
// fewer than 1024.
std::optional<DztHeader> readDztHeader(QByteArrayView bytes, DecodeError* error = nullptr);

// What the direct DZT window proposes from a header and the file length.
struct DztProposal {
    int sampleBytes = 0;        // 1, 2, 4
    qint64 traces = 0;          // whole traces after the header
    qint64 leftOver = 0;        // bytes of a partial last trace (not converted)
};
// The proposal, or an error: bits per sample other than 8, 16, 32 (5); no
// samples per scan (5); a file shorter than its header (62).
std::optional<DztProposal> proposeDzt(const DztHeader& header, qint64 fileLength, DecodeError* error = nullptr);

// ---------------------------------------------------------------- profiles

// What a profile conversion takes from the window's boxes.
struct ProfileParams {
    qint64 traces = 0;      // N, traces to convert (1 .. 2^31 - 1)
    qint32 samples = 0;     // ns, samples per trace in the file (1 .. 32767)
    qint32 timeZero = 0;    // r, leading samples removed (0 .. ns - 1; DT1, RAMAC)
    qint16 interval = 0;    // dt written into every trace
    double spacing = 0;     // DT1 sx, RAMAC ep/offset/sx/gx/d1/d2, DZT d1/d2
    QDateTime stamp;        // RAMAC: the data file's time (date words); invalid: none
    int sampleBytes = 2;    // DZT: 1, 2 or 4
    qint32 divisor = 1;     // DZT: every sample divided by it (not 0)
};

// A profile: trace i's block starts at start + (i - 1) stride, its samples
// lead bytes into the block, ns samples of sampleBytes each.
struct ProfileLayout {
    qint64 start = 0;
    qint64 lead = 0;
    qint64 stride = 0;
    int width = 2;
    // Byte position of trace i's samples (i from 1).
    qint64 sampleOffset(qint64 i) const { return start + (i - 1) * stride + lead; }
};

class ProfileDecoder {
public:
    virtual ~ProfileDecoder() = default;
    virtual QString format() const = 0;
    virtual ProfileLayout layout(const ProfileParams& p) const = 0;
    // The header words of trace i (from 1).
    virtual TraceWords words(const ProfileParams& p, qint64 i) const = 0;
    // count raw samples (of layout().width bytes) into floats.
    virtual void convert(const char* raw, qint64 count, const ProfileParams& p, float* out) const;
    // Refuses what no layout can have (error 5 or 6, the value named).
    virtual std::optional<DecodeError> check(const ProfileParams& p) const;

    // The bytes the layout needs for p.traces traces.
    qint64 needed(const ProfileParams& p) const;
    // Streams p.traces traces from `in` (open, seekable, its size the data
    // file's) into the sink: the size is checked against the layout before
    // anything is read (error 62 with both sizes). `progress(i)` is called
    // before trace i.
    DecodeResult decode(QIODevice& in, const ProfileParams& p, TraceSink& sink,
                        const std::function<void(qint64)>& progress = {}) const;
};

// EKKO DT1: trace i = a 128-byte trace header (not read) and ns int16 samples;
// samples at 128 i + 2 ns (i - 1). Words: tracl = tracr = tracf = cdp = i,
// fldr 1, trid 1, nvs 1, nhs 95, duse 1, sx = spacing (i - 1) rounded (halves
// to even), ns - r, dt.
class Dt1Decoder final : public ProfileDecoder {
public:
    static constexpr qint64 kTraceHeader = 128;
    QString format() const override { return QStringLiteral("EKKO DT1"); }
    ProfileLayout layout(const ProfileParams& p) const override;
    TraceWords words(const ProfileParams& p, qint64 i) const override;
    std::optional<DecodeError> check(const ProfileParams& p) const override;
};

// RAMAC rd3: ns int16 samples per trace, no headers; trace i at 2 ns (i - 1).
// With e = spacing (i - 1) rounded (halves to even): tracl = tracr = tracf =
// cdp = cdpt = i, fldr 1, ep = offset = sx = gx = e, trid 1, nvs 0, nhs 95,
// duse 0, scalco 1, ns - r, dt, the date words of the stamp, d1 = d2 =
// spacing.
class RamacDecoder final : public ProfileDecoder {
public:
    QString format() const override { return QStringLiteral("RAMAC"); }
    ProfileLayout layout(const ProfileParams& p) const override;
    TraceWords words(const ProfileParams& p, qint64 i) const override;
    std::optional<DecodeError> check(const ProfileParams& p) const override;
};

// GSSI DZT: from byte 1024 trace after trace, ns samples of 1, 2 or 4 bytes.
// 8- and 16-bit samples are unsigned (less 127 or 32767), 32-bit ones signed;
// every sample is divided by the divisor. Words: tracl = tracr = 0, fldr 1,
// tracf = cdp = cdpt = t, trid 1, nvs 1, nhs 95, duse 1, ns, dt, d1 = d2 =
// spacing.
class DztDecoder final : public ProfileDecoder {
public:
    QString format() const override { return QStringLiteral("GSSI DZT"); }
    ProfileLayout layout(const ProfileParams& p) const override;
    TraceWords words(const ProfileParams& p, qint64 i) const override;
    void convert(const char* raw, qint64 count, const ProfileParams& p, float* out) const override;
    std::optional<DecodeError> check(const ProfileParams& p) const override;
    // What is subtracted from a sample of that many bytes (127, 32767, 0).
    static double unsignedOffset(int sampleBytes);
};

} // namespace rec
