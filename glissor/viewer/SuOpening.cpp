#include "glissor/viewer/SuOpening.h"

#include "common/FileHelpers.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "glissor/viewer/TraceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace gls {

using suite::Buttons;
using suite::Icon;

void Replace_All(QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(find, from);
        if (at < 0)
            return;
        text.replace(at, find.size(), replacement);
        from = replacement.contains(find) ? at + replacement.size() : at + 1;
    }
}

static QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? path.left(slash + 1) : path.left(2);
}

void Recherche_Repertoire(const QString& path, QString& folder)
{
    if (suite::FileExists(path))
        folder = folderOf(path);
}

void Check_Folder_Name(const QString& path, QString& folder, suite::Prompts& prompts)
{
    if (!suite::FileExists(path))
        return;
    folder = folderOf(path);
    Replace_All(folder, QStringLiteral("//"), QStringLiteral("/"));
    if (folder.contains(QLatin1Char(' ')))
        prompts.message(kViewerTitle,
                        folder
                            + QStringLiteral(" path name contain a space, RASK module cannot work properly, you "
                                             "must correct it using WINDOWS tools "),
                        Icon::Critical, Buttons::Ok);
}

void Check_File_Name(QString& path, const QString& extension, suite::Prompts& prompts)
{
    const QFileInfo fi(path);
    if (!fi.exists()) {
        prompts.message(kViewerTitle, path + QStringLiteral(" does not exists, verify ! "), Icon::Critical);
        return;
    }
    if (path.size() <= 4) {
        prompts.message(kViewerTitle, path + QStringLiteral(" seams to be empty, verify ! "), Icon::Critical);
        return;
    }
    const QString name = fi.fileName();
    if (name.contains(QLatin1Char(' '))) {
        const bool yes = prompts.message(kViewerTitle,
                                         path
                                             + QStringLiteral(" file name contains a space, correct it ? (FOR "
                                                              "DIRECTORY DO NOT CORRECT HERE ! ) "),
                                         Icon::Question, Buttons::YesNo)
                         == suite::Answer::Yes;
        if (yes) {
            QString fixed = name;
            fixed.remove(fixed.indexOf(QLatin1Char(' ')), 1);
            const QString target = path.left(path.size() - name.size()) + fixed;
            if (QFileInfo::exists(target)) {
                prompts.message(kViewerTitle,
                                target + QStringLiteral(" already exists: ") + name
                                    + QStringLiteral(" keeps its name"),
                                Icon::Critical);
            } else if (!QFile::rename(path, target)) {
                prompts.message(kViewerTitle,
                                path + QStringLiteral(" could not be renamed to ") + fixed
                                    + QStringLiteral(": the file keeps its name"),
                                Icon::Critical);
            } else {
                path = target;
            }
        }
    }
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + extension;
    if (path.right(extension.size()).toUpper() != extension.toUpper())
        path += QLatin1Char('.') + extension;
}

// Why a file the shared SU probe refuses cannot be shown.
static QString refusal(const QString& path, const suite::SuProbe& p)
{
    using V = suite::SuProbe::Verdict;
    QString text = QStringLiteral("Input file %1 cannot be shown: its first trace gives ns = %2, ").arg(path).arg(p.ns);
    if (p.ns <= 0)
        text += QStringLiteral("no samples.");
    else if (p.fileSize < p.traceLength())
        text += QStringLiteral("more than its %1 bytes hold.").arg(p.fileSize);
    else if (p.spareBytes() != 0)
        text += QStringLiteral("which leaves a cut last trace.");
    else
        text += QStringLiteral("which the second trace does not repeat.");
    if (p.verdict == V::BigEndian)
        text += QStringLiteral(" The file seems to be big-endian (ns = %1 read the other way round); "
                               "SU files are read little-endian here and are not swapped.")
                    .arg(p.nsSwapped);
    return text;
}

SuScan scanSuFile(const QString& path)
{
    SuScan sc;
    TraceFile f;
    QFile file(path);
    sc.fileSize = file.size();
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        sc.problem = QStringLiteral("Input file ") + path + QStringLiteral(" cannot be read: ")
                     + file.errorString();
        return sc;
    }
    // The shared SU probe: the first header, and the byte order when the file
    // could be read either way.
    const suite::SuProbe probe = suite::probeSuFile(file, sc.fileSize, path);
    file.close();
    sc.bytesRead += probe.bytesRead;
    TraceFile::countBytes(probe.bytesRead);
    if (probe.verdict == suite::SuProbe::Verdict::Unreadable) {
        sc.problem = probe.firstHeader.size() < 118
                         ? QStringLiteral("Input file ") + path
                               + QStringLiteral(" is too short for an SU trace header (%1 bytes)").arg(sc.fileSize)
                         : QStringLiteral("Input file ") + path + QStringLiteral(" cannot be read: ")
                               + probe.error;
        return sc;
    }
    const char* first = probe.firstHeader.constData();
    sc.ns = probe.ns;
    sc.fldr = qFromLittleEndian<qint32>(first + 8);
    sc.nhs = qFromLittleEndian<qint16>(first + 32);
    // dt is not needed to show the traces: a file of dt 0 is shown.
    if (!probe.readable(suite::DtUse::NotNeeded)) {
        sc.problem = refusal(path, probe);
        return sc;
    }
    sc.traceCount = suite::suTraceCount(sc.fileSize, sc.ns);
    sc.cut = probe.cut();

    if (sc.nhs != 0) {
        sc.tracesPerRecord = sc.traceCount;
    } else {
        f.open(path, sc.ns, sc.traceCount);
        qint64 r = 0;
        for (qint64 k = 1; k <= sc.traceCount; ++k) {
            const auto tracf = f.int32At(k, 12);
            if (!tracf || *tracf <= r)
                break;
            r = *tracf;
        }
        sc.channels = r;
        // a record never holds more traces than the file
        sc.tracesPerRecord = r > 0 ? std::min(r, sc.traceCount) : sc.traceCount;
        sc.bytesRead += f.bytesRead();
    }
    sc.ok = true;
    return sc;
}

QString fldrWarning()
{
    return QStringLiteral("You must verify the Field Record Number (FLDR), this value is missing.");
}

QString cutFileWarning(const QString& path, const SuScan& sc)
{
    const qint64 traceBytes = 240 + 4 * qint64(sc.ns);
    return QStringLiteral("Input file %1 is cut: its %2 bytes are no whole number of traces of %3 bytes; "
                          "its last trace, trace %4, is cut short and drawn flat.")
        .arg(path)
        .arg(sc.fileSize)
        .arg(traceBytes)
        .arg(sc.fileSize / traceBytes + 1);
}

SuScan SuOpening::Scan_SU_Header(const QString& path)
{
    SuScan sc = scanSuFile(path);
    if (!sc.ok) {
        prompts_.message(kViewerTitle, sc.problem, Icon::Critical);
        return sc;
    }
    if (sc.fldr == 0)
        prompts_.message(kViewerTitle, fldrWarning(), Icon::Critical);
    if (sc.cut)
        prompts_.message(kViewerTitle, cutFileWarning(path, sc), Icon::Warning);
    return sc;
}

bool SuOpening::Open_SU_File()
{
    const auto chosen = prompts_.openFile(QStringLiteral("File selection"), st_.Start_Folder,
                                          QStringLiteral("Seismic Unix (SU) (*.su *.SU);;All files (*)"));
    if (!chosen || chosen->isEmpty())
        return false;   // Cancel changes nothing
    return openPath(*chosen);
}

bool SuOpening::openPath(QString path)
{
    if (!path.endsWith(QLatin1String(".su"), Qt::CaseInsensitive)) {
        prompts_.message(kProgramTitle, QStringLiteral("Extension must be SU"));
        return false;
    }
    Check_File_Name(path, QStringLiteral("SU"), prompts_);
    QString folder = st_.Start_Folder;
    Check_Folder_Name(path, folder, prompts_);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!suite::FileExists(path)) {
        prompts_.message(kProgramTitle, QStringLiteral(" Input file ") + path + QStringLiteral(" does not exist !"));
        return false;
    }
    if (QFileInfo(path).size() == 0) {
        prompts_.message(kProgramTitle, QStringLiteral("Input file ") + path + QStringLiteral(" is empty !"));
        return false;   // reported, never deleted
    }
    const SuScan sc = Scan_SU_Header(path);
    if (!sc.ok)
        return false;
    st_.SU_Path = path;
    st_.Start_Folder = folder;
    st_.Trace_Count = sc.traceCount;
    st_.Traces_Per_Record = sc.tracesPerRecord;
    st_.Samples_Per_Trace = sc.ns;
    st_.Window_First_Trace = 1;
    st_.Window_Last_Trace = sc.tracesPerRecord;
    // a new file starts from its own whole time range, never the last file's window
    st_.First_Sample = 1;
    st_.Last_Sample = sc.ns;
    return true;
}

} // namespace gls
