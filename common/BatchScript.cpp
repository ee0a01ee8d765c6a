/*
 * Builds POSIX sh script text from command descriptions and writes it as an executable file.
 * ModuleCall collects a command name, key=value words, bare words and optional redirections, and
 * commandText() turns them into one quoted shell command. BatchScript appends such commands, plus
 * cp, cat, rm, printf and comment lines, to lines_, and text() puts kPrologue in front of them. A
 * builder step that sees bad input calls fail(), which keeps the first reason and makes write()
 * refuse; the line is still appended so the text can be shown. Multi-stage pipelines are wrapped
 * so that each stage reports its failure on descriptor 9 to suite_check from the prologue.
 */
#include "common/BatchScript.h"

#include "common/ReplacementFile.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace suite {

namespace {

bool isSafeChar(QChar c)
{
    // Only ASCII letters and digits count, so any non-ASCII character forces quoting.
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '_': case '.': case '/': case '=': case ',': case ':': case '+': case '-':
        return true;
    default:
        return false;
    }
}

bool isPlainKey(const QString& key)
{
    // A key is written unquoted only when it is a shell name, which keeps key=value readable while
    // the value alone is quoted.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(key).hasMatch();
}

// The command word is always quoted: a bare word holding '=' would otherwise
// be taken as a variable assignment.
QString commandWord(const QString& path)
{
    // Example: it's becomes 'it'\''s', which the shell reads back as it's.
    QString q = path;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString oneLine(QString text)
{
    // CR LF is replaced first, so a Windows line end becomes one blank rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Prologue shared by every script. Each stage of a pipeline line reports
// "<stage> <status>" on descriptor 9 when it fails; suite_check then ends the
// script with the status of the first failing stage. A SIGPIPE (141) of an
// inner stage is not counted: it only means a later stage stopped reading,
// and that stage reports its own failure if it had one.
const char* const kPrologue =
    "#!/bin/sh\n"
    "# Batch of Seismic Unix modules. Every line must succeed: set -e ends the\n"
    "# script at the first failing line, and suite_check ends it when a stage of\n"
    "# a pipeline failed (the stages report their failures on descriptor 9).\n"
    "set -e\n"
    "exec 8>&1\n"
    "suite_check() {\n"
    "    # $1 line number, $2 number of stages, $3 reports \"<stage> <status> ...\"\n"
    "    suite_line=$1\n"
    "    suite_last=$2\n"
    "    suite_stage=0\n"
    "    suite_code=0\n"
    "    set -- $3\n"
    "    while [ $# -ge 2 ]; do\n"
    "        if [ \"$2\" -ne 141 ] || [ \"$1\" -eq \"$suite_last\" ]; then\n"
    "            if [ \"$suite_stage\" -eq 0 ] || [ \"$1\" -lt \"$suite_stage\" ]; then\n"
    "                suite_stage=$1\n"
    "                suite_code=$2\n"
    "            fi\n"
    "        fi\n"
    "        shift 2\n"
    "    done\n"
    "    if [ \"$suite_stage\" -ne 0 ]; then\n"
    "        echo \"line $suite_line: stage $suite_stage of the pipeline failed"
    " with exit status $suite_code\" >&2\n"
    "        exit \"$suite_code\"\n"
    "    fi\n"
    "}\n";

} // namespace

QString shellQuote(const QString& word)
{
    // An empty word is never left bare; it becomes '' so it still counts as one argument.
    bool safe = !word.isEmpty();
    for (QChar c : word) {
        if (!isSafeChar(c)) {
            safe = false;
            break;
        }
    }
    if (safe)
        return word;
    QString q = word;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString modulePath(const QString& moduleFolder, const QString& module)
{
    const QString name = module.toLower();
    QString folder = moduleFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing separators are removed, but a lone / is kept as the root.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.isEmpty())
        return name;
    if (folder == QLatin1String("/"))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// ---------------------------------------------------------------------------
// ModuleCall

ModuleCall ModuleCall::program(const QString& path)
{
    ModuleCall c(path);
    c.program_ = true;
    return c;
}

ModuleCall& ModuleCall::param(const QString& key, const QString& value)
{
    // Each word is appended together with its bare_ flag, so index i means the same word in both
    // lists; commandText() relies on this.
    words_ << key + QLatin1Char('=') + value;
    bare_ << false;
    return *this;
}

ModuleCall& ModuleCall::param(const QString& key, long long value)
{
    return param(key, QString::number(value));
}

ModuleCall& ModuleCall::param(const QString& key, double value)
{
    // QString::number always uses '.', whatever the locale; for example 2.5 gives 2.5 and 3.0
    // gives 3.
    return param(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

ModuleCall& ModuleCall::param(const QString& key, const QStringList& values)
{
    return param(key, values.join(QLatin1Char(',')));
}

ModuleCall& ModuleCall::arg(const QString& word)
{
    words_ << word;
    bare_ << true;
    return *this;
}

ModuleCall& ModuleCall::input(const QString& path)
{
    input_ = path;
    return *this;
}

ModuleCall& ModuleCall::output(const QString& path)
{
    output_ = path;
    return *this;
}

ModuleCall& ModuleCall::folder(const QString& moduleFolder)
{
    // hasFolder_ tells an explicitly empty folder, meaning the bare name, apart from no folder at
    // all.
    hasFolder_ = true;
    folder_ = moduleFolder;
    return *this;
}

QString ModuleCall::commandText(const QString& defaultFolder, bool redirections) const
{
    // A program name is used as given; a module goes through modulePath() with its own folder or
    // the script's.
    QString text = commandWord(program_ ? name_ : modulePath(hasFolder_ ? folder_ : defaultFolder, name_));
    for (int i = 0; i < words_.size(); ++i) {
        const QString& w = words_[i];
        text += QLatin1Char(' ');
        if (bare_[i]) {
            text += shellQuote(w);
            continue;
        }
        // param() always inserts '=', so eq is found. With key tracf the word key=tracf stays
        // bare, a value a b gives key='a b', and a key that is not a shell name makes the whole
        // word one quoted word.
        const int eq = w.indexOf(QLatin1Char('='));
        const QString key = w.left(eq);
        if (isPlainKey(key))
            text += key + QLatin1Char('=') + (eq + 1 < w.size() ? shellQuote(w.mid(eq + 1)) : QString());
        else
            text += shellQuote(w);
    }
    // Pipeline stages pass false here and add their own redirections, so that only the outer ends
    // of a pipeline get them.
    if (redirections) {
        if (!input_.isEmpty())
            text += QLatin1String(" <") + shellQuote(input_);
        if (!output_.isEmpty())
            text += QLatin1String(" >") + shellQuote(output_);
    }
    return text;
}

// ---------------------------------------------------------------------------
// BatchScript

void BatchScript::fail(const QString& why)
{
    // Only the first problem is kept; later failures just keep the script invalid.
    if (valid_)
        problem_ = why;
    valid_ = false;
}

BatchScript& BatchScript::module(const ModuleCall& call)
{
    return pipeline({call});
}

BatchScript& BatchScript::pipeline(const QList<ModuleCall>& calls)
{
    if (calls.isEmpty()) {
        fail(QStringLiteral("empty command line"));
        return *this;
    }
    for (const ModuleCall& c : calls)
        if (c.name().trimmed().isEmpty())
            fail(QStringLiteral("command without a name"));

    // A single command is written plainly, since set -e already ends the script with its status.
    if (calls.size() == 1) {
        lines_ << calls.front().commandText(folder_);
        return *this;
    }

    // Every stage as { cmd || echo "<stage> $?" >&9; }; see kPrologue.
    const int n = static_cast<int>(calls.size());
    QStringList stages;
    for (int i = 0; i < n; ++i) {
        const ModuleCall& c = calls[i];
        // A redirection on an inner stage is refused and then left out, because only the first
        // stage's input and the last stage's output are appended below.
        if ((i > 0 && !c.inputPath().isEmpty()) || (i < n - 1 && !c.outputPath().isEmpty()))
            fail(QStringLiteral("redirection inside a pipeline: ") + c.name());
        QString cmd = c.commandText(folder_, false);
        if (i == 0 && !c.inputPath().isEmpty())
            cmd += QLatin1String(" <") + shellQuote(c.inputPath());
        if (i == n - 1 && !c.outputPath().isEmpty())
            cmd += QLatin1String(" >") + shellQuote(c.outputPath());
        // Stages are numbered from 1, so the second stage becomes { cmd || echo "2 $?" >&9; }.
        stages << QStringLiteral("{ %1 || echo \"%2 $?\" >&9; }").arg(cmd).arg(i + 1);
    }
    // The script line this entry will occupy: every newline of the prologue plus the lines already
    // present, plus 1. With P prologue newlines and 3 earlier lines, the entry lands on line P+4.
    const int lineNo = static_cast<int>(QByteArray(kPrologue).count('\n') + lines_.size()) + 1;
    // Inside the substitution, descriptor 9 goes to the capture and standard output goes to
    // descriptor 8, the script's own output saved by exec 8>&1, so suite_status holds only the
    // stage reports. suite_check then gets the line number, the stage count and the reports.
    lines_ << QStringLiteral("suite_status=$( { %1; } 9>&1 >&8 ); suite_check %2 %3 \"$suite_status\"")
                  .arg(stages.join(QLatin1String(" | ")))
                  .arg(lineNo)
                  .arg(n);
    return *this;
}

BatchScript& BatchScript::copy(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        fail(QStringLiteral("copy without a file name"));
    // The -- ends the options, so a file name starting with '-' is not read as an option.
    lines_ << QStringLiteral("cp -- %1 %2").arg(shellQuote(from), shellQuote(to));
    return *this;
}

BatchScript& BatchScript::concat(const QStringList& inputs, const QString& to)
{
    return catLine(inputs, to, QStringLiteral(" >"));
}

BatchScript& BatchScript::append(const QStringList& inputs, const QString& to)
{
    return catLine(inputs, to, QStringLiteral(" >>"));
}

BatchScript& BatchScript::catLine(const QStringList& inputs, const QString& to, const QString& redirection)
{
    if (inputs.isEmpty() || to.isEmpty())
        fail(QStringLiteral("join without file names"));
    QString line = QStringLiteral("cat --");
    for (const QString& in : inputs) {
        if (in.isEmpty())
            fail(QStringLiteral("join of an empty file name"));
        line += QLatin1Char(' ') + shellQuote(in);
    }
    line += redirection + shellQuote(to);
    lines_ << line;
    return *this;
}

BatchScript& BatchScript::remove(const QStringList& paths)
{
    // An empty list writes no line at all.
    if (paths.isEmpty())
        return *this;
    QString line = QStringLiteral("rm -f --");
    for (const QString& p : paths) {
        if (p.isEmpty())
            fail(QStringLiteral("removal of an empty file name"));
        line += QLatin1Char(' ') + shellQuote(p);
    }
    lines_ << line;
    return *this;
}

BatchScript& BatchScript::marker(const QString& path)
{
    if (path.isEmpty())
        fail(QStringLiteral("marker without a file name"));
    // The ':' builtin does nothing, so the redirection alone creates the file, or empties it if it
    // exists.
    lines_ << QStringLiteral(": >") + shellQuote(path);
    return *this;
}

BatchScript& BatchScript::echo(const QString& text, bool toStderr)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    // The text is always single-quoted, and printf '%s\n' prints it exactly as given, even with
    // backslashes or a leading '-'.
    lines_ << QStringLiteral("printf '%s\\n' '") + q + QLatin1Char('\'')
                  + (toStderr ? QStringLiteral(" >&2") : QString());
    return *this;
}

BatchScript& BatchScript::comment(const QString& text)
{
    // Line breaks are removed so that the comment cannot continue as a command on a new line.
    lines_ << QStringLiteral("# ") + oneLine(text);
    return *this;
}

QString BatchScript::text() const
{
    QString t = QString::fromLatin1(kPrologue);
    for (const QString& l : lines_)
        t += l + QLatin1Char('\n');
    return t;
}

bool BatchScript::write(const QString& path, QString* error) const
{
    // An invalid script writes no file and returns the first recorded problem.
    if (!valid_) {
        if (error)
            *error = problem_;
        return false;
    }
    // The file is replaced through replaceFileWith(), which fills error when it fails.
    if (!replaceFileWith(path, text().toUtf8(), error))
        return false;
    // The mode is rwxr-xr-x, so the script can also be run directly rather than only through
    // /bin/sh.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                    | QFile::ExeOther);
    return true;
}

} // namespace suite
