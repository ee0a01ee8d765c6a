#include "conversion/exchange/window/SU2SGY.h"
#include "common/WindowPlacement.h"

#include "conversion/exchange/ConvertProcedures.h"
#include "conversion/exchange/SuToSegyProcedures.h"
#include "conversion/exchange/window/BoxFilter.h"
#include "conversion/exchange/window/WindowGeometry.h"
#include "conversion/hub/Hub.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace conv {

SU2SGY::SU2SGY(Hub& hub, QWidget* parent) : QWidget(parent), hub_(hub), dialog_(new CmDialog2(hub.prompts()))
{
    build();
}

SU2SGY::~SU2SGY()
{
    delete dialog_;
}

QLineEdit* SU2SGY::parameterBox(const char* name, const char* label, const char* text, int row)
{
    const int top = 120 + row * 400;   // six rows inside the frame, the last one clear of its border
    auto* box = named<QLineEdit>(Frame1, name, twips(120, top, 700, 330));
    box->setText(QString::fromLatin1(text));
    box->setAlignment(Qt::AlignCenter);
    auto* l = named<QLabel>(Frame1, (QByteArray(name) + "_Label").constData(), twips(900, top, 3700, 330));
    l->setText(QString::fromLatin1(label));
    return box;
}

void SU2SGY::build()
{
    setObjectName(QStringLiteral("SU2SGY"));
    setWindowTitle(QStringLiteral("SU to SEGY "));
    fixedWindow(this, 4965, 4155);

    Command3 = named<QPushButton>(this, "Command3", twips(120, 120, 1300, 375));
    Command3->setText(QStringLiteral("Input file"));
    Text1 = named<QLineEdit>(this, "Text1", twips(1540, 120, 3300, 375));
    Text1->setText(QStringLiteral(" "));
    Command4 = named<QPushButton>(this, "Command4", twips(120, 585, 1300, 375));
    Command4->setText(QStringLiteral("Output file"));
    Text2 = named<QLineEdit>(this, "Text2", twips(1540, 585, 3300, 375));
    Text2->setText(QStringLiteral(" "));

    Frame1 = named<QGroupBox>(this, "Frame1", twips(120, 1050, 4720, 2580));
    Text8 = parameterBox("Text8", "Endian (0 for PC)", "0", 0);
    Text3 = parameterBox("Text3", "Trace minimum", "1", 1);
    Text4 = parameterBox("Text4", "Trace maximum", "10000", 2);
    Text5 = parameterBox("Text5", "Buffered (0 or 1)", "1", 3);
    Text6 = parameterBox("Text6", "convert (0= dont convert to IBM)", "1", 4);
    Text7 = parameterBox("Text7", "Maximum errors", "0", 5);
    for (QLineEdit* box : {Text5, Text6, Text8})
        filterKeys(box, hub_, kZeroOne);
    for (QLineEdit* box : {Text3, Text4, Text7})
        filterKeys(box, hub_, kDigits);

    Command1 = named<QPushButton>(this, "Command1", twips(120, 3690, 1400, 390));
    Command1->setText(QStringLiteral("Cancel"));
    Command5 = named<QPushButton>(this, "Command5", twips(1780, 3690, 1400, 390));
    Command5->setText(QStringLiteral("Info"));
    Command2 = named<QPushButton>(this, "Command2", twips(3440, 3690, 1400, 390));
    Command2->setText(QStringLiteral("Convert"));

    connect(Command3, &QPushButton::clicked, this, &SU2SGY::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &SU2SGY::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &SU2SGY::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &SU2SGY::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &SU2SGY::Command1_Click);
    if (QWidget* owner = hub_.mainWindow())
        suite::centreWindowOn(*this, owner->geometry());
    else
        centreOnScreen(this);
}

void SU2SGY::Command3_Click()
{
    if (running_)
        return;
    Global_State& g = hub_.state();
    CmDialog2& d = *dialog_;
    d.InitDir = g.Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("SU file selection");
    d.Filter = QStringLiteral("SU file |*.SU*|All files|*.*|");
    d.FileName = QStringLiteral("*.SU");
    if (!d.ShowOpen())
        return;
    g.Input_File = d.FileName;
    Text1->setText(d.FileName);
    Text2->setText(proposedOutput(d.FileName, 2, QStringLiteral("SGY")));
    if (const auto maximum = SuToSegyProcedures(hub_).traceMaximum(d.FileName))
        Text4->setText(*maximum);
}

void SU2SGY::Command4_Click()
{
    if (running_)
        return;
    Global_State& g = hub_.state();
    CmDialog2& d = *dialog_;
    d.Flags = CmDialog2::Flag_MultiSelect;
    d.InitDir = g.Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("SEG-Y file selection");
    d.Filter = QStringLiteral("SEGY |*.SGY*|All files|*.*|");
    d.FileName = QStringLiteral("*.SGY");
    if (!d.ShowSave())
        return;
    g.Output_File = d.FileName;
    Text2->setText(d.FileName);
}

void SU2SGY::Command2_Click()
{
    if (running_)
        return;
    SegyWriteBoxes boxes;
    boxes.Text8 = Text8->text();
    boxes.Text3 = Text3->text();
    boxes.Text4 = Text4->text();
    boxes.Text5 = Text5->text();
    boxes.Text6 = Text6->text();
    boxes.Text7 = Text7->text();
    setRunning(true);
    SuToSegyProcedures(hub_).convert(Text1->text(), Text2->text(), boxes);
    setRunning(false);
}

void SU2SGY::Command5_Click()
{
    SuToSegyProcedures(hub_).info();
}

void SU2SGY::Command1_Click()
{
    close();
}

void SU2SGY::setRunning(bool running)
{
    running_ = running;
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        b->setEnabled(!running);
}

void SU2SGY::closeEvent(QCloseEvent* event)
{
    // A conversion in progress owns the window until it ends.
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace conv
