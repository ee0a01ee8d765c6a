#pragma once
// Placeable Windows metafiles (WMF), all numbers little-endian as the format
// has them. A placeable file is the placeable header (key 0x9AC6CDD7,
// bounding box, units per inch and the XOR checksum of its first ten words),
// the metafile header, the records and the end-of-file record.
//
// - placeableWmf(): one picture as one META_STRETCHDIB record (a bottom-up
//   24-bit device-independent bitmap) under the window origin and extent.
// - WmfRecorder: a picture of vector records (pens, brushes, fonts, lines,
//   polylines, polygons, rectangles, texts), each object created once per
//   distinct value.
// - parsePlaceableWmf(): the records of a placeable file, checked against its
//   sizes (tests and tools read pictures back with it).

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace suite {

namespace wmf {
constexpr quint32 PlaceableKey = 0x9AC6CDD7u;
constexpr quint16 SetWindowOrg = 0x020B;
constexpr quint16 SetWindowExt = 0x020C;
constexpr quint16 StretchDib = 0x0F43;
constexpr quint16 Eof = 0x0000;
constexpr quint16 SetBkMode = 0x0102;
constexpr quint16 SetMapMode = 0x0103;
constexpr quint16 SetPolyFillMode = 0x0106;
constexpr quint16 SetTextAlign = 0x012E;
constexpr quint16 SetTextColor = 0x0209;
constexpr quint16 SelectObject = 0x012D;
constexpr quint16 CreatePenIndirect = 0x02FA;
constexpr quint16 CreateFontIndirect = 0x02FB;
constexpr quint16 CreateBrushIndirect = 0x02FC;
constexpr quint16 MoveTo = 0x0214;
constexpr quint16 LineTo = 0x0213;
constexpr quint16 Polygon = 0x0324;
constexpr quint16 Polyline = 0x0325;
constexpr quint16 Rectangle = 0x041B;
constexpr quint16 TextOut = 0x0521;
constexpr quint16 SaveDC = 0x001E;
constexpr quint16 RestoreDC = 0x0127;
constexpr quint16 SetBkColor = 0x0201;
constexpr quint16 SetRop2 = 0x0104;
constexpr quint16 SetTextCharExtra = 0x0108;
constexpr quint16 SetViewportOrg = 0x020D;
constexpr quint16 SetViewportExt = 0x020E;
constexpr quint16 OffsetWindowOrg = 0x020F;
constexpr quint16 OffsetViewportOrg = 0x0211;
constexpr quint16 ScaleWindowExt = 0x0410;
constexpr quint16 ScaleViewportExt = 0x0412;
constexpr quint16 ExtFloodFill = 0x0548;
// Parameter values.
constexpr quint16 Transparent = 1;        // background mode
constexpr quint16 MapAnisotropic = 8;     // map mode
constexpr quint16 Alternate = 1;          // polygon fill mode (odd-even)
constexpr quint16 AlignTopLeft = 0;       // TA_TOP | TA_LEFT | TA_NOUPDATECP
constexpr quint16 PenSolid = 0x0000;
constexpr quint16 PenNull = 0x0005;
constexpr quint16 PenEndcapFlat = 0x0200;
constexpr quint16 BrushSolid = 0;
constexpr quint16 BrushNull = 1;
// The most points one polyline or polygon record may hold.
constexpr int MaxPoints = 32767;
constexpr quint32 SrcCopy = 0x00CC0020u;
// The largest side a picture may have: the format counts in signed 16 bits.
constexpr int MaxSide = 32767;
} // namespace wmf

// The bytes of a placeable metafile showing `image` at `unitsPerInch` logical
// units per inch (96: one unit per pixel of a 96-dpi screen). Empty when the
// image is null or a side exceeds wmf::MaxSide.
QByteArray placeableWmf(const QImage& image, int unitsPerInch = 96);

// Writes placeableWmf(image) to `path` through a temporary file that replaces
// the target only when complete. False when the image cannot be encoded or
// the file cannot be written; an existing file then stays as it was.
bool writePlaceableWmf(const QString& path, const QImage& image, int unitsPerInch = 96);

// A vector picture in logical units (0, 0) to (width, height), with
// `unitsPerInch` units per inch. Records are appended as the calls come;
// pens, brushes and fonts are created on first use of a value and selected
// by their object index afterwards. Coordinates are 16-bit: a call with a
// coordinate outside -32768..32767, or a shape of more than wmf::MaxPoints
// points, is refused (false, error() says why) and writes nothing.
//
//   WmfRecorder r(11906, 16838, 1440);
//   r.selectPen(wmf::PenSolid | wmf::PenEndcapFlat, 0, 0);
//   r.selectBrush(wmf::BrushNull, 0);
//   r.polygon({{100, 200}, {900, 200}, {900, 700}, {100, 700}});
//   QByteArray bytes = r.finish();
class WmfRecorder {
public:
    WmfRecorder(int width, int height, int unitsPerInch);

    // Device-context settings.
    void setBkMode(quint16 mode);
    void setTextAlign(quint16 align);
    void setTextColor(quint32 colorref);
    void setPolyFillMode(quint16 mode);

    // Objects: created on first use of the value, selected when not the
    // current one of its kind. `colorref` is red + 256 green + 65536 blue.
    void selectPen(quint16 style, int width, quint32 colorref);
    void selectBrush(quint16 style, quint32 colorref);
    // Font: height in logical units (negative: character height), weight 400
    // normal or 700 bold, face name (at most 31 characters, Windows-1252).
    void selectFont(int height, int weight, const QString& face);

    bool line(QPoint from, QPoint to);
    bool polyline(const QVector<QPoint>& points);
    bool polygon(const QVector<QPoint>& points);
    bool rectangle(int left, int top, int right, int bottom);
    // Text at (x, y) in Windows-1252 (characters without a code become '?').
    bool text(int x, int y, const QString& text);

    QString error() const { return error_; }
    int objectCount() const { return int(objects_.size()); }
    qsizetype size() const { return records_.size(); }

    // The whole placeable file; the recorder is spent afterwards.
    QByteArray finish();

private:
    void record(quint16 function, std::span<const qint16> words);
    void record(quint16 function, std::initializer_list<qint16> words)
    {
        record(function, std::span<const qint16>(words.begin(), words.size()));
    }
    void beginRecord(quint32 words, quint16 function);
    bool fits(int v);
    bool checkPoints(const QVector<QPoint>& points);
    bool shape(quint16 function, const QVector<QPoint>& points);
    int object(const QByteArray& key, quint16 function, std::span<const qint16> words);
    void select(int index, int& current);

    int width_, height_, unitsPerInch_;
    QByteArray records_;
    quint32 largest_ = 0;
    QHash<QByteArray, int> objects_;
    int pen_ = -1, brush_ = -1, font_ = -1;
    // the values of the selected pen and brush (a repeated selection costs nothing)
    quint64 penValue_ = ~0ull, brushValue_ = ~0ull;
    QString error_;
};

// One record of a metafile: its function number and its parameter bytes.
struct WmfRecord {
    quint16 function = 0;
    QByteArray params;
    int wordCount() const { return int(params.size() / 2); }
    qint16 word(int i) const;      // 0 beyond the parameters
    quint16 uword(int i) const { return quint16(word(i)); }
};

struct WmfPicture {
    qint16 left = 0, top = 0, right = 0, bottom = 0;   // bounding box
    quint16 unitsPerInch = 0;
    quint16 checksum = 0;           // as stored
    bool checksumOk = false;        // equal to the XOR of the first ten words
    quint16 objects = 0;            // object count of the metafile header
    quint32 maxRecordWords = 0;
    std::vector<WmfRecord> records; // without the end-of-file record
};

// Reads a placeable metafile: key, header, then records up to the
// end-of-file record. std::nullopt with *error when the key is wrong, a size
// field disagrees with the bytes, a record is cut or the end record is missing.
std::optional<WmfPicture> parsePlaceableWmf(const QByteArray& bytes, QString* error = nullptr);

} // namespace suite
