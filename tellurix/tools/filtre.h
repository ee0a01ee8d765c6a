#pragma once
// The filter window "Filter module": passes one SU file through sufilter and/or
// sugain. It proposes the survey's field record as input and "<input less its
// last three characters>_flt.su" as output, derives default corner frequencies
// from the input's sample interval, checks the boxes, shows the command line for
// confirmation, writes it as a batch script (filtre.sh, a bare name in the
// script folder) and runs it. The run is awaited with the event loop running;
// the result is reported only after its end, a second start is refused
// meanwhile, and closing the window stops it.

#include "tellurix/tools/Filtering.h"
#include "tellurix/tools/ToolSupport.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace suite {
class BatchRunner;
class Prompts;
struct BatchResult;
}

namespace tlx {

struct Program_State;
class filtre;

// The main program's hold on the one filter window of a run, and the folders
// its batches use.
struct FilterWindowSlot {
    QPointer<filtre> window;
    tools::ToolFolders folders;
};

class filtre : public QDialog {
    Q_OBJECT
public:
    filtre(Program_State& state, suite::Prompts& prompts, const tools::ToolFolders& folders,
           QWidget* parent = nullptr);
    ~filtre() override;

    // "Data filtering" and the toolbar's "filtre": shows the window once per run
    // (loaded anew after it was closed), else brings it forward.
    static filtre* Show_Filter(FilterWindowSlot& slot, Program_State& state, suite::Prompts& prompts,
                               QWidget* owner);

    // Procedures and event handlers.
    void Form_Load();
    void Nyquist();
    void R_Nyquist();
    void Check_Click(int box);   // 1 .. 4
    void Command2_Click();       // "Input File"
    void Text1_DblClick();
    void Text2_DblClick();
    void Command1_Click();       // "Start processing"
    void END_Click();            // "EXIT"

    int filterType() const { return Filter_Type; }
    bool isRunning() const;
    // The batch file of the last start, as written.
    const QString& batchPath() const { return batchPath_; }

    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label5 = nullptr;
    QWidget* Line1 = nullptr;
    QWidget* Line2 = nullptr;
    QWidget* Line3 = nullptr;
    QWidget* Line4 = nullptr;
    QWidget* Line5 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* END = nullptr;
    QPushButton* Command1 = nullptr;

signals:
    // A run of the batch ended and its result was shown (ok: the output is complete).
    void processingEnded(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void message(const QString& text, bool failure = false);
    std::optional<QString> chooseFile(const QString& title, const QString& filter);
    QString batchFile(const QString& name) const;
    void Batch_Ended(const suite::BatchResult& result);

    Program_State& st_;
    suite::Prompts& prompts_;
    tools::ToolFolders folders_;
    int Filter_Type = BandPass;
    suite::BatchRunner* runner_ = nullptr;
    QString input_, output_, outputShown_;   // of the run going on
    QString batchPath_;
};

} // namespace tlx
