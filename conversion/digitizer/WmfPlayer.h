#pragma once
// Windows metafiles of any content (vector shapes, texts, bitmaps) drawn into
// a picture by libwmf, the Debian metafile player, through its GD device
// (libwmf's own built-in raster device: no further package).
//
// Before libwmf sees a file, prepareWmf() walks its records and builds the
// copy that is played: every record length is checked against the bytes (a
// cut or damaged record is refused here, as is a file that ends without its
// end record before the size its header gives), the header's size fields are
// set from the records, a missing end record is added, a RestoreDC without a
// matching SaveDC is dropped (libwmf gives up on it), more than 1024 nested
// SaveDC are refused (as libwmf does), so is a bitmap larger than a picture
// may be (libwmf takes its memory before reading it) and, after each SaveDC,
// the text alignment, colours, background mode, fill mode, raster operation
// and character spacing are set again (libwmf's SaveDC resets them, which
// moves and recolours texts of most writers' files).
//
// Size and frame: a placeable metafile is shown at its own size, its bounding
// box at its units per inch on a 96-dpi screen, and the frame mapped onto the
// picture is the window the file sets before it draws (the bounding box when
// it sets none), so that a point keeps its place against the picture's edges
// whatever the drawing covers. A metafile without the placeable header has no
// size of its own: what it draws is shown at the size libwmf estimates.
//
// libwmf runs in a child process (fork, no exec) that hands the pixels back
// through a pipe: a file that makes libwmf crash, loop or eat memory costs
// the child, which is stopped after a time limit, and the program goes on
// with a message. (libwmf also leaves the picture it draws into allocated:
// the child's end frees it.)

#include <QByteArray>
#include <QImage>
#include <QString>

namespace conv {

struct WmfPlayLimits {
    int seconds = 20;           // wall time for the whole drawing
};

// The copy of a metafile that libwmf plays, and how to frame it.
struct PreparedWmf {
    QByteArray file;            // header(s) and checked records, ending in the end record
    QByteArray frameFile;       // the mapping records and two marks at the frame's corners
    bool placeable = false;
    int width = 0, height = 0;  // placeable: the picture's own size in pixels
    int records = 0;            // records of the copy, the end record not counted
};

// Checks and rewrites a metafile for libwmf; false with *error when the bytes
// are not a metafile or a record does not fit them.
bool prepareWmf(const QByteArray& bytes, PreparedWmf* out, QString* error);

// The picture of any metafile libwmf can play (placeable or not); a null
// image with *error saying why otherwise.
QImage playWmf(const QByteArray& bytes, QString* error = nullptr, const WmfPlayLimits& limits = {});

// True when `head` (at least 6 bytes) starts a metafile: the placeable key or
// a standard metafile header.
bool looksLikeWmf(const QByteArray& head);

} // namespace conv
