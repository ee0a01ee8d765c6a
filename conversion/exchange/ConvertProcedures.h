#pragma once
// The Conversion window's logic: its mode table (captions, input dialogs,
// proposed output names), the input checks, and the six conversions it runs
// on "Convert" (KGS integer, KGS floating and SU to KGS in own code; SEG-D,
// SEG-Y and SU to SEG-Y through convert.sh of Seismic Unix modules).
//
// Each conversion reads the two path texts as the boxes hold them, writes
// Input_File and Output_File, asks and reports through the hub's prompts and
// writes its output under a temporary name that takes the output's name only
// when the output is complete and checked: a failure leaves an earlier output
// as it was.

#include "conversion/exchange/KgsFormat.h"

#include <QString>

#include <optional>

namespace conv {

class Hub;

namespace code {
inline const QString KGSI2SU = QStringLiteral("KGSI2SU");
inline const QString KGS2SU = QStringLiteral("KGS2SU");
inline const QString SU2KGS = QStringLiteral("SU2KGS");
inline const QString SEGD2SU = QStringLiteral("SEGD2SU");
inline const QString SEGY2SU = QStringLiteral("SEGY2SU");
inline const QString SU2SEGY = QStringLiteral("SU2SEGY");
} // namespace code

// The window's caption for a mode code; empty for a code outside the table.
QString convertCaption(const QString& code);

// The input dialog of a mode and the output name it proposes.
struct InputChoice {
    QString title;
    QString filter;     // CmDialog2 filter text
    QString preset;     // the dialog's file name
    int cut = 3;        // characters taken off the chosen name ...
    QString extension;  // ... before this is added
};
std::optional<InputChoice> inputChoiceFor(const QString& code);
// `name` less its last `cut` characters, followed by `extension`.
QString proposedOutput(const QString& name, int cut, const QString& extension);

// How a conversion ended.
enum class Outcome {
    Stopped,   // a check failed or the conversion failed: the window stays as it was
    Done,      // converted; the window stays open
    Closed,    // converted and the result box shown: the window closes
};

class ConvertProcedures {
public:
    explicit ConvertProcedures(Hub& hub) : hub_(hub) {}

    // Progress of the KGS conversions (trace i of n).
    void setProgress(kgs::Progress progress) { progress_ = std::move(progress); }

    // The conversion of the code, compared in the window's order; Stopped for
    // a code outside the table. `littleEndian` is the window's byte-order choice.
    Outcome run(const QString& code, const QString& input, const QString& output, bool littleEndian);

    Outcome Convert_KGSI_2_SU(const QString& input, const QString& output);
    Outcome Convert_KGS_2_SU(const QString& input, const QString& output);
    Outcome Convert_SU_2_KGS(const QString& input, const QString& output);
    Outcome Convert_SEGD_2_SU(const QString& input, const QString& output);
    Outcome Convert_SEGY_2_SU(const QString& input, const QString& output, bool littleEndian);
    Outcome Convert_SU_2_SEGY(const QString& input, const QString& output);

    // The input checks; true when they pass. Input_File and Output_File take
    // the two texts. `suToKgs`: an unreadable input gives that conversion's
    // "File conversion error".
    bool inputChecks(const QString& input, const QString& output, bool suToKgs = false);

    // The source depth question: its leading number rounded half to even
    // (Cancel or no number: 0); std::nullopt (after a message) when it does
    // not fit 32 bits.
    std::optional<qint32> askSourceDepth();

    // The folder of convert.sh: Work_Folder, the program folder when empty.
    QString batchFolder() const;

private:
    Outcome kgsToSu(const QString& input, const QString& output, bool integer);
    Outcome moduleToSu(const QString& module, const QString& startFailure, bool segd, bool littleEndian);
    void message(const QString& text);
    void resultBox();

    Hub& hub_;
    kgs::Progress progress_;
};

} // namespace conv
