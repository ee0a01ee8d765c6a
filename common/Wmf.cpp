/*
 * Builds and reads placeable metafiles as little-endian byte arrays. Writer appends 16- and 32-bit
 * values. dib24 and placeableFile build the bitmap and the two headers: placeableWmf wraps them
 * around one stretch-bitmap record, and WmfRecorder::finish wraps them around whatever records its
 * calls appended. WmfRecorder keeps the record bytes, the largest record size and a table from an
 * object's text key to its index, so a pen, brush or font is created once and afterwards only
 * selected. parsePlaceableWmf walks the same layout back, checking each size field against the
 * bytes present.
 */
#include "common/Wmf.h"

#include "common/ReplacementFile.h"
#include "common/TextFile.h"

#include <algorithm>

namespace suite {

namespace {

// Appends values low byte first; the signed forms go through unsigned casts, so i16(-2) writes the
// bytes FE FF.
class Writer {
public:
    void u16(quint16 v)
    {
        bytes_.append(char(v & 0xFF));
        bytes_.append(char(v >> 8));
    }
    void i16(qint16 v) { u16(quint16(v)); }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void raw(const QByteArray& b) { bytes_.append(b); }
    qsizetype size() const { return bytes_.size(); }
    QByteArray& bytes() { return bytes_; }

private:
    QByteArray bytes_;
};

// A bottom-up 24-bit DIB: BITMAPINFOHEADER and the rows, each padded to
// four bytes, blue-green-red.
QByteArray dib24(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB888);
    const int w = img.width(), h = img.height();
    // Rows are padded to a multiple of four bytes: for w = 5, 15 bytes become (15 + 3) & ~3 = 16.
    const int stride = ((w * 3) + 3) & ~3;
    Writer d;
    d.u32(40);                          // biSize
    d.i32(w);
    d.i32(h);                           // positive: bottom-up rows
    d.u16(1);                           // planes
    d.u16(24);                          // bits per pixel
    d.u32(0);                           // BI_RGB
    d.u32(quint32(stride) * quint32(h));
    d.i32(3780);                        // 96 dpi in pixels per metre
    d.i32(3780);
    d.u32(0);                           // colours used
    d.u32(0);                           // colours important
    // One buffer serves every row; its padding bytes stay zero because only the first 3 * w bytes
    // are overwritten.
    QByteArray row(stride, '\0');
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Format_RGB888 stores red, green, blue per pixel, so bytes 0 and 2 of each pixel swap
            // to put blue first.
            row[3 * x] = char(line[3 * x + 2]);
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
        d.raw(row);
    }
    return d.bytes();
}

// The placeable header, the metafile header and the records (which end with
// the end-of-file record) as one file.
QByteArray placeableFile(qint16 w, qint16 h, int unitsPerInch, quint16 objects,
                         quint32 maxRecordWords, const QByteArray& records)
{
    // Placeable header: 22 bytes, its checksum the XOR of the ten words before it.
    Writer out;
    out.u32(wmf::PlaceableKey);
    out.u16(0);                         // metafile handle, 0 on disk
    out.i16(0);                         // bounding box left, top, right, bottom
    out.i16(0);
    out.i16(w);
    out.i16(h);
    out.u16(quint16(unitsPerInch));
    out.u32(0);                         // reserved
    quint16 checksum = 0;
    // Bytes 0..19 are read back as ten little-endian words, so the checksum covers the key,
    // handle, box, units and reserved field.
    for (int i = 0; i < 10; ++i)
        checksum ^= quint16(uchar(out.bytes()[2 * i]) | (uchar(out.bytes()[2 * i + 1]) << 8));
    out.u16(checksum);

    // Metafile header: 9 words; size of the whole metafile (header included)
    // and of the largest record, in words.
    const quint32 totalWords = quint32(9 + records.size() / 2);
    out.u16(1);                         // memory metafile
    out.u16(9);
    out.u16(0x0300);                    // version
    // Counts the 9 header words plus every record, the end record included, but not the 22-byte
    // placeable header; records are built only from whole words, so the division loses nothing.
    out.u32(totalWords);
    out.u16(objects);
    out.u32(maxRecordWords);
    out.u16(0);                         // unused
    out.raw(records);
    return out.bytes();
}

} // namespace

QByteArray placeableWmf(const QImage& image, int unitsPerInch)
{
    // unitsPerInch must fit the header's unsigned 16-bit field; a refused input gives an empty
    // array, which writePlaceableWmf reports as false.
    if (image.isNull() || image.width() > wmf::MaxSide || image.height() > wmf::MaxSide
        || unitsPerInch <= 0 || unitsPerInch > 0xFFFF)
        return {};
    const qint16 w = qint16(image.width()), h = qint16(image.height());

    // The records, counted in 16-bit words.
    const QByteArray dib = dib24(image);
    Writer rec;
    // Each record opens with its size in words (3 for size and function, plus its parameters) and
    // its function: 5 here is 3 + two coordinates.
    rec.u32(5);                         // window origin 0, 0
    rec.u16(wmf::SetWindowOrg);
    rec.i16(0);                         // y
    rec.i16(0);                         // x
    rec.u32(5);                         // window extent: one unit per pixel
    rec.u16(wmf::SetWindowExt);
    // Parameters go y before x, height before width.
    rec.i16(h);
    rec.i16(w);
    // 14 words precede the bitmap: 3 of record head, 2 for the raster operation, 1 for colour
    // usage and 8 for the two rectangles.
    const quint32 stretchWords = quint32(14 + dib.size() / 2);
    rec.u32(stretchWords);
    rec.u16(wmf::StretchDib);
    rec.u32(wmf::SrcCopy);
    rec.u16(0);                         // DIB_RGB_COLORS
    rec.i16(h);                         // source height, width, y, x
    rec.i16(w);
    rec.i16(0);
    rec.i16(0);
    rec.i16(h);                         // destination height, width, y, x
    rec.i16(w);
    rec.i16(0);
    rec.i16(0);
    rec.raw(dib);                       // even length: header 40 bytes, rows padded to 4
    rec.u32(3);                         // end of file
    rec.u16(wmf::Eof);
    // The stretch record is larger than the 5- and 3-word records, so it is the maximum; no
    // objects are created.
    return placeableFile(w, h, unitsPerInch, 0, stretchWords, rec.bytes());
}

bool writePlaceableWmf(const QString& path, const QImage& image, int unitsPerInch)
{
    const QByteArray bytes = placeableWmf(image, unitsPerInch);
    if (bytes.isEmpty())
        return false;
    return replaceFileWith(path, bytes);
}

// ---------------------------------------------------------------------------
// WmfRecorder

WmfRecorder::WmfRecorder(int width, int height, int unitsPerInch)
    : width_(qBound(0, width, int(wmf::MaxSide))), height_(qBound(0, height, int(wmf::MaxSide))),
      unitsPerInch_(qBound(1, unitsPerInch, 0xFFFF))
{
    // Anisotropic mapping of the window (0, 0)..(width, height) onto the
    // bounding box of the placeable header.
    record(wmf::SetMapMode, {qint16(wmf::MapAnisotropic)});
    record(wmf::SetWindowOrg, {0, 0});
    // Extent parameters are height then width; both sides were clamped to 0..MaxSide, so the casts
    // keep their values.
    record(wmf::SetWindowExt, {qint16(height_), qint16(width_)});
}

void WmfRecorder::beginRecord(quint32 words, quint16 function)
{
    // The largest size, the end record included, becomes the header's maximum record size in
    // finish().
    largest_ = std::max(largest_, words);
    const char head[6] = {char(words & 0xFF),         char((words >> 8) & 0xFF),
                          char((words >> 16) & 0xFF), char(words >> 24),
                          char(function & 0xFF),      char(function >> 8)};
    records_.append(head, 6);
}

void WmfRecorder::record(quint16 function, std::span<const qint16> words)
{
    // For example, a pen creation with 5 parameters is an 8-word record.
    beginRecord(quint32(3 + words.size()), function);
    const qsizetype at = records_.size();
    records_.resize(at + 2 * qsizetype(words.size()));
    char* d = records_.data() + at;
    for (qint16 v : words) {
        *d++ = char(quint16(v) & 0xFF);
        *d++ = char(quint16(v) >> 8);
    }
}

void WmfRecorder::setBkMode(quint16 mode) { record(wmf::SetBkMode, {qint16(mode)}); }
void WmfRecorder::setTextAlign(quint16 align) { record(wmf::SetTextAlign, {qint16(align)}); }
void WmfRecorder::setPolyFillMode(quint16 mode) { record(wmf::SetPolyFillMode, {qint16(mode)}); }
void WmfRecorder::setTextColor(quint32 colorref)
{
    record(wmf::SetTextColor, {qint16(colorref & 0xFFFF), qint16(colorref >> 16)});
}

// Returns the table index for key, appending the creation record only on the key's first request.
int WmfRecorder::object(const QByteArray& key, quint16 function, std::span<const qint16> words)
{
    const auto it = objects_.constFind(key);
    if (it != objects_.constEnd())
        return it.value();
    // Objects are never deleted, so each one takes the next slot of the table.
    const int index = int(objects_.size());
    objects_.insert(key, index);
    record(function, words);
    return index;
}

void WmfRecorder::select(int index, int& current)
{
    // current is the caller's pen_, brush_ or font_, each starting at -1, so the first selection
    // of each kind is always recorded.
    if (index == current)
        return;
    current = index;
    record(wmf::SelectObject, {qint16(index)});
}

void WmfRecorder::selectPen(quint16 style, int width, quint32 colorref)
{
    // Only the low 24 bits carry the colour, so 0x01FF0000 and 0x00FF0000 map to the same object.
    colorref &= 0xFFFFFF;
    width = qBound(0, width, 0x7FFF);
    // With width at most 0x7FFF, bit 47 is always clear, so the value never equals the initial ~0
    // and the first call always goes on.
    const quint64 value = (quint64(style) << 48) | (quint64(width) << 32) | colorref;
    if (value == penValue_)
        return;
    penValue_ = value;
    // The key lets a pen selected again after another one reuse its index instead of creating a
    // new object.
    const QByteArray key = "P" + QByteArray::number(style) + ',' + QByteArray::number(width) + ','
        + QByteArray::number(colorref);
    // LOGPEN: style, width as a point (x used), colour reference.
    const qint16 words[] = {qint16(style), qint16(width), 0, qint16(colorref & 0xFFFF),
                            qint16(colorref >> 16)};
    const int i = object(key, wmf::CreatePenIndirect, words);
    select(i, pen_);
}

void WmfRecorder::selectBrush(quint16 style, quint32 colorref)
{
    colorref &= 0xFFFFFF;
    // Bits 24..31 are zero after the mask, so the value never equals the initial ~0.
    const quint64 value = (quint64(style) << 32) | colorref;
    if (value == brushValue_)
        return;
    brushValue_ = value;
    const QByteArray key = "B" + QByteArray::number(style) + ',' + QByteArray::number(colorref);
    // LOGBRUSH: style, colour reference, hatch.
    const qint16 words[] = {qint16(style), qint16(colorref & 0xFFFF), qint16(colorref >> 16), 0};
    const int i = object(key, wmf::CreateBrushIndirect, words);
    select(i, brush_);
}

void WmfRecorder::selectFont(int height, int weight, const QString& face)
{
    height = qBound(-0x7FFF, height, 0x7FFF);
    QByteArray name = encodeWindows1252(face.left(31));
    // The key uses the unpadded name; fonts have no value shortcut, so each call looks the key up
    // and select() drops an unchanged index.
    const QByteArray key = "F" + QByteArray::number(height) + ',' + QByteArray::number(weight) + ','
        + name;
    name.resize(32, '\0');             // face name: 32 bytes, NUL-padded
    // Width, escapement and orientation stay 0; these 9 words plus 16 name words make a 28-word
    // record.
    std::vector<qint16> words = {qint16(height), 0, 0, 0, qint16(weight),
                                 0,      // italic, underline
                                 0,      // strike-out, character set (ANSI)
                                 0,      // output and clip precision
                                 0};     // quality, pitch and family
    for (int i = 0; i < 32; i += 2)
        words.push_back(qint16(quint16(uchar(name[i]) | (uchar(name[i + 1]) << 8))));
    const int i = object(key, wmf::CreateFontIndirect, words);
    select(i, font_);
}

bool WmfRecorder::fits(int v)
{
    if (v >= -32768 && v <= 32767)
        return true;
    // The message stays until the next refused call; successful calls leave it.
    error_ = QStringLiteral("coordinate %1 outside the 16-bit range").arg(v);
    return false;
}

bool WmfRecorder::checkPoints(const QVector<QPoint>& points)
{
    if (points.size() > wmf::MaxPoints) {
        error_ = QStringLiteral("a shape of %1 points (at most %2)").arg(points.size()).arg(wmf::MaxPoints);
        return false;
    }
    for (const QPoint& p : points)
        if (!fits(p.x()) || !fits(p.y()))
            return false;
    return true;
}

bool WmfRecorder::line(QPoint from, QPoint to)
{
    if (!checkPoints({from, to}))
        return false;
    // MoveTo and LineTo take y before x.
    record(wmf::MoveTo, {qint16(from.y()), qint16(from.x())});
    record(wmf::LineTo, {qint16(to.y()), qint16(to.x())});
    return true;
}

bool WmfRecorder::shape(quint16 function, const QVector<QPoint>& points)
{
    if (!checkPoints(points))
        return false;
    std::vector<qint16> words;
    words.reserve(size_t(1 + 2 * points.size()));
    // Point-list parameters are the count, then x, y pairs, unlike the single-point records.
    words.push_back(qint16(points.size()));
    for (const QPoint& p : points) {
        words.push_back(qint16(p.x()));
        words.push_back(qint16(p.y()));
    }
    record(function, words);
    return true;
}

bool WmfRecorder::polyline(const QVector<QPoint>& points)
{
    return shape(wmf::Polyline, points);
}

bool WmfRecorder::polygon(const QVector<QPoint>& points)
{
    return shape(wmf::Polygon, points);
}

bool WmfRecorder::rectangle(int left, int top, int right, int bottom)
{
    if (!fits(left) || !fits(top) || !fits(right) || !fits(bottom))
        return false;
    // Rectangle parameters run in reverse: bottom, right, top, left.
    record(wmf::Rectangle, {qint16(bottom), qint16(right), qint16(top), qint16(left)});
    return true;
}

bool WmfRecorder::text(int x, int y, const QString& text)
{
    if (!checkPoints({{x, y}}))
        return false;
    QByteArray bytes = encodeWindows1252(text.left(0x7FFF));
    // length counts the bytes before padding: "abc" records length 3 and the words 'ab' and 'c'
    // with a NUL.
    const int length = int(bytes.size());
    if (bytes.size() % 2)
        bytes.append('\0');
    std::vector<qint16> words;
    words.push_back(qint16(length));
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        words.push_back(qint16(quint16(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    words.push_back(qint16(y));
    words.push_back(qint16(x));
    record(wmf::TextOut, words);
    return true;
}

QByteArray WmfRecorder::finish()
{
    // The end record has no parameters: 3 words, counted into largest_ like the rest.
    beginRecord(3, wmf::Eof);
    // The object count is clamped to the 16-bit header field.
    const QByteArray bytes = placeableFile(qint16(width_), qint16(height_), unitsPerInch_,
                                           quint16(std::min<qsizetype>(objects_.size(), 0xFFFF)),
                                           largest_, records_);
    records_.clear();
    return bytes;
}

// ---------------------------------------------------------------------------
// Reading

qint16 WmfRecord::word(int i) const
{
    // Word i is bytes 2i and 2i + 1; an odd trailing byte is never read.
    if (i < 0 || 2 * qsizetype(i) + 1 >= params.size())
        return 0;
    return qint16(quint16(uchar(params[2 * i]) | (uchar(params[2 * i + 1]) << 8)));
}

std::optional<WmfPicture> parsePlaceableWmf(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<WmfPicture> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // These readers check no bounds; every read below follows a size check that covers it.
    auto u16 = [&bytes](qsizetype at) {
        return quint16(uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8));
    };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | (quint32(u16(at + 2)) << 16); };

    constexpr qsizetype kPlaceable = 22, kHeader = 18;
    if (bytes.size() < kPlaceable + kHeader)
        return fail(QStringLiteral("%1 bytes: too short for a placeable metafile").arg(bytes.size()));
    if (u32(0) != wmf::PlaceableKey)
        return fail(QStringLiteral("no placeable metafile key"));
    WmfPicture pic;
    pic.left = qint16(u16(6));
    pic.top = qint16(u16(8));
    pic.right = qint16(u16(10));
    pic.bottom = qint16(u16(12));
    pic.unitsPerInch = u16(14);
    pic.checksum = u16(20);
    quint16 sum = 0;
    // A checksum mismatch only clears checksumOk; the file is still read.
    for (int i = 0; i < 10; ++i)
        sum ^= u16(2 * i);
    pic.checksumOk = sum == pic.checksum;

    const qsizetype h = kPlaceable;
    // The metafile header starts at byte 22; its second word must give its own size of 9 words.
    if (u16(h + 2) != 9)
        return fail(QStringLiteral("metafile header size %1 words (9 expected)").arg(u16(h + 2)));
    const quint32 totalWords = u32(h + 6);
    pic.objects = u16(h + 10);
    pic.maxRecordWords = u32(h + 12);
    // Widened to 64 bits so the product cannot wrap; the bytes must end exactly where the header's
    // total size says.
    if (qint64(totalWords) * 2 != bytes.size() - kPlaceable)
        return fail(QStringLiteral("metafile size %1 words, %2 bytes present")
                        .arg(totalWords).arg(bytes.size() - kPlaceable));

    qsizetype at = kPlaceable + kHeader;
    for (;;) {
        if (at + 6 > bytes.size())
            return fail(QStringLiteral("record at byte %1 cut off (no end record)").arg(at));
        const quint32 words = u32(at);
        const quint16 function = u16(at + 4);
        // A record smaller than its 3-word head would not advance the walk; one larger than the
        // bytes left is cut off.
        if (words < 3 || qint64(words) * 2 > bytes.size() - at)
            return fail(QStringLiteral("record at byte %1: size %2 words does not fit").arg(at).arg(words));
        if (words > pic.maxRecordWords)
            return fail(QStringLiteral("record at byte %1: %2 words, larger than the header's %3")
                            .arg(at).arg(words).arg(pic.maxRecordWords));
        // The end record is size-checked but not stored, and any bytes after it are not examined.
        if (function == wmf::Eof)
            break;
        WmfRecord r;
        r.function = function;
        // The parameters follow the 6-byte head: a 5-word record has 4 parameter bytes.
        r.params = bytes.mid(at + 6, qsizetype(words) * 2 - 6);
        pic.records.push_back(std::move(r));
        at += qsizetype(words) * 2;
    }
    return pic;
}

} // namespace suite
