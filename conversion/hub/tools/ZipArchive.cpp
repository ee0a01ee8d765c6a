#include "conversion/hub/tools/ZipArchive.h"

#include "common/Prompts.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/tools/HubTools.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace conv {

namespace zipper {

QString archivePath(const QString& file)
{
    const QFileInfo fi(file);
    const QString name = fi.fileName();
    const QString folder = file.left(file.size() - name.size());
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name + QLatin1Char('.') : name.left(dot + 1);
    return folder + base + QStringLiteral("ZIP");
}

QStringList zipArguments(const QString& archive, const QString& file)
{
    return {QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("-nw"), archive, QStringLiteral("--"), file};
}

QString findZip()
{
    const QStringList dirs = suite::BatchRunner::environment()
                                 .value(QStringLiteral("PATH"))
                                 .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return QStandardPaths::findExecutable(QStringLiteral("zip"), dirs);
}

suite::BatchResult zipFile(suite::BatchRunner& runner, const QString& zip, const QString& file)
{
    const QFileInfo fi(file);
    const QString path = fi.absoluteFilePath();
    return runner.runDirectAndWait(zip, zipArguments(archivePath(path), path), fi.absolutePath());
}

} // namespace zipper

void Command5_Click(Hub& hub)
{
    suite::Prompts& p = hub.prompts();
    const QString zip = zipper::findZip();
    if (zip.isEmpty()) {
        p.message(kMessageTitle, QStringLiteral("You must install WINZIP "), suite::Icon::Critical);
        return;
    }
    if (tools::showDialog(hub, {QStringLiteral("ZIP files"), QStringLiteral("Record |*.SU|All files|*.*|"),
                                QStringLiteral("*.SU"), hub.state().Work_Folder, CmDialog2::Flag_MultiSelect})
            .isEmpty())
        return;
    const QStringList files = hub.dialog().FileNames;
    hub.state().Input_File = files.value(0);
    for (const QString& file : files) {
        suite::BatchResult r;
        {
            BusyPointer busy(hub);
            r = zipper::zipFile(hub.runner(), zip, file);
        }
        if (r.ok())
            p.message(kMessageTitle, file + QStringLiteral(" has been zipped"), suite::Icon::Information);
        else
            p.message(kMessageTitle, file + QStringLiteral(" has not been zipped:") + tools::kCrLf + r.describe(),
                      suite::Icon::Critical);
    }
}

} // namespace conv
