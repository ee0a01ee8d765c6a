#pragma once
// Opening an SU file in the trace display program: the file dialog, the name
// checks, the scan of the first trace and of the channel numbers.
//
// A refused open changes nothing: the state takes the new file only when the
// whole open succeeds.

#include "glissor/viewer/ViewerState.h"

#include <QString>

namespace suite { class Prompts; }

namespace gls {

// Replaces every occurrence of `find`; after each replacement the next search
// starts one character after the position of the match (in the changed
// text). A replacement that holds `find` is searched behind itself, so the
// loop always ends.
void Replace_All(QString& text, const QString& find, const QString& replacement);

// When `path` names an existing file: `folder` becomes its folder (up to and
// including the last "/", or the first two characters when it has none), "//"
// made "/"; a folder with a blank gets the message about blanks. Otherwise
// `folder` keeps its value.
void Check_Folder_Name(const QString& path, QString& folder, suite::Prompts& prompts);

// The folder of the command-line file into `folder`, when the file exists.
void Recherche_Repertoire(const QString& path, QString& folder);

// The name checks of an open: missing or too short a path is reported; a file
// name with a blank may be renamed without its first blank (asked first;
// never over an existing file; a failed rename is reported and the name
// kept); a path without the extension gets it appended.
void Check_File_Name(QString& path, const QString& extension, suite::Prompts& prompts);

struct SuScan {
    bool ok = false;          // false: the file cannot be shown (message in `problem`)
    QString problem;
    int ns = 0;
    qint16 nhs = 0;
    qint32 fldr = 0;
    qint64 fileSize = 0;
    qint64 traceCount = 0;
    qint64 channels = 0;      // channel count from tracf (0 when trace 1 has none)
    qint64 tracesPerRecord = 0;
    bool cut = false;         // the length is not a whole number of traces
    qint64 bytesRead = 0;     // bytes the scan read
};

// The scan of the first trace (fldr, ns, nhs) and of the channel numbers: the
// tracf words from trace 1 on until the first that does not grow. nhs not 0,
// or no channel number in trace 1, makes the whole file one record. Reads
// header words only.
SuScan scanSuFile(const QString& path);

// The messages of an open for a scan (missing FLDR, cut file) and for a
// refused file.
QString fldrWarning();
QString cutFileWarning(const QString& path, const SuScan& scan);

// The whole open: the dialog in Start_Folder, the checks, the scan. True when
// a file was opened; the state then holds its path, folder, counts and the
// first record as the trace window.
class SuOpening {
public:
    SuOpening(Viewer_State& state, suite::Prompts& prompts) : st_(state), prompts_(prompts) {}
    bool Open_SU_File();
    // The open without the dialog (the path the dialog gave).
    bool openPath(QString path);
    // The scan with its messages (the refusal, the missing FLDR once, the
    // cut file once); the state is not touched.
    SuScan Scan_SU_Header(const QString& path);

private:
    Viewer_State& st_;
    suite::Prompts& prompts_;
};

} // namespace gls
