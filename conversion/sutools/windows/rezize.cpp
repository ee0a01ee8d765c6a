/*
 * Shows an SU file's main parameters and writes a changed copy of it through a batch script built
 * by resizeBatch; the tab shown chooses the change. scan fills every tab from scanResize: the File
 * info boxes, the original and new rate, sample and time boxes, and the last channel to keep.
 * New_Time keeps the new recording time in step with the new rate and sample boxes. Command3_Click
 * stores box values in the host and checks input and output. It then writes and runs the script
 * through the host and keeps the result only after checkWholeTraces passes. The conversion and
 * tellurix flavours differ in Form_Load and in which host fields they set.
 */
#include "conversion/sutools/windows/rezize.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/ReplacementFile.h"
#include "conversion/sutools/Resize.h"
#include "conversion/sutools/TraceCopy.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sutools {

using suite::Icon;

namespace {

// Times and record counts can be fractional, so they are shown through plainNumberText rather than
// QString::number.
QString number(double v) { return suite::plainNumberText(v); }

} // namespace

rezize::rezize(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("rezize"), QStringLiteral("SU file utility"))
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setUsesScrollButtons(false);
    // Builds one tab page. Each row pairs a label with its box, and each box is reparented to the
    // page. The note, and the second note if it is not empty, then follow as wrapped labels
    // spanning both columns. A stretch on the next row keeps the rows packed at the top.
    const auto page = [this](const QString& title, const QString& note,
                             const std::vector<std::pair<QString, QLineEdit*>>& rows, const QString& note2 = QString()) {
        auto* w = new QWidget(SSTab1);
        auto* g = new QGridLayout(w);
        int r = 0;
        for (const auto& [label, box] : rows) {
            box->setParent(w);
            g->addWidget(new QLabel(label, w), r, 0);
            g->addWidget(box, r, 1);
            ++r;
        }
        auto* n = new QLabel(note, w);
        n->setWordWrap(true);
        g->addWidget(n, r++, 0, 1, 2);
        if (!note2.isEmpty()) {
            auto* n2 = new QLabel(note2, w);
            n2->setWordWrap(true);
            g->addWidget(n2, r++, 0, 1, 2);
        }
        g->setRowStretch(r, 1);
        SSTab1->addTab(w, title);
    };
    Text3 = makeBox("Text3");
    Text4 = makeBox("Text4");
    Text8 = makeBox("Text8");
    Text5 = makeBox("Text5");
    Text6 = makeBox("Text6");
    Text7 = makeBox("Text7");
    // File info only reports the scanned file, so its boxes cannot be edited.
    for (QLineEdit* b : {Text3, Text4, Text8, Text5, Text6, Text7})
        b->setReadOnly(true);
    page(QStringLiteral("File info"),
         QStringLiteral("You can see on this pannel the important parameters of the original SU file"),
         {{QStringLiteral("Number of record"), Text3},
          {QStringLiteral("Number of channel"), Text4},
          {QStringLiteral("Total trace number"), Text8},
          {QStringLiteral("Number of  sample/trace"), Text5},
          {QStringLiteral("Sample rate (microS)"), Text6},
          {QStringLiteral("Recording time (ms)"), Text7}},
         QStringLiteral("You cannot mix SU file with different sample rate or number of samples / trace !"));
    Text12 = makeBox("Text12");
    page(QStringLiteral("Time adjustment"),
         QStringLiteral("Use this module to change the recording time of the original SU file"),
         {{QStringLiteral("Time to set"), Text12}});
    Text13 = makeBox("Text13");
    Text15 = makeBox("Text15");
    Text13->setReadOnly(true);
    Text15->setReadOnly(true);
    Text11 = makeBox("Text11");
    Text14 = makeBox("Text14");
    Text16 = makeBox("Text16");
    Text17 = makeBox("Text17");
    page(QStringLiteral("Sample rate change"),
         QStringLiteral("Use this module to change the trace length of the original SU file, select a new sample "
                        "rate or number of sample / trace"),
         {{QStringLiteral("Original sample rate"), Text13},
          {QStringLiteral("Original nb of samples/trace"), Text15},
          {QStringLiteral("Original recording  time"), Text11},
          {QStringLiteral("New sample rate"), Text14},
          {QStringLiteral("New number of samples/trace"), Text16},
          {QStringLiteral("New recording time"), Text17}});
    // Defaults of 1 and 24 hold until scan sets the last channel to the file's channel count.
    Text9 = makeBox("Text9", QStringLiteral("1"));
    Text10 = makeBox("Text10", QStringLiteral("24"));
    page(QStringLiteral("Channel selection"),
         QStringLiteral("Use this module to change the channel number of the original SU file"),
         {{QStringLiteral("First channel to keep"), Text9}, {QStringLiteral("Last channel to keep"), Text10}});

    Command1 = makeButton("Command1", QStringLiteral("Input file"));
    Command2 = makeButton("Command2", QStringLiteral("Output file"));
    Command3 = makeButton("Command3", QStringLiteral("GO !"));
    Text1 = makeBox("Text1");
    Text2 = makeBox("Text2");
    Text1->setMinimumWidth(320);
    ProgressBar1 = new ProgressDisplay(Flavour::Conversion, this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(SSTab1, 0, 0, 1, 2);
    grid->addWidget(Command1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Command2, 2, 0);
    grid->addWidget(Text2, 2, 1);
    grid->addWidget(Command3, 3, 0);
    grid->addWidget(ProgressBar1, 3, 1);
    finishLayout();

    // GO ! works only on tabs 1 to 3, because File info (index 0) has no operation. Command3_Click
    // casts the tab index to ResizeTab, so the order in which the pages are added matters.
    Command3->setEnabled(false);   // the File info tab is shown
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { Command3->setEnabled(tab != 0); });
    connect(Command1, &QPushButton::clicked, this, &rezize::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &rezize::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &rezize::Command3_Click);
    // Both new-value boxes recompute the new time. Setting them in scan fires this too, so Text17
    // is recomputed right after scan fills it.
    connect(Text14, &QLineEdit::textChanged, this, &rezize::New_Time);
    connect(Text16, &QLineEdit::textChanged, this, &rezize::New_Time);
}

void rezize::Form_Load()
{
    // The tellurix flavour starts with empty boxes and does not scan.
    if (host().flavour() == Flavour::Tellurix)
        return;
    const QString current = host().text(TextField::Current_File);
    Text1->setText(current);
    host().setText(TextField::Input_File, current);
    if (current.isEmpty())
        return;
    Text2->setText(suite::replaceTail3(current, QStringLiteral("_new.su")));
    scan(current);
}

void rezize::Command1_Click()
{
    const auto chosen = prompts().openFile(QStringLiteral("SU File selection"), QString(),
                                           QStringLiteral("SU File (*.SU *.su);;All files (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    if (host().flavour() == Flavour::Conversion)
        host().setText(TextField::Input_File, *chosen);
    Text1->setText(*chosen);
    Text2->setText(suite::replaceTail3(*chosen, QStringLiteral("_new.su")));
    scan(*chosen);
}

void rezize::Command2_Click()
{
    const auto chosen = prompts().saveFile(QStringLiteral("SU File selection"), QString(),
                                           QStringLiteral("SU File (*.SU *.su);;All files (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    Text2->setText(*chosen);
}

void rezize::scan(const QString& path)
{
    QString error;
    const auto s = scanResize(path, &error);
    if (!s) {
        say(error, Icon::Critical);
        return;
    }
    if (host().flavour() == Flavour::Conversion) {
        host().setNumber(NumberField::Nb_Channels, s->channels);
    } else {
        host().setNumber(NumberField::SU_ns, s->ns);
    }
    host().setNumber(NumberField::SU_dt, s->dt);
    host().setNumber(NumberField::SU_ntr, s->traces);
    // Byte offset of the last trace, where each trace takes a 240-byte header plus ns four-byte
    // samples. For 48 traces of 1000 samples this is 47 * 4240 = 199280; with no traces it is 0.
    host().setNumber(NumberField::SU_Trace_Pos, s->traces > 0 ? (s->traces - 1) * (240 + 4 * qint64(s->ns)) : 0);
    // Problems reported by scanMessage are shown, but the boxes are still filled.
    if (const QString problems = scanMessage(*s); !problems.isEmpty())
        say(problems, Icon::Critical);

    // Recording time in ms from dt in microseconds: dt 250 and ns 2000 give 0.25 * 2000 = 500 ms.
    const double time = s->dt / 1000.0 * s->ns;
    // Records = traces / channels; 48 traces over 24 channels show 2. With 0 channels the box
    // keeps its old text instead of dividing by zero.
    if (s->channels != 0)
        Text3->setText(number(double(s->traces) / s->channels));
    Text4->setText(QString::number(s->channels));
    Text5->setText(QString::number(s->ns));
    Text6->setText(QString::number(s->dt));
    Text7->setText(number(time));
    Text8->setText(QString::number(s->traces));
    Text13->setText(QString::number(s->dt));
    Text14->setText(QString::number(s->dt));
    Text15->setText(QString::number(s->ns));
    Text16->setText(QString::number(s->ns));
    Text11->setText(number(time));
    Text12->setText(number(time));
    Text17->setText(number(time));
    Text10->setText(QString::number(s->channels));
}

void rezize::New_Time()
{
    Text17->setText(number(newRecordingTime(Text14->text(), Text16->text())));
}

void rezize::Command3_Click()
{
    const QString input = Text1->text();
    // Only the output name is trimmed; the input is used as typed.
    const QString output = Text2->text().trimmed();
    if (host().flavour() == Flavour::Conversion) {
        host().setText(TextField::Input_File, input);
        host().setText(TextField::Output_File, output);
        // These values come from the File info boxes, that is from the last scan, whatever tab is
        // shown.
        host().setNumber(NumberField::Nb_Channels, boxWholeNumber(Text4->text()));
    } else {
        host().setNumber(NumberField::SU_ns, boxWholeNumber(Text5->text()));
    }
    host().setNumber(NumberField::SU_dt, boxWholeNumber(Text6->text()));
    host().setNumber(NumberField::SU_ntr, boxWholeNumber(Text8->text()));

    if (auto why = refuseInputOutput(input, output)) {
        say(*why, Icon::Critical);
        return;
    }
    Run guard(*this);
    if (!guard)
        return;
    // The module writes beside the output; the result replaces it only when
    // it holds whole traces.
    suite::ReplacementFile result(output);
    QString error;
    if (!result.openForProgram(&error)) {
        say(error, Icon::Critical);
        return;
    }
    ResizeRequest q;
    // Tab 0 cannot reach here because GO ! is disabled there, so q.tab is one of the three
    // operation tabs.
    q.tab = static_cast<ResizeTab>(SSTab1->currentIndex());
    q.moduleFolder = suite::programFolder();
    q.input = input;
    // The script targets the replacement's side path, so a failed run leaves an existing output as
    // it was.
    q.output = result.path();
    q.timeText = Text12->text();
    q.newRateText = Text14->text();
    q.newSamplesText = Text16->text();
    q.firstChannelText = Text9->text();
    q.lastChannelText = Text10->text();
    const ResizeBatch batch = resizeBatch(q);
    if (!batch.script) {
        say(batch.error, Icon::Critical);
        return;
    }
    // The script always goes to the same name in the program folder and replaces the one from any
    // earlier run. The host also records its path.
    const QString script = suite::programFolder() + QStringLiteral("/batch.sh");
    host().setText(TextField::Batch_File, script);
    if (!batch.script->write(script, &error)) {
        say(error, Icon::Critical);
        return;
    }
    const suite::BatchResult r = host().runBatch(script, 1);
    if (!r.ok())
        return;   // the host has shown the modules' messages
    // The check reads the side file, but the message names the output the user chose.
    if (auto bad = checkWholeTraces(q.output)) {
        say(output + QStringLiteral(" has not been written: ") + *bad, Icon::Critical);
        return;
    }
    if (!result.commit(&error)) {
        say(error, Icon::Critical);
        return;
    }
    // doneText comes from resizeBatch, so the closing message depends on the tab.
    say(batch.doneText + output, Icon::Information);
}

} // namespace sutools
