#pragma once
// The seismograph record formats (one decoder each, RecordDecoder.h). Each
// class says what it reads of its files and how its traces differ from the
// shared header words.

#include "conversion/recorders/decoders/RecordDecoder.h"

namespace rec {

// ABEM Terralock Mark 3: one record per file. Bytes 0-2047 a text header
// (line 11 the sample-interval code 0-7, line 113 the channel count, each a
// number at the start of its line); from byte 2048 the channels one after the
// other, ns int16 each. ns is not stored: (length - 2048) / channels / 2.
// A record fits a layout of C channels and ns samples when that quotient is
// ns for C channels, or for its own line-113 count of at least C (its first C
// channels are converted). Traces: the shared words (duse 0).
class AbemDecoder final : public RecordDecoder {
public:
    static constexpr qint64 kHeaderBytes = 2048;
    QString format() const override { return QStringLiteral("ABEM Mark 3"); }
    Proposal probe(const QByteArray& bytes) const override;
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
    // The interval in microseconds of code 0 to 7 (24, 48, 100, 200, 500, 1000,
    // 2000, 5000); std::nullopt for any other code.
    static std::optional<qint16> intervalOfCode(qint64 code);
};

// Ambrogeo: one record per text file. Line 5 the date (year = the number in
// its last four characters + 2000; day = (M - 1) * 30 + D with D characters
// 2-4 and M characters 5-6), line 6 the time (hour characters 2-3, minute
// 5-6), line 8 channels, line 9 samples, line 11 the record length in ms;
// lines 14-37 unused; from line 38 the samples, 24 values per sample time
// (value 24 (s - 1) + k is sample s of channel k), separated by commas, blanks
// or line ends, each a 16-bit value. Channels above 24 cannot be stored and are
// refused; values left after ns sample times do not fit the layout. Traces:
// duse 1 and the date words of their record.
class AmbrogeoDecoder final : public RecordDecoder {
public:
    static constexpr int kValuesPerTime = 24;
    static constexpr int kHeaderLines = 37;
    QString format() const override { return QStringLiteral("Ambrogeo"); }
    Proposal probe(const QByteArray& bytes) const override;
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
};

// Bison 5000: one record per file. A text header read two bytes at a time
// from byte 0: a line ends where CR LF stands at an even offset, and the header
// ends with the first 03 03 pair at an even offset (H = its length, the pair
// included); line 15 channels, line 17 samples, line 18 the interval in ms
// ("." or "," as decimal sign). Then the channels, W = 1.25 ns (halves to even)
// int16 words each, in groups of five: four samples and a gain flag (-2 or less
// doubles the next group's samples). A channel yields W - floor(W / 5) >= ns
// samples; the first ns are written. A record fits when its own header has the
// layout's size H and its line 17 (when it holds a number) gives ns. Traces:
// duse 1.
class Bison5000Decoder final : public RecordDecoder {
public:
    QString format() const override { return QStringLiteral("Bison 5000"); }
    Proposal probe(const QByteArray& bytes) const override;
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
    static qint64 wordsPerChannel(qint64 ns);
    // The header scan: H (0 when no 03 03 pair at an even offset) and the lines before it.
    struct Header {
        qint64 size = 0;
        QList<QByteArrayView> lines;
    };
    static Header scanHeader(const QByteArray& bytes);
    // The samples of one channel's words (gain flags applied).
    static std::vector<float> gainedSamples(const qint16* words, qint64 count);
};

// PASI LCM-12: one record per text file, no header: channel after channel, ns
// items each (separated by commas or line ends), each read as a number and
// rounded to a whole number (halves to even); items left after C ns do not
// fit the layout. Traces: the shared words.
class PasiDecoder final : public RecordDecoder {
public:
    QString format() const override { return QStringLiteral("PASI LCM-12"); }
    Proposal probe(const QByteArray&) const override { return {}; }
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
};

// McSEIS-3: only the sample interval is read (int16 at bytes 40-41, in
// microseconds); there is no conversion.
class McSeis3Decoder final : public RecordDecoder {
public:
    QString format() const override { return QStringLiteral("McSEIS-3"); }
    Proposal probe(const QByteArray& bytes) const override;
    DecodeResult decode(const QByteArray&, const DecodeParams&, const EntryPlace&, TraceSink&) const override;
};

// Dolang: one text file per channel (list entry = one trace); its first ns
// items (separated by commas or line ends) are the samples, as floats (further
// items are no part of the trace). The info
// file (.ADT) is what probe() reads: items 5 channels, 6 records, 8 the
// recording time in ms, 9 samples; interval = time / samples * 1000. Traces:
// nvs = nhs = 0, and the date words of params.stamp (stampWords).
class DolangDecoder final : public RecordDecoder {
public:
    QString format() const override { return QStringLiteral("Dolang"); }
    Entry entry() const override { return Entry::Channel; }
    Proposal probe(const QByteArray& infoFile) const override;
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
};

// ES-1225 (SEG-1 layout): one record per file, channel blocks of B = 2 ns + 48
// bytes at the end of the file (for every sample type), the file header H =
// length - C B before them (at least 49 bytes). Channel i is read from byte
// H - 2 + (i - 1) B. Every record of a run has the H of the first (frame()).
// Traces: fldr = the record's position in the list.
class Es1225Decoder final : public RecordDecoder {
public:
    QString format() const override { return QStringLiteral("ES-1225"); }
    Proposal probe(const QByteArray&) const override { return {}; }
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
    // The file-header size H: the same in every record of a run (a record of
    // another trace length shows a header of another size).
    std::optional<qint64> frame(const QByteArray& bytes, const DecodeParams& params) const override;
    static qint64 blockBytes(qint64 ns) { return 2 * ns + 48; }
};

// OYO McSEIS-170: one record per file. Header texts: 2816 (4 characters) record
// number, 2866 (4) channels, 2870 (4) samples, 2875 (5) interval in ms, 2881
// (9) delay, 2891 (4) low cut, 2896 (4) high cut, 2901 (4) notch, 2906 (6)
// source X, 2913 (6) source Y; channel i at 6144 + (i - 1) 4 ns for every
// sample type; a record whose samples text (when a number above 0) is not ns
// does not fit the layout. Traces: fldr the record number, duse 1, sx, sy,
// delrt, nofilf, lcf, hcf from the header texts.
class OyoDecoder final : public RecordDecoder {
public:
    static constexpr qint64 kDataStart = 6144;
    QString format() const override { return QStringLiteral("OYO McSEIS-170"); }
    Proposal probe(const QByteArray& bytes) const override;
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
};

// Raw trace-sequential binary: a file header of FH bytes, then per channel a
// trace header of TH bytes and ns samples of one type (int16, int32, float
// copied bit for bit); channel i's samples at FH + i TH + (i - 1) w ns. A
// record fits when it is exactly FH + C (TH + w ns) bytes. Traces: duse 1.
class RawDecoder final : public RecordDecoder {
public:
    QString format() const override { return QStringLiteral("raw binary"); }
    Proposal probe(const QByteArray&) const override { return {}; }
    DecodeResult decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                        TraceSink& sink) const override;
    // Byte position of channel i's samples (from 1); may be negative for
    // negative header sizes, which the window refuses first.
    static qint64 readPosition(qint64 fileHeader, qint64 traceHeader, qint64 ns, int width, qint64 channel);
    // The size of a record that matches the layout: FH + C (TH + w ns).
    static qint64 recordSize(qint64 fileHeader, qint64 traceHeader, qint64 channels, qint64 ns, int width);
};

} // namespace rec
