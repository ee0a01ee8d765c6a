#pragma once
// Recorder formats into SU traces: one decoder per format behind one interface.
//
// A decoder works on the bytes of one file held in memory (text files with LF
// or CR LF line ends); it opens no file, asks nothing and shows nothing, so the
// windows, the tests and the fuzz targets call it alike:
//
//   probe(bytes)   what the record-file pick proposes from a header file:
//                  channels, samples, interval, header size ... each only when
//                  it could be read, and one line in `problems` for everything
//                  the header does not give (too short, no line 113 ...).
//   decode(bytes, params, place, sink)
//                  one list entry (a whole record, or one channel file where
//                  entry() says Channel) into SU traces handed to `sink`, or an
//                  error saying what the layout needs and what was found.
//
// The decoder never names the file: RecordConversion (conversion/recorders/)
// reads the list entries, puts the file name before an error's detail and
// streams the traces into the output. Every read is checked against the
// buffer's size before it is made; a decoder is safe on any bytes and any
// parameters (fuzz/recorders_fuzz.cpp feeds it garbage).
//
// Header words: traceHeader(TraceWords) writes the words the seismograph
// converters share: tracl = tracr = 0, fldr, tracf, trid 1, nvs 1, nhs 1,
// duse, ns, dt, every other byte 0. Each decoder sets its differences in the
// TraceWords it fills (duse 1, the date words, OYO's source and filter words,
// Dolang's nvs = nhs = 0 ...).
//
// Text items (TextItems.h): an item that is no number reads 0 and is counted
// in DecodeResult::nonNumbers; the end message says how many (one rule for
// every text converter).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace rec {

// The numbers of the converters' failure box "File conversion error N° ".
namespace failure {
constexpr int BadParameter = 5;   // a value that makes no layout (no channels, a negative header ...)
constexpr int DoesNotFit = 6;     // a count, ns, dt or header value outside its word
constexpr int ListTooShort = 9;   // more records asked for than the list holds
constexpr int MissingFile = 53;   // a list entry that is no file
constexpr int ShortFile = 62;     // a record that does not fit its layout: shorter, longer, out of
                                  // items, items left over, or its own header gives other values
constexpr int NotWritable = 75;   // the output cannot be written, an input cannot be read
} // namespace failure

struct DecodeError {
    int number = 0;
    QString detail;   // what the layout needs and what was found (no file name)
};

struct DecodeResult {
    std::optional<DecodeError> error;
    qint64 traces = 0;       // traces handed to the sink
    qint64 nonNumbers = 0;   // text items that were no number (read as 0)

    bool ok() const { return !error; }
};

// Where the traces go (the output's writer, or a test's collector).
class TraceSink {
public:
    virtual ~TraceSink() = default;
    // One trace: 240 header bytes and its samples. False stops the decoder;
    // the sink keeps its own error text.
    virtual bool put(const QByteArray& header, const std::vector<float>& samples) = 0;
};

enum class SampleType { Int16, Int32, Float32 };
inline int sampleWidth(SampleType t) { return t == SampleType::Int16 ? 2 : 4; }

// What the conversion takes from the window's boxes (checked there: channels
// and samples 1 to 32767, the interval a 16-bit word).
struct DecodeParams {
    qint32 channels = 0;       // C, channels per record
    qint32 samples = 0;        // ns, samples per channel
    qint16 interval = 0;       // dt in microseconds, written as it is
    qint64 fileHeader = 0;     // bytes before the first channel (Bison 5000 H, raw FH)
    qint64 traceHeader = 0;    // bytes before each channel's samples (raw TH)
    SampleType type = SampleType::Int16;
    QDateTime stamp;           // date words of the traces (Dolang); invalid: none
};

// The place of one list entry in the output.
struct EntryPlace {
    qint32 record = 1;    // fldr: the record's position in the list, from 1
    qint32 channel = 1;   // an entry per channel: its channel, from 1
};

// What the pick proposes; each field only when the header gave it.
struct Proposal {
    std::optional<qint64> channels;
    std::optional<qint64> samples;
    std::optional<qint64> interval;       // microseconds
    std::optional<double> intervalMs;     // milliseconds, as the header writes it
    std::optional<qint64> headerSize;     // bytes
    std::optional<qint64> records;
    std::optional<double> recordLength;   // milliseconds
    QStringList problems;                 // what could not be read, one line each
};

class RecordDecoder {
public:
    enum class Entry { Record, Channel };

    virtual ~RecordDecoder() = default;
    // The format's name for messages ("ABEM Mark 3").
    virtual QString format() const = 0;
    // Record: a list entry is one record of `channels` traces. Channel: a list
    // entry is one channel (one trace); record r, channel c is entry
    // (r - 1) * channels + c - 1.
    virtual Entry entry() const { return Entry::Record; }
    virtual Proposal probe(const QByteArray& bytes) const = 0;
    virtual DecodeResult decode(const QByteArray& bytes, const DecodeParams& params,
                                const EntryPlace& place, TraceSink& sink) const = 0;
    // What every record of one run must share beyond the parameters, for a
    // format whose layout the parameters alone do not fix (ES-1225: the size
    // of the file header before its channel blocks); std::nullopt for none.
    // RecordConversion refuses a record whose frame differs from the first's.
    virtual std::optional<qint64> frame(const QByteArray& bytes, const DecodeParams& params) const
    {
        (void)bytes;
        (void)params;
        return std::nullopt;
    }
};

// --- what every decoder uses -------------------------------------------------

// The header words of one trace; every other byte of the header is 0. The
// seismograph formats leave tracl, tracr, ep, cdp, cdpt, offset, scalco, gx,
// d1 and d2 at 0; the radar and sample-table formats (RadarDecoders.h) set
// them.
struct TraceWords {
    qint32 tracl = 0, tracr = 0;
    qint32 fldr = 0;
    qint32 tracf = 0;
    qint32 ep = 0, cdp = 0, cdpt = 0;
    qint16 trid = 1;
    qint16 nvs = 1;
    qint16 nhs = 1;
    qint16 duse = 0;
    qint32 offset = 0;
    qint16 scalco = 0;
    qint16 ns = 0;
    qint16 dt = 0;
    qint16 year = 0, day = 0, hour = 0, minute = 0;
    qint32 sx = 0, sy = 0, gx = 0;
    qint16 delrt = 0, nofilf = 0, lcf = 0, hcf = 0;
    float d1 = 0, d2 = 0;
};
QByteArray traceHeader(const TraceWords& words);

// The date words of a file time: year = its last two digits, day = (month -
// 1) * 30 + day of month, hour and minute; nothing for an invalid time. Taken
// from the time itself, never from a locale's date text.
void stampWords(const QDateTime& stamp, TraceWords& words);

// The shared words of trace `channel` of a record: fldr = place.record,
// tracf = channel, ns and dt from the parameters.
TraceWords sharedWords(const DecodeParams& params, const EntryPlace& place, qint32 channel);

// Refuses parameters no layout can have: channels or samples outside 1 to
// 32767, a negative header size.
std::optional<DecodeError> checkShape(const DecodeParams& params);

// A file of `have` bytes shorter than the `need` its layout asks: error 62
// with both sizes and what the layout is (`layout`, e.g. "a 2048-byte header
// and 24 channels of 1024 16-bit samples").
std::optional<DecodeError> checkSize(qint64 need, qint64 have, const QString& layout);

// A record longer than its layout, or whose own header disagrees with it:
// error 62 with `detail`.
DecodeError misfit(const QString& detail);

// ns samples from bytes at `offset` (checked by the caller) into out[0 .. ns-1].
void readSamples(const QByteArray& bytes, qint64 offset, qint64 ns, SampleType type,
                 std::vector<float>& out);

// The traces of channels 1 .. params.channels: `read(channel, samples)` fills
// one channel's samples (false with r.error set stops), then the trace goes to
// the sink with `words` and tracf = channel. Counts the traces in r; a sink
// that refuses ends with sinkFailed().
DecodeResult putChannels(TraceSink& sink, const DecodeParams& params, TraceWords words,
                         const std::function<bool(qint32 channel, std::vector<float>& samples, DecodeResult& r)>& read,
                         DecodeResult r = {});

// The sink's refusal as a decode error (RecordConversion shows the sink's own text).
DecodeError sinkFailed();

// "16-bit integer", "32-bit integer", "32-bit float".
QString typeText(SampleType type);

// A header number as a whole count for a proposal: rounded, halves to even,
// kept within +-1e15 (a value beyond any count stays beyond it; the window's
// range check names it).
qint64 wholeCount(double value);

} // namespace rec
