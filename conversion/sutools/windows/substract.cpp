/*
 * Subtracts or adds the sample amplitudes of two SU files into a third, with an optional polarity
 * inversion for each input. The three file buttons share chooseFile, and choosing File 1 also
 * proposes an output name. run builds a CombineRequest from the boxes and check boxes, checks it
 * with refuseCombine and asks before overwriting. It then calls combineFiles under a Run guard,
 * with a progress bar shown only while the work lasts. The flavour decides whether names are
 * mirrored into the host and which host field receives the sample count.
 */
#include "conversion/sutools/windows/substract.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sutools {

using suite::Buttons;
using suite::Icon;

substract::substract(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("substract"), QStringLiteral("Subtraction file module"))
{
    // The flavour changes only the tooltips and the subtract button's caption here.
    const bool tellurix = this->host().flavour() == Flavour::Tellurix;
    Command1 = makeButton("Command1", QStringLiteral("SU File 1"));
    Command2 = makeButton("Command2", QStringLiteral("SU File 2"));
    Command3 = makeButton("Command3", QStringLiteral("Output SU file"));
    Text1 = makeBox("Text1");
    Text2 = makeBox("Text2");
    Text3 = makeBox("Text3");
    for (QLineEdit* box : {Text1, Text2, Text3}) {
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(320);
    }
    Check1 = makeCheck("Check1", QString(), false);
    Check2 = makeCheck("Check2", QString(), false);
    if (tellurix) {
        Check1->setToolTip(QStringLiteral("Click here to reverse trace polarity"));
        Check2->setToolTip(QStringLiteral("Click here to reverse trace polarity"));
    }
    Command4 = makeButton("Command4", QStringLiteral("Info"));
    Command5 = makeButton("Command5", tellurix ? QStringLiteral("Substract File2 from File 1")
                                               : QStringLiteral("Substract File2 from file 1"));
    Command7 = makeButton("Command7", QStringLiteral("Add File 1 and File 2"));
    // The bar stays hidden until run shows it.
    Progress = new ProgressDisplay(this->host().flavour(), this);
    Progress->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(Command1, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Check1, 0, 2);
    grid->addWidget(Command2, 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Check2, 1, 2);
    // The label sits under the check-box column and names both boxes.
    grid->addWidget(makeLabel("Label1", QStringLiteral("Inverse")), 2, 2);
    grid->addWidget(Command3, 3, 0);
    grid->addWidget(Text3, 3, 1);
    grid->addWidget(Command4, 4, 0);
    grid->addWidget(Command5, 4, 1);
    grid->addWidget(Command7, 5, 1);
    grid->addWidget(Progress, 6, 0, 1, 3);
    finishLayout();

    connect(Command1, &QPushButton::clicked, this, &substract::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &substract::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &substract::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &substract::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &substract::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &substract::Command7_Click);
}

void substract::Form_Load()
{
    // The tellurix flavour starts with empty boxes.
    if (host().flavour() == Flavour::Tellurix)
        return;
    const QString current = host().text(TextField::Current_File);
    if (current.isEmpty())
        return;
    Text1->setText(current);
    Text3->setText(suite::replaceTail3(current, QStringLiteral("_sub.su")));
    host().Check_Folder_Name(current);
}

std::optional<QString> substract::chooseFile()
{
    const bool conversion = host().flavour() == Flavour::Conversion;
    // Only the conversion flavour opens the dialog in the host's folder.
    const auto chosen = prompts().openFile(QStringLiteral("SU File selection"),
                                           conversion ? host().dialogFolder() : QString(),
                                           QStringLiteral("SU File (*.SU *.su);;All files (*)"));
    // A cancelled or empty choice gives nullopt, so callers keep their box text.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen;
}

void substract::Command1_Click()
{
    const auto chosen = chooseFile();
    if (!chosen)
        return;
    if (host().flavour() == Flavour::Conversion)
        host().setText(TextField::Input_File, *chosen);
    Text1->setText(*chosen);
    Text3->setText(suite::replaceTail3(*chosen, QStringLiteral("_sub.su")));
}

void substract::Command2_Click()
{
    if (const auto chosen = chooseFile())
        Text2->setText(*chosen);
}

void substract::Command3_Click()
{
    const auto chosen = chooseFile();
    if (!chosen)
        return;
    if (host().flavour() == Flavour::Conversion)
        host().setText(TextField::Output_File, *chosen);
    Text3->setText(*chosen);
}

void substract::Command4_Click()
{
    const QString lb = host().lineBreak();
    say(QStringLiteral(" How to use SUBSTRACTION MODULE") + lb + lb
            + QStringLiteral("You can use this module to substract 2 files  ") + lb
            + QStringLiteral("Amplitudes of all samples of File2  will be subsbtract or added from File1 ") + lb
            + QStringLiteral("You can check what has been removed during any filtering or processing.") + lb + lb
            + QStringLiteral("This module can also be used to enhance S waves ") + lb,
        Icon::Information);
}

void substract::run(Combine operation)
{
    const bool conversion = host().flavour() == Flavour::Conversion;
    CombineRequest q;
    q.file1 = Text1->text();
    q.file2 = Text2->text();
    q.output = Text3->text();
    q.operation = operation;
    q.invert1 = Check1->checkState() == Qt::Checked;
    q.invert2 = Check2->checkState() == Qt::Checked;
    // The host's input name is set even when the request is refused, but its output name is set
    // only after the check passes.
    if (conversion)
        host().setText(TextField::Input_File, q.file1);
    if (auto why = refuseCombine(q)) {
        say(*why, Icon::Critical);
        return;
    }
    if (conversion)
        host().setText(TextField::Output_File, q.output);
    if (suite::FileExists(q.output) == 1
        && say(q.output + QStringLiteral(" This file already exists, overwrite ?"), Icon::None, Buttons::YesNo)
               != suite::Answer::Yes)
        return;
    CombineResult r;
    {
        Run guard(*this);
        if (!guard)
            return;
        say(QStringLiteral("Copying file, please wait"), Icon::Warning);
        Progress->show();
        // A placeholder range of 0..1 holds until the first callback. The range is reset whenever
        // the reported total differs from the maximum, and repaint forces the bar to redraw during
        // the work.
        Progress->setRange(0, 1);
        r = combineFiles(q, [&](qint64 done, qint64 total) {
            if (Progress->maximum() != total)
                Progress->setRange(0, total);
            Progress->setValue(done);
            Progress->repaint();
        });
        Progress->hide();
    }
    if (!r.ok) {
        say(r.error, Icon::Critical);
        return;
    }
    // Conversion stores the sample count in SU_ns and also stores the trace count. The other
    // flavour stores it in SU_ns_Long only.
    host().setNumber(conversion ? NumberField::SU_ns : NumberField::SU_ns_Long, r.ns);
    if (conversion)
        host().setNumber(NumberField::SU_ntr, r.traces);
    // The host receives the last trace offset plus one.
    host().setNumber(NumberField::SU_Trace_Pos, r.lastTraceOffset + 1);
    say(QStringLiteral("Substraction done !"), Icon::Information);
}

} // namespace sutools
