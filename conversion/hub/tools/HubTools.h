#pragma once
// The SU file tools built into the main window `Utility`, as the procedures
// its buttons and options run (registered as actions, Registry.h):
//
//   Command19_Click  SU compression (4 to 2 bytes)         SuCompression.h
//   Command21_Click  SU decompression (2 to 4 bytes)       SuCompression.h
//   Command11_Click  SEG-Y trace extraction                SegyExtract.h
//   Command5_Click   ZIP archiving of files                ZipArchive.h
//   Command6_Click   trace replacement                     TraceReplace.h
//   Command8_Click   first-break pick editing              PickEdit.h
//   Commandp2_Click  record pick lists                     PickList.h
//   Commandp3_Click  Rayfract ASCII table                  RayfractTable.h
//   Convert_2_X_Y_Z, su2ascii2, su2Ascii, Calcul_Channel   TextExports.h
//
// Each procedure asks its questions through hub.prompts() and the shared
// dialog hub.dialog(), and hands the work to the logic of its header, which
// takes explicit inputs and never asks anything. Outputs are written beside
// their final name and put in place only when complete; a failed read or
// write names the file and the trace, and leaves no output.

#include <QIODevice>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QElapsedTimer>

#include <optional>
#include <vector>

namespace conv {

class Hub;
class Registry;

// Registers the procedures above with the main window's registry.
void registerHubTools(Registry& registry);

void Command19_Click(Hub& hub);
void Command21_Click(Hub& hub);
void Command11_Click(Hub& hub);
void Command5_Click(Hub& hub);
void Command6_Click(Hub& hub);
void Command8_Click(Hub& hub);
void Commandp2_Click(Hub& hub);
void Commandp3_Click(Hub& hub);

namespace tools {

// Line separator of message texts (Line_Break).
inline const QString kCrLf = QStringLiteral("\r\n");

// How a tool sets the shared dialog Utility.CmDialog2: what is given is set,
// the rest keeps what the previous user left (its properties are sticky).
struct DialogSetup {
    QString title;
    QString filter;
    QString fileName;                    // the preset name or pattern
    std::optional<QString> initDir;
    std::optional<int> flags;
    std::optional<int> filterIndex;
    bool cancelError = false;
};
// Shows the dialog (Open, or Save); the chosen path (the first of a multiple
// selection: all are in hub.dialog().FileNames), empty when cancelled.
QString showDialog(Hub& hub, const DialogSetup& setup, bool save = false);

// Reads exactly `count` bytes into `dst` (false when the data end earlier or
// a read fails).
bool readExactly(QIODevice& in, char* dst, qint64 count);

// A failure box (critical icon, the program's title): the reason, then
// "Nothing has been written." on a line of its own.
void showFailure(Hub& hub, const QString& reason);

// A step that keeps the event loop running: while it lives, every enabled
// button and option of the main window is disabled (and enabled again at the
// end), the mouse pointer is the hourglass, and show() puts a progress text
// into the help box Text1 (emptied at the end). yield() lets the window paint
// and answer, at most every 50 ms.
class WindowProgress {
public:
    explicit WindowProgress(Hub& hub);
    ~WindowProgress();
    WindowProgress(const WindowProgress&) = delete;
    WindowProgress& operator=(const WindowProgress&) = delete;

    void show(const QString& text);
    void yield();

private:
    Hub& hub_;
    std::vector<QPointer<QWidget>> disabled_;
    QElapsedTimer clock_;
};

} // namespace tools
} // namespace conv
