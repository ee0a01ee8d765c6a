// The Bison-2 front end: one record through quellmar (convert.sh, awaited).
#include "conversion/recorders/RecorderWindows.h"

#include "common/FileHelpers.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"
#include "conversion/hub/RunBatch.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace conv {

namespace {

// quellmar's output is whole SU traces: a plausible first header and a length
// of whole traces.
bool wholeSuTraces(const QString& path)
{
    const auto s = suite::readSuSampling(path);
    return s && s->ns >= 1 && s->dt > 0 && s->fileSize >= suite::suTraceLength(s->ns)
           && s->fileSize % suite::suTraceLength(s->ns) == 0;
}

} // namespace

Quellmar::Quellmar(Hub& hub) : RecorderWindow(hub, QStringLiteral("Bison2 conversion using Quellmar"))
{
    int row = 0;
    connect(addButton("Command1", QStringLiteral("Input file"), row, 0, 1), &QPushButton::clicked, this,
            &Quellmar::Choix_IP);
    Text1 = addText("Text1", QStringLiteral(" "), QString(), row++);
    onDoubleClick(Text1, [this] { Choix_IP(); });
    connect(addButton("Command2", QStringLiteral("Output file"), row, 0, 1), &QPushButton::clicked, this,
            &Quellmar::Choix_OP);
    Text2 = addText("Text2", QStringLiteral(" "), QString(), row++);
    Text1->setMinimumWidth(380);
    onDoubleClick(Text2, [this] { Choix_OP(); });
    QGroupBox* options = addFrame("FrameSwap", QString(), row++);
    options->setFlat(true);
    Check1 = addCheck(options, "Check1", QStringLiteral("Swap bite"), false);
    connect(addButton("Command5", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            &Quellmar::Command5_Click);
    connect(addButton("Command4", QStringLiteral("Exit"), row++, 1, 1), &QPushButton::clicked, this, &QWidget::close);
    connect(addButton("Command3", QStringLiteral("Convert"), row++, 0, 2), &QPushButton::clicked, this,
            &Quellmar::Command3_Click);
    finishLayout();
}

void Quellmar::Choix_IP()
{
    CmDialog2& d = hub_.dialog();
    d.Flags = CmDialog2::Flag_MultiSelect;
    d.InitDir = state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("Bison file selection");
    d.Filter = QStringLiteral("Bison 2 |*.DAT");
    if (!d.ShowOpen())
        return;
    state().Input_File = d.FileNames.value(0);
    Text1->setText(state().Input_File);
    Text2->setText(outputProposal(state().Input_File));
}

void Quellmar::Choix_OP()
{
    const auto path = chooseOutput(QStringLiteral("SU file selection"), QStringLiteral("SU file |*.SU|All files|*.*|"),
                                   QStringLiteral("*.SU"), state().Work_Folder);
    if (!path)
        return;
    Text2->setText(*path);
    state().Output_File = *path;
}

void Quellmar::Command3_Click()
{
    const QString record = Text1->text();
    const QString output = Text2->text();
    state().Output_File = output;
    const QString lb = lineBreak();
    const auto problem = [&](const QString& why) {
        prompts().message(kMessageTitle, QStringLiteral(" Conversion problem...verify parameters") + lb + why,
                          suite::Icon::Critical);
    };
    if (output.trimmed().isEmpty()) {
        problem(QStringLiteral("no output file is named"));
        return;
    }
    if (!suite::FileExists(record)) {
        problem(record + QStringLiteral(": no such file"));
        return;
    }
    if (QFileInfo(output).isDir()) {
        problem(output + QStringLiteral(": a folder, not a file"));
        return;
    }
    if (suite::FileExists(output) && !prompts().yes(kMessageTitle, QStringLiteral("Outfile name already exists, kill this file ?")))
        return;

    // quellmar writes a temporary file beside the output, which replaces it on success
    suite::ReplacementFile part(output);
    QString error;
    if (!part.openForProgram(&error)) {
        problem(error);
        return;
    }
    const suite::BatchResult r = Run_Quellmar(hub_, record, part.path(), Check1->isChecked());
    if (!r.ok()) {
        problem(r.describe());
        return;
    }
    if (!wholeSuTraces(part.path())) {
        problem(record + QStringLiteral(": quellmar wrote no whole SU traces"));
        return;
    }
    if (!part.commit(&error)) {
        problem(error);
        return;
    }
    prompts().message(kMessageTitle, QStringLiteral(" Conversion OK"), suite::Icon::Information);
}

void Quellmar::Command5_Click()
{
    prompts().message(kMessageTitle,
                      linesText({"Bison 2 to SU Translation", " This module can convert BISON 2 file to SU format ",
                                 " using QUELLMAR.EXE ", "You must convert files one by one, then add SU files ",
                                 "More informations are found in SU modules RASK\\SRC\\THIRDPARTY\\QUELLMAR "}),
                      suite::Icon::Information);
}

} // namespace conv
