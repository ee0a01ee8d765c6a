#pragma once
// "Extract few traces from SU record": cuts a channel range (tracf) out of
// every record of an SU file with suwind, through the script SUWIND.sh written
// into the script folder (default: the program folder). The run is awaited with
// the event loop running; the output is reported as recorded only after a
// successful end with the file present. The input file is only read.

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/tools/ToolSupport.h"

#include <QObject>
#include <QString>

#include <optional>

namespace suite { class Prompts; }

namespace tlx {

// The output of an extraction: the input less its last three characters,
// followed by "_extract.SU" (rec.su -> rec_extract.SU, rec.sgy -> rec._extract.SU).
QString extractionOutputPath(const QString& input);

// A channel answer is accepted when its number (reading rule), rounded half to
// even, is not 0 and fits 16 bits; the accepted value is the number read.
std::optional<double> acceptChannel(const QString& answer);

class TraceExtraction : public QObject {
    Q_OBJECT
public:
    TraceExtraction(Program_State& st, Controls& c, suite::Prompts& prompts, QObject* parent = nullptr);

    void connectSignals();   // menu item "Extracted"
    void setModuleFolder(const QString& f) { folders_.moduleFolder = f; }
    void setScriptFolder(const QString& f) { folders_.scriptFolder = f; }
    int batchTimeoutMs = 30 * 60 * 1000;

    // The script path of the last run (for tests and messages).
    QString scriptPath() const;

public slots:
    void Extracted_Click();

private:
    std::optional<double> askChannel(const QString& prompt, const QString& preset);

    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
    tools::ToolFolders folders_;
};

} // namespace tlx
