#include "conversion/sutools/windows/Stack_Time.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "conversion/sutools/TimeStack.h"
#include "conversion/sutools/TraceCopy.h"

#include <QGridLayout>

#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sutools {

using suite::Icon;

namespace {

QString number(double v) { return suite::plainNumberText(v); }
double boxNumber(const QLineEdit* box) { return suite::readNumber(box->text()); }

} // namespace

Stack_Time::Stack_Time(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("Stack_Time"), QStringLiteral("Append traces"))
{
    Command3 = makeButton("Command3", QStringLiteral("Input file"));
    Text1 = makeBox("Text1", QStringLiteral(" "));
    Text1->setMinimumWidth(320);
    Command4 = makeButton("Command4", QStringLiteral("Output file"));
    Text2 = makeBox("Text2", QStringLiteral(" "));
    Text2->setToolTip(QStringLiteral("This will be the SU file"));
    Text3 = makeBox("Text3", QStringLiteral("0"));
    Text4 = makeBox("Text4", QStringLiteral("0"));
    Text5 = makeBox("Text5", QStringLiteral("0"));
    Text6 = makeBox("Text6", QStringLiteral("0"));
    Text7 = makeBox("Text7", QStringLiteral("0"));
    Text8 = makeBox("Text8", QStringLiteral("0"));
    Text9 = makeBox("Text9", QStringLiteral("0"));
    Text10 = makeBox("Text10", QStringLiteral("0"));
    Command1 = makeButton("Command1", QStringLiteral("Process"));
    Command2 = makeButton("Command2", QStringLiteral("Info"));
    ProgressBar1 = new ProgressDisplay(Flavour::Conversion, this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Command3, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 3);
    grid->addWidget(Command4, 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 3);
    const auto row = [&](int r, int c, const QString& label, QLineEdit* box) {
        grid->addWidget(makeLabel(nullptr, label), r, c);
        grid->addWidget(box, r, c + 1);
    };
    row(2, 0, QStringLiteral("Number of samples / trace"), Text3);
    row(2, 2, QStringLiteral("Number of records"), Text7);
    row(3, 0, QStringLiteral("Sample rate (ms)"), Text4);
    row(3, 2, QStringLiteral("Channels / record"), Text8);
    row(4, 0, QStringLiteral("Recording time (ms)"), Text5);
    row(4, 2, QStringLiteral("Number 1st record"), Text9);
    row(5, 0, QStringLiteral("Time overlap (ms)"), Text6);
    row(5, 2, QStringLiteral("Overlap in samples"), Text10);
    grid->addWidget(Command2, 6, 0);
    grid->addWidget(Command1, 6, 3);
    grid->addWidget(ProgressBar1, 7, 0, 1, 4);
    finishLayout();

    connect(Command3, &QPushButton::clicked, this, &Stack_Time::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Stack_Time::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &Stack_Time::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Stack_Time::Command2_Click);
    connect(Text10, &QLineEdit::textChanged, this, &Stack_Time::Text10_Change);
    connect(Text6, &QLineEdit::textChanged, this, &Stack_Time::Text6_Change);
}

void Stack_Time::Command3_Click()
{
    const auto chosen = prompts().openFile(QStringLiteral("SU file selection"), host().dialogFolder(),
                                           QStringLiteral("Record (*.SU* *.su*);;All files (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    host().setText(TextField::Input_File, *chosen);
    Text1->setText(*chosen);
    Text2->setText(suite::replaceTail3(*chosen, QStringLiteral("_stack.su")));
    QString error;
    const auto layout = readStackLayout(*chosen, &error);
    if (!layout) {
        say(error, Icon::Critical);
        return;
    }
    host().setNumber(NumberField::SU_ns, layout->ns);
    host().setNumber(NumberField::SU_ntr, layout->traces);
    host().setNumber(NumberField::Nb_Channels, qMax<qint64>(1, layout->channels));
    Text8->setText(QString::number(layout->channels));
    if (layout->channels > 0)
        Text7->setText(number(double(layout->traces) / double(layout->channels)));
    Text3->setText(QString::number(layout->ns));
    Text4->setText(number(layout->dt / 1000.0));
    Text5->setText(number(layout->dt / 1000.0 * layout->ns));
    Text9->setText(QString::number(layout->firstRecord));
}

void Stack_Time::Command4_Click()
{
    const auto chosen = prompts().saveFile(QStringLiteral("SU file selection"), host().dialogFolder(),
                                           QStringLiteral("Record (*.SU* *.su*);;All files (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    host().setText(TextField::Output_File, *chosen);
    Text2->setText(*chosen);
}

void Stack_Time::Text10_Change()
{
    if (coupling_)
        return;
    coupling_ = true;
    Text6->setText(number(boxNumber(Text10) * boxNumber(Text4)));
    coupling_ = false;
}

void Stack_Time::Text6_Change()
{
    if (coupling_ || boxNumber(Text4) == 0)
        return;
    coupling_ = true;
    Text10->setText(number(boxNumber(Text6) / boxNumber(Text4)));
    coupling_ = false;
}

void Stack_Time::Command1_Click()
{
    const auto whole16 = [](const QLineEdit* box) {
        return int(qBound(qint64(-32768), boxWholeNumber(box->text()), qint64(32767)));
    };
    StackRun run;
    run.input = Text1->text().trimmed();
    run.output = Text2->text().trimmed();
    run.channels = whole16(Text8);
    run.records = whole16(Text7);
    run.ns = whole16(Text3);
    const double dt = suite::roundHalfEven(boxNumber(Text4) * 1000.0);
    run.dt = std::isfinite(dt) ? int(qBound(-32768.0, dt, 32767.0)) : 0;
    run.overlap = whole16(Text10);
    run.firstRecord = qint32(qBound(qint64(INT32_MIN), boxWholeNumber(Text9->text()), qint64(INT32_MAX)));
    run.moduleFolder = suite::programFolder() + QStringLiteral("/bin");
    run.scriptPath = suite::programFolder() + QStringLiteral("/work.sh");
    host().setText(TextField::Input_File, run.input);
    host().setText(TextField::Output_File, run.output);
    host().setNumber(NumberField::Nb_Channels, run.channels);
    host().setNumber(NumberField::SU_ntr, qint64(run.channels) * run.records);
    if (auto why = refuseStack(run)) {
        say(*why, Icon::Critical);
        return;
    }
    if (run.joinedSamples() > kStackAskAbove) {
        const auto answer = prompts().input(
            host().messageTitle(),
            QStringLiteral("You have more then 36'000 traces, Impossible for a SEG-Y or SU file. 0=exit 1=Record ASCII "
                           "File 3= Record a Unstandard SU (Sample number in LONG INTEGER instead SHORT)"),
            QStringLiteral("0"));
        if (!answer || suite::readNumber(*answer) == 0)
            return;
    }
    StackResult r;
    {
        Run guard(*this);
        if (!guard)
            return;
        host().setText(TextField::Batch_File, run.scriptPath);
        ProgressBar1->setRange(1, run.channels + 1);
        StackHooks hooks;
        hooks.runBatch = [&](const QString& script) { return host().runBatch(script, 2); };
        hooks.onStepDone = [&](int step) {
            say(step == 1 ? QStringLiteral("Overlap samples have been removed from then Input file")
                          : QStringLiteral("Shortened Input file has been sorted by trace number !"),
                Icon::Information);
        };
        hooks.onChannel = [&](int c) { ProgressBar1->setValue(c); };
        r = runStack(run, hooks);
    }
    if (!r.ok) {
        if (!r.reported)
            say(r.error, Icon::Critical);
        return;
    }
    say(QStringLiteral("Processing OK, Saved as ") + run.output, Icon::Information);
}

void Stack_Time::Command2_Click()
{
    const QString lb = host().lineBreak();
    QString text;
    for (const char* line : {" How to use STACK TIME MODULE", "",
                             "You can use this module to add all traces 1,2,xxx of different record   ",
                             "to produce a long time record",
                             "This module is usefull to produce long record from small time records.", "",
                             "You can have or not a time overlap"})
        text += QString::fromLatin1(line) + lb;
    say(text, Icon::Information);
}

} // namespace sutools
