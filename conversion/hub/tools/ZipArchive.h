#pragma once
// ZIP archiving: each chosen file is packed into an archive of its own beside
// it by the `zip` program, started with an argument list (no shell), one file
// at a time, awaited.

#include "common/BatchRunner.h"

#include <QString>
#include <QStringList>

namespace conv::zipper {

// The archive of a file: its folder, its name up to and including the first
// "." of the name, then "ZIP" (d/x.SU -> d/x.ZIP, d/x.tar.gz -> d/x.ZIP); a
// name without a dot gets ".ZIP" added (d/notes -> d/notes.ZIP). Dots in the
// folder never count.
QString archivePath(const QString& file);

// zip's arguments for one file: quiet, the name without its folder, no
// wildcards, and "--" before the file, so that no name is taken as an option
// or a pattern. zip adds the file to the archive (made when missing) and never
// deletes the file.
QStringList zipArguments(const QString& archive, const QString& file);

// The zip program found on the runner's PATH (program folder, its "bin", then
// PATH); empty when there is none.
QString findZip();

// Archives one file with `zip` on `runner`, awaited (the event loop runs).
suite::BatchResult zipFile(suite::BatchRunner& runner, const QString& zip, const QString& file);

} // namespace conv::zipper
