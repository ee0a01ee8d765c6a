/*
 * Turns one radar profile into one SU file and supplies the header helpers the radar windows use.
 * companionFile finds the header file beside a data file. The header text is read and its line
 * ends normalised for display, and headerKey passes it to Read_Key_Value to fill Dt1Header and
 * RamacHeader, whose derived values guard against zero counts. runProfileConversion checks the
 * job's paths, opens the input, and lets suite::rewriteFile supply an output device. The job's
 * decoder pushes each trace into a ChunkSink, which batches header and sample bytes and writes
 * them in blocks; the outcome carries the trace count or the first failure.
 */
#include "conversion/recorders/RadarConversion.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/SuFile.h"
#include "common/TextFile.h"
#include "conversion/hub/Global.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <cstring>

namespace conv {

namespace {

// Builds a failure outcome from a number and a detail text; every other field keeps its default.
ConversionOutcome failed(int number, const QString& detail)
{
    ConversionOutcome out;
    out.number = number;
    out.detail = detail;
    return out;
}

// Traces gathered in memory, each its 240 header bytes and its samples as
// little-endian floats, and written to the output a few megabytes at a time
// (a profile has tens of thousands of small traces).
class ChunkSink final : public rec::TraceSink {
public:
    // Reserves the 4 MiB threshold plus 256 KiB, so a put that crosses the threshold by up to that
    // margin needs no reallocation.
    ChunkSink(QIODevice& out, const QString& name) : out_(out), name_(name) { chunk_.reserve(kChunk + (1 << 18)); }
    // Returns false on a header of the wrong size or a failed flush, and the decoder sees either
    // as a sink failure. Example: a 512-sample trace adds 240 + 2048 bytes.
    bool put(const QByteArray& header, const std::vector<float>& samples) override
    {
        if (header.size() != suite::su::HeaderBytes) {
            error_ = QStringLiteral("%1: a trace header of %2 bytes").arg(name_).arg(header.size());
            return false;
        }
        const qsizetype at = chunk_.size();
        // Grows by the header plus 4 bytes per float; the samples are then converted in place at
        // offset at + header size.
        chunk_.resize(at + suite::su::HeaderBytes + 4 * qsizetype(samples.size()));
        std::memcpy(chunk_.data() + at, header.constData(), suite::su::HeaderBytes);
        qToLittleEndian<float>(samples.data(), qsizetype(samples.size()), chunk_.data() + at + suite::su::HeaderBytes);
        // Flushes only once the chunk holds at least 4 MiB, so most puts never touch the device.
        return chunk_.size() < kChunk || flush();
    }
    bool flush()
    {
        // A short write counts as a failure, and its text comes from suite::writeFailure. An empty
        // chunk writes nothing and succeeds, so a final flush after the last put is fine even if
        // put just flushed.
        if (!chunk_.isEmpty() && out_.write(chunk_) != chunk_.size()) {
            error_ = suite::writeFailure(out_, name_);
            return false;
        }
        // Empties the chunk so the next put starts at offset 0.
        chunk_.truncate(0);
        return true;
    }
    QString errorString() const { return error_; }

private:
    // The flush threshold, 4 << 20 = 4194304 bytes.
    static constexpr qsizetype kChunk = qsizetype(4) << 20;
    QIODevice& out_;
    QString name_;
    QByteArray chunk_;
    QString error_;
};

} // namespace

// Tries the exact spelling first and lists the folder only when that is not a file. Example:
// a/LINE01.DT1 with ending "HD" tries a/LINE01.HD, then accepts a/line01.hd.
QString companionFile(const QString& dataPath, const QString& ending)
{
    const QString spelled = suite::replaceTail3(dataPath, ending);
    if (QFileInfo(spelled).isFile())
        return spelled;
    const QFileInfo wanted(spelled);
    const QDir folder = wanted.dir();
    // Hidden and system entries are listed too; the first name in entryList order that matches
    // without regard to case wins.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (name.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return QString();
}

std::optional<QString> readHeaderText(const QString& path, QString* error)
{
    return suite::readTextFile(path, error);
}

QString headerDisplayText(const QString& text)
{
    // Static, so the pattern is built once. A lone LF with no CR before it is left as it is, and
    // "A\r\r\nB" becomes "A\nB".
    static const QRegularExpression lineEnd(QStringLiteral("\r+\n?"));
    QString shown = text;
    return shown.replace(lineEnd, QStringLiteral("\n"));
}

double headerKey(Hub& hub, const QString& text, const QString& key)
{
    QString header = text;   // Read_Key_Value upper-cases its copy
    // value_or(0.0) makes a missing key look the same as a stored 0.
    return Read_Key_Value(hub, header, key).value_or(0.0);
}

// Example: a window of 1920 ns over 480 samples gives 4 ns.
std::optional<double> Dt1Header::interval() const
{
    if (samples == 0)
        return std::nullopt;
    return window / samples;
}

// Example: start 0, final 10, 50 traces gives 0.2 × 100 = 20, then 0.20. When final lies before
// start the spacing is negative.
std::optional<double> Dt1Header::spacing() const
{
    if (traces == 0)
        return std::nullopt;
    return suite::roundHalfEven((final - start) / traces * 100.0) / 100.0;
}

// Each key includes its padding spaces and " = ", so a header must spell it exactly that way.
Dt1Header readDt1Header(Hub& hub, const QString& text)
{
    Dt1Header h;
    h.samples = headerKey(hub, text, QStringLiteral("NUMBER OF PTS/TRC  = "));
    h.timeZero = headerKey(hub, text, QStringLiteral("TIMEZERO AT POINT  = "));
    h.traces = headerKey(hub, text, QStringLiteral("NUMBER OF TRACES   = "));
    h.window = headerKey(hub, text, QStringLiteral("TOTAL TIME WINDOW  = "));
    h.start = headerKey(hub, text, QStringLiteral("STARTING POSITION  = "));
    h.final = headerKey(hub, text, QStringLiteral("FINAL POSITION     = "));
    return h;
}

RamacHeader readRamacHeader(Hub& hub, const QString& text)
{
    RamacHeader h;
    h.samples = headerKey(hub, text, QStringLiteral("SAMPLES:"));
    h.traces = headerKey(hub, text, QStringLiteral("LAST TRACE:"));
    h.interval = headerKey(hub, text, QStringLiteral("TIME INTERVAL:"));
    h.window = headerKey(hub, text, QStringLiteral("TIMEWINDOW:"));
    // Runs after both window and samples have been read. Example: a window of 1920 over 480
    // samples gives an interval of 4.
    if (h.interval == 0 && h.samples != 0)
        h.interval = h.window / h.samples;
    h.spacing = headerKey(hub, text, QStringLiteral("DISTANCE INTERVAL:"));
    return h;
}

QString ramacTraceProposal(qint64 dataLength)
{
    return suite::signedNumberText(double(dataLength) / 1024.0);
}

// Example: 4 ns gives dt 4000. 0.0004 ns rounds to 0 and gives nothing, and so does any negative
// value.
std::optional<qint16> nanosecondsToDt(double ns)
{
    const auto dt = suite::roundToInt16(ns * 1000.0);
    if (!dt || *dt < 1)
        return std::nullopt;
    return dt;
}

// Every path check runs before the input is opened, so a bad job never reaches rewriteFile.
// sameFile stops an output from overwriting the data file it is read from.
ConversionOutcome runProfileConversion(const ProfileJob& job)
{
    Q_ASSERT(job.decoder);
    if (job.output.trimmed().isEmpty())
        return failed(rec::failure::NotWritable, QStringLiteral("no output file is named"));
    if (QFileInfo(job.output).isDir())
        return failed(rec::failure::NotWritable, QStringLiteral("%1: a folder, not a file").arg(job.output));
    if (job.input.isEmpty() || !QFileInfo(job.input).isFile())
        return failed(rec::failure::MissingFile, QStringLiteral("%1: no such file").arg(job.input));
    if (suite::sameFile(job.input, job.output))
        return failed(rec::failure::NotWritable,
                      QStringLiteral("%1: the output would replace the data file it is made from").arg(job.output));
    QFile in(job.input);
    if (!in.open(QIODevice::ReadOnly))
        return failed(rec::failure::NotWritable, QStringLiteral("%1: cannot be read (%2)").arg(job.input, in.errorString()));

    ConversionOutcome out;
    QString writeError;
    // The callback does all the writing. When it returns false, rewriteFile reports failure and
    // writeError is left for the case where out holds no number.
    const bool written = suite::rewriteFile(
        job.output,
        [&](QIODevice& device, QString& why) {
            ChunkSink sink(device, job.output);
            const rec::DecodeResult r = job.decoder->decode(in, job.params, sink, job.progress);
            // Set before the error check. On failure, out is replaced wholesale by failed().
            out.traces = r.traces;
            // The final partial chunk is flushed only when the decoder succeeded. A sink error
            // text takes priority over the decoder's error.
            if (r.error || !sink.flush()) {
                out = !sink.errorString().isEmpty()
                          ? failed(rec::failure::NotWritable, sink.errorString())
                          : failed(r.error->number, QStringLiteral("%1: %2").arg(job.input, r.error->detail));
                return false;
            }
            why.clear();
            return true;
        },
        &writeError, suite::RewriteSync::NoSync);
    if (!written) {
        // A number of 0 means the callback succeeded or never ran, so the failure belongs to
        // rewriteFile itself.
        if (out.number == 0)
            out = failed(rec::failure::NotWritable, writeError);
        return out;
    }
    out.ok = true;
    // One profile always yields one SU file.
    out.records = 1;
    return out;
}

} // namespace conv
