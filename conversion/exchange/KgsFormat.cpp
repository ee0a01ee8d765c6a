#include "conversion/exchange/KgsFormat.h"

#include "common/NumberText.h"
#include "common/SuFile.h"

#include <QIODevice>

#include <cstring>
#include <functional>
#include <vector>

namespace conv::kgs {

namespace {

using suite::getInt16LE;
using suite::getInt32LE;
using suite::putInt16LE;
using suite::putInt32LE;

// One word of an SU header made from a KGS header: the KGS 16-bit word at
// `from` (sign-extended into a 32-bit word), or a constant when from < 0.
struct ToSu {
    int suByte;
    int width;   // 2 or 4
    int from;    // KGS byte, or -1
    qint32 constant = 0;
};

// The words both KGS-to-SU tables share, after the first seven.
#define KGS_COMMON_WORDS                                                                     \
    {28, 2, 28}, {30, 2, 30}, {32, 2, 32}, {34, 2, -1, 1}, {36, 4, 36}, {40, 4, 40},         \
        {44, 4, 44}, {52, 4, 52}, {56, 4, 52}, {68, 2, -1, 1}, {70, 2, 70}, {72, 4, 76},     \
        {76, 4, 78}, {80, 4, 70}, {84, 4, 72}, {88, 2, -1, 1}, {98, 2, 98}, {100, 2, 100},   \
        {102, 2, 102}, {108, 2, 108}, {116, 2, 116}, {118, 2, -1, 3}, {148, 2, 148},         \
        {150, 2, 150}

// KGS integer -> SU (sdepth at 48 and ns at 114 are written apart).
const ToSu kIntegerToSu[] = {
    {0, 4, 170}, {4, 4, 182}, {8, 4, 12}, {12, 4, 16}, {16, 4, 172}, {20, 4, 22}, {24, 4, 26},
    KGS_COMMON_WORDS,
};

// KGS floating -> SU.
const ToSu kFloatToSu[] = {
    {0, 4, 172}, {4, 4, 184}, {8, 4, 12}, {12, 4, 26}, {16, 4, 172}, {20, 4, 22}, {24, 4, 26},
    KGS_COMMON_WORDS,
};
#undef KGS_COMMON_WORDS

// SU -> KGS floating: the SU word at `from` (`width` bytes) into the 16-bit
// KGS word at `kgsByte`.
struct ToKgs {
    int kgsByte;
    int from;
    int width;
    const char* name;
};
const ToKgs kSuToFloat[] = {
    {10, 8, 4, "fldr"},   {22, 20, 4, "cdp"},    {28, 28, 2, "trid"},   {30, 30, 2, "nvs"},
    {32, 32, 2, "nhs"},   {36, 36, 4, "offset"}, {40, 40, 4, "gelev"},  {44, 44, 4, "selev"},
    {52, 52, 4, "gdel"},  {56, 56, 4, "sdel"},   {70, 80, 4, "gx"},     {72, 84, 4, "gy"},
    {76, 72, 4, "sx"},    {78, 76, 4, "sy"},     {98, 98, 2, "sstat"},  {100, 100, 2, "gstat"},
    {102, 102, 2, "tstat"}, {108, 108, 2, "delrt"}, {114, 114, 2, "ns"}, {116, 116, 2, "dt"},
    {148, 148, 2, "lcf"}, {150, 150, 2, "hcf"},  {172, 16, 4, "ep"},    {174, 0, 4, "tracl"},
    {182, 4, 4, "tracr"},
};

template <size_t N>
QByteArray toSu(const ToSu (&table)[N], const QByteArray& kgs, int ns, qint32 sourceDepth)
{
    QByteArray su(kHeaderBytes, '\0');
    for (const ToSu& w : table) {
        const qint32 v = w.from < 0 ? w.constant : getInt16LE(kgs, w.from);
        if (w.width == 4)
            putInt32LE(su, w.suByte, v);
        else
            putInt16LE(su, w.suByte, static_cast<qint16>(v));
    }
    putInt32LE(su, suite::su::Sdepth, sourceDepth);
    putInt16LE(su, suite::su::Ns, static_cast<qint16>(ns));
    return su;
}

// Reads n bytes; false with *error when the device reports an error or the
// input ends before (it was cut while being read).
bool readTrace(QIODevice& in, QByteArray& buf, qint64 n, qint64 trace, QString* error)
{
    buf.resize(n);
    qint64 got = 0;
    while (got < n) {
        const qint64 r = in.read(buf.data() + got, n - got);
        if (r < 0) {
            if (error)
                *error = QStringLiteral("cannot read the input (%1)").arg(in.errorString());
            return false;
        }
        if (r == 0) {
            if (error)
                *error = QStringLiteral("the input ends inside trace %1 (%2 of its %3 bytes)").arg(trace).arg(got).arg(n);
            return false;
        }
        got += r;
    }
    return true;
}

bool writeAll(QIODevice& out, const char* data, qint64 n, QString* error)
{
    if (out.write(data, n) == n)
        return true;
    if (error)
        *error = QStringLiteral("cannot write the output (%1)").arg(out.errorString());
    return false;
}

// Progress about every percent.
struct Throttle {
    const Progress& progress;
    qint64 n;
    qint64 step = qMax<qint64>(1, n / 100);
    void operator()(qint64 i) const
    {
        if (progress && (i == 1 || i == n || i % step == 0))
            progress(i, n);
    }
};

// The first trace's ns word, or an error for a file too short to hold it.
std::optional<int> firstNs(const QByteArray& head, qint64 fileSize, QString* error)
{
    if (head.size() < 116) {
        if (error)
            *error = QStringLiteral("the file is shorter than one trace header (%1 bytes)").arg(fileSize);
        return std::nullopt;
    }
    return getInt16LE(head, 114);
}

// The trace length and count of a layout whose ns is known; an error when the
// file holds no trace or does not hold a whole number of traces (it is cut,
// or its first trace gives a wrong ns): the error names the trace it ends in.
std::optional<Layout> counted(Layout l, int sampleBytes, qint64 fileSize, QString* error)
{
    l.traceBytes = kHeaderBytes + sampleBytes * qint64(l.ns);
    l.traceCount = fileSize / l.traceBytes;
    if (const qint64 rest = fileSize % l.traceBytes; rest != 0) {
        if (error)
            *error = QStringLiteral("%1 bytes: the file ends inside trace %2, which holds %3 of its %4 bytes "
                                    "(%5 samples); the file is cut or its first trace gives a wrong ns")
                         .arg(fileSize)
                         .arg(l.traceCount + 1)
                         .arg(rest)
                         .arg(l.traceBytes)
                         .arg(l.ns);
        return std::nullopt;
    }
    if (l.traceCount < 1) {
        if (error)
            *error = QStringLiteral("%1 bytes hold no trace of %2 samples").arg(fileSize).arg(l.ns);
        return std::nullopt;
    }
    return l;
}

// Reads every trace of `in`, lets
// `convert` turn it into the bytes to write, and writes them on `out`.
bool convertTraces(QIODevice& in, QIODevice& out, const Layout& layout, const Progress& progress, QString* error,
                   const std::function<bool(QByteArray& trace, qint64 i)>& convert)
{
    const Throttle tick{progress, layout.traceCount};
    QByteArray trace;
    for (qint64 i = 1; i <= layout.traceCount; ++i) {
        tick(i);
        if (!readTrace(in, trace, layout.traceBytes, i, error) || !convert(trace, i))
            return false;
        if (!writeAll(out, trace.constData(), trace.size(), error))
            return false;
    }
    return true;
}

} // namespace

// --- KGS integer -----------------------------------------------------------

std::optional<Layout> integerLayout(const QByteArray& head, qint64 fileSize, QString* error)
{
    const auto ns = firstNs(head, fileSize, error);
    if (!ns)
        return std::nullopt;
    if (*ns < 1 || *ns > kMaxIntegerNs) {
        if (error)
            *error = QStringLiteral("its traces have %1 samples; 1 to %2 can be converted").arg(*ns).arg(kMaxIntegerNs);
        return std::nullopt;
    }
    Layout l;
    l.ns = *ns;
    l.channels = getInt16LE(head, 16);
    return counted(l, 2, fileSize, error);
}

QByteArray integerHeaderToSu(const QByteArray& kgsHeader, int ns, qint32 sourceDepth)
{
    return toSu(kIntegerToSu, kgsHeader, ns, sourceDepth);
}

bool integerToSu(QIODevice& in, QIODevice& out, const Layout& layout, qint32 sourceDepth,
                 const Progress& progress, QString* error)
{
    QByteArray su(int(suite::suTraceLength(layout.ns)), '\0');
    return convertTraces(in, out, layout, progress, error, [&](QByteArray& kgs, qint64) {
        const QByteArray header = integerHeaderToSu(kgs.left(kHeaderBytes), layout.ns, sourceDepth);
        std::memcpy(su.data(), header.constData(), kHeaderBytes);
        for (int k = 0; k < layout.ns; ++k)
            suite::putFloatLE(su, kHeaderBytes + 4 * k, float(getInt16LE(kgs, kHeaderBytes + 2 * k)));
        kgs = su;
        return true;
    });
}

// --- KGS floating ----------------------------------------------------------

std::optional<Layout> floatLayout(const QByteArray& head, qint64 fileSize, QString* error)
{
    const auto ns = firstNs(head, fileSize, error);
    if (!ns)
        return std::nullopt;
    if (*ns < 0) {
        if (error)
            *error = QStringLiteral("its traces have %1 samples").arg(*ns);
        return std::nullopt;
    }
    Layout l;
    l.ns = *ns == 0 ? 1024 : *ns;
    return counted(l, 4, fileSize, error);
}

QByteArray floatHeaderToSu(const QByteArray& kgsHeader, int ns, qint32 sourceDepth)
{
    return toSu(kFloatToSu, kgsHeader, ns, sourceDepth);
}

bool floatToSu(QIODevice& in, QIODevice& out, const Layout& layout, qint32 sourceDepth,
               const Progress& progress, QString* error)
{
    return convertTraces(in, out, layout, progress, error, [&](QByteArray& trace, qint64) {
        const QByteArray header = floatHeaderToSu(trace.left(kHeaderBytes), layout.ns, sourceDepth);
        std::memcpy(trace.data(), header.constData(), kHeaderBytes);
        return true;
    });
}

// --- SU to KGS floating ----------------------------------------------------

std::optional<QByteArray> suHeaderToFloat(const QByteArray& su, const Answers& answers, qint16 channels,
                                          qint64 position, QString* error)
{
    QByteArray kgs(kHeaderBytes, '\0');
    if (position < 1 || position > kMaxKgsTraces) {
        if (error)
            *error = QStringLiteral("trace %1: its position does not fit a 16-bit word").arg(position);
        return std::nullopt;
    }
    putInt16LE(kgs, 0, answers.dataType);
    putInt16LE(kgs, 2, channels);
    putInt16LE(kgs, 4, answers.recordWord);
    putInt16LE(kgs, 6, answers.traceWord);
    putInt16LE(kgs, 8, answers.direction);
    putInt16LE(kgs, 26, static_cast<qint16>(position));
    putInt16LE(kgs, 118, kFloatMarker);
    for (const ToKgs& w : kSuToFloat) {
        const qint32 v = w.width == 4 ? getInt32LE(su, w.from) : getInt16LE(su, w.from);
        if (v < -32768 || v > 32767) {
            if (error)
                *error = QStringLiteral("trace %1: %2 = %3 does not fit a 16-bit word").arg(position).arg(
                    QLatin1String(w.name)).arg(v);
            return std::nullopt;
        }
        putInt16LE(kgs, w.kgsByte, static_cast<qint16>(v));
    }
    return kgs;
}

bool suToFloat(QIODevice& in, QIODevice& out, const Layout& layout, const Answers& answers, qint16 channels,
               const Progress& progress, QString* error)
{
    if (layout.traceCount > kMaxKgsTraces) {
        if (error)
            *error = QStringLiteral("%1 traces: a KGS file holds at most %2").arg(layout.traceCount).arg(kMaxKgsTraces);
        return false;
    }
    // First every header, so that nothing is written for a file that fails.
    QByteArray header;
    for (qint64 i = 1; i <= layout.traceCount; ++i) {
        if (!in.seek((i - 1) * layout.traceBytes)) {
            if (error)
                *error = QStringLiteral("cannot read the input (%1)").arg(in.errorString());
            return false;
        }
        if (!readTrace(in, header, kHeaderBytes, i, error))
            return false;
        if (!suHeaderToFloat(header, answers, channels, i, error))
            return false;
    }
    if (!in.seek(0)) {
        if (error)
            *error = QStringLiteral("cannot read the input (%1)").arg(in.errorString());
        return false;
    }
    return convertTraces(in, out, layout, progress, error, [&](QByteArray& trace, qint64 i) {
        const auto kgs = suHeaderToFloat(trace.left(kHeaderBytes), answers, channels, i, error);
        if (kgs)
            std::memcpy(trace.data(), kgs->constData(), kHeaderBytes);
        return kgs.has_value();
    });
}

} // namespace conv::kgs
