#pragma once
// The ASCII sample-table and ground-radar converter windows of the conversion
// utility (form names as object names, registered by registerRecorders):
//   XASCII2SU  one text file per trace         ASCII2SU  one comma-separated table
//   DT1        EKKO DT1 profiles                Radar_F   RAMAC profiles
//   DZT2       the two-step GSSI DZT guide      DZT       GSSI DZT decoded directly
// The main window shows XASCII2SU or ASCII2SU after its ASCII question, and
// DT1, DZT2 and Radar_F from its hidden "Radar files to SU" frame; DZT2's
// step 2 shows ASCII2SU; nothing shows DZT.
//
// Each event procedure is a short call into the decoders (RadarDecoders.h),
// RecordConversion (the tables) and RadarConversion (the profiles).

#include "common/Prompts.h"
#include "conversion/recorders/RadarConversion.h"
#include "conversion/recorders/RecorderWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace conv {

// What the radar and table windows share.
class RadarWindow : public RecorderWindow {
    Q_OBJECT
protected:
    RadarWindow(Hub& hub, const QString& caption, const char* formName);

    // An event procedure run with this window as the owner of its dialogs and
    // message boxes (so they come up over it, and it stays in front after).
    template <class W>
    std::function<void()> owned(void (W::*procedure)())
    {
        return [this, procedure] {
            const suite::PromptsOwner owner(prompts(), this);
            (static_cast<W*>(this)->*procedure)();
        };
    }

    // While the box's value (rounded, halves to even) is 0: the input box
    // `prompt` with `preset` (the box's own text when null), whose answer the
    // box then shows. Then the value within min .. max (else the failure
    // box). std::nullopt when cancelled or out of range.
    std::optional<qint32> askedBox(QLineEdit* box, const QString& label, const QString& prompt, const QString& preset,
                                   qint64 min, qint64 max);
    // True when `output` does not exist or the user answers Yes to
    // `question`; No leaves the file as it is and ends the step.
    bool mayReplace(const QString& output, const QString& question);
    // "Verify your parameters..." (critical icon).
    void verifyParameters();
    // The failure box under the program's message title.
    void showFailure(const ConversionOutcome& out, const QString& suffix = QString()) override;
    // A file that cannot be read: one box naming it.
    void cannotRead(const QString& path, const QString& why);
    // The file's bytes; std::nullopt after cannotRead().
    std::optional<QByteArray> fileBytes(const QString& path, qint64 maxBytes = -1);
    // "Input file does not exists!" when `input` is missing, then mayReplace()
    // with "Outfile name already exists, kill this file ?"; true to go on.
    bool inputAndOutputReady(const QString& input, const QString& output);
    // The profile conversion under the busy pointer, its progress shown on
    // `bar` (hidden again afterwards when `hideBar`); a failure is shown.
    ConversionOutcome runProfileJob(ProfileJob& job, QProgressBar* bar, bool hideBar = false);
    // "SU file selection" (SU files, from the work folder, multi-select flag
    // as shipped): the chosen path goes into `box` and the output file;
    // Cancel changes nothing.
    void chooseRadarOutput(QLineEdit* box);
    // A check box on its own grid row.
    QCheckBox* addTick(const char* name, const QString& caption, int row);
    // The header text box of DT1 and Radar_F.
    QPlainTextEdit* addHeaderBox(const char* name, int row);
    // "Conversion OK! " + output + " has been recorded" (+ the non-number line).
    void conversionOk(const QString& output, const ConversionOutcome& out);
};

// One text file per trace ("ASCII to SU").
class XAscii2Su final : public RadarWindow {
    Q_OBJECT
public:
    explicit XAscii2Su(Hub& hub);
    void Command1_Click();    // input selection (the shared record-file pick)
    void Command2_Click();    // output dialog (disabled as shipped)
    void Command3_Click();    // convert_xascii
    void Command5_Click();    // information box
    void convert_xascii();

private:
    QPushButton* Command2;
    QLineEdit *Text2, *Text3, *Text4, *Text5;
    QListWidget* List1;
    QCheckBox* Check1;
    QProgressBar* ProgressBar1;
};

// One comma-separated table, a column per trace ("ASCII to SU").
class Ascii2Su final : public RadarWindow {
    Q_OBJECT
public:
    explicit Ascii2Su(Hub& hub);
    void Command1_Click();    // input selection (DZT defaults with Check1)
    void Command2_Click();    // output dialog
    void Command3_Click();    // convert_ascii
    void Command5_Click();
    void convert_ascii();

private:
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
    QCheckBox* Check1;
    QProgressBar* ProgressBar1;
};

// EKKO DT1 profile ("Radar EKKO DT1 to SU").
class Dt1 final : public RadarWindow {
    Q_OBJECT
public:
    explicit Dt1(Hub& hub);
    void Choix_IP();          // Command1, Text1 double click
    void Choix_OP();          // Text2 double click (Command2 has no handler)
    void Command3_Click();    // conversion
    void Command5_Click();
    void Close_form();

private:
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8;
    QPlainTextEdit* RichTextBox1;
    QProgressBar* ProgressBar1;
};

// RAMAC profile ("RAMAC  file conversion").
class RadarF final : public RadarWindow {
    Q_OBJECT
public:
    explicit RadarF(Hub& hub);
    void Lit_RAMAC();         // Command3, Text1 double click
    void Text1_Change();      // Text5 follows Text1
    void Command1_Click();    // conversion
    void Close_form();

private:
    std::optional<qint16> samplingRate();
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8;
    QPlainTextEdit* RichTextBox1;
    QProgressBar* ProgressBar1;
};

// The two-step DZT guide ("GSSI DZT file conversion").
class Dzt2 final : public RadarWindow {
    Q_OBJECT
public:
    explicit Dzt2(Hub& hub);
    void Command3_Click();    // step 1: starts sembric
    void Command1_Click();    // step 2: shows ASCII2SU
    // The picture of the export settings (Picture1).
    static QImage exportSettingsImage();

private:
    QLabel* Picture1;
};

// GSSI DZT decoded directly ("GSSI Radar DZT to SU").
class Dzt final : public RadarWindow {
    Q_OBJECT
public:
    explicit Dzt(Hub& hub);
    void Form_Load();         // Combo1: "8", "16", "32", none selected, reading "16"
    void Choix_IP();          // Command1, Text1 double click
    void Choix_OP();          // Command2, Text2 double click
    void Text8_Change();      // rescales Text3 and Text5
    void Command3_Click();    // conversion
    void Command5_Click();
    // Bytes per sample of the Combo1 selection: "8" 1, "16" 2, "32" 4, none 2.
    int sampleBytes() const;

private:
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;
    QComboBox* Combo1;
    QProgressBar* ProgressBar1;
};

} // namespace conv
