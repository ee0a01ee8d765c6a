#pragma once
// Starting the suite's programs, outside programs and documents.
//
// Programs are looked up in the program folder (the folder of the running
// executable) by a case-insensitive name without ".exe", and started detached
// with an argument list (never one command string), with the program folder as
// working folder. Documents and web addresses open with the desktop's default
// application. Both go through a small `Launcher` interface so that tests can
// record the starts instead of really opening viewers.
//
// A failed start is reported as a result (ok + the resolved path); the caller
// shows its own message, e.g. "Unable to shell application:" + path.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace suite {

// ---------------------------------------------------------------------------
// Program folder

// The program folder: QCoreApplication::applicationDirPath(), unless a test
// has set another one with setProgramFolder(). Never ends with a slash.
QString programFolder();

// Overrides the program folder (tests); an empty text restores the default.
void setProgramFolder(const QString& folder);

// True when the current user can create files in the program folder (the
// programs write their batch files there; stands in for the administrator check).
bool programFolderWritable();

// ---------------------------------------------------------------------------
// Name resolution

// Resolves a program name as the original programs spelled it:
//   "\conversion.EXE", "/conversion", "conversion", "Conversion.exe"
//                                   -> <folder>/conversion (real spelling on disk)
//   "segd\Tervolk.EXE"              -> <folder>/segd/tervolk (each component
//                                      matched case-insensitively)
//   "pressel2"                      -> <folder>/pressel3 when no pressel2 exists
//   "C:\any\where\rename.exe"       -> <folder>/rename (a Windows drive path is
//                                      looked up by its file name in the folder)
//   "<an existing absolute folder>/x" -> x looked up in that folder
// Backslashes become slashes; a trailing ".exe" is dropped in any case.
// `found` (optional) tells whether an existing file was found. When nothing is
// found the result is still the path that was looked for, for the message.
// `folder` empty = programFolder().
QString resolveProgram(const QString& name, const QString& folder = QString(),
                       bool* found = nullptr);

// ---------------------------------------------------------------------------
// Launching

// The platform side of starting things; replace it in tests.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` detached with `arguments`, in `workingFolder`.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder) = 0;
    // Opens a document or web address with the desktop default application.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The real one: QProcess::startDetached and QDesktopServices::openUrl.
class DesktopLauncher final : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
    bool openUrl(const QUrl& url) override;
};

// Test double: records every start and answers with the preset results.
class RecordingLauncher final : public Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    std::vector<Start> starts;
    std::vector<QUrl> urls;
    bool startResult = true;
    bool openResult = true;

    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
    bool openUrl(const QUrl& url) override;
};

// The launcher used by startProgram() and openDocument(): a DesktopLauncher
// unless replaced. setLauncher(nullptr) restores the desktop one; the caller
// keeps ownership of what it passes. Returns the previous launcher.
Launcher& launcher();
Launcher* setLauncher(Launcher* l);

// Installs a launcher for the lifetime of the guard (tests).
class ScopedLauncher {
public:
    explicit ScopedLauncher(Launcher& l) : previous_(setLauncher(&l)) {}
    ~ScopedLauncher() { setLauncher(previous_); }
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    Launcher* previous_;
};

struct StartResult {
    bool ok = false;
    QString path;   // the resolved program path (or the document/URL text)
};

// Resolves `name` in the program folder and starts it detached with
// `arguments`, working folder = program folder. ok is false when the program
// does not exist, is not executable or does not start.
StartResult startProgram(const QString& name, const QStringList& arguments = {});

// Opens a document (a local path; "\" becomes "/") or a web address
// ("http://", "https://", "mailto:", "file:" or a bare "www." address) with the
// desktop default application. A local file that does not exist is a failure
// and nothing is launched.
StartResult openDocument(const QString& pathOrUrl);

// The URL openDocument() would open for a text (empty URL when it cannot be one).
QUrl documentUrl(const QString& pathOrUrl);

} // namespace suite
