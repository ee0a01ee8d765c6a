#pragma once
// The picking program's state record: the loaded film (raw data blocks and
// 16-bit display samples), the picks, the trace selection and the display,
// zoom and mute-tool fields that every window of the program reads and writes.
// Arrays indexed by trace number run 1..240 (slot 0 unused); at most 120
// traces are used.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace voltrin {

constexpr int kMaxTraces = 120;     // traces read from a film
constexpr int kTraceSlots = 240;    // size of the per-trace arrays
constexpr int kMaxSamples = 8000;   // samples read per trace
constexpr int kDisplayMax = 10000;  // largest display sample
constexpr int kMaxPolyPoints = 99;  // corners of the Mute Poly polygon
constexpr int kCrossingSlots = 12;  // rows of one column's crossing table
constexpr int kMaxCrossings = 10;   // crossings kept per column (one slot stays for "Keep")

// The rows where the closed Mute Poly outline crosses one film column:
// CrossingRows[1 .. CrossingCount - 1] ascending; CrossingCount 0 = none.
struct PolyCrossing {
    int CrossingCount = 0;
    std::array<int, kCrossingSlots> CrossingRows{};
};

// Where the film's blocks lay in its file when it was loaded; a save checks
// the file against it before writing.
struct FilmLayout {
    qint64 fileSize = 0;
    int declaredTraces = 0;                  // N of the file descriptor
    std::vector<quint32> descriptorOffset;   // D(i), [1..TraceCount]
    std::vector<quint16> descriptorSize;     // B(i), [1..TraceCount]
};

// One SEG-2 film held whole in memory.
struct Seg2Film {
    int TraceCount = 0;        // 0: no film
    int SampleCount = 0;       // per trace, at most 8000
    quint8 DataFormat = 0;     // data format code of trace 1
    qint32 DataBlockSize = 0;  // bytes of one trace's data block (as read, or cut to 8000 samples)
    // Each trace's sample bytes as read ([1..TraceCount]; slot 0 empty). The
    // buffer holds the bytes that carry the SampleCount samples (whole groups
    // for code 3), the part of the block that edits can reach.
    std::vector<QByteArray> RawTrace;
    // Display samples, the largest magnitude of the scaling set being 10000.
    std::vector<std::vector<qint16>> DisplayTrace;
    // Samples that an edit tool set to 0 (kill, mutes, filter); only these are
    // carried back into the raw blocks.
    std::vector<std::vector<quint8>> EditMask;
    double SampleInterval = 0.001;   // seconds
    float Delay = 0;                 // as read from DELAY, no unit change
    bool FilmUnchanged = true;
    QByteArray StringTerminator;     // as declared in the file descriptor
    QByteArray LineTerminator;
    QStringList Info;                // file strings, then trace 1's strings
    FilmLayout layout;
    // Non-empty when the film was loaded read-only: why it cannot be saved.
    QString readOnlyReason;

    bool loaded() const { return TraceCount > 0; }
    // Bytes of the raw sample buffer of one trace for this format.
    static qint64 sampleBytes(int format, int sampleCount);
};

struct PickingState {
    QString FilmPath;
    Seg2Film film;

    std::array<float, kTraceSlots + 1> Pick{};          // ms from the first sample, 0 = none
    std::array<bool, kTraceSlots + 1> TraceSelected{};  // kill / invert selection

    int FirstTrace = 1;
    int TracesInView = 10;
    int TraceSpacing = 1;
    int FirstSample = 0;
    double VerticalScale = 1.0;   // samples per pixel row
    double MsPerPixel = 1.0;      // ms per pixel row
    int SampleStep = 2;           // 1: every sample drawn, 2: every second one

    int CursorMarkX = -1;
    int CursorMarkY = 0;
    int PointerTrace = 0;
    int HoverTrace = 0;
    int StripDownX = 0;
    int StripDownY = 0;
    int StripDownButton = 0;
    bool TraceSelectMode = false;
    bool KillBoxShown = false;
    bool ButtonHeld = false;

    bool MuteYMode = false;
    int MuteYColumnX = -1;
    int MuteYTop = 0;
    int MuteYBottom = 0;

    bool PolyMode = false;
    int PolyPointCount = 0;
    // [1..99] the corners; CLOSE copies the first two behind the last ([100] at most)
    std::array<QPoint, kMaxPolyPoints + 2> PolyPoint{};
    bool PolyShown = false;
    std::array<PolyCrossing, kTraceSlots> PolyCrossings{};   // per film column 0..239

    int ZoomSize = 2;
    int ZoomLines = 68;

    int FilmNumberStart = 0;    // 1-based position in FilmPath
    int FilmNumberDigits = 0;
    qint64 FilmNumber = 0;      // 0: the path has no usable number
};

// Box titles by message type.
enum class MessageKind { Error, Warning, Information };
struct FilmMessage {
    MessageKind kind;
    QString text;
    bool operator==(const FilmMessage&) const = default;
};
using FilmMessages = std::vector<FilmMessage>;

QString messageTitle(MessageKind kind);

} // namespace voltrin
