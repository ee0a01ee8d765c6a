#pragma once
// The SEG-Y window's logic: the record selection with its sniff and byte-order
// probe, the output-name choice, the conversion of one or several records into
// one SU file, the quick conversion, the test conversion, and the help text.
//
// The window's boxes are handed in as SegyBoxes (texts as the boxes hold
// them); the procedures change them and call `refresh` whenever the window
// should show a change while a run goes on (progress, status line).
//
// Every module script runs awaited on the hub's runner in the program folder.
// Outputs are written under a temporary name beside them and take their name
// only when complete and checked; a failure names the step and the record and
// leaves an earlier output as it was.

#include <QString>
#include <QStringList>

#include <functional>

namespace conv {

class Hub;
struct SegySniff;

// The controls of the window that the procedures read and write.
struct SegyBoxes {
    QStringList List1;        // the records, full paths
    QString Text4 = QStringLiteral("1024");   // Sample (ns)
    QString Text12 = QStringLiteral("100");   // Sample rate
    QString Text5 = QStringLiteral("24");     // Channels
    QString Text9 = QStringLiteral("1");      // Display process (read by nothing)
    QString Text1 = QStringLiteral("1");      // Convert from trace
    QString Text3 = QStringLiteral("9999");   // To trace
    QString Text11 = QStringLiteral("1");     // Records Nb (the list's count)
    QString Text6 = QStringLiteral("1");      // Conv=
    QString Text7 = QStringLiteral("0");      // Over=
    QString Text8 = QStringLiteral("1");      // Endian=
    bool Check1 = false;                      // delete each record's SU file after joining
    QString Text2 = QStringLiteral(" ");      // output SU file
    QString Text10 = QStringLiteral("  ");    // status line
    int progressMin = 0;
    int progressMax = 100;
    int progressValue = 0;
};

class SegyProcedures {
public:
    SegyProcedures(Hub& hub, SegyBoxes& boxes) : hub_(hub), b_(boxes) {}

    // Called when the window should show the boxes now (during a run).
    void setRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

    // File names in the program folder.
    static QString probeScript();    // tmp.sh
    static QString probeOutput();    // tmp.su
    static QString convertScript();  // convert.sh
    static QString addScript();      // add.sh
    static QString tempoFile();      // tempo.su
    static QString testOutput();     // conv_test.su

    // The record selection (Command1): a multiple-selection dialog; the
    // selection replaces the list, proposes the output name and sniffs the
    // record (the second one when several are chosen). False when nothing
    // changed (cancelled or refused).
    bool Command1_Click();
    // The sniff of record `r` into the boxes (and SU_dt, SU_ntr), with the
    // probe when the record's trace header has no ns. False (after a message)
    // when the record is refused; the boxes are then as they were.
    bool sniffRecord(const QString& r, int records);
    // The byte-order probe of record `r` in byte order `endian`: segyread of
    // its first trace into tmp.su. True with tmp.su's ns in *ns.
    bool probe(const QString& r, int endian, int* ns, QString* error);

    // The output-name dialog (Command4).
    void Command4_Click();

    // The conversion (Command2).
    void Command2_Click();

    // The quick conversion (Command3).
    void Command3_Click();

    // The test conversion (Command5) of the first record into conv_test.su.
    // True when conv_test.su was written and checked.
    bool Command5_Click();

    // The help text (reached by no control).
    void Info_Conversion();

    // Deletes tmp.sh and tmp.su of the program folder (the window unloads).
    static void removeProbeFiles();

private:
    struct Plan;
    bool prepare(Plan& plan);
    bool convertOne(Plan& plan);
    bool convertSeveral(Plan& plan);
    bool convertRecord(Plan& plan, const QString& record, qint64 expectedTraces, int expectedNs);
    bool recordTraces(const QString& record, const Plan& plan, qint64* traces, int* ns, QString* error) const;
    void show();
    void failure(const QString& text);

    Hub& hub_;
    SegyBoxes& b_;
    std::function<void()> refresh_;
};

} // namespace conv
