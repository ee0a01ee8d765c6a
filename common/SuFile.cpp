#include "common/SuFile.h"
#include "common/FileHelpers.h"

#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace suite {

// ---------------------------------------------------------------- word table

const std::vector<SuHeaderWord>& suHeaderWords()
{
    // name as published (or the suite's own), byte, type, header editor caption
    static const std::vector<SuHeaderWord> words = {
        {"tracl", 0, WordType::Int32, "tracl"},
        {"tracr", 4, WordType::Int32, "tracr"},
        {"fldr", 8, WordType::Int32, "fldr"},
        {"tracf", 12, WordType::Int32, "tracf"},
        {"ep", 16, WordType::Int32, "ep"},
        {"cdp", 20, WordType::Int32, "cdp"},
        {"cdpt", 24, WordType::Int32, "cdpt"},
        {"trid", 28, WordType::Int16, "trid"},
        {"nvs", 30, WordType::Int16, "nvs"},
        {"nhs", 32, WordType::Int16, "nhs"},
        {"duse", 34, WordType::Int16, "duse"},
        {"offset", 36, WordType::Int32, "offset"},
        {"gelev", 40, WordType::Int32, "gelev"},
        {"selev", 44, WordType::Int32, "selev"},
        {"sdepth", 48, WordType::Float32, "sdepth"},
        {"gdel", 52, WordType::Int32, "gdel"},
        {"sdel", 56, WordType::Int32, "sdel"},
        {"swdep", 60, WordType::Int32, "swdep"},
        {"gwdep", 64, WordType::Int32, "gwdep"},
        {"scalel", 68, WordType::Int16, "scalel"},
        {"scalco", 70, WordType::Int16, "scalco"},
        {"sx", 72, WordType::Int32, "sx"},
        {"sy", 76, WordType::Int32, "sy"},
        {"gx", 80, WordType::Int32, "gx"},
        {"gy", 84, WordType::Int32, "gy"},
        {"counit", 88, WordType::Int16, "counit"},
        {"wevel", 90, WordType::Int16, "wevel"},
        {"swevel", 92, WordType::Int16, "swevel"},
        {"sut", 94, WordType::Int16, "sut"},
        {"gut", 96, WordType::Int16, "gut"},
        {"sstat", 98, WordType::Int16, " sstat"},
        {"gstat", 100, WordType::Int16, "gstat"},
        {"tstat", 102, WordType::Int16, "tstat"},
        {"laga", 104, WordType::Int16, "laga"},
        {"lagb", 106, WordType::Int16, "lagb"},
        {"delrt", 108, WordType::Int16, "delrt"},
        {"muts", 110, WordType::Int16, "muts"},
        {"mute", 112, WordType::Int16, "mute"},
        {"ns", 114, WordType::Int16, "ns"},
        {"dt", 116, WordType::Int16, "dt"},
        {"gain", 118, WordType::Int16, "gain"},
        {"igc", 120, WordType::Int16, "igc"},
        {"igi", 122, WordType::Int16, "lgi"},
        {"corr", 124, WordType::Int16, "corr"},
        {"sfs", 126, WordType::Int16, "sfs"},
        {"sfe", 128, WordType::Int16, "sfe"},
        {"slen", 130, WordType::Int16, "slen"},
        {"styp", 132, WordType::Int16, "styp"},
        {"stas", 134, WordType::Int16, "stas"},
        {"stae", 136, WordType::Int16, "stae"},
        {"tatyp", 138, WordType::Int16, "tatyp"},
        {"afilf", 140, WordType::Int16, "afilf"},
        {"afils", 142, WordType::Int16, "afils"},
        {"nofilf", 144, WordType::Int16, "nofilf"},
        {"nofils", 146, WordType::Int16, "nofils"},
        {"lcf", 148, WordType::Int16, "lcf"},
        {"hcf", 150, WordType::Int16, "hcf"},
        {"lcs", 152, WordType::Int16, "lcs"},
        {"hcs", 154, WordType::Int16, "hcs"},
        {"year", 156, WordType::Int16, "Year"},
        {"day", 158, WordType::Int16, "Day"},
        {"hour", 160, WordType::Int16, "Hour"},
        {"minute", 162, WordType::Int16, "Minute"},
        {"sec", 164, WordType::Int16, "sec"},
        {"timbas", 166, WordType::Int16, "timbas"},
        {"trwf", 168, WordType::Int16, "trwf"},
        {"grnors", 170, WordType::Int16, "grnors"},
        {"grnofr", 172, WordType::Int16, "grnofr"},
        {"grnlof", 174, WordType::Int16, "grnlof"},
        {"gaps", 176, WordType::Int16, "gaps"},
        {"otrav", 178, WordType::Int16, "otrav"},
        {"d1", 180, WordType::Float32, "d1/fbp"},
        {"f1", 184, WordType::Float32, "f1"},
        {"d2", 188, WordType::Float32, "d2"},
        {"f2", 192, WordType::Float32, "f2"},
        {"ungpow", 196, WordType::Float32, "ungpow"},
        {"unscale", 200, WordType::Float32, "unscale"},
        {"ntr", 204, WordType::Int32, "ntr"},
        {"mark", 208, WordType::Int16, "mark"},
        {"shortpad", 210, WordType::Int16, "unmass"},
        {"Velocity1", 212, WordType::Int16, "Velocity1"},
        {"Thick1", 214, WordType::Int16, "Thick1"},
        {"Velocity2", 216, WordType::Int16, "Velocity2"},
        {"Thick2", 218, WordType::Int16, "Thick2"},
        {"Velocity3", 220, WordType::Int16, "Velocity3"},
        {"first-break", 222, WordType::Int16, "First breaks"},
    };
    return words;
}

const SuHeaderWord* findSuHeaderWord(const QString& name)
{
    const QString key = name.trimmed();
    for (const SuHeaderWord& w : suHeaderWords())
        if (key.compare(QLatin1String(w.name), Qt::CaseInsensitive) == 0)
            return &w;
    for (const SuHeaderWord& w : suHeaderWords())
        if (w.caption && key.compare(QString::fromLatin1(w.caption).trimmed(), Qt::CaseInsensitive) == 0)
            return &w;
    return nullptr;
}

const SuHeaderWord* suHeaderWordByNumber(int number)
{
    const std::vector<SuHeaderWord>& words = suHeaderWords();
    if (number < 1 || number > int(words.size()))
        return nullptr;
    return &words[std::size_t(number - 1)];
}

// ---------------------------------------------------------------- arithmetic

qint64 suTraceCount(qint64 fileBytes, qint64 ns)
{
    const qint64 len = suTraceLength(ns);
    if (len <= 0 || fileBytes <= 0)
        return 0;
    // nearest whole number in integers; an exact half goes to the even count,
    // as the original's assignment of the quotient to a whole number did
    const qint64 whole = fileBytes / len;
    const qint64 twiceRest = 2 * (fileBytes % len);
    if (twiceRest > len || (twiceRest == len && (whole % 2) == 1))
        return whole + 1;
    return whole;
}

// ---------------------------------------------------------------- byte fields

namespace {
bool inRange(const QByteArray& buf, qint64 byte, qint64 width)
{
    const bool ok = byte >= 0 && byte + width <= buf.size();
    Q_ASSERT_X(ok, "SU header field", "byte offset outside the buffer");
    return ok;
}
} // namespace

qint16 getInt16LE(const QByteArray& buf, qint64 byte)
{
    if (!inRange(buf, byte, 2))
        return 0;
    return qFromLittleEndian<qint16>(buf.constData() + byte);
}

qint32 getInt32LE(const QByteArray& buf, qint64 byte)
{
    if (!inRange(buf, byte, 4))
        return 0;
    return qFromLittleEndian<qint32>(buf.constData() + byte);
}

float getFloatLE(const QByteArray& buf, qint64 byte)
{
    if (!inRange(buf, byte, 4))
        return 0.0f;
    const quint32 bits = qFromLittleEndian<quint32>(buf.constData() + byte);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void putInt16LE(QByteArray& buf, qint64 byte, qint16 v)
{
    if (inRange(buf, byte, 2))
        qToLittleEndian<qint16>(v, buf.data() + byte);
}

void putInt32LE(QByteArray& buf, qint64 byte, qint32 v)
{
    if (inRange(buf, byte, 4))
        qToLittleEndian<qint32>(v, buf.data() + byte);
}

void putFloatLE(QByteArray& buf, qint64 byte, float v)
{
    if (!inRange(buf, byte, 4))
        return;
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian<quint32>(bits, buf.data() + byte);
}

namespace {
void samplesFromLE(const char* src, std::vector<float>& out, qint64 n)
{
    out.resize(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i) {
        const quint32 bits = qFromLittleEndian<quint32>(src + 4 * i);
        std::memcpy(&out[static_cast<size_t>(i)], &bits, 4);
    }
}

void samplesToLE(const std::vector<float>& in, char* dst)
{
    for (size_t i = 0; i < in.size(); ++i) {
        quint32 bits;
        std::memcpy(&bits, &in[i], 4);
        qToLittleEndian<quint32>(bits, dst + 4 * i);
    }
}
} // namespace

// ---------------------------------------------------------------- probe

qint64 SuProbe::wholeTraces() const
{
    return ns >= 1 ? fileSize / traceLength() : 0;
}

qint64 SuProbe::spareBytes() const
{
    return ns >= 1 ? fileSize % traceLength() : 0;
}

qint64 SuProbe::swappedWholeTraces() const
{
    return nsSwapped >= 1 ? fileSize / swappedTraceLength() : 0;
}

bool SuProbe::readable(DtUse use) const
{
    if (verdict != Verdict::Cut && verdict != Verdict::Whole)
        return false;
    return use == DtUse::NotNeeded || dt > 0;
}

namespace {

QString shortOfOneTrace(const SuProbe& p)
{
    return QStringLiteral("%1 bytes, shorter than one trace of %2 bytes (ns = %3)")
        .arg(p.fileSize)
        .arg(p.traceLength())
        .arg(p.ns);
}

} // namespace

QString SuProbe::refusal(DtUse use) const
{
    const QString head = QStringLiteral("%1: not a plausible SU file: ").arg(path);
    switch (verdict) {
    case Verdict::Unreadable:
        return error;
    case Verdict::NoSamples:
        return head + QStringLiteral("ns = %1 in the first trace header").arg(ns);
    case Verdict::TooShort:
        return head + shortOfOneTrace(*this);
    case Verdict::BigEndian: {
        QString asIs;
        if (ns < 1)
            asIs = QStringLiteral("ns = %1 in the first trace header").arg(ns);
        else if (wholeTraces() < 1)
            asIs = shortOfOneTrace(*this);
        else if (spareBytes() != 0)
            asIs = QStringLiteral("read as it is (ns = %1, dt = %2) its %3 bytes are no whole number of "
                                  "traces of %4 bytes")
                       .arg(ns)
                       .arg(dt)
                       .arg(fileSize)
                       .arg(traceLength());
        else
            asIs = QStringLiteral("read as it is (ns = %1, dt = %2) the second trace header does not "
                                  "repeat ns")
                       .arg(ns)
                       .arg(dt);
        const qint64 swappedSpare = fileSize % swappedTraceLength();
        return head + asIs
               + QStringLiteral(". Read with the bytes swapped it gives ns = %1, dt = %2 and %3 whole traces%4: "
                                "the file looks big-endian (byte-swapped); convert it to little-endian first")
                     .arg(nsSwapped)
                     .arg(dtSwapped)
                     .arg(swappedWholeTraces())
                     .arg(swappedSpare != 0 ? QStringLiteral(" and a cut last trace") : QString());
    }
    case Verdict::Cut:
    case Verdict::Whole:
        if (use == DtUse::Needed && dt <= 0)
            return head + QStringLiteral("dt = %1 in the first trace header").arg(dt);
        return QString();
    }
    return QString();
}

QString SuProbe::cutWarning() const
{
    if (verdict != Verdict::Cut)
        return QString();
    return QStringLiteral("%1: its last trace, trace %2, is cut: the file ends %3 bytes into it, after %4 "
                          "whole traces of %5 bytes (ns = %6)")
        .arg(path)
        .arg(wholeTraces() + 1)
        .arg(spareBytes())
        .arg(wholeTraces())
        .arg(traceLength())
        .arg(ns);
}

namespace {

// How well one byte order reads the file: 0 when it cannot (no samples, not
// one whole trace); else 2, plus 2 for a whole number of traces, plus 1 when
// the second trace's header repeats ns, minus 1 when it holds another value
// (no change with fewer than two whole traces).
class Reading {
public:
    Reading(int ns, qint64 fileSize) : ns_(ns), length_(suTraceLength(ns)), size_(fileSize) {}
    bool valid() const { return ns_ >= 1 && size_ >= length_; }
    int score(QIODevice& file, bool bigEndian, qint64& bytesRead) const
    {
        if (!valid())
            return 0;
        int s = size_ % length_ == 0 ? 4 : 2;
        if (size_ / length_ >= 2) {
            char b[2];
            if (file.seek(length_ + su::Ns) && readUpTo(file, b, 2) == 2) {
                bytesRead += 2;
                const int again = bigEndian ? qFromBigEndian<qint16>(b) : qFromLittleEndian<qint16>(b);
                s += again == ns_ ? 1 : -1;
            }
        }
        return s;
    }

private:
    int ns_;
    qint64 length_;
    qint64 size_;
};

} // namespace

SuProbe probeSuFile(QIODevice& file, qint64 fileSize, const QString& path)
{
    SuProbe p;
    p.path = path;
    p.fileSize = fileSize;
    const qint64 want = std::min<qint64>(su::HeaderBytes, fileSize);
    p.firstHeader.resize(want);
    const qint64 got = file.seek(0) ? readUpTo(file, p.firstHeader.data(), want) : -1;
    p.bytesRead = std::max<qint64>(got, 0);
    if (got != want) {
        p.error = QStringLiteral("%1: cannot be read (%2)").arg(path, file.errorString());
        return p;
    }
    if (fileSize < su::Dt + 2) {
        p.error = QStringLiteral("%1: %2 bytes, too short for an SU trace header (ns and dt need %3)")
                      .arg(path)
                      .arg(fileSize)
                      .arg(su::Dt + 2);
        return p;
    }
    const char* w = p.firstHeader.constData();
    p.ns = qFromLittleEndian<qint16>(w + su::Ns);
    p.dt = qFromLittleEndian<qint16>(w + su::Dt);
    p.nsSwapped = qFromBigEndian<qint16>(w + su::Ns);
    p.dtSwapped = qFromBigEndian<qint16>(w + su::Dt);

    const Reading asIs(p.ns, fileSize);
    const Reading swapped(p.nsSwapped, fileSize);
    // The second-header look only where both orders could be meant.
    if (swapped.valid()) {
        const int s = swapped.score(file, true, p.bytesRead);
        const int a = asIs.score(file, false, p.bytesRead);
        if (s >= 2 && s > a) {
            p.verdict = SuProbe::Verdict::BigEndian;
            return p;
        }
    }
    if (p.ns < 1)
        p.verdict = SuProbe::Verdict::NoSamples;
    else if (p.wholeTraces() < 1)
        p.verdict = SuProbe::Verdict::TooShort;
    else
        p.verdict = p.spareBytes() != 0 ? SuProbe::Verdict::Cut : SuProbe::Verdict::Whole;
    return p;
}

SuProbe probeSuFile(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile()) {
        SuProbe p;
        p.path = path;
        p.error = QStringLiteral("%1: no such file").arg(path);
        return p;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        SuProbe p;
        p.path = path;
        p.error = QStringLiteral("%1: cannot open (%2)").arg(path, f.errorString());
        return p;
    }
    return probeSuFile(f, f.size(), path);
}

// ---------------------------------------------------------------- SuFile

SuFile::~SuFile()
{
    close();
}

bool SuFile::open(const QString& path, Mode mode)
{
    close();
    error_.clear();
    path_ = path;
    mode_ = mode;
    ns_ = dt_ = 0;
    warning_.clear();
    probe_.reset();
    if (!QFileInfo(path).isFile()) {
        fail(QStringLiteral("%1: no such file").arg(path));
        return false;
    }
    file_.setFileName(path);
    const QIODevice::OpenMode m = mode == ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    if (!file_.open(m)) {
        fail(QStringLiteral("%1: cannot open (%2)").arg(path, file_.errorString()));
        return false;
    }
    char b[4];
    if (file_.size() < su::Dt + 2) {
        fail(QStringLiteral("%1: %2 bytes, too short for an SU trace header (ns and dt need %3)")
                 .arg(path)
                 .arg(file_.size())
                 .arg(su::Dt + 2));
        file_.close();
        return false;
    }
    if (!readAt(su::Ns, b, 4)) {
        file_.close();
        return false;
    }
    ns_ = qFromLittleEndian<qint16>(b);
    dt_ = qFromLittleEndian<qint16>(b + 2);
    return true;
}

void SuFile::close()
{
    if (file_.isOpen())
        file_.close();
}

qint64 SuFile::fileSize() const
{
    return file_.isOpen() ? file_.size() : 0;
}

void SuFile::fail(const QString& text)
{
    error_ = text;
}

bool SuFile::plausible(DtUse use)
{
    warning_.clear();
    if (!file_.isOpen()) {
        fail(QStringLiteral("%1: file is not open").arg(path_));
        return false;
    }
    probe_ = probeSuFile(file_, fileSize(), path_);
    if (!probe_->readable(use)) {
        fail(probe_->refusal(use));
        return false;
    }
    warning_ = probe_->cutWarning();
    return true;
}

bool SuFile::checkTrace(qint64 k, qint64 b, qint64 width, const char* what)
{
    if (!file_.isOpen()) {
        fail(QStringLiteral("%1: file is not open").arg(path_));
        return false;
    }
    const qint64 count = traceCount();
    if (k < 1 || k > count) {
        fail(QStringLiteral("%1: trace %2 does not exist (%3 has %4 traces)")
                 .arg(path_)
                 .arg(k)
                 .arg(QFileInfo(path_).fileName())
                 .arg(count));
        return false;
    }
    if (b < 0 || b + width > traceLength()) {
        fail(QStringLiteral("%1: trace %2: %3 at byte %4 (%5 bytes) lies outside the trace "
                            "length of %6 bytes")
                 .arg(path_)
                 .arg(k)
                 .arg(QLatin1String(what))
                 .arg(b)
                 .arg(width)
                 .arg(traceLength()));
        return false;
    }
    const qint64 end = traceOffset(k) + b + width;
    if (end > fileSize()) {
        fail(QStringLiteral("%1: trace %2: %3 at byte %4 needs the file to reach byte %5, "
                            "but it has only %6 bytes")
                 .arg(path_)
                 .arg(k)
                 .arg(QLatin1String(what))
                 .arg(b)
                 .arg(end)
                 .arg(fileSize()));
        return false;
    }
    return true;
}

bool SuFile::checkWritable(const char* what)
{
    if (mode_ != ReadWrite) {
        fail(QStringLiteral("%1: opened read-only, cannot write %2").arg(path_, QLatin1String(what)));
        return false;
    }
    // The probe reads; in-place writes never change the length, so one probe
    // serves every write until the file is changed from elsewhere.
    if (!probe_ || probe_->fileSize != fileSize()) {
        if (!plausible(DtUse::Needed)) {
            error_ += QStringLiteral("; %1 not written").arg(QLatin1String(what));
            return false;
        }
    } else if (!probe_->readable(DtUse::Needed)) {
        fail(probe_->refusal(DtUse::Needed) + QStringLiteral("; %1 not written").arg(QLatin1String(what)));
        return false;
    }
    if (probe_->cut()) {
        fail(probe_->cutWarning()
             + QStringLiteral("; nothing is written in place into a file with a cut trace: %1 not written")
                   .arg(QLatin1String(what)));
        return false;
    }
    return true;
}

bool SuFile::readAt(qint64 offset, char* dst, qint64 count)
{
    if (!file_.seek(offset)) {
        fail(QStringLiteral("%1: cannot seek to byte %2 (%3)").arg(path_).arg(offset).arg(file_.errorString()));
        return false;
    }
    const qint64 got = readUpTo(file_, dst, count);
    if (got != count) {
        fail(QStringLiteral("%1: read of %2 bytes at byte %3 gave %4 bytes")
                 .arg(path_)
                 .arg(count)
                 .arg(offset)
                 .arg(got));
        return false;
    }
    return true;
}

bool SuFile::writeAt(qint64 offset, const char* src, qint64 count)
{
    if (!file_.seek(offset)) {
        fail(QStringLiteral("%1: cannot seek to byte %2 (%3)").arg(path_).arg(offset).arg(file_.errorString()));
        return false;
    }
    const qint64 w = file_.write(src, count);
    if (w != count || !file_.flush()) {
        fail(QStringLiteral("%1: write of %2 bytes at byte %3 failed (%4)")
                 .arg(path_)
                 .arg(count)
                 .arg(offset)
                 .arg(file_.errorString()));
        return false;
    }
    return true;
}

std::optional<qint16> SuFile::readInt16(qint64 k, int b)
{
    char buf[2];
    if (!checkTrace(k, b, 2, "16-bit word") || !readAt(traceOffset(k) + b, buf, 2))
        return std::nullopt;
    return qFromLittleEndian<qint16>(buf);
}

std::optional<qint32> SuFile::readInt32(qint64 k, int b)
{
    char buf[4];
    if (!checkTrace(k, b, 4, "32-bit word") || !readAt(traceOffset(k) + b, buf, 4))
        return std::nullopt;
    return qFromLittleEndian<qint32>(buf);
}

std::optional<float> SuFile::readFloat(qint64 k, int b)
{
    char buf[4];
    if (!checkTrace(k, b, 4, "float word") || !readAt(traceOffset(k) + b, buf, 4))
        return std::nullopt;
    const quint32 bits = qFromLittleEndian<quint32>(buf);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

std::optional<double> SuFile::readWord(qint64 k, int b, WordType t)
{
    switch (t) {
    case WordType::Int16:
        if (auto v = readInt16(k, b))
            return double(*v);
        break;
    case WordType::Int32:
        if (auto v = readInt32(k, b))
            return double(*v);
        break;
    case WordType::Float32:
        if (auto v = readFloat(k, b))
            return double(*v);
        break;
    }
    return std::nullopt;
}

bool SuFile::writeInt16(qint64 k, int b, qint16 v)
{
    char buf[2];
    qToLittleEndian<qint16>(v, buf);
    return checkWritable("16-bit word") && checkTrace(k, b, 2, "16-bit word")
           && writeAt(traceOffset(k) + b, buf, 2);
}

bool SuFile::writeInt32(qint64 k, int b, qint32 v)
{
    char buf[4];
    qToLittleEndian<qint32>(v, buf);
    return checkWritable("32-bit word") && checkTrace(k, b, 4, "32-bit word")
           && writeAt(traceOffset(k) + b, buf, 4);
}

bool SuFile::writeFloat(qint64 k, int b, float v)
{
    char buf[4];
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian<quint32>(bits, buf);
    return checkWritable("float word") && checkTrace(k, b, 4, "float word")
           && writeAt(traceOffset(k) + b, buf, 4);
}

std::optional<QByteArray> SuFile::readHeader(qint64 k)
{
    QByteArray h(su::HeaderBytes, '\0');
    if (!checkTrace(k, 0, su::HeaderBytes, "header") || !readAt(traceOffset(k), h.data(), h.size()))
        return std::nullopt;
    return h;
}

bool SuFile::writeHeader(qint64 k, const QByteArray& header)
{
    if (header.size() != su::HeaderBytes) {
        fail(QStringLiteral("%1: trace %2: header of %3 bytes given, %4 needed")
                 .arg(path_)
                 .arg(k)
                 .arg(header.size())
                 .arg(su::HeaderBytes));
        return false;
    }
    return checkWritable("header") && checkTrace(k, 0, su::HeaderBytes, "header")
           && writeAt(traceOffset(k), header.constData(), header.size());
}

bool SuFile::readSamples(qint64 k, std::vector<float>& out)
{
    if (ns_ < 1) {
        fail(QStringLiteral("%1: no samples to read: ns = %2").arg(path_).arg(ns_));
        return false;
    }
    const qint64 bytes = 4 * qint64(ns_);
    if (!checkTrace(k, su::HeaderBytes, bytes, "samples"))
        return false;
    QByteArray raw(bytes, Qt::Uninitialized);
    if (!readAt(traceOffset(k) + su::HeaderBytes, raw.data(), bytes))
        return false;
    samplesFromLE(raw.constData(), out, ns_);
    return true;
}

std::optional<std::vector<float>> SuFile::readSamples(qint64 k)
{
    std::vector<float> out;
    if (!readSamples(k, out))
        return std::nullopt;
    return out;
}

bool SuFile::writeSamples(qint64 k, const std::vector<float>& samples)
{
    if (qint64(samples.size()) != ns_) {
        fail(QStringLiteral("%1: trace %2: %3 samples given, the file has ns = %4")
                 .arg(path_)
                 .arg(k)
                 .arg(samples.size())
                 .arg(ns_));
        return false;
    }
    if (!checkWritable("samples") || !checkTrace(k, su::HeaderBytes, 4 * qint64(ns_), "samples"))
        return false;
    QByteArray raw(4 * qint64(ns_), Qt::Uninitialized);
    samplesToLE(samples, raw.data());
    return writeAt(traceOffset(k) + su::HeaderBytes, raw.constData(), raw.size());
}

std::optional<QByteArray> SuFile::readRaw(qint64 offset, qint64 count)
{
    if (!file_.isOpen()) {
        fail(QStringLiteral("%1: file is not open").arg(path_));
        return std::nullopt;
    }
    if (offset < 0 || count < 0 || offset + count > fileSize()) {
        fail(QStringLiteral("%1: %2 bytes at byte %3 lie past the end of the file (%4 bytes)")
                 .arg(path_)
                 .arg(count)
                 .arg(offset)
                 .arg(fileSize()));
        return std::nullopt;
    }
    QByteArray out(count, Qt::Uninitialized);
    if (!readAt(offset, out.data(), count))
        return std::nullopt;
    return out;
}

std::optional<SuSampling> readSuSampling(const QString& path, QString* error)
{
    SuFile f;
    if (!f.open(path, SuFile::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    // The shared probe: a big-endian file gives no sampling (its words read
    // little-endian are garbage); every other fault is the caller's to judge.
    if (!f.plausible(DtUse::NotNeeded) && f.verdict() == SuProbe::Verdict::BigEndian) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    SuSampling s;
    s.ns = f.ns();
    s.dt = f.dt();
    s.fileSize = f.fileSize();
    s.traceCount = f.traceCount();
    s.cut = f.isCut();
    return s;
}

// ---------------------------------------------------------------- streaming

SuTraceReader::SuTraceReader(QIODevice& in, QString name) : in_(in), name_(std::move(name))
{
    if (name_.isEmpty())
        name_ = QStringLiteral("input");
}

qint64 SuTraceReader::readFully(char* dst, qint64 n)
{
    qint64 got = 0;
    while (got < n) {
        const qint64 r = in_.read(dst + got, n - got);
        if (r < 0)
            return got > 0 ? got : -1;
        if (r == 0) {
            // a process or socket may simply have nothing yet; a file is at its end
            if (!in_.waitForReadyRead(-1))
                break;
            continue;
        }
        got += r;
    }
    return got;
}

bool SuTraceReader::next(SuTrace& trace)
{
    if (hasError())
        return false;
    trace.header.resize(su::HeaderBytes);
    const qint64 h = readFully(trace.header.data(), su::HeaderBytes);
    if (h == 0)
        return false;  // clean end
    if (h < 0) {
        error_ = QStringLiteral("%1: read error in trace %2 (%3)")
                     .arg(name_)
                     .arg(count_ + 1)
                     .arg(in_.errorString());
        return false;
    }
    if (h < su::HeaderBytes) {
        error_ = QStringLiteral("%1: trace %2 is cut short: its header has %3 of %4 bytes")
                     .arg(name_)
                     .arg(count_ + 1)
                     .arg(h)
                     .arg(su::HeaderBytes);
        return false;
    }
    if (ns_ < 0) {
        ns_ = getInt16LE(trace.header, su::Ns);
        if (ns_ < 0) {
            error_ = QStringLiteral("%1: ns = %2 in the first trace header").arg(name_).arg(ns_);
            return false;
        }
    }
    const qint64 bytes = 4 * qint64(ns_);
    buf_.resize(bytes);
    const qint64 s = bytes ? readFully(buf_.data(), bytes) : 0;
    if (s < bytes) {
        error_ = QStringLiteral("%1: trace %2 is cut short: %3 of %4 sample bytes (ns = %5)")
                     .arg(name_)
                     .arg(count_ + 1)
                     .arg(qMax<qint64>(s, 0))
                     .arg(bytes)
                     .arg(ns_);
        return false;
    }
    samplesFromLE(buf_.constData(), trace.samples, ns_);
    ++count_;
    return true;
}

std::optional<SuTrace> SuTraceReader::next()
{
    SuTrace t;
    if (!next(t))
        return std::nullopt;
    return t;
}

SuTraceWriter::SuTraceWriter(QIODevice& out, QString name) : out_(out), name_(std::move(name))
{
    if (name_.isEmpty())
        name_ = QStringLiteral("output");
}

bool SuTraceWriter::write(const QByteArray& header, const std::vector<float>& samples)
{
    if (header.size() != su::HeaderBytes) {
        error_ = QStringLiteral("%1: trace %2: header of %3 bytes, %4 needed")
                     .arg(name_)
                     .arg(count_ + 1)
                     .arg(header.size())
                     .arg(su::HeaderBytes);
        return false;
    }
    const qint64 total = su::HeaderBytes + 4 * qint64(samples.size());
    buf_.resize(total);
    std::memcpy(buf_.data(), header.constData(), su::HeaderBytes);
    samplesToLE(samples, buf_.data() + su::HeaderBytes);
    qint64 done = 0;
    while (done < total) {
        const qint64 w = out_.write(buf_.constData() + done, total - done);
        if (w <= 0) {
            error_ = dynamic_cast<const OutputDevice*>(&out_) ? out_.errorString()
                                                              : QStringLiteral("%1: cannot write trace %2 (%3)")
                                                                    .arg(name_)
                                                                    .arg(count_ + 1)
                                                                    .arg(out_.errorString());
            return false;
        }
        done += w;
    }
    ++count_;
    return true;
}

bool SuTraceWriter::write(const SuTrace& trace)
{
    return write(trace.header, trace.samples);
}

} // namespace suite
