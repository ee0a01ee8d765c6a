#pragma once
// The file splitter and joiner ("Fendrel"): any file cut into numbered piece
// files of a chosen byte size, and rebuilt from such pieces. A piece is a
// plain run of the source's bytes; joining the pieces in order gives the
// source back byte for byte. Sizes are 64-bit; a split needs at most 32767
// pieces.

#include "conversion/sutools/ToolChecks.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace sutools {

constexpr qint64 kMaxPieces = 32767;

// The piece of number k of `source`: the file name less its last four
// characters, "_", k (two digits at least), "_", the text after the first
// '.' of the file name (the whole name when it holds none), ".spt", in the
// source's folder. "d/MyFile.doc" 1 -> "d/MyFile_01_doc.spt";
// "d/line.segy" 1 -> "d/line._01_segy.spt".
QString pieceName(const QString& source, qint64 k);

// The output a join proposes from its first piece: the file name up to its
// first "_", ".", and the three characters that stand seventh to fifth from its
// end, in the piece's folder ("d/my_data/a_01_doc.spt" -> "d/my_data/a.doc");
// empty when the file name holds no "_".
QString joinProposal(const QString& piece);

// The pieces a split makes: 0 when the size is 0 or less or more than
// kMaxPieces would be needed; 1 when the source fits in one piece.
qint64 pieceCount(qint64 sourceBytes, qint64 pieceBytes);

struct SplitHooks {
    // A piece that exists already: true to replace it.
    std::function<bool(const QString& piece)> overwrite;
    std::function<void(const QString& piece)> onPiece;   // each piece before it is written
};

struct SplitResult {
    bool ok = false;
    bool stopped = false;    // the user kept an existing piece
    QString error;
    qint64 sourceBytes = 0;
    qint64 pieces = 0;
    QStringList written;
};

// Splits `source` into pieceCount() pieces, each streamed and written through
// a temporary file. A piece that cannot be written stops the split with a
// message naming it, and the pieces of this run are removed.
SplitResult splitFile(const QString& source, qint64 pieceBytes, const SplitHooks& hooks);

} // namespace sutools
