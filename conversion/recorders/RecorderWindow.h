#pragma once
// What the converter windows of conversion/recorders/ share: building their
// controls (object names are the form's control names), reading numbers from
// their boxes with the window's range checks, the output dialog, the failure
// and end boxes, and running a RecordJob with the hourglass.
//
// A window keeps its event procedures (Select_i, Command1_Click ...) short:
// the work is in RecordPick, RecordConversion and the decoders.

#include "conversion/hub/Hub.h"
#include "conversion/recorders/RecordConversion.h"
#include "conversion/recorders/RecordPick.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace conv {

class RecorderWindow : public QWidget {
    Q_OBJECT
public:
    Hub& hub() { return hub_; }

protected:
    RecorderWindow(Hub& hub, const QString& caption);

    Global_State& state() { return hub_.state(); }
    suite::Prompts& prompts() { return hub_.prompts(); }
    // Line_Break, or CR LF before the main window has set it.
    QString lineBreak() const;
    // The lines of an information box, each followed by a line break.
    QString linesText(std::initializer_list<const char*> lines) const;

    // --- building (rows of a two-column grid) --------------------------------
    QPushButton* addButton(const char* name, const QString& caption, int row, int column = 0, int columnSpan = 2);
    // A labelled text box: label in column 0, box in column 1. `labelName`
    // may be null (the form did not name it).
    QLineEdit* addBox(const char* name, const char* labelName, const QString& label, const QString& text,
                      const QString& toolTip, int row);
    QLineEdit* addText(const char* name, const QString& text, const QString& toolTip, int row, int column = 1,
                       int columnSpan = 1);
    QLabel* addLabel(const char* name, const QString& text, int row, int column = 0, int columnSpan = 1);
    QListWidget* addList(const char* name, int row, int rowSpan = 1);
    QProgressBar* addProgress(const char* name, int row, bool visible);
    QGroupBox* addFrame(const char* name, const QString& caption, int row);
    QRadioButton* addOption(QGroupBox* frame, const char* name, const QString& caption, bool checked,
                            bool enabled = true, const QString& toolTip = QString());
    QCheckBox* addCheck(QGroupBox* frame, const char* name, const QString& caption, bool checked);
    // Fixed border: the window keeps the size its controls need.
    void finishLayout(bool fixedSize = true);
    // Shown first at the centre of the screen (or of the main window, `onOwner`).
    void centreOnShow(bool onOwner = false);
    void showEvent(QShowEvent* event) override;
    // Double-click on a text box runs `run`.
    void onDoubleClick(QLineEdit* box, std::function<void()> run);
    // Typed keys pass Key_Filter with `allowed` (backspace allowed).
    void filterKeys(QLineEdit* box, const QString& allowed);

    // --- reading boxes ---------------------------------------------------------
    // A box and the label its failures name.
    struct Box {
        QLineEdit* edit = nullptr;
        QString label;
    };
    // What a conversion reads from its boxes: channels and samples 1 to 32767,
    // the interval 0 to 32767 (not read when interval.edit is null) and records
    // 1 to 32767. Sets Nb_Channels, SU_ns, SU_dt and Output_File and gives the
    // job of `decoder` on `entries` into `output`; std::nullopt after the
    // failure box naming the first box that does not fit.
    std::optional<RecordJob> readRecordJob(const rec::RecordDecoder& decoder, const QStringList& entries,
                                           const Box& channels, const Box& samples, const Box& interval,
                                           const Box& records, const QString& output,
                                           const QString& suffix = QString());
    // The box's number (the suite's reading rule), rounded halves to even,
    // within min .. max; std::nullopt after the failure box naming the label.
    std::optional<qint32> wholeBox(QLineEdit* box, const QString& label, qint64 min, qint64 max,
                                   const QString& suffix = QString());
    double numberBox(const QLineEdit* box) const;

    // --- dialogs and boxes ---------------------------------------------------
    // The shared dialog as an output chooser (a file that may not exist yet):
    // title, filter, preset name, initial folder. The chosen path, or
    // std::nullopt on Cancel (nothing changes).
    std::optional<QString> chooseOutput(const QString& title, const QString& filter, const QString& preset,
                                        const QString& initialFolder);
    // The standard output dialog ("SU File name selection", SU files); the
    // chosen path goes into `box`, Cancel changes nothing.
    void chooseSuOutput(QLineEdit* box, const QString& initialFolder);
    // A pick into the window's list: appended, the list's total in `count`.
    static void listPick(const RecordPick& pick, QListWidget* list, QLineEdit* count);
    // The proposal's values into the boxes (null boxes are skipped) and its
    // problems in one box naming `file`.
    void showProposal(const QString& file, const rec::Proposal& p, QLineEdit* channels, QLineEdit* samples,
                      QLineEdit* interval);
    // The failure box: "File conversion error N° " ... under the default title.
    virtual void showFailure(const ConversionOutcome& out, const QString& suffix = QString());
    // Runs the job with the hourglass; shows the failure box itself and returns
    // the outcome (the caller shows its end message on success).
    ConversionOutcome runJob(RecordJob& job, const QString& failureSuffix = QString());
    // A progress report that moves `bar` from 1 to the number of entries.
    static std::function<void(const ConversionProgress&)> progressOn(QProgressBar* bar);
    // The pick of ABEM, Bison 5000 and McSEIS-3: the chosen files into `list`
    // (its total in `count`), the output proposal from the first one into
    // `output`, Input_File = the header file (headerFileOf), which is returned;
    // std::nullopt on Cancel.
    std::optional<QString> pickWithHeader(const RecordPickRules& rules, QListWidget* list, QLineEdit* count,
                                          QLineEdit* output);
    // What `decoder` proposes from a header file; std::nullopt after a box
    // naming the file when it cannot be read.
    std::optional<rec::Proposal> probeFile(const rec::RecordDecoder& decoder, const QString& path);
    // The problems of a proposal, one box naming the file (nothing when none).
    void reportProblems(const QString& path, const QStringList& problems);

    Hub& hub_;
    QGridLayout* grid_ = nullptr;

private:
    enum class Placement { System, Screen, Owner } placement_ = Placement::System;
};

} // namespace conv
