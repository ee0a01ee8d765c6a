#include "conversion/hub/RunBatch.h"

#include "common/BatchScript.h"
#include "common/FileHelpers.h"
#include "common/IniFile.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/TextFile.h"
#include "conversion/hub/Hub.h"

#include <QDir>
#include <QDirIterator>

#include <vector>

namespace conv {

using suite::Buttons;
using suite::Icon;

namespace {

// Which characters of a shell text are quoted ('...', "...") or part of a
// comment: those are never changed.
std::vector<bool> quotedChars(const QString& t)
{
    std::vector<bool> q(size_t(t.size()), false);
    enum { Normal, Single, Double, Comment } state = Normal;
    auto wordStart = [&](qsizetype i) {
        if (i == 0)
            return true;
        const QChar p = t[i - 1];
        return p == QLatin1Char(' ') || p == QLatin1Char('\t') || p == QLatin1Char('\n')
               || p == QLatin1Char(';') || p == QLatin1Char('|') || p == QLatin1Char('&')
               || p == QLatin1Char('(');
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        switch (state) {
        case Normal:
            if (c == QLatin1Char('\'')) {
                state = Single;
                q[size_t(i)] = true;
            } else if (c == QLatin1Char('"')) {
                state = Double;
                q[size_t(i)] = true;
            } else if (c == QLatin1Char('\\')) {
                ++i;   // an escaped character stays plain text (\' opens no quote)
            } else if (c == QLatin1Char('#') && wordStart(i)) {
                state = Comment;
                q[size_t(i)] = true;
            }
            break;
        case Single:
            q[size_t(i)] = true;
            if (c == QLatin1Char('\''))
                state = Normal;
            break;
        case Double:
            q[size_t(i)] = true;
            if (c == QLatin1Char('\\') && i + 1 < t.size())
                q[size_t(++i)] = true;
            else if (c == QLatin1Char('"'))
                state = Normal;
            break;
        case Comment:
            if (c == QLatin1Char('\n'))
                state = Normal;
            else
                q[size_t(i)] = true;
            break;
        }
    }
    return q;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Lower-cases the module names: the last path part of each line's first word
// and of each word after '|', when the word holds nothing quoted.
void lowerModuleNames(QString& t, const std::vector<bool>& q)
{
    bool command = true;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (q[size_t(i)]) {
            command = false;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('|')) {
            command = true;
            ++i;
            continue;
        }
        if (isBlank(c) || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            ++i;
            continue;
        }
        // a word
        qsizetype end = i;
        bool anyQuoted = false;
        while (end < t.size()) {
            const QChar e = t[end];
            if (q[size_t(end)]) {
                anyQuoted = true;
            } else if (isBlank(e) || e == QLatin1Char('\n') || e == QLatin1Char('|') || e == QLatin1Char('<')
                       || e == QLatin1Char('>')) {
                break;
            }
            ++end;
        }
        if (command && !anyQuoted) {
            qsizetype from = i;
            for (qsizetype k = i; k < end; ++k)
                if (t[k] == QLatin1Char('/') || t[k] == QLatin1Char('\\'))
                    from = k + 1;
            for (qsizetype k = from; k < end; ++k)
                t[k] = t[k].toLower();
        }
        command = false;
        i = end;
    }
}

QString programFile(const QString& name)
{
    return suite::programFolder() + QLatin1Char('/') + name;
}

void reportFailure(Hub& hub, const suite::BatchResult& r)
{
    if (r.ok())
        return;
    if (!r.started)
        hub.prompts().message(kApplicationTitle,
                              QStringLiteral("Unable to shell application:") + r.script + QLatin1Char('\n')
                                  + r.startError,
                              Icon::None, Buttons::Ok);
    else
        hub.prompts().message(kApplicationTitle, r.describe(), Icon::Critical, Buttons::Ok);
}

suite::BatchResult notStarted(const QString& script, const QString& why)
{
    suite::BatchResult r;
    r.script = script;
    r.workingFolder = suite::programFolder();
    r.startError = why;
    return r;
}

} // namespace

QString normalizeBatchText(const QString& input)
{
    QString t = input;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const std::vector<bool> q = quotedChars(t);
    lowerModuleNames(t, q);

    static const std::pair<QString, QString> kSqueezes[] = {
        {QStringLiteral("  "), QStringLiteral(" ")},   {QStringLiteral("> "), QStringLiteral(">")},
        {QStringLiteral("< "), QStringLiteral("<")},   {QStringLiteral("= "), QStringLiteral(" =")},
        {QStringLiteral("\\ "), QStringLiteral("\\")}, {QStringLiteral(" \\"), QStringLiteral("\\")},
    };
    // Runs of plain text between the quoted parts; a squeeze never reaches
    // across a quoted part, so each run is squeezed on its own.
    QString out;
    out.reserve(t.size());
    qsizetype i = 0;
    while (i < t.size()) {
        const bool quoted = q[size_t(i)];
        qsizetype end = i;
        while (end < t.size() && q[size_t(end)] == quoted)
            ++end;
        QString run = t.mid(i, end - i);
        if (!quoted)
            for (const auto& [find, replace] : kSqueezes)
                suite::Replace_All(run, find, replace);
        out += run;
        i = end;
    }
    return out;
}

suite::BatchResult Run_Batch(Hub& hub, const QString& batchFile, const QString& parameters, int showMode)
{
    const QString batchPath = programFile(QStringLiteral("batch.sh"));
    struct ArrowAtTheEnd {
        Hub& hub;
        ~ArrowAtTheEnd()
        {
            while (hub.isBusy())
                hub.setBusy(false);
        }
    } arrow{hub};

    if (hub.runner().isBusy()) {
        hub.prompts().message(kApplicationTitle,
                              QStringLiteral("A batch is still running; start ") + batchFile
                                  + QStringLiteral(" again when it has ended."),
                              Icon::Warning, Buttons::Ok);
        return notStarted(batchPath, QStringLiteral("another batch is still running"));
    }
    QString error;
    const auto text = suite::readTextFile(batchFile, &error);
    if (!text) {
        hub.prompts().message(kApplicationTitle, QStringLiteral("Cannot read the batch file ") + error,
                              Icon::Critical, Buttons::Ok);
        return notStarted(batchPath, error);
    }
    const QString normalized = normalizeBatchText(*text);
    hub.workspace().setText(normalized, showMode == 1);
    if (!suite::writeTextFile(batchPath, normalized, &error)) {
        hub.prompts().message(kApplicationTitle, QStringLiteral("Unable to shell application:") + batchPath
                                                     + QLatin1Char('\n') + error,
                              Icon::None, Buttons::Ok);
        return notStarted(batchPath, error);
    }
    suite::BatchResult r;
    {
        BusyPointer busy(hub);
        r = hub.runner().runAndWait(batchPath, suite::programFolder(), -1,
                                    parameters.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    reportFailure(hub, r);
    return r;
}

namespace {

// Whether "<prefix>segyread" names a module file: the text after the prefix's
// last '/' followed by "segyread" (".exe" allowed), any letter case, in the
// folder the prefix names.
bool segyreadAfter(const QString& prefix)
{
    const QString candidate = prefix + QStringLiteral("segyread");
    const qsizetype slash = candidate.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : candidate.left(slash + 1);
    const QString name = candidate.mid(slash + 1);
    if (!QDir(folder).exists())
        return false;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString f = it.fileName();
        if (f.compare(name, Qt::CaseInsensitive) == 0
            || f.compare(name + QStringLiteral(".exe"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void Find_SU_Folder(Hub& hub)
{
    const suite::IniFile ini(suite::settingsFile(QStringLiteral("Corvane32.INI")));
    QString folder = ini.readString(QStringLiteral("CORVANE"), QStringLiteral("Directory1"),
                                    QStringLiteral("C:\\corvane\\"), 89);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    hub.state().SU_Folder = segyreadAfter(folder) ? folder : suite::programFolder() + QLatin1Char('/');
}

suite::BatchResult Run_Quellmar(Hub& hub, const QString& record, const QString& output, bool swap)
{
    const QString script = programFile(QStringLiteral("convert.sh"));
    if (hub.runner().isBusy())
        return notStarted(script, QStringLiteral("another batch is still running"));
    suite::ModuleCall call(QStringLiteral("Quellmar"));
    if (swap)
        call.arg(QStringLiteral("swap"));
    call.input(record).output(output);
    suite::BatchScript batch(hub.state().SU_Folder);
    batch.module(call);
    QString error;
    if (!batch.write(script, &error))
        return notStarted(script, error);
    BusyPointer busy(hub);
    return hub.runner().runAndWait(script, suite::programFolder());
}

} // namespace conv
