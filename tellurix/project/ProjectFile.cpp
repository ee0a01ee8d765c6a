/*
 * Turns a project's state into five text records and back, and derives the files that sit beside a
 * project. projectLines builds the field, P, S and shot-table paths plus a distance record, and
 * writeProjectRecords writes them through suite::writeTextLines. readProjectRecords reads them
 * back by position: it rejects files holding control characters or only blank lines, and resolves
 * relative paths against the project's folder. The path helpers make sibling names (.CSV, .BAK,
 * _Data.CSV, _back.tlx) by cutting a fixed number of characters off the project name.
 * copyReplacing and plausibleSuFile supply the copy and SU check used when a project is opened or
 * saved.
 */
#include "tellurix/project/ProjectFile.h"

#include "common/GridCsv.h"
#include "common/NumberText.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace tlx {

QString distanceRecord(double distance)
{
    // The number's text is followed by one space.
    return suite::signedNumberText(distance) + QLatin1Char(' ');
}

// The order field, P, S, shot table, distance is the one readProjectRecords reads back by index 0
// to 4, so both must change together.
QStringList projectLines(const QString& field, const QString& p, const QString& s,
                         const QString& shotGrid, const Variant& distance)
{
    // An empty distance prints nothing, as the original's Print # of an empty value.
    return {field, p, s, shotGrid, distance ? distanceRecord(*distance) : QString()};
}

QString recordText(const QString& line)
{
    QString t = line.trimmed();
    // Quotes are stripped only when the trimmed record both starts and ends with one; a lone `"`
    // stays as it is.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2);
    return t;
}

QString normalisedPath(QString path)
{
    // Backslashes become slashes so that the lastIndexOf('/') in safetyCopyPath and
    // folderWithSlash also finds the folder of a Windows-style path.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

bool writeProjectRecords(const QString& path, const QStringList& lines, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No project file name.");
        return false;
    }
    return suite::writeTextLines(path, lines, error);
}

bool Write_Project_File(const Program_State& s, QString* error)
{
    return writeProjectRecords(
        s.TLX_File, projectLines(s.Raw_SU_File, s.P_SU_File, s.S_SU_File, s.Shot_Grid_File, s.Well_Distance),
        error);
}

QString resolvedRecordPath(const QString& project, const QString& record)
{
    // A drive path of a project written on Windows stays as it is: the file
    // is then asked for.
    const bool drive = record.size() >= 2 && record[1] == QLatin1Char(':') && record[0].isLetter();
    if (record.isEmpty() || drive || !QDir::isRelativePath(record))
        return record;
    // A relative record is taken from the project's folder: "data/a.su" in "/s/p.TLX" gives
    // "/s/data/a.su".
    return QDir::cleanPath(QFileInfo(project).absoluteDir().filePath(record));
}

std::optional<ProjectRecords> readProjectRecords(const QString& path, QString* error)
{
    const std::optional<QStringList> lines = suite::readTextLines(path, error);
    if (!lines)
        return std::nullopt;
    // Text records only: control characters mean a binary or damaged file,
    // and a file without a record names nothing to open.
    bool anyRecord = false;
    for (const QString& l : *lines) {
        for (const QChar ch : l)
            if (ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\r')) {
                if (error)
                    *error = path + QStringLiteral(" is not a Tellurix project file: it holds binary data.");
                return std::nullopt;
            }
        anyRecord = anyRecord || !l.trimmed().isEmpty();
    }
    if (!anyRecord) {
        if (error)
            *error = path + QStringLiteral(" holds no project records.");
        return std::nullopt;
    }
    ProjectRecords r;
    std::optional<QString>* paths[4] = {&r.field, &r.p, &r.s, &r.shotGrid};
    // A file with fewer than four lines leaves the later paths unset, and Read_Project_File then
    // keeps its current values through value_or.
    for (int i = 0; i < 4 && i < lines->size(); ++i)
        *paths[i] = resolvedRecordPath(path, normalisedPath(recordText(lines->at(i))));
    if (lines->size() >= 5) {
        const QString t = recordText(lines->at(4));
        r.distanceText = t;
        bool ok = false;
        const double v = t.toDouble(&ok);   // C locale: the point is the separator
        // Text that does not parse whole, or parses to a non-finite value, falls back to its
        // leading number; distanceText keeps the raw record for the warning message.
        if (ok && std::isfinite(v))
            r.distance = v;
        else
            r.distance = suite::leadingNumber(t);
    }
    return r;
}

std::optional<QString> dropLast(const QString& text, int n)
{
    // Text shorter than n gives nullopt, so each caller chooses its own fallback.
    if (text.size() < n)
        return std::nullopt;
    return text.left(text.size() - n);
}

QString proposedProjectPath(const QString& fieldPath, const QString& current)
{
    // Cuts three characters: "line1.SU" gives "line1.TLX". An empty field path keeps the current
    // name.
    const auto base = dropLast(fieldPath, 3);
    return base && !fieldPath.isEmpty() ? *base + QStringLiteral(".TLX") : current;
}

QString withTlxExtension(const QString& typed)
{
    // Extensions are compared in any letter case: "rec.tlx" is kept as typed.
    return typed.endsWith(QLatin1String(".TLX"), Qt::CaseInsensitive) ? typed
                                                                      : typed + QStringLiteral(".TLX");
}

QString defaultShotGridPath(const QString& project)
{
    // "demo1.TLX" loses "TLX" and gives "demo1.CSV"; a name shorter than three characters gives
    // just "CSV".
    return dropLast(project, 3).value_or(QString()) + QStringLiteral("CSV");
}

QString overwriteBackupPath(const QString& project)
{
    return dropLast(project, 3).value_or(QString()) + QStringLiteral("BAK");
}

QString layerGridPathForProject(const QString& project, const QString& current)
{
    // Cuts four characters, the dot included: "demo1.TLX" gives "demo1_Data.CSV", in whichever
    // letter case the existing file has.
    const auto base = dropLast(project, 4);
    if (!base || project.isEmpty())
        return current;
    // The layer table is saved as "..._data.csv" and looked for as "..._Data.CSV":
    // take the file that exists under either spelling.
    return suite::findFileAnyCase(*base + QStringLiteral("_Data.CSV"));
}

QString safetyCopyPath(const QString& project)
{
    const int slash = int(project.lastIndexOf(QLatin1Char('/')));
    const QString folder = project.left(slash + 1);
    // Only the name is lowercased, and every ".tlx" in it is replaced: "Demo1.TLX" gives
    // "demo1_back.tlx" in the same folder. With no slash, slash is -1 and the folder is empty.
    QString name = project.mid(slash + 1).toLower();
    if (name.contains(QLatin1String(".tlx")))
        name.replace(QLatin1String(".tlx"), QLatin1String("_back.tlx"));
    else
        name += QStringLiteral("_back.tlx");
    return folder + name;
}

QString folderWithSlash(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/s/p.TLX" gives "/s/"; a path without a slash gives an empty folder.
    return slash < 0 ? QString() : path.left(slash + 1);
}

bool copyReplacing(const QString& src, const QString& dst, QString* error)
{
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = src + QStringLiteral(": ") + in.errorString();
        return false;
    }
    suite::ReplacementFile out(dst, suite::ReplacementFile::Sync::ToDisk);
    // The && chain stops at the first failure, so commit runs only after both the open and the
    // full copy succeed.
    return out.open(error) && suite::copyBytes(in, out.device(), -1, error) && out.commit(error);
}

bool Semicolons_To_Commas(const QString& path)
{
    // Rewrites the file in place; the callers run it on each CSV table before loading it.
    return suite::replaceCharInFile(path, QLatin1Char(';'), QLatin1Char(','));
}

bool Commas_To_Semicolons(const QString& path)
{
    return suite::replaceCharInFile(path, QLatin1Char(','), QLatin1Char(';'));
}

bool plausibleSuFile(const QString& path, QString* error, QString* warning)
{
    suite::SuFile f;
    // On refusal the SuFile's reason goes into error; an accepted file may still carry a warning,
    // which the caller shows as a cut file.
    if (!f.open(path, suite::SuFile::ReadOnly) || !f.plausible()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (warning)
        *warning = f.warning();
    return true;
}

} // namespace tlx
