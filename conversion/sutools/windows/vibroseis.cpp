/*
 * Builds the correlation window and drives one correlation run. lecture_non_correle reads the
 * header of the file in Text1 through readVibroseisHeader and publishes its ns, dt, trace count
 * and last-trace offset to the host. It also fills the suggested output name, the record range,
 * both lengths and the disabled boxes. Form_Load and Command1_Click both end in
 * lecture_non_correle. Command3_Click gathers the boxes into a CorrelationRun, records them in the
 * host and lets refuseCorrelation veto the run, then calls runCorrelation with hooks that drive
 * the progress bar, status line and optional BatchLog.
 */
#include "conversion/sutools/windows/vibroseis.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "conversion/sutools/TraceCopy.h"
#include "conversion/sutools/Vibroseis.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace sutools {

using suite::Icon;

vibroseis::vibroseis(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("vibroseis"), QStringLiteral("VibroSeis correlation"))
{
    Command1 = makeButton("Command1", QStringLiteral("Uncorrelated SU file"));
    Text1 = makeBox("Text1", QStringLiteral(" "));
    // Text1, Text4, Text7 and Text10 are disabled, so they change only through Form_Load, the file
    // dialog and lecture_non_correle.
    Text1->setEnabled(false);
    Command2 = makeButton("Command2", QStringLiteral("Correlated SU file"));
    Text2 = makeBox("Text2", QStringLiteral(" "));
    Text8 = makeBox("Text8", QStringLiteral("1"));
    Text9 = makeBox("Text9", QStringLiteral("1000"));
    Text3 = makeBox("Text3", QStringLiteral("1"));
    Text4 = makeBox("Text4", QStringLiteral("60"));
    Text4->setEnabled(false);
    Text7 = makeBox("Text7", QStringLiteral("500"));
    Text7->setEnabled(false);
    Text10 = makeBox("Text10", QStringLiteral("1024"));
    Text10->setEnabled(false);
    Text5 = makeBox("Text5", QStringLiteral("16000"));
    Text6 = makeBox("Text6", QStringLiteral("2000"));
    Check1 = makeCheck("Check1", QStringLiteral("Display SU batch"), true);
    Text11 = makeLabel("Text11", QStringLiteral(" "));
    QFont status(QStringLiteral("Arial"));
    status.setPointSizeF(11.25);
    Text11->setFont(status);
    Text11->setStyleSheet(QStringLiteral("color: blue;"));
    Command4 = makeButton("Command4", QStringLiteral("INFO"));
    Command3 = makeButton("Command3", QStringLiteral("Start correlation"));
    ProgressBar1 = new ProgressDisplay(Flavour::Conversion, this);
    // Starts at 0..100; onRecord replaces the range once the record count is known.
    ProgressBar1->setRange(0, 100);
    BatchLog = new QPlainTextEdit(this);
    BatchLog->setObjectName(QStringLiteral("BatchLog"));
    BatchLog->setReadOnly(true);
    BatchLog->setMinimumHeight(120);
    BatchLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Shown again by Command3_Click only when Check1 is ticked at the start of a run.
    BatchLog->hide();

    // Only these six boxes get the digit filter; Text3 and Text8 take any text.
    for (QLineEdit* box : {Text4, Text5, Text6, Text7, Text9, Text10})
        filterKeys(box, QStringLiteral("0123456789"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Command1, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 3);
    grid->addWidget(Command2, 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 3);
    // Each call places a label at column c and its box at column c + 1, so two label-and-box pairs
    // share a grid row.
    const auto row = [&](int r, int c, const QString& label, QLineEdit* box) {
        grid->addWidget(makeLabel(nullptr, label), r, c);
        grid->addWidget(box, r, c + 1);
    };
    row(2, 0, QStringLiteral("First record (FLDR) to correlate"), Text8);
    row(2, 2, QStringLiteral("Traces on a gather (including pilot)"), Text4);
    row(3, 0, QStringLiteral("Last record (FLDR) to correlate"), Text9);
    row(3, 2, QStringLiteral("Sample rate (microS)"), Text7);
    row(4, 0, QStringLiteral("Pilot trace number"), Text3);
    row(4, 2, QStringLiteral("Samples / trace"), Text10);
    row(5, 0, QStringLiteral("Sweep lenght in ms to be used for correlation"), Text5);
    row(5, 2, QStringLiteral("Correlated file length in ms"), Text6);
    grid->addWidget(Check1, 6, 0);
    grid->addWidget(Text11, 6, 1, 1, 3);
    grid->addWidget(Command4, 7, 0);
    grid->addWidget(Command3, 7, 3);
    grid->addWidget(ProgressBar1, 8, 0, 1, 4);
    grid->addWidget(BatchLog, 9, 0, 1, 4);
    finishLayout();

    connect(Command1, &QPushButton::clicked, this, &vibroseis::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &vibroseis::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &vibroseis::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &vibroseis::Command4_Click);
}

void vibroseis::Form_Load()
{
    const QString current = host().text(TextField::Current_File);
    // A missing current file leaves every box at its shipped text and the host untouched.
    if (suite::FileExists(current) != 1)
        return;
    Text1->setText(current);
    lecture_non_correle();
}

void vibroseis::lecture_non_correle()
{
    const QString path = Text1->text();
    // The path is stored in the host before the read, so a failed read still leaves it as the
    // current file.
    host().setText(TextField::Current_File, path);
    QString error;
    const auto h = readVibroseisHeader(path, &error);
    if (!h) {
        say(error, Icon::Critical);
        return;
    }
    host().setNumber(NumberField::SU_ns, h->ns);
    host().setNumber(NumberField::SU_dt, h->dt);
    host().setNumber(NumberField::SU_ntr, h->traceCount);
    host().setNumber(NumberField::SU_Trace_Pos, h->lastTraceOffset);
    // The channel count is updated only when recordChannels gives one; otherwise Text4 shows
    // whatever Nb_Channels already held.
    if (const auto channels = host().recordChannels(path))
        host().setNumber(NumberField::Nb_Channels, *channels);

    Text2->setText(suite::replaceTail3(path, QStringLiteral("_corr.su")));
    Text4->setText(QString::number(host().number(NumberField::Nb_Channels)));
    // dt is in microseconds, so dt / 1000 * ns is the record length in ms: dt 2000 and ns 8000
    // give 16000, and Text6 gets one tenth of that, 1600.
    Text5->setText(suite::plainNumberText(h->dt / 1000.0 * h->ns));
    Text6->setText(suite::plainNumberText(h->dt / 10000.0 * h->ns));
    Text7->setText(QString::number(h->dt));
    Text8->setText(QString::number(h->firstRecord));
    Text9->setText(QString::number(h->lastRecord));
    Text10->setText(QString::number(h->ns));
}

void vibroseis::Command1_Click()
{
    // Check_Folder_Name sees the current file before dialogFolder() is asked for the dialog's
    // start folder.
    host().Check_Folder_Name(host().text(TextField::Current_File));
    const auto chosen = prompts().openFile(QStringLiteral("SU raw data file "), host().dialogFolder(),
                                           QStringLiteral("SU files (*.SU *.su)"));
    if (!chosen || chosen->isEmpty())
        return;
    host().setText(TextField::Current_File, *chosen);
    Text1->setText(*chosen);
    lecture_non_correle();
}

void vibroseis::Command2_Click()
{
    host().Check_Folder_Name(host().text(TextField::Current_File));
    const auto chosen = prompts().saveFile(QStringLiteral("SU raw data file "), host().dialogFolder(),
                                           QStringLiteral("SU files (*.SU *.su)"));
    if (!chosen || chosen->isEmpty())
        return;
    Text2->setText(*chosen);
}

void vibroseis::Command3_Click()
{
    const int dt = int(boxWholeNumber(Text7->text()));
    CorrelationRun run;
    run.input = Text1->text();
    run.output = Text2->text().trimmed();
    // Record numbers are clamped into the qint32 range and the gather size into 0..32767, so
    // oversized entries are cut to the limit rather than wrapped.
    run.first = qint32(qBound(qint64(INT32_MIN), boxWholeNumber(Text8->text()), qint64(INT32_MAX)));
    run.last = qint32(qBound(qint64(INT32_MIN), boxWholeNumber(Text9->text()), qint64(INT32_MAX)));
    run.gather = int(qBound(qint64(0), boxWholeNumber(Text4->text()), qint64(32767)));
    // Both lengths are turned from ms into sample counts with the sample rate from Text7, before
    // dt is checked below.
    run.sweep = sweepSamples(suite::readNumber(Text5->text()), dt);
    run.kept = keptSamples(suite::readNumber(Text6->text()), dt);
    run.moduleFolder = suite::programFolder() + QStringLiteral("/bin");
    run.scriptPath = suite::programFolder() + QStringLiteral("/correlation.sh");

    // The host gets these values before any check, so a refused run still leaves them recorded.
    // SU_ns receives the sweep sample count, not the trace length. The dt check runs before
    // refuseCorrelation sees the run.
    host().setText(TextField::Current_File, run.input);
    host().setText(TextField::Output_File, run.output);
    host().setNumber(NumberField::Nb_Channels, run.gather);
    host().setNumber(NumberField::SU_dt, dt);
    host().setNumber(NumberField::SU_ns, run.sweep);
    if (dt < 1) {
        say(QStringLiteral("The sample rate must be 1 microsecond or more"), Icon::Critical);
        return;
    }
    if (auto why = refuseCorrelation(run)) {
        say(*why, Icon::Critical);
        return;
    }
    CorrelationResult r;
    {
        Run guard(*this);
        // When the guard refuses, nothing runs and Command3 stays enabled.
        if (!guard)
            return;
        Command3->setEnabled(false);
        const bool shown = Check1->isChecked();
        BatchLog->clear();
        BatchLog->setVisible(shown);
        host().Check_Folder_Name(run.input);
        host().setText(TextField::Batch_File, run.scriptPath);
        Text11->setText(QStringLiteral("Working on FLDR ") + suite::signedNumberText(run.first));

        CorrelationHooks hooks;
        // Check1 was read once above, so ticking it during the run changes neither the batch
        // display nor the logging.
        hooks.runBatch = [&](const QString& script) { return host().runBatch(script, shown ? 1 : 0); };
        hooks.onRecord = [&](qint64 k, qint64 total, qint32 record, const QStringList& lines) {
            // qMax keeps the maximum at 1 or more, because a 0..0 range makes a Qt progress bar
            // show its busy indicator instead of a value.
            ProgressBar1->setRange(0, qMax<qint64>(1, total));
            ProgressBar1->setValue(k);
            Text11->setText(QStringLiteral("Working on FLDR ") + suite::signedNumberText(record));
            if (shown)
                BatchLog->appendPlainText(QStringLiteral("# record %1\n").arg(record) + lines.join(QLatin1Char('\n')));
        };
        // Only a non-blank error tail is logged, and only when the log is shown.
        hooks.onBatchEnd = [&](qint32, const suite::BatchResult& r) {
            if (shown && !r.errorTail.trimmed().isEmpty())
                BatchLog->appendPlainText(r.errorTail.trimmed());
        };
        r = runCorrelation(run, hooks);
        // Enabled again before the result is examined, on success or failure.
        Command3->setEnabled(true);
    }
    if (!r.ok) {
        Text11->setText(QStringLiteral(" "));
        // When reported is set, the user has already been told, so no second message box appears.
        if (!r.reported)
            say(r.error, Icon::Critical);
        return;
    }
    say(QStringLiteral("Correlation done, ") + run.output + QStringLiteral(" has been recorded "), Icon::Information);
    close();
}

void vibroseis::Command4_Click()
{
    const QString lb = host().lineBreak();
    QString text = QStringLiteral("SEISMIC RECORD CORRELAION") + lb + lb;
    for (const char* line : {"This module will correlate VibroSeis data  ",
                             "Fisrt enter all requested parameters in the module",
                             " 1.- All field record are extracted from the SU file  ",
                             "2.- The pilot trace is recorded in a separate file", "3.- Correlation use SUXCOR.EXE ",
                             "4.- Correlared records are grouped in a new SU file"})
        text += QString::fromLatin1(line) + lb;
    sayUntitled(text);
}

} // namespace sutools
