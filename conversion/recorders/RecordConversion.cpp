#include "conversion/recorders/RecordConversion.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"

#include <QFile>
#include <QFileInfo>

namespace conv {

namespace {

class WriterSink final : public rec::TraceSink {
public:
    explicit WriterSink(suite::SuTraceWriter& writer) : writer_(writer) {}
    bool put(const QByteArray& header, const std::vector<float>& samples) override
    {
        return writer_.write(header, samples);
    }

private:
    suite::SuTraceWriter& writer_;
};

ConversionOutcome failed(int number, const QString& detail)
{
    ConversionOutcome out;
    out.number = number;
    out.detail = detail;
    return out;
}

// The bytes of one list entry, or the failure naming it.
std::optional<QByteArray> readEntry(const QString& path, ConversionOutcome& out)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        out = failed(rec::failure::MissingFile, QStringLiteral("%1: no such file").arg(path));
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out = failed(rec::failure::NotWritable, QStringLiteral("%1: cannot be read (%2)").arg(path, f.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    if (bytes.size() != info.size()) {
        out = failed(rec::failure::NotWritable, QStringLiteral("%1: cannot be read (%2)").arg(path, f.errorString()));
        return std::nullopt;
    }
    return bytes;
}

} // namespace

ConversionOutcome runRecordConversion(const RecordJob& job, suite::Prompts& prompts)
{
    Q_ASSERT(job.decoder);
    qint32 R = job.records;
    if (R < 1)
        return boxFailure(QStringLiteral("Number of files"), R, 1, 32767);
    if (job.maximum99 && R > 99) {
        R = 99;
        prompts.message(kApplicationTitle, QStringLiteral("Maximum 99 records"));
    }
    if (auto bad = rec::checkShape(job.params))
        return failed(bad->number, bad->detail);
    const bool perChannel = job.decoder->entry() == rec::RecordDecoder::Entry::Channel;
    const qint32 C = job.params.channels;
    const qint64 needed = perChannel ? qint64(R) * C : R;
    if (needed > job.entries.size())
        return failed(rec::failure::ListTooShort,
                      perChannel ? QStringLiteral("%1 channel files needed (%2 records of %3 channels), %4 listed")
                                       .arg(needed)
                                       .arg(R)
                                       .arg(C)
                                       .arg(job.entries.size())
                                 : QStringLiteral("%1 records to convert, %2 files listed").arg(R).arg(job.entries.size()));
    if (job.output.trimmed().isEmpty())
        return failed(rec::failure::NotWritable, QStringLiteral("no output file is named"));
    if (QFileInfo(job.output).isDir())
        return failed(rec::failure::NotWritable, QStringLiteral("%1: a folder, not a file").arg(job.output));

    ConversionOutcome out;
    QString writeError;
    const bool written = suite::rewriteFile(
        job.output,
        [&](QIODevice& device, QString& why) {
            suite::SuTraceWriter writer(device, job.output);
            WriterSink sink(writer);
            std::optional<qint64> firstFrame;
            for (qint64 e = 0; e < needed; ++e) {
                rec::EntryPlace place;
                place.record = perChannel ? qint32(e / C + 1) : qint32(e + 1);
                place.channel = perChannel ? qint32(e % C + 1) : 1;
                const QString& path = job.entries[e];
                if (job.progress)
                    job.progress({e + 1, needed, place.record, place.channel, path});
                const auto bytes = readEntry(path, out);
                if (!bytes)
                    return false;
                const rec::DecodeResult r = job.decoder->decode(*bytes, job.params, place, sink);
                out.nonNumbers += r.nonNumbers;
                out.traces += r.traces;
                if (r.error) {
                    if (!writer.errorString().isEmpty())
                        out = failed(rec::failure::NotWritable, writer.errorString());
                    else
                        out = failed(r.error->number, QStringLiteral("%1: %2").arg(path, r.error->detail));
                    return false;
                }
                // what the parameters leave open must be the same in every record
                if (const auto frame = job.decoder->frame(*bytes, job.params)) {
                    if (!firstFrame) {
                        firstFrame = frame;
                    } else if (*frame != *firstFrame) {
                        out = failed(rec::failure::ShortFile,
                                     QStringLiteral("%1: a file header of %2 bytes before its channel blocks, where "
                                                    "%3 has %4: the record does not fit the layout")
                                         .arg(path)
                                         .arg(*frame)
                                         .arg(job.entries[0])
                                         .arg(*firstFrame));
                        return false;
                    }
                }
            }
            why.clear();
            return true;
        },
        &writeError, suite::RewriteSync::NoSync);
    if (!written) {
        if (out.number == 0)
            out = failed(rec::failure::NotWritable, writeError);
        return out;
    }
    out.ok = true;
    out.records = R;
    return out;
}

QString failureText(int number, const QString& detail, const QString& lineBreak, const QString& suffix)
{
    QString text = QStringLiteral("File conversion error N° ") + QLatin1Char(' ') + QString::number(number) + suffix;
    if (!detail.isEmpty())
        text += lineBreak + detail;
    return text;
}

QString endText(const QString& text, const ConversionOutcome& out, const QString& lineBreak)
{
    if (out.nonNumbers <= 0)
        return text;
    return text + lineBreak +
           (out.nonNumbers == 1 ? QStringLiteral("1 value was no number and read 0")
                                : QStringLiteral("%1 values were no number and read 0").arg(out.nonNumbers));
}

ConversionOutcome boxFailure(const QString& label, double value, qint64 min, qint64 max)
{
    return failed(rec::failure::DoesNotFit, QStringLiteral("%1: %2 does not fit (%3 to %4)")
                                                .arg(label, suite::plainNumberText(value))
                                                .arg(min)
                                                .arg(max));
}

} // namespace conv
