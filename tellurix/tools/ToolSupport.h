#pragma once
// What the record tools of the Utility menu share: the SU file choice, the
// busy flag of steps that rewrite survey files, and the folders of the Seismic
// Unix modules and of the batch scripts.

#include "common/FileHelpers.h"
#include "common/SuRewrite.h"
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

// Header rewrites of a whole SU file through a temporary file (common/SuRewrite.h).
using HeaderRewrite = suite::HeaderRewrite;
using suite::rewriteHeaders;

// Module and script folders of a tool: the program folder unless set.
struct ToolFolders {
    QString moduleFolder;   // empty: the program folder
    QString scriptFolder;   // empty: the program folder
    QString modules() const;
    QString scripts() const;
};

} // namespace tlx::tools
