#pragma once
// Batch scripts of Seismic Unix modules, built from a structured list of
// commands and written as POSIX sh scripts (batch.sh, swd.sh, convert.sh ...).
//
// Nothing is pasted into the script as text: every program path, file path and
// typed value becomes exactly one shell word, single-quoted whenever it holds
// anything outside A-Za-z0-9_./=,:+- (a ' inside becomes '\''), so a file name
// with blanks, quotes, ';', '$(...)', backticks or '&' is only ever a name.
//
// Failure handling of the script: it runs under `set -e`, so the first failing
// line ends it with that line's exit status. A pipeline is written so that
// every stage reports its own failure (the shell has no pipefail): each stage
// runs as `{ cmd || echo "<stage> $?" >&9; }`, the reports are collected
// through a command substitution, and `suite_check` ends the script with the
// status of the first reported stage, after naming the stage on standard error.
// So "exit code 0" means every command of every line succeeded.
//
// Example:
//   BatchScript s(moduleFolder);
//   s.pipeline({ModuleCall("suwind").input(in).param("key", "tracf")
//                                   .param("min", 1).param("max", 4),
//               ModuleCall("sushw").param("key", "tracl").param("a", 1)
//                                  .output(out)});
//   s.remove({tmp});
//   s.marker("done.tmp");
//   if (!s.write(folder + "/batch.sh", &err)) ...

#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>

namespace suite {

// Quotes one shell word: unchanged when it only holds A-Za-z0-9_./=,:+-
// (and is not empty), else in single quotes with ' written as '\''.
QString shellQuote(const QString& word);

// One command of a line: a Seismic Unix module (name written in lower case,
// prefixed with the module folder) or a plain program (path written as given).
class ModuleCall {
public:
    ModuleCall() = default;
    // A module by name ("SUWIND" is written as suwind).
    explicit ModuleCall(const QString& module) : name_(module) {}
    // A plain program: its name or path is written exactly as given, without
    // module folder and without lower-casing.
    static ModuleCall program(const QString& path);

    // key=value parameter; the key is written as given when it is a plain
    // identifier, the value is one quoted word. An empty value gives "key=".
    ModuleCall& param(const QString& key, const QString& value);
    ModuleCall& param(const QString& key, const char* value) { return param(key, QString::fromUtf8(value)); }
    ModuleCall& param(const QString& key, long long value);
    ModuleCall& param(const QString& key, int value) { return param(key, static_cast<long long>(value)); }
    ModuleCall& param(const QString& key, double value);   // shortest '.' text
    // A comma list value: key=a,b,c (one word).
    ModuleCall& param(const QString& key, const QStringList& values);
    // A bare word argument (e.g. "swap"), one quoted word.
    ModuleCall& arg(const QString& word);
    // Standard input from a file ("<" path); only the first stage of a pipeline.
    ModuleCall& input(const QString& path);
    // Standard output into a file (">" path); only the last stage of a pipeline.
    ModuleCall& output(const QString& path);
    // Module folder for this call only (overrides the script's folder); an
    // explicitly empty folder means the bare name, found through PATH.
    ModuleCall& folder(const QString& moduleFolder);

    const QString& name() const { return name_; }
    bool isProgram() const { return program_; }
    const QString& inputPath() const { return input_; }
    const QString& outputPath() const { return output_; }
    // The words after the command name (parameters and bare arguments, unquoted).
    const QStringList& words() const { return words_; }

    // The command as shell text (without redirections when `redirections` is
    // false), using `defaultFolder` unless the call has its own folder.
    QString commandText(const QString& defaultFolder, bool redirections = true) const;

private:
    QString name_;
    bool program_ = false;
    bool hasFolder_ = false;
    QString folder_;
    QStringList words_;      // "key=value" or a bare word, unquoted
    QList<bool> bare_;       // per word: a bare argument (not key=value)
    QString input_;
    QString output_;
};

// The full module path as written in a script: the folder (backslashes become
// slashes, one separator) followed by the lower-case module name; the bare
// lower-case name when the folder is empty. Not quoted.
QString modulePath(const QString& moduleFolder, const QString& module);

class BatchScript {
public:
    explicit BatchScript(const QString& moduleFolder = QString()) : folder_(moduleFolder) {}

    void setModuleFolder(const QString& folder) { folder_ = folder; }
    const QString& moduleFolder() const { return folder_; }

    // One line: a single module or program call.
    BatchScript& module(const ModuleCall& call);
    // One line: calls chained with " | ". The first may have an input file,
    // the last an output file; a redirection on an inner stage is refused
    // (the line is written with that redirection left out and isValid() is false).
    BatchScript& pipeline(const QList<ModuleCall>& calls);
    // cp -- from to
    BatchScript& copy(const QString& from, const QString& to);
    // cat -- a b ... > to   (the join of "copy /b a + b to")
    BatchScript& concat(const QStringList& inputs, const QString& to);
    // cat -- a b ... >> to   (appends to an existing file: "copy /b to + a to")
    BatchScript& append(const QStringList& inputs, const QString& to);
    // rm -f -- paths...
    BatchScript& remove(const QStringList& paths);
    BatchScript& remove(const QString& path) { return remove(QStringList{path}); }
    // : > path   (an empty marker file)
    BatchScript& marker(const QString& path);
    // printf '%s\n' text   (a message on standard output; or standard error)
    BatchScript& echo(const QString& text, bool toStderr = false);
    // # text   (line breaks in the text become blanks)
    BatchScript& comment(const QString& text);

    bool isEmpty() const { return lines_.isEmpty(); }
    int lineCount() const { return lines_.size(); }
    // False when a call was built wrongly (a redirection inside a pipeline, an
    // empty module name, an empty path); the text then still holds the other lines.
    bool isValid() const { return valid_; }
    const QString& problem() const { return problem_; }

    // The command lines alone, one per entry, as written (for display).
    const QStringList& lines() const { return lines_; }
    // The whole script: header, set -e, the helper, the lines. LF line ends.
    QString text() const;

    // Writes text() to `path` (replacing an earlier file; written beside it
    // and renamed). False with a message in `error` on failure or when !isValid().
    bool write(const QString& path, QString* error = nullptr) const;

private:
    void fail(const QString& why);
    BatchScript& catLine(const QStringList& inputs, const QString& to, const QString& redirection);
    QString folder_;
    QStringList lines_;
    bool valid_ = true;
    QString problem_;
};

} // namespace suite
