#include "voltrin/film/Seg2File.h"

#include "common/NumberText.h"
#include "common/ReplacementFile.h"
#include "common/TextFile.h"
#include "voltrin/film/FilmSamples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>

#include <optional>

namespace voltrin {

namespace {

constexpr quint16 kFileBlockId = 0x3A55;
constexpr quint16 kTraceBlockId = 0x4422;
constexpr int kFileDescriptorSize = 32;

// Bounds-checked little-endian reads from the bytes of a file.
class Bytes {
public:
    explicit Bytes(const QByteArray& b) : b_(b) {}
    qint64 size() const { return b_.size(); }
    bool has(qint64 offset, qint64 n) const { return offset >= 0 && n >= 0 && offset <= size() - n; }
    std::optional<quint8> u8(qint64 at) const
    {
        if (!has(at, 1))
            return std::nullopt;
        return quint8(b_[qsizetype(at)]);
    }
    std::optional<quint16> u16(qint64 at) const
    {
        if (!has(at, 2))
            return std::nullopt;
        return qFromLittleEndian<quint16>(b_.constData() + at);
    }
    std::optional<quint32> u32(qint64 at) const
    {
        if (!has(at, 4))
            return std::nullopt;
        return qFromLittleEndian<quint32>(b_.constData() + at);
    }
    QByteArray mid(qint64 at, qint64 n) const { return b_.mid(qsizetype(at), qsizetype(n)); }

private:
    const QByteArray& b_;
};

FilmMessage error(const QString& t) { return {MessageKind::Error, t}; }
FilmMessage warning(const QString& t) { return {MessageKind::Warning, t}; }

QString readError(int trace)
{
    return QStringLiteral("File Reading Error (trace %1)").arg(trace);
}

// A string list from `offset`: entries of a u16 length (counting itself) and
// its bytes. A text ends at its first NUL; without one, a last byte equal to
// the declared terminator is dropped. `traceList`: an entry of 256 bytes or
// more ends the list unread.
void readStrings(const Bytes& in, qint64 offset, const QByteArray& terminator, bool traceList,
                 const QString& listName, QStringList& out, FilmMessages& messages)
{
    bool pastEnd = false;
    bool unterminated = false;
    while (true) {
        const std::optional<quint16> len = in.u16(offset);
        if (!len) {
            pastEnd = true;
            break;
        }
        const quint16 l = *len;
        if (l == 0)
            break;
        if (traceList && l >= 256)
            break;
        if (l < 2 || !in.has(offset, l)) {
            pastEnd = true;
            break;
        }
        QByteArray text = in.mid(offset + 2, l - 2);
        const qsizetype nul = text.indexOf('\0');
        if (nul >= 0) {
            text.truncate(nul);
        } else if (!terminator.isEmpty()) {
            if (text.endsWith(terminator))
                text.chop(terminator.size());
            else
                unterminated = true;
        }
        out << suite::decodeText(text);
        offset += l;
    }
    if (pastEnd)
        messages.push_back(warning(QStringLiteral("The %1 strings run past the end of the file; "
                                                  "the strings before that point are kept.")
                                       .arg(listName)));
    if (unterminated)
        messages.push_back(warning(QStringLiteral("A string of the %1 lacks the declared string "
                                                  "terminator; it is kept whole.")
                                       .arg(listName)));
}

// Data block size for 8000 samples of a format (another code keeps its size).
qint32 cutBlockSize(int format, qint32 size)
{
    switch (format) {
    case 1: return 16000;
    case 2: return 32000;
    case 3: return 20000;
    case 4: return 32000;
    case 5: return 64000;
    default: return size;
    }
}

} // namespace

KeywordValue keywordValue(const QStringList& info, const QString& keyword, int from)
{
    KeywordValue kv;
    for (const QString& line : info) {
        if (!line.contains(keyword))
            continue;
        kv.found = true;
        const std::optional<double> v = suite::leadingNumber(line.mid(from - 1));
        kv.readable = v.has_value();
        kv.value = v.value_or(0.0);
    }
    return kv;
}

LoadResult readSeg2Film(const QByteArray& bytes, double previousInterval)
{
    LoadResult r;
    Seg2Film& f = r.film;
    f.SampleInterval = previousInterval;
    const Bytes in(bytes);
    FilmMessages& msg = r.messages;

    if (in.u16(0) != kFileBlockId) {
        msg.push_back(error(QStringLiteral("This is not a SEG-2 File")));
        return r;
    }
    if (!in.has(0, kFileDescriptorSize)) {
        msg.push_back(error(QStringLiteral("File Reading Error (the file descriptor block is cut short)")));
        return r;
    }
    const quint16 m = *in.u16(4);
    const int declared = *in.u16(6);
    if (declared == 0) {
        msg.push_back(error(QStringLiteral("File Reading Error (the file holds no traces)")));
        return r;
    }
    int traces = declared;
    if (traces > kMaxTraces) {
        msg.push_back(warning(QStringLiteral("Too much Traces (Max. %1)").arg(kMaxTraces)));
        traces = kMaxTraces;
    }
    const int stLen = std::min<int>(*in.u8(8), 2);
    f.StringTerminator = in.mid(9, stLen);
    f.LineTerminator = in.mid(12, 2);
    readStrings(in, kFileDescriptorSize + qint64(m), f.StringTerminator, false,
                QStringLiteral("file descriptor"), f.Info, msg);

    f.TraceCount = 0;
    f.layout.fileSize = in.size();
    f.layout.declaredTraces = declared;
    f.layout.descriptorOffset.assign(std::size_t(traces + 1), 0);
    f.layout.descriptorSize.assign(std::size_t(traces + 1), 0);
    f.RawTrace.assign(std::size_t(traces + 1), QByteArray());
    f.EditMask.assign(std::size_t(traces + 1), {});

    quint32 blockSize1 = 0;
    quint32 samples1 = 0;
    qint64 rawBytes = 0;
    QString pastEndNote;
    QString unlikeNote;
    for (int i = 1; i <= traces; ++i) {
        const std::optional<quint32> d = in.u32(kFileDescriptorSize + 4 * qint64(i - 1));
        if (!d || !in.has(*d, 13) || *in.u16(*d) != kTraceBlockId) {
            msg.push_back(error(readError(i)));
            return r;
        }
        const quint16 b = *in.u16(qint64(*d) + 2);
        const quint32 blockSize = *in.u32(qint64(*d) + 4);
        const quint32 samples = *in.u32(qint64(*d) + 8);
        const quint8 format = *in.u8(qint64(*d) + 12);
        f.layout.descriptorOffset[i] = *d;
        f.layout.descriptorSize[i] = b;
        if (i == 1) {
            blockSize1 = blockSize;
            samples1 = samples;
            f.DataFormat = format;
            f.DataBlockSize = qint32(std::min<quint32>(blockSize, 0x7FFFFFFF));
            if (samples > quint32(kMaxSamples)) {
                msg.push_back(warning(QStringLiteral("Too much Samples (Max. %1)").arg(kMaxSamples)));
                f.SampleCount = kMaxSamples;
                f.DataBlockSize = cutBlockSize(format, f.DataBlockSize);
            } else {
                f.SampleCount = int(samples);
            }
            readStrings(in, qint64(*d) + 32, f.StringTerminator, true,
                        QStringLiteral("trace 1 descriptor"), f.Info, msg);
            if (!knownFormat(format)) {
                msg.push_back(warning(QStringLiteral("Unknown data format code %1: the traces are "
                                                     "shown flat and the film is loaded read-only.")
                                          .arg(format)));
                f.readOnlyReason = QStringLiteral("its data format code %1 is unknown").arg(format);
            }
            rawBytes = Seg2Film::sampleBytes(format, f.SampleCount);
            if (f.DataBlockSize < rawBytes && unlikeNote.isEmpty())
                unlikeNote = QStringLiteral("Trace 1: its data block of %1 bytes is too small for "
                                            "%2 samples; the missing samples are 0.")
                                 .arg(f.DataBlockSize)
                                 .arg(f.SampleCount);
        } else if ((blockSize != blockSize1 || samples != samples1 || format != f.DataFormat)
                   && unlikeNote.isEmpty()) {
            unlikeNote = QStringLiteral("Trace %1: its block size, sample count or format (%2, %3, %4) "
                                        "differs from trace 1's (%5, %6, %7).")
                             .arg(i)
                             .arg(blockSize)
                             .arg(samples)
                             .arg(format)
                             .arg(blockSize1)
                             .arg(samples1)
                             .arg(f.DataFormat);
        }
        // The bytes of the samples, as far as the block and the file hold them.
        const qint64 start = qint64(*d) + b;
        const qint64 wanted = std::min<qint64>(rawBytes, f.DataBlockSize);
        const qint64 there = std::clamp<qint64>(in.size() - start, 0, wanted);
        QByteArray raw = in.mid(start, there);
        raw.resize(qsizetype(rawBytes), '\0');
        f.RawTrace[i] = raw;
        if (start + f.DataBlockSize > in.size() && pastEndNote.isEmpty())
            pastEndNote = QStringLiteral("Trace %1: its data block runs past the end of the file; "
                                         "the missing samples are 0.")
                              .arg(i);
        f.TraceCount = i;
    }
    for (const QString& note : {pastEndNote, unlikeNote}) {
        if (note.isEmpty())
            continue;
        msg.push_back(warning(note + QStringLiteral(" The film is loaded read-only.")));
        if (f.readOnlyReason.isEmpty())
            f.readOnlyReason = note;
    }

    Seg2Film probe = f;   // non-finite samples, counted over the traces read
    int nonFinite = 0;
    for (int t = 1; t <= f.TraceCount; ++t)
        traceValues(probe, t, &nonFinite);
    if (nonFinite > 0)
        msg.push_back(warning(QStringLiteral("%1 samples of this film are not finite numbers; "
                                             "they show as 0.")
                                  .arg(nonFinite)));

    const KeywordValue si = keywordValue(f.Info, QStringLiteral("SAMPLE_INTERVAL"), 17);
    if (si.readable && si.value > 0)
        f.SampleInterval = si.value;
    else
        msg.push_back(warning(QStringLiteral("This film gives no usable SAMPLE_INTERVAL; the "
                                             "previous sample interval (%1 s) is kept.")
                                  .arg(suite::plainNumberText(previousInterval))));
    f.Delay = float(keywordValue(f.Info, QStringLiteral("DELAY"), 7).value);
    f.FilmUnchanged = true;
    r.ok = true;
    return r;
}

LoadResult LoadSeg2Film(const QString& path, double previousInterval)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LoadResult r;
        r.film.SampleInterval = previousInterval;
        r.messages.push_back(error(file.errorString()));
        return r;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        LoadResult r;
        r.film.SampleInterval = previousInterval;
        r.messages.push_back(error(file.errorString()));
        return r;
    }
    return readSeg2Film(bytes, previousInterval);
}

// ---------------------------------------------------------------------------- saving

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

namespace {

// The mode bits of a file (the "User" flags Qt adds tell what this user may
// do, not what the file allows, and are left out).
constexpr QFileDevice::Permissions kModeBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kWriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

QFileDevice::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path) & kModeBits;
}

// A read-only file: its owner may not write it.
bool readOnlyFile(const QString& path)
{
    return !(modeOf(path) & QFileDevice::WriteOwner);
}

// The loaded file still has the layout the film was read from.
bool layoutHolds(const Seg2Film& f, const QByteArray& bytes)
{
    const Bytes in(bytes);
    if (in.u16(0) != kFileBlockId || in.u16(6) != f.layout.declaredTraces)
        return false;
    for (int i = 1; i <= f.TraceCount; ++i) {
        const std::optional<quint32> d = in.u32(kFileDescriptorSize + 4 * qint64(i - 1));
        if (!d || *d != f.layout.descriptorOffset[i] || in.u16(*d) != kTraceBlockId
            || in.u16(qint64(*d) + 2) != f.layout.descriptorSize[i])
            return false;
        const qint64 start = qint64(*d) + f.layout.descriptorSize[i];
        if (!in.has(start, f.RawTrace[i].size()))
            return false;
    }
    return true;
}

} // namespace

SaveResult SaveSeg2Film(Seg2Film& film, const QString& filmPath, const QString& target)
{
    SaveResult r;
    if (!film.loaded() || film.FilmUnchanged)
        return r;
    r.outcome = SaveOutcome::Failed;
    if (!film.readOnlyReason.isEmpty()) {
        r.messages.push_back(error(QStringLiteral("This film was loaded read-only and cannot be "
                                                  "saved: %1")
                                       .arg(film.readOnlyReason)));
        return r;
    }
    QFile source(filmPath);
    if (!source.open(QIODevice::ReadOnly)) {
        r.messages.push_back(error(source.errorString()));
        return r;
    }
    QByteArray bytes = source.readAll();
    source.close();
    if (!layoutHolds(film, bytes)) {
        r.messages.push_back(error(QStringLiteral("The film file %1 has changed since it was "
                                                  "loaded; nothing was written.")
                                       .arg(QDir::toNativeSeparators(filmPath))));
        return r;
    }

    const bool inPlace = sameFile(filmPath, target);
    const bool filmReadOnly = readOnlyFile(filmPath);
    if (!inPlace && QFileInfo::exists(target) && readOnlyFile(target)) {
        r.messages.push_back(error(QStringLiteral("The file %1 is read-only; nothing was written.")
                                       .arg(QDir::toNativeSeparators(target))));
        return r;
    }
    const QString folder = QFileInfo(target).absolutePath();
    const QStorageInfo volume(folder);
    if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < bytes.size()) {
        r.messages.push_back(error(QStringLiteral("Insufficient Disk Space")));
        return r;
    }

    for (int i = 1; i <= film.TraceCount; ++i) {
        ApplyTraceEdits(film, i);
        const qint64 start = qint64(film.layout.descriptorOffset[i]) + film.layout.descriptorSize[i];
        const QByteArray& raw = film.RawTrace[i];
        bytes.replace(qsizetype(start), raw.size(), raw);
    }

    // A read-only target is opened for the replace only: owner write added just
    // before, its permissions put back after.
    const QFileDevice::Permissions before = inPlace ? modeOf(target) : QFileDevice::Permissions();
    if (inPlace && filmReadOnly)
        QFile::setPermissions(target, before | QFileDevice::WriteOwner);
    QString why;
    const bool ok = suite::replaceFileWith(target, bytes, &why);
    if (inPlace && filmReadOnly)
        QFile::setPermissions(target, before);
    if (!ok) {
        r.messages.push_back(error(why));
        return r;
    }
    if (!inPlace && filmReadOnly)
        QFile::setPermissions(target, modeOf(target) & ~kWriteBits);
    r.outcome = SaveOutcome::Saved;
    return r;
}

} // namespace voltrin
