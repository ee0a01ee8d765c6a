#include "conversion/sutools/Splitter.h"

#include "common/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>

namespace sutools {

namespace {

// The folder part of a path with its closing '/', or nothing.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace

QString pieceName(const QString& source, qint64 k)
{
    const QString folder = folderOf(source);
    const QString name = source.mid(folder.size());
    const QString base = name.size() >= 4 ? name.left(name.size() - 4) : name;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? name : name.mid(dot + 1);
    return folder + base + QLatin1Char('_') + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) + QLatin1Char('_')
           + extension + QStringLiteral(".spt");
}

QString joinProposal(const QString& piece)
{
    const QString folder = folderOf(piece);
    const QString name = piece.mid(folder.size());
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    if (underscore < 0 || name.size() < 7)
        return QString();
    return folder + name.left(underscore) + QLatin1Char('.') + name.mid(name.size() - 7, 3);
}

qint64 pieceCount(qint64 sourceBytes, qint64 pieceBytes)
{
    if (pieceBytes <= 0)
        return 0;
    qint64 n = sourceBytes / pieceBytes + 1;
    if (sourceBytes > 0 && sourceBytes % pieceBytes == 0)
        n = sourceBytes / pieceBytes;
    return n > kMaxPieces ? 0 : n;
}

SplitResult splitFile(const QString& source, qint64 pieceBytes, const SplitHooks& hooks)
{
    SplitResult r;
    QFile in(source);
    if (auto missing = missingInput(source)) {
        r.error = *missing;
        return r;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1 cannot be read (%2)").arg(source, in.errorString());
        return r;
    }
    r.sourceBytes = in.size();
    r.pieces = pieceCount(r.sourceBytes, pieceBytes);
    QStringList made;   // the files the pieces went to (not FIFOs or devices)
    const auto undo = [&] {
        for (const QString& p : made)
            QFile::remove(p);
        r.written.clear();
    };
    for (qint64 k = 1; k <= r.pieces; ++k) {
        const QString piece = pieceName(source, k);
        if (hooks.onPiece)
            hooks.onPiece(piece);
        if (QFileInfo::exists(piece) && !(hooks.overwrite && hooks.overwrite(piece))) {
            r.stopped = true;
            return r;   // the pieces already made stay
        }
        const qint64 bytes = k < r.pieces ? pieceBytes : r.sourceBytes - (r.pieces - 1) * pieceBytes;
        suite::ReplacementFile out(piece);
        QString why;
        if (!out.open(&why) || !suite::copyBytes(in, out.device(), bytes, &why) || !out.commit(&why)) {
            r.error = why + QStringLiteral(" The pieces of this split have been removed.");
            undo();
            return r;
        }
        r.written << piece;
        if (!out.isStream())
            made << out.destination();
    }
    r.ok = true;
    return r;
}

} // namespace sutools
