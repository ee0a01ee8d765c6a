#pragma once
// What the record tools of the Utility menu share: the SU file choice, the
// busy flag of steps that rewrite survey files, and the folders of the Seismic
// Unix modules and of the batch scripts.

#include "tellurix/ProgramState.h"

#include <QString>

#include <functional>
#include <optional>

namespace suite { class Prompts; }

namespace tlx::tools {

// Title of boxes that name no title of their own.
inline constexpr const char* kApplicationTitle = "Tellurix 5";

// The shared "Seismic Unix File selection" open dialog, starting in Data_Folder.
// std::nullopt when cancelled.
std::optional<QString> chooseSuFile(const Program_State& st, suite::Prompts& prompts);

// The path less its last three characters, followed by `suffix`; only the file
// name is shortened (a name shorter than three characters is kept whole).
QString replaceTail3(const QString& path, const QString& suffix);

// Sets Program_State::Busy and the hourglass for the length of a step.
class BusyGuard {
public:
    explicit BusyGuard(Program_State& st);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    Program_State& st_;
};

// Refuses a step while another one rewrites the survey files (shows why).
bool refuseWhenBusy(const Program_State& st, suite::Prompts& prompts);

// Result of a header rewrite of a whole SU file.
struct HeaderRewrite {
    bool ok = false;
    QString error;          // why nothing was changed (names the file)
    int ns = 0;
    qint64 traces = 0;      // whole traces rewritten
    qint64 tailBytes = 0;   // bytes after the last whole trace (kept as they were)
};

// Rewrites the trace headers of a plausible SU file (ns >= 1, dt > 0, at least
// one trace): `edit` gets the 240 header bytes of every whole trace. The file
// is written beside the target and replaces it only when everything succeeded;
// otherwise the file is unchanged. With `allowTail` a part trace after the last
// whole one keeps its length and its header bytes (fewer than 240 then) go
// through `edit` too, which must only touch words that lie inside the bytes it
// gets; without it such a file is refused.
HeaderRewrite rewriteHeaders(const QString& path, const std::function<void(QByteArray& header)>& edit,
                             bool allowTail);

// Module and script folders of a tool: the program folder unless set.
struct ToolFolders {
    QString moduleFolder;   // empty: the program folder
    QString scriptFolder;   // empty: the program folder
    QString modules() const;
    QString scripts() const;
};

} // namespace tlx::tools
