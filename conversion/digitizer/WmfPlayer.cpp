#include "conversion/digitizer/WmfPlayer.h"

#include "conversion/digitizer/DigitPicture.h"

#include "common/Wmf.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SUITE_WMF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_WMF_ASAN 1
#endif
#endif

namespace conv {

namespace {

namespace fn = suite::wmf;   // record functions

constexpr qsizetype kPlaceableSize = 22, kHeaderSize = 18;
// The copy handed to libwmf may grow by the settings put back after each
// SaveDC; beyond this it is refused.
constexpr qsizetype kMaxPlayedBytes = 256 * 1024 * 1024;
// libwmf's own limit of nested SaveDC.
constexpr std::size_t kMaxSavedDCs = 1024;

bool isMapping(quint16 f)
{
    switch (f) {
    case fn::SetMapMode:
    case fn::SetWindowOrg:
    case fn::SetWindowExt:
    case fn::SetViewportOrg:
    case fn::SetViewportExt:
    case fn::OffsetWindowOrg:
    case fn::OffsetViewportOrg:
    case fn::ScaleWindowExt:
    case fn::ScaleViewportExt:
        return true;
    default:
        return false;
    }
}

// Records that put something on the picture.
bool isDrawing(quint16 f)
{
    switch (f) {
    case 0x0213:   // LineTo
    case 0x0325:   // Polyline
    case 0x0324:   // Polygon
    case 0x0538:   // PolyPolygon
    case 0x041B:   // Rectangle
    case 0x061C:   // RoundRect
    case 0x0418:   // Ellipse
    case 0x0817:   // Arc
    case 0x081A:   // Pie
    case 0x0830:   // Chord
    case 0x0521:   // TextOut
    case 0x0A32:   // ExtTextOut
    case 0x0922:   // BitBlt
    case 0x0B23:   // StretchBlt
    case 0x0940:   // DIBBitBlt
    case 0x0B41:   // DIBStretchBlt
    case 0x0F43:   // StretchDIB
    case 0x0D33:   // SetDIBitsToDevice
    case 0x061D:   // PatBlt
    case 0x041F:   // SetPixel
    case 0x0419:   // FloodFill
    case 0x0548:   // ExtFloodFill
    case 0x0228:   // FillRegion
    case 0x0429:   // FrameRegion
    case 0x012B:   // PaintRegion
    case 0x012A:   // InvertRegion
        return true;
    default:
        return false;
    }
}

quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

void put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void put32(QByteArray& b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}

// Appends one record of 16-bit parameters; returns its size in words.
quint32 putRecord(QByteArray& b, quint16 function, std::initializer_list<qint16> params)
{
    const quint32 words = quint32(3 + params.size());
    put32(b, words);
    put16(b, function);
    for (qint16 p : params)
        put16(b, quint16(p));
    return words;
}

// The device-context values libwmf's SaveDC resets (to these defaults, which
// are also the values a device context starts with), and the window.
struct DcState {
    quint32 bkColor = 0xFFFFFF;
    quint32 textColor = 0;
    quint16 bkMode = 2;          // OPAQUE
    quint16 rop2 = 13;           // R2_COPYPEN
    quint16 polyFill = 1;        // ALTERNATE
    quint16 textAlign = 0;       // TA_LEFT | TA_TOP
    qint16 charExtra = 0;
    bool windowSet = false;
    qint64 ox = 0, oy = 0, w = 0, h = 0;
};

// The parameter word i of the record at `at` (0 beyond the record).
struct RecordView {
    const QByteArray& bytes;
    qsizetype at;
    quint32 words;
    qint16 word(int i) const
    {
        if (i < 0 || quint32(3 + i) >= words)
            return 0;
        return qint16(u16(bytes, at + 6 + 2 * i));
    }
    quint32 colorref() const { return quint32(quint16(word(0))) | (quint32(quint16(word(1))) << 16); }
};

// The settings libwmf's SaveDC loses, put back with their values.
quint32 restoreSettings(QByteArray& out, const DcState& s, quint32& records)
{
    const DcState d;
    quint32 largest = 0;
    auto add = [&](quint16 f, std::initializer_list<qint16> p) {
        largest = std::max(largest, putRecord(out, f, p));
        ++records;
    };
    if (s.bkColor != d.bkColor)
        add(fn::SetBkColor, {qint16(s.bkColor & 0xFFFF), qint16(s.bkColor >> 16)});
    if (s.textColor != d.textColor)
        add(fn::SetTextColor, {qint16(s.textColor & 0xFFFF), qint16(s.textColor >> 16)});
    if (s.bkMode != d.bkMode)
        add(fn::SetBkMode, {qint16(s.bkMode)});
    if (s.rop2 != d.rop2)
        add(fn::SetRop2, {qint16(s.rop2)});
    if (s.polyFill != d.polyFill)
        add(fn::SetPolyFillMode, {qint16(s.polyFill)});
    if (s.textAlign != d.textAlign)
        add(fn::SetTextAlign, {qint16(s.textAlign)});
    if (s.charExtra != d.charExtra)
        add(fn::SetTextCharExtra, {s.charExtra});
    return largest;
}

void track(DcState& s, const RecordView& r, quint16 f)
{
    switch (f) {
    case fn::SetBkColor: s.bkColor = r.colorref(); break;
    case fn::SetTextColor: s.textColor = r.colorref(); break;
    case fn::SetBkMode: s.bkMode = quint16(r.word(0)); break;
    case fn::SetRop2: s.rop2 = quint16(r.word(0)); break;
    case fn::SetPolyFillMode: s.polyFill = quint16(r.word(0)); break;
    case fn::SetTextAlign: s.textAlign = quint16(r.word(0)); break;
    case fn::SetTextCharExtra: s.charExtra = r.word(0); break;
    case fn::SetWindowOrg:
        s.ox = r.word(1);
        s.oy = r.word(0);
        s.windowSet = true;
        break;
    case fn::SetWindowExt:
        s.w = r.word(1);
        s.h = r.word(0);
        s.windowSet = true;
        break;
    case fn::OffsetWindowOrg:
        s.ox += r.word(1);
        s.oy += r.word(0);
        break;
    case fn::ScaleWindowExt:
        // x numerator, x denominator, y numerator, y denominator (last to first)
        if (r.word(2) != 0 && r.word(0) != 0) {
            s.w = qint64(double(s.w) * r.word(3) / r.word(2));
            s.h = qint64(double(s.h) * r.word(1) / r.word(0));
        }
        break;
    default:
        break;
    }
}

// Where the device-independent bitmap of a record starts in its parameters,
// or -1 for records without one.
qsizetype dibOffset(quint16 f, quint32 words)
{
    const qsizetype params = qsizetype(words - 3) * 2;
    switch (f) {
    case 0x0F43: return 22;                       // StretchDIB
    case 0x0B41: return params > 22 ? 20 : -1;    // DIBStretchBlt (22 bytes: no bitmap)
    case 0x0940: return params > 18 ? 16 : -1;    // DIBBitBlt (18 bytes: no bitmap)
    case 0x0D33: return 18;                       // SetDIBitsToDevice
    case 0x0142: return 4;                        // DIBCreatePatternBrush
    default: return -1;
    }
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Placeable header (checksum made again) and metafile header for `records`
// bytes of records whose largest has `largest` words.
QByteArray headers(const QByteArray& placeable, const QByteArray& meta, qsizetype recordBytes,
                   quint32 largest)
{
    QByteArray out;
    if (!placeable.isEmpty()) {
        out = placeable.left(20);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= u16(out, 2 * i);
        put16(out, sum);
    }
    put16(out, u16(meta, 0));                       // type
    put16(out, 9);                                  // header words
    put16(out, u16(meta, 4));                       // version
    put32(out, quint32(9 + recordBytes / 2));       // size in words
    put16(out, u16(meta, 10));                      // objects
    put32(out, largest);
    put16(out, 0);
    return out;
}

bool fitsIn16(qint64 v)
{
    return v >= -32768 && v <= 32767;
}

} // namespace

bool looksLikeWmf(const QByteArray& head)
{
    if (head.size() >= 4 && u32(head, 0) == suite::wmf::PlaceableKey)
        return true;
    return head.size() >= 6 && (u16(head, 0) == 1 || u16(head, 0) == 2) && u16(head, 2) == 9
        && (u16(head, 4) == 0x0100 || u16(head, 4) == 0x0300);
}

bool prepareWmf(const QByteArray& bytes, PreparedWmf* out, QString* error)
{
    *out = PreparedWmf();
    QByteArray placeable;
    qsizetype at = 0;
    if (bytes.size() >= 4 && u32(bytes, 0) == suite::wmf::PlaceableKey) {
        if (bytes.size() < kPlaceableSize + kHeaderSize)
            return fail(error, QStringLiteral("the metafile is cut off in its header"));
        placeable = bytes.left(kPlaceableSize);
        at = kPlaceableSize;
    }
    if (bytes.size() < at + kHeaderSize)
        return fail(error, QStringLiteral("not a Windows metafile (%1 bytes)").arg(bytes.size()));
    const QByteArray meta = bytes.mid(at, kHeaderSize);
    if ((u16(meta, 0) != 1 && u16(meta, 0) != 2) || u16(meta, 2) != 9)
        return fail(error, placeable.isEmpty() ? QStringLiteral("not a Windows metafile")
                                               : QStringLiteral("the metafile header is damaged"));

    if (!placeable.isEmpty()) {
        const qint64 left = qint16(u16(placeable, 6)), top = qint16(u16(placeable, 8));
        const qint64 right = qint16(u16(placeable, 10)), bottom = qint16(u16(placeable, 12));
        const int inch = u16(placeable, 14);
        if (inch == 0)
            return fail(error, QStringLiteral("the metafile gives no units per inch"));
        const qint64 w = qRound64(double(std::abs(right - left)) * 96.0 / inch);
        const qint64 h = qRound64(double(std::abs(bottom - top)) * 96.0 / inch);
        if (w <= 0 || h <= 0)
            return fail(error, QStringLiteral("the metafile's bounding box is empty (%1 x %2 pixels)").arg(w).arg(h));
        if (w * h > kMaxPicturePixels)
            return fail(error, QStringLiteral("a picture of %1 x %2 pixels is too large").arg(w).arg(h));
        out->placeable = true;
        out->width = int(w);
        out->height = int(h);
    }

    QByteArray records, frame;
    quint32 largest = 3, frameLargest = 3;
    quint32 count = 0;
    std::vector<DcState> saved;
    std::size_t frameDepth = 0;
    DcState state, frameState;
    bool framing = true;
    const qsizetype recordsAt = at + kHeaderSize;
    const qint64 declared = qint64(u32(meta, 6)) * 2;   // the metafile's size in the header, its header included
    at = recordsAt;
    for (;;) {
        if (at == bytes.size()) {
            // No end record: added when the records fill the size the header
            // gives, else the file has lost its end.
            if (at - recordsAt + kHeaderSize < declared)
                return fail(error, QStringLiteral("the metafile is cut off after byte %1 (its header gives %2 bytes)")
                                       .arg(at).arg(declared + (recordsAt - kHeaderSize)));
            break;
        }
        if (at + 6 > bytes.size())
            return fail(error, QStringLiteral("the metafile is cut off in the record at byte %1").arg(at));
        const quint32 words = u32(bytes, at);
        const quint16 f = u16(bytes, at + 4);
        if (words < 3)
            return fail(error, QStringLiteral("the record at byte %1 is damaged (its size: %2 words, under 3)").arg(at).arg(words));
        if (qint64(words) * 2 > bytes.size() - at)
            return fail(error, QStringLiteral("the metafile is cut off in the record at byte %1 "
                                              "(%2 of its %3 bytes)")
                                   .arg(at).arg(bytes.size() - at).arg(qint64(words) * 2));
        if (f == fn::Eof)
            break;
        const RecordView r{bytes, at, words};
        const qsizetype recordAt = at;
        at += qsizetype(words) * 2;

        // A bitmap's size is checked here: libwmf takes the memory for all
        // its pixels before it looks at the bytes that hold them.
        if (const qsizetype dib = dibOffset(f, words); dib >= 0) {
            const qsizetype head = recordAt + 6 + dib, end = recordAt + qsizetype(words) * 2;
            if (head + 12 > end)
                return fail(error, QStringLiteral("the bitmap of the record at byte %1 is cut off").arg(recordAt));
            const quint32 headerBytes = u32(bytes, head);
            qint64 w = 0, h = 0, colours = 0, entry = 4, compression = 0;
            int bits = 0;
            if (headerBytes == 12) {                  // BITMAPCOREHEADER
                w = u16(bytes, head + 4);
                h = u16(bytes, head + 6);
                bits = u16(bytes, head + 10);
                entry = 3;
            } else if (headerBytes >= 40 && head + 40 <= end) {
                w = std::abs(qint64(qint32(u32(bytes, head + 4))));
                h = std::abs(qint64(qint32(u32(bytes, head + 8))));
                bits = u16(bytes, head + 14);
                compression = u32(bytes, head + 16);
                colours = u32(bytes, head + 32);
            } else {
                return fail(error, QStringLiteral("the bitmap of the record at byte %1 is damaged").arg(recordAt));
            }
            if (w * h > kMaxPicturePixels)
                return fail(error, QStringLiteral("the record at byte %1 holds a bitmap of %2 x %3 pixels, too large")
                                       .arg(recordAt).arg(w).arg(h));
            // The colour table and, uncompressed, the rows must be in the
            // record (libwmf takes memory for the table it is told of).
            if (colours == 0 && bits >= 1 && bits <= 8)
                colours = qint64(1) << bits;
            qint64 need = qint64(headerBytes) + entry * colours;
            // SetDIBitsToDevice may carry only its ScanCount rows
            const qint64 rows = f == 0x0D33 ? std::min<qint64>(h, quint16(r.word(1))) : h;
            if (compression == 0 && bits >= 1 && bits <= 32)
                need += ((w * bits + 31) / 32) * 4 * rows;
            if (need > end - head)
                return fail(error, QStringLiteral("the bitmap of the record at byte %1 is cut off").arg(recordAt));
        }

        if (framing && isDrawing(f)) {
            framing = false;
            frameState = state;
        }
        if (f == fn::RestoreDC) {
            if (saved.empty())
                continue;                           // nothing saved: libwmf would give up here
            state = saved.back();
            saved.pop_back();
        }
        if (framing && (isMapping(f) || f == fn::SaveDC || (f == fn::RestoreDC && frameDepth > 0))) {
            frameDepth = f == fn::SaveDC ? frameDepth + 1 : f == fn::RestoreDC ? frameDepth - 1 : frameDepth;
            frame.append(bytes.constData() + recordAt, qsizetype(words) * 2);
            frameLargest = std::max(frameLargest, words);
        }
        records.append(bytes.constData() + recordAt, qsizetype(words) * 2);
        largest = std::max(largest, words);
        ++count;
        track(state, r, f);
        if (f == fn::SaveDC) {
            if (saved.size() >= kMaxSavedDCs)
                return fail(error, QStringLiteral("the metafile saves more than %1 device contexts at once").arg(kMaxSavedDCs));
            saved.push_back(state);
            largest = std::max(largest, restoreSettings(records, state, count));
        }
        if (records.size() > kMaxPlayedBytes)
            return fail(error, QStringLiteral("the metafile is too large to draw"));
    }
    if (framing)
        frameState = state;
    putRecord(records, fn::Eof, {});
    out->file = headers(placeable, meta, records.size(), largest) + records;
    out->records = int(std::min<quint32>(count, quint32(INT_MAX)));

    // The frame of a placeable file: the window set before the first drawing,
    // else the bounding box; marked at two corners by fills, which libwmf's
    // scan registers where the drawing's own coordinates go.
    if (out->placeable) {
        qint64 x0 = qint16(u16(placeable, 6)), y0 = qint16(u16(placeable, 8));
        qint64 x1 = qint16(u16(placeable, 10)), y1 = qint16(u16(placeable, 12));
        if (frameState.windowSet && frameState.w != 0 && frameState.h != 0) {
            x0 = frameState.ox;
            y0 = frameState.oy;
            x1 = frameState.ox + frameState.w;
            y1 = frameState.oy + frameState.h;
        }
        if (fitsIn16(x0) && fitsIn16(y0) && fitsIn16(x1) && fitsIn16(y1) && x0 != x1 && y0 != y1) {
            for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}})
                frameLargest = std::max(frameLargest, putRecord(frame, fn::ExtFloodFill,
                                                                {0, 0, 0, qint16(y), qint16(x)}));
            putRecord(frame, fn::Eof, {});
            out->frameFile = headers(placeable, meta, frame.size(), frameLargest) + frame;
        }
    }
    return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// libwmf's error reports, caught in memory (WMF_OPT_LOG_ERROR) instead of
// going to the standard error stream.
class ErrorLog {
public:
    ErrorLog() { file_ = open_memstream(&text_, &size_); }
    ~ErrorLog()
    {
        if (file_)
            std::fclose(file_);
        std::free(text_);
    }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    FILE* file() const { return file_; }
    // The first report without its "ERROR: file (line): " lead.
    QString first()
    {
        if (!file_ || std::fflush(file_) != 0 || !text_)
            return {};
        QString line = QString::fromLocal8Bit(text_, qsizetype(size_)).section(QLatin1Char('\n'), 0, 0).trimmed();
        const qsizetype colon = line.indexOf(QLatin1String("): "));
        if (line.startsWith(QLatin1String("ERROR:")) && colon > 0)
            line = line.mid(colon + 3);
        return line.left(200);
    }

private:
    FILE* file_ = nullptr;
    char* text_ = nullptr;
    size_t size_ = 0;
};

// One libwmf session on the GD device, ended by wmf_api_destroy.
class Session {
public:
    explicit Session(ErrorLog& log)
    {
        wmfAPI_Options options;
        std::memset(&options, 0, sizeof options);
        options.function = wmf_gd_function;
        options.error_out = log.file();
        unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
        if (log.file())
            flags |= WMF_OPT_LOG_ERROR;
        else
            flags |= WMF_OPT_NO_ERROR;
        status_ = wmf_api_create(&api_, flags, &options);
        if (!api_ && status_ == wmf_E_None)
            status_ = wmf_E_Glitch;
    }
    ~Session()
    {
        if (api_)
            wmf_api_destroy(api_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    wmfAPI* api() const { return api_; }
    wmf_error_t status() const { return status_; }
    // Records a call's result; false once anything has failed.
    bool ok(wmf_error_t e)
    {
        if (status_ == wmf_E_None)
            status_ = e;
        if (status_ == wmf_E_None && api_ && api_->err != wmf_E_None)
            status_ = api_->err;
        return status_ == wmf_E_None;
    }

private:
    wmfAPI* api_ = nullptr;
    wmf_error_t status_ = wmf_E_None;
};

QString describe(wmf_error_t e, const QString& detail, int seconds)
{
    QString text;
    switch (e) {
    case wmf_E_InsMem: text = QStringLiteral("not enough memory to draw the metafile"); break;
    case wmf_E_BadFile:
        if (detail.contains(QLatin1String("font"), Qt::CaseInsensitive))
            return QStringLiteral("the metafile player finds no fonts (Debian package fonts-urw-base35)");
        text = QStringLiteral("the metafile cannot be read");
        break;
    case wmf_E_BadFormat: text = QStringLiteral("the metafile is damaged"); break;
    case wmf_E_EOF: text = QStringLiteral("the metafile is cut off"); break;
    case wmf_E_DeviceError: text = QStringLiteral("the metafile cannot be drawn"); break;
    case wmf_E_UserExit:
        return QStringLiteral("drawing the metafile took longer than %1 s").arg(seconds);
    default: text = QStringLiteral("the metafile player failed on this file"); break;
    }
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
}

int pastDeadline(void* context, float)
{
    return Clock::now() > *static_cast<const Clock::time_point*>(context) ? 1 : 0;
}

bool validRect(const wmfD_Rect& r)
{
    return std::isfinite(r.TL.x) && std::isfinite(r.TL.y) && std::isfinite(r.BR.x) && std::isfinite(r.BR.y)
        && r.BR.x > r.TL.x && r.BR.y > r.TL.y;
}

// Plays the prepared copy with libwmf in this process. An empty text and the
// picture in *out, or the reason.
QString render(const PreparedWmf& p, Clock::time_point deadline, int seconds, QImage* out)
{
    ErrorLog log;

    // The frame: where the two corner marks land in libwmf's device space.
    wmfD_Rect frame{};
    bool framed = false;
    if (!p.frameFile.isEmpty()) {
        Session s(log);
        QByteArray copy = p.frameFile;
        wmfD_Rect box{};
        if (s.ok(s.status()) && s.ok(wmf_mem_open(s.api(), reinterpret_cast<unsigned char*>(copy.data()), long(copy.size())))
            && s.ok(wmf_scan(s.api(), 0, &box)) && validRect(box)) {
            frame = box;
            framed = true;
        }
        if (!s.ok(wmf_E_None))
            return describe(s.status(), log.first(), seconds);
    }

    Session s(log);
    QByteArray copy = p.file;
    wmfD_Rect box{};
    if (!s.ok(s.status()) || !s.ok(wmf_mem_open(s.api(), reinterpret_cast<unsigned char*>(copy.data()), long(copy.size())))
        || !s.ok(wmf_scan(s.api(), 0, &box)))
        return describe(s.status(), log.first(), seconds);
    unsigned int w = unsigned(p.width), h = unsigned(p.height);
    if (!p.placeable) {
        if (!s.ok(wmf_display_size(s.api(), &w, &h, 96.0, 96.0)))
            return describe(s.status(), log.first(), seconds);
        if (w == 0 || h == 0)
            return QStringLiteral("the metafile draws nothing");
        if (qint64(w) * h > kMaxPicturePixels)
            return QStringLiteral("a picture of %1 x %2 pixels is too large").arg(w).arg(h);
    }
    if (!framed) {
        if (!validRect(box))
            return QStringLiteral("the metafile draws nothing");
        frame = box;
    }

    wmf_gd_t* gd = WMF_GD_GetData(s.api());
    gd->type = wmf_gd_image;
    gd->bbox = frame;
    gd->width = w;
    gd->height = h;
    Clock::time_point until = deadline;
    wmf_status_function(s.api(), &until, pastDeadline);
    wmfD_Rect played{};
    if (!s.ok(wmf_play(s.api(), 0, &played)))
        return describe(s.status(), log.first(), seconds);
    const int* pixels = gd->gd_image ? wmf_gd_image_pixels(gd->gd_image) : nullptr;
    if (!pixels)
        return describe(wmf_E_DeviceError, QStringLiteral("no picture"), seconds);

    // GD's true colour: 7 bits of transparency over red, green, blue; shown
    // over white.
    QImage image(int(w), int(h), QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("not enough memory for a picture of %1 x %2 pixels").arg(w).arg(h);
    for (int y = 0; y < int(h); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int* src = pixels + qsizetype(y) * w;
        for (int x = 0; x < int(w); ++x) {
            const quint32 v = quint32(src[x]);
            const int a = int((v >> 24) & 0x7F);
            auto over = [a](int c) { return (c * (127 - a) + 255 * a + 63) / 127; };
            line[x] = qRgb(over(int((v >> 16) & 0xFF)), over(int((v >> 8) & 0xFF)), over(int(v & 0xFF)));
        }
    }
    *out = image;
    return {};
}

// What the child hands back: this header, the message (UTF-8), the pixels.
struct Reply {
    quint32 magic = 0x574D4650;   // "WMFP"
    qint32 ok = 0;
    qint32 width = 0, height = 0;
    qint32 messageBytes = 0;
};

bool writeAll(int fd, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t k = ::write(fd, p, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

// The child: a memory ceiling, the drawing, the reply; never returns.
[[noreturn]] void child(int fd, const PreparedWmf& p, Clock::time_point deadline, int seconds)
{
    // A fault inside libwmf ends the child by its signal, whatever handlers
    // the program has installed (a crash reporter, a sanitizer, a fuzzer).
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::signal(sig, SIG_DFL);
#ifndef SUITE_WMF_ASAN
    // What the process already maps, plus 2 GiB for the drawing.
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    if (pages > 0) {
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(2) << 30);
        const struct rlimit r = {limit, limit};
        setrlimit(RLIMIT_AS, &r);
    }
#endif
    QImage image;
    const QString message = render(p, deadline, seconds, &image);
    const QByteArray text = message.toUtf8();
    Reply reply;
    reply.ok = message.isEmpty() ? 1 : 0;
    reply.width = reply.ok ? image.width() : 0;
    reply.height = reply.ok ? image.height() : 0;
    reply.messageBytes = qint32(text.size());
    bool written = writeAll(fd, &reply, sizeof reply) && writeAll(fd, text.constData(), size_t(text.size()));
    for (int y = 0; written && y < reply.height; ++y)
        written = writeAll(fd, image.constScanLine(y), size_t(reply.width) * 4);
    ::_exit(written ? 0 : 1);
}

// Reads exactly n bytes before the deadline: 1 done, 0 end of data, -1 time up or error.
int readAll(int fd, void* data, size_t n, Clock::time_point deadline)
{
    char* p = static_cast<char*>(data);
    while (n > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return -1;
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready <= 0)
            continue;
        const ssize_t k = ::read(fd, p, n);
        if (k < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (k < 0)
            return -1;
        if (k == 0)
            return 0;
        p += k;
        n -= size_t(k);
    }
    return 1;
}

QImage playIsolated(const PreparedWmf& p, const WmfPlayLimits& limits, QString* why)
{
    const Clock::time_point start = Clock::now();
    // The child stops itself at the limit (between records); the parent stops
    // the child one second later whatever it is doing.
    const Clock::time_point childDeadline = start + std::chrono::seconds(limits.seconds);
    const Clock::time_point deadline = childDeadline + std::chrono::seconds(1);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        *why = QStringLiteral("the metafile player cannot be started (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1], p, childDeadline, limits.seconds);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        *why = QStringLiteral("the metafile player cannot be started (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }

    QImage image;
    QString message;
    Reply reply;
    int got = readAll(fds[0], &reply, sizeof reply, deadline);
    bool timedOut = got < 0;
    if (got > 0) {
        const Reply expected;
        if (reply.magic != expected.magic || reply.messageBytes < 0 || reply.messageBytes > 4096
            || reply.width < 0 || reply.height < 0 || qint64(reply.width) * reply.height > kMaxPicturePixels
            || (reply.ok && (reply.width == 0 || reply.height == 0))) {
            got = 0;
        } else {
            QByteArray text(reply.messageBytes, '\0');
            got = readAll(fds[0], text.data(), size_t(text.size()), deadline);
            message = QString::fromUtf8(text);
            if (got > 0 && reply.ok) {
                image = QImage(reply.width, reply.height, QImage::Format_RGB32);
                if (image.isNull()) {
                    message = QStringLiteral("not enough memory for a picture of %1 x %2 pixels")
                                  .arg(reply.width).arg(reply.height);
                } else {
                    for (int y = 0; got > 0 && y < reply.height; ++y)
                        got = readAll(fds[0], image.scanLine(y), size_t(reply.width) * 4, deadline);
                    if (got <= 0)
                        image = QImage();
                }
            }
            timedOut = got < 0;
        }
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    if (timedOut) {
        *why = QStringLiteral("drawing the metafile took longer than %1 s").arg(limits.seconds);
        return {};
    }
    if (WIFSIGNALED(status)) {
        *why = QStringLiteral("the metafile player stopped on this file (signal %1)").arg(WTERMSIG(status));
        return {};
    }
    if (!image.isNull())
        return image;
    if (message.isEmpty() && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        message = QStringLiteral("the metafile player stopped on this file (exit status %1)").arg(WEXITSTATUS(status));
    *why = !message.isEmpty() ? message : QStringLiteral("the metafile player gave no picture");
    return {};
}

} // namespace

QImage playWmf(const QByteArray& bytes, QString* error, const WmfPlayLimits& limits)
{
    QString why;
    PreparedWmf p;
    if (!prepareWmf(bytes, &p, &why)) {
        if (error)
            *error = why;
        return {};
    }
    const QImage image = playIsolated(p, limits, &why);
    if (image.isNull() && error)
        *error = why.isEmpty() ? QStringLiteral("the metafile player gave no picture") : why;
    return image;
}

} // namespace conv
