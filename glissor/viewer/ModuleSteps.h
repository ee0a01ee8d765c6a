#pragma once
// AGC and band-pass filtering of the file on display through the Seismic Unix
// modules sugain and sufilter: a one-line script in the program folder
// (agc.sh, filter.sh), run and awaited; the module writes a temporary file
// beside the output, which replaces the output (LINE1_agc.su, LINE1_fil.su)
// only when the module ended well and wrote whole traces, as many as the
// input has. The display then switches to the output.

#include "glissor/viewer/ViewerState.h"

#include "common/BatchRunner.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace suite { class Prompts; }

namespace gls {

// The output of a step: the final ".su" (any case) replaced by
// `suffix` + ".su"; empty when the path does not end in ".su".
QString moduleOutputName(const QString& input, const QString& suffix);

// The AGC window typed: a number other than 0 (the whole text), else nullopt.
std::optional<double> agcWindow(const QString& answer);
// The four corner frequencies typed: exactly four numbers separated by commas,
// none negative, none smaller than the one before; else nullopt.
std::optional<std::array<double, 4>> filterCorners(const QString& answer);

class ModuleSteps {
public:
    // `programFolder`: where the scripts are written and the modules found.
    ModuleSteps(Viewer_State& state, suite::Prompts& prompts, const QString& programFolder);

    // True when the display must switch to the new file (SU_Path changed).
    bool Apply_AGC();
    bool Apply_Filter();

    bool busy() const { return busy_; }
    const QString& lastScript() const { return lastScript_; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    static QString busyMessage();

private:
    bool ready();
    bool run(const QString& scriptName, const QString& suffix, const QString& module,
             const QList<QPair<QString, QString>>& params);

    Viewer_State& st_;
    suite::Prompts& prompts_;
    QString folder_;
    suite::BatchRunner runner_;
    bool busy_ = false;
    QString lastScript_;
    int timeoutMs_ = -1;
};

} // namespace gls
