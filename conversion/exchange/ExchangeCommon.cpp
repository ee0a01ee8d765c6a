#include "conversion/exchange/ExchangeCommon.h"

#include "common/BatchScript.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/ReplacementFile.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace conv {

PendingOutput::PendingOutput() = default;
PendingOutput::~PendingOutput() = default;

bool PendingOutput::create(const QString& target, bool copyTarget, QString* error)
{
    file_ = std::make_unique<suite::ReplacementFile>(target);
    if (!file_->openForProgram(error))
        return false;
    if (copyTarget && !file_->isStream()) {   // a FIFO or device only takes what follows
        QFile in(target);
        if (!in.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: cannot read it (%2)").arg(target, in.errorString());
            return false;
        }
        if (!suite::copyBytes(in, file_->device(), -1, error))
            return false;
    }
    // The scripts write and append through the name: nothing may wait in a buffer.
    if (!file_->device().flush()) {
        if (error)
            *error = file_->device().errorString();
        return false;
    }
    return true;
}

QString PendingOutput::path() const
{
    return file_ ? file_->path() : QString();
}

qint64 PendingOutput::size() const
{
    return file_ ? QFileInfo(path()).size() : -1;
}

bool PendingOutput::commit(QString* error)
{
    if (!file_) {
        if (error)
            *error = QStringLiteral("nothing to write");
        return false;
    }
    return file_->commit(error);
}

bool PendingOutput::commit(const QString& problem, QString* error)
{
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    return commit(error);
}

QString checkSuOutput(const QString& path, int ns, qint64 count, bool atLeastOne, const QString& name)
{
    const QString shown = name.isEmpty() ? path : name;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 was not written").arg(shown);
    const qint64 size = f.size();
    if (size == 0) {
        if (atLeastOne || count > 0)
            return QStringLiteral("%1 holds no trace").arg(shown);
        return QString();
    }
    const QByteArray head = f.read(118);
    if (head.size() < 118)
        return QStringLiteral("%1 holds %2 bytes: not even one trace header").arg(shown).arg(size);
    const int first = suite::getInt16LE(head, suite::su::Ns);
    if (first < 1)
        return QStringLiteral("%1: its first trace has %2 samples").arg(shown).arg(first);
    if (ns >= 0 && first != ns)
        return QStringLiteral("%1: its traces have %2 samples instead of %3").arg(shown).arg(first).arg(ns);
    const qint64 length = suite::suTraceLength(first);
    if (size % length != 0)
        return QStringLiteral("%1: %2 bytes is not a whole number of traces of %3 samples (the last one is cut)")
            .arg(shown)
            .arg(size)
            .arg(first);
    if (count >= 0 && size / length != count)
        return QStringLiteral("%1 holds %2 traces instead of %3").arg(shown).arg(size / length).arg(count);
    return QString();
}

QString checkLength(const QString& path, qint64 expected, const QString& name)
{
    const qint64 size = QFileInfo(path).size();
    if (size == expected)
        return QString();
    return QStringLiteral("%1 holds %2 bytes instead of %3").arg(name).arg(size).arg(expected);
}

std::optional<qint16> boxInt16(const QString& text)
{
    return suite::roundToInt16(suite::readNumber(text));
}

std::optional<qint32> boxInt32(const QString& text)
{
    return suite::roundToInt32(suite::readNumber(text));
}

bool unusableOutputName(const QString& path)
{
    return path.trimmed().isEmpty() || path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
}

suite::BatchResult runScript(Hub& hub, const suite::BatchScript& script, const QString& path,
                             const QString& folder)
{
    const QString workFolder = folder.isEmpty() ? suite::programFolder() : folder;
    suite::BatchResult notStarted;
    notStarted.script = path;
    notStarted.workingFolder = workFolder;
    if (hub.runner().isBusy()) {
        notStarted.startError = QStringLiteral("another batch is still running");
        return notStarted;
    }
    QString error;
    if (!script.write(path, &error)) {
        notStarted.startError = QStringLiteral("the script cannot be written: ") + error;
        return notStarted;
    }
    BusyPointer busy(hub);
    return hub.runner().runAndWait(path, workFolder);
}

QString failureText(const QString& what, const suite::BatchResult& result)
{
    return what + QLatin1Char('\n') + result.describe();
}

bool refuseWhileRunning(Hub& hub)
{
    if (!hub.runner().isBusy())
        return false;
    hub.prompts().message(kApplicationTitle,
                          QStringLiteral("A batch is still running; try again when it has ended."),
                          suite::Icon::Warning, suite::Buttons::Ok);
    return true;
}

QString lineBreak(Hub& hub)
{
    const QString& lb = hub.state().Line_Break;
    return lb.isEmpty() ? QStringLiteral("\r\n") : lb;
}

QString programPath(const QString& name)
{
    return suite::programFolder() + QLatin1Char('/') + name;
}

} // namespace conv
