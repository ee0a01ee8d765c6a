/*
 * Implements the field-record helpers: file paths derived from the file-name part only, two header
 * repairs written in place into an SU file opened read-write, and the parts of the delay-removal
 * batch. Both repairs open the file through openPlausible and walk traces 1..traceCount in file
 * order. Each stops at the first failed write and reports the file's error text; traces before
 * that point keep what was written. recordingTimeAnswer checks the user's answer against the delay
 * before delayRemovalScript turns the delay and the window end into suwind's tmin and tmax.
 */
#include "tellurix/project/FieldRecordHeaders.h"

#include "common/NumberText.h"
#include "common/SuFile.h"

#include <cmath>

namespace tlx {

QString replaceLastThree(const QString& path, const QString& suffix) {
    const QString folder = folderOfPath(path);
    const QString name = path.mid(folder.size());
    // qMax keeps the count from going negative, so a two-character name "ab" gives left(0) and the
    // result is folder + suffix. For "/data/rec1.su" the folder is "/data/", the name "rec1.su",
    // and left(4) gives "rec1".
    return folder + name.left(qMax(0, int(name.size()) - 3)) + suffix;
}

QString blankFreePath(const QString& path) {
    const QString folder = folderOfPath(path);
    QString name = path.mid(folder.size());
    // Only the ' ' character is removed; other whitespace stays.
    name.remove(QLatin1Char(' '));
    return folder + name;
}

QString folderOfPath(const QString& path) {
    // The later of the two separators wins, so a mixed path such as "C:\data/rec 1.su" splits at
    // the '/'.
    const int i = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? QString() : path.left(i + 1);
}

namespace {

bool openPlausible(suite::SuFile& f, const QString& path, QString* error) {
    // The file is opened ReadWrite because both callers write headers in place. A file that fails
    // plausible() is refused before any write.
    if (!f.open(path, suite::SuFile::ReadWrite) || !f.plausible()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace

std::optional<qint64> renumberRecords(const QString& path, int channels, qint32 firstRecord,
                                      QString* error) {
    suite::SuFile f;
    if (!openPlausible(f, path, error)) return std::nullopt;
    const qint64 n = f.traceCount();
    qint32 record = firstRecord;
    qint32 channel = 0;
    // Trace numbers are 1-based. With channels 3 and firstRecord 10, traces 1..4 get (10,1),
    // (10,2), (10,3), (11,1).
    for (qint64 k = 1; k <= n; ++k) {
        ++channel;
        if (channel > channels) {
            channel = 1;
            ++record;
        }
        // fldr is written first, so if the tracf write then fails, this trace keeps its new fldr.
        if (!f.writeInt32(k, suite::su::Fldr, record) || !f.writeInt32(k, suite::su::Tracf, channel)) {
            if (error) *error = f.errorString();
            return std::nullopt;
        }
    }
    return n;
}

std::optional<qint64> clearElevationScalar(const QString& path, QString* error) {
    suite::SuFile f;
    if (!openPlausible(f, path, error)) return std::nullopt;
    const qint64 n = f.traceCount();
    for (qint64 k = 1; k <= n; ++k) {
        if (!f.writeInt16(k, suite::su::Scalel, 0) || !f.writeInt32(k, suite::su::Selev, 0)) {
            if (error) *error = f.errorString();
            return std::nullopt;
        }
    }
    return n;
}

double proposedRecordingTime(int ns, int dtMicro) {
    return double(ns) * double(dtMicro) / 1e6;
}

std::optional<double> recordingTimeAnswer(const QString& answer, int delrtMs) {
    const std::optional<double> v = suite::leadingNumber(answer);
    // With delrtMs 250, an answer of 0.25 is refused because it equals the 0.25 s delay; 0.3 is
    // accepted. NaN and infinite values are refused too.
    if (!v || !std::isfinite(*v) || *v <= delrtMs / 1000.0) return std::nullopt;
    return v;
}

QString delayNumberText(double seconds) {
    return suite::signedNumberText(seconds).trimmed();
}

suite::BatchScript delayRemovalScript(const QString& moduleFolder, const QString& copyPath,
                                      const QString& outputPath, int delrtMs, double tmaxSeconds) {
    suite::BatchScript s(moduleFolder);
    // The stages run as one pipeline in this order. Only the first stage reads the copy, and only
    // the last writes outputPath.
    s.pipeline({suite::ModuleCall(QStringLiteral("sushw"))
                    .input(copyPath)
                    .param(QStringLiteral("key"), "delrt")
                    .param(QStringLiteral("a"), 0)
                    .param(QStringLiteral("b"), 0)
                    .param(QStringLiteral("c"), 0),
                suite::ModuleCall(QStringLiteral("suwind"))
                    .param(QStringLiteral("tmin"), delayNumberText(delrtMs / 1000.0))
                    .param(QStringLiteral("tmax"), delayNumberText(tmaxSeconds)),
                suite::ModuleCall(QStringLiteral("sushw"))
                    .param(QStringLiteral("key"), "delrt")
                    .param(QStringLiteral("a"), 0)
                    .param(QStringLiteral("b"), 0)
                    .param(QStringLiteral("c"), 0)
                    .output(outputPath)});
    return s;
}

} // namespace tlx
