#pragma once
// What the SU file tool windows need of the program that shows them.
//
// The windows are built once and shown by three programs: the conversion
// utility (every window), tellurix (trace extraction, subtraction, resize,
// editor) and pressel3 (editor). A window talks to its program only through
// this host: box titles, prompts, the dialogs' initial folder, the line break
// of help texts, the state fields the windows read and write (each program
// keeps its own widths), the hourglass, the refusal of a step while another
// one runs, the module batches and the editor window.
//
// Hosts: ConversionToolHost (conversion/sutools/hosting, over Global_State),
// TellurixToolHost (tellurix/window, over Program_State), and the pressel3
// flavour of the editor (PlainToolHost below, no file state).

#include "common/BatchRunner.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace suite { class Prompts; }

namespace sutools {

enum class Flavour { Conversion, Tellurix, Pressel3 };

// State fields the windows hand on (each host stores the ones it has and
// ignores the others; a field it lacks reads empty or 0).
enum class TextField {
    Current_File,   // conversion: the file handed from tool to tool
    Work_Folder,    // conversion: initial folder of the dialogs (ends with '/')
    Input_File,
    Output_File,
    Editor_File,    // the file the editor window opens when it loads
    Raw_SU_File,    // tellurix: the survey's field SU file
    Batch_File,
};
enum class NumberField {
    SU_ns,          // conversion 32-bit, tellurix 16-bit
    SU_dt,          // 16-bit
    SU_ntr,         // 32-bit
    SU_ns_Long,     // tellurix 32-bit
    SU_Trace_Pos,   // 64-bit
    Nb_Channels,    // conversion 16-bit
    First_Trace,    // conversion 32-bit
    Last_Trace,     // conversion 32-bit
    Nb_SU_Files,    // conversion 16-bit
};
enum class ListField { Addition_Names, Addition_Paths };

class SuToolHost {
public:
    virtual ~SuToolHost() = default;

    virtual Flavour flavour() const = 0;
    virtual suite::Prompts& prompts() = 0;
    // Title of the program's message boxes ("Dodaror Uvav ador Ezarava 1.0",
    // Program_Title "Tellurix 5.1").
    virtual QString messageTitle() const = 0;
    // Title of boxes that name none (the application title: "Varnel",
    // "Tellurix 5", "Pressel3").
    virtual QString untitledTitle() const = 0;
    // Initial folder of the file dialogs (Work_Folder, Data_Folder, none).
    virtual QString dialogFolder() const = 0;
    // Line break inside message texts (CR LF; tellurix LF CR).
    virtual QString lineBreak() const = 0;
    // Owner of the windows (centred on it); may be null.
    virtual QWidget* owner() const { return nullptr; }

    // State fields; writes are cut to the host's width.
    virtual QString text(TextField) const { return QString(); }
    virtual void setText(TextField, const QString&) {}
    virtual qint64 number(NumberField) const { return 0; }
    virtual void setNumber(NumberField, qint64) {}
    virtual QStringList list(ListField) const { return {}; }
    virtual void setList(ListField, const QStringList&) {}

    // Channels per record of an SU file (the program's record probe, which
    // shows its own warnings and also sets the sampling fields); std::nullopt
    // when the program has none or the file cannot be read.
    virtual std::optional<int> recordChannels(const QString& path) { (void)path; return std::nullopt; }

    // Work_Folder := the folder of an existing file (with the program's
    // warning when it holds a blank); nothing in programs without it.
    virtual void Check_Folder_Name(const QString& path) { (void)path; }

    // The main window's pointer: the hourglass while a tool writes files.
    virtual void setBusy(bool busy) = 0;
    // True, after saying why, when a step that touches files or runs a batch
    // is still going somewhere in the program.
    virtual bool refuseWhenBusy() = 0;

    // Runs a module batch file written just before, awaited with the event
    // loop running (showMode 0 hidden, 1 shown, 2 minimised, as the program
    // shows its batches). A failure is reported by the host in a message box
    // (the script and the modules' error output); the result is returned.
    virtual suite::BatchResult runBatch(const QString& batchFile, int showMode) = 0;

    // The text editor window, shown modeless on Editor_File (false when the
    // program has none).
    virtual bool canShowEditor() const { return false; }
    virtual void showEditor() {}
};

// Sets the hourglass for the lifetime of the guard.
class HostBusy {
public:
    explicit HostBusy(SuToolHost& host) : host_(host) { host_.setBusy(true); }
    ~HostBusy() { host_.setBusy(false); }
    HostBusy(const HostBusy&) = delete;
    HostBusy& operator=(const HostBusy&) = delete;

private:
    SuToolHost& host_;
};

} // namespace sutools
