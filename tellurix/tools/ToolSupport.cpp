#include "tellurix/tools/ToolSupport.h"

#include "common/ProgramStarter.h"
#include "common/Prompts.h"

#include <QApplication>
#include <QFileInfo>

namespace tlx::tools {

std::optional<QString> chooseSuFile(const Program_State& st, suite::Prompts& prompts)
{
    auto chosen = prompts.openFile(QStringLiteral("Seismic Unix File selection"), st.Data_Folder,
                                   QStringLiteral("File SU (*.SU *.su);;All (*)"));
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen;
}

QString replaceTail3(const QString& path, const QString& suffix)
{
    const qsizetype nameLength = QFileInfo(path).fileName().size();
    const qsizetype cut = nameLength >= 3 ? 3 : 0;
    return path.left(path.size() - cut) + suffix;
}

BusyGuard::BusyGuard(Program_State& st) : st_(st)
{
    st_.Busy = true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyGuard::~BusyGuard()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
    st_.Busy = false;
}

bool refuseWhenBusy(const Program_State& st, suite::Prompts& prompts)
{
    if (!st.Busy)
        return false;
    prompts.message(st.Program_Title,
                    QStringLiteral("A step that rewrites the survey files is still running; "
                                   "try again when it has ended."),
                    suite::Icon::Information);
    return true;
}

QString ToolFolders::modules() const
{
    return moduleFolder.isEmpty() ? suite::programFolder() : moduleFolder;
}

QString ToolFolders::scripts() const
{
    return scriptFolder.isEmpty() ? suite::programFolder() : scriptFolder;
}

} // namespace tlx::tools

#include "common/SuFile.h"

namespace tlx::tools {

HeaderRewrite rewriteHeaders(const QString& path, const std::function<void(QByteArray& header)>& edit,
                             bool allowTail)
{
    HeaderRewrite r;
    {
        suite::SuFile probe;
        if (!probe.open(path, suite::SuFile::ReadOnly) || !probe.plausible()) {
            r.error = probe.errorString();
            return r;
        }
        r.ns = probe.ns();
    }
    const qint64 length = suite::suTraceLength(r.ns);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1: cannot be read (%2)").arg(path, in.errorString());
        return r;
    }
    const qint64 size = in.size();
    const qint64 whole = size / length;
    const qint64 tail = size - whole * length;
    if (tail != 0 && !allowTail) {
        r.error = QStringLiteral("%1: the file does not hold a whole number of traces of %2 samples "
                                 "(%3 bytes after trace %4); nothing was changed.")
                      .arg(path).arg(r.ns).arg(tail).arg(whole);
        return r;
    }
    QString error;
    const bool ok = suite::rewriteFile(path, [&](QIODevice& out, QString& why) {
        QByteArray block;
        for (qint64 k = 1; k <= whole; ++k) {
            block = in.read(length);
            if (block.size() != length) {
                why = QStringLiteral("%1: trace %2 could not be read").arg(path).arg(k);
                return false;
            }
            QByteArray header = block.left(suite::su::HeaderBytes);
            edit(header);
            block.replace(0, suite::su::HeaderBytes, header);
            if (out.write(block) != length) {
                why = QStringLiteral("%1: cannot be written (%2)").arg(path, out.errorString());
                return false;
            }
        }
        if (tail > 0) {
            QByteArray rest = in.read(tail);
            if (rest.size() != tail) {
                why = QStringLiteral("%1: the end of the file could not be read").arg(path);
                return false;
            }
            const qint64 headerPart = std::min<qint64>(rest.size(), suite::su::HeaderBytes);
            QByteArray header = rest.left(headerPart);
            edit(header);
            if (header.size() == headerPart)
                rest.replace(0, headerPart, header);
            if (out.write(rest) != tail) {
                why = QStringLiteral("%1: cannot be written (%2)").arg(path, out.errorString());
                return false;
            }
        }
        return true;
    }, &error);
    if (!ok) {
        r.error = error;
        return r;
    }
    r.ok = true;
    r.traces = whole;
    r.tailBytes = tail;
    return r;
}

} // namespace tlx::tools
