#include "conversion/exchange/window/SEGY.h"

#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/ProgramStarter.h"
#include "common/RtfText.h"
#include "common/SuFile.h"
#include "conversion/exchange/ExchangeCommon.h"
#include "conversion/exchange/Wiggle.h"
#include "conversion/exchange/window/BoxFilter.h"
#include "conversion/exchange/window/WindowGeometry.h"
#include "conversion/hub/Hub.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace conv {

SEGY::SEGY(Hub& hub, QWidget* parent) : QWidget(parent), hub_(hub)
{
    build();
    Form_Load();
}

SEGY::~SEGY()
{
    Form_Unload();
}

void SEGY::build()
{
    setObjectName(QStringLiteral("SEGY"));
    setWindowTitle(QStringLiteral("SEG-Y to SU"));
    fixedWindow(this, 7155, 6645);
    SSTab1 = named<QTabWidget>(this, "SSTab1", rect());
    auto* parameters = new QWidget;
    auto* display = new QWidget;
    auto* info = new QWidget;
    SSTab1->addTab(parameters, QStringLiteral("Parameters"));
    SSTab1->addTab(display, QStringLiteral("Display"));
    SSTab1->addTab(info, QStringLiteral("SEG-Y info"));
    buildParameters(parameters);
    buildDisplay(display);
    RichTextBox1 = named<QTextEdit>(info, "RichTextBox1", twips(90, 90, 6900, 5880));
    RichTextBox1->setReadOnly(true);
    SSTab1->setCurrentIndex(0);
    centreOnScreen(this);
}

QLineEdit* SEGY::parameterBox(const char* name, const char* label, const char* text, int row, const char* tip,
                              bool red)
{
    const int top = 270 + row * 390;
    auto* l = named<QLabel>(Frame1, (QByteArray(name) + "_Label").constData(), twips(90, top, 1700, 330));
    l->setText(QString::fromLatin1(label));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (red)
        l->setStyleSheet(QStringLiteral("color: red;"));
    auto* box = named<QLineEdit>(Frame1, name, twips(1860, top, 900, 330));
    box->setText(QString::fromLatin1(text));
    if (tip)
        box->setToolTip(QString::fromLatin1(tip));
    return box;
}

void SEGY::buildParameters(QWidget* page)
{
    QFont bold = font();
    bold.setBold(true);
    Command1 = named<QPushButton>(page, "Command1", twips(120, 120, 6780, 420));
    Command1->setText(QStringLiteral("Press here to select all SEG-Y record to convert to SU"));
    Command1->setToolTip(QStringLiteral("Sample rate, trace number and sample/trace must be constant"));
    Command1->setFont(bold);
    List1 = named<QListWidget>(page, "List1", twips(120, 660, 3840, 2640));

    Frame1 = named<QGroupBox>(page, "Frame1", twips(4080, 600, 2820, 4200));
    Text4 = parameterBox("Text4", "Sample", "1024", 0, "number of sample per trace");
    Text12 = parameterBox("Text12", "Sample rate", "100", 1, nullptr);
    Text5 = parameterBox("Text5", "Channels", "24", 2, nullptr);
    Text9 = parameterBox("Text9", "Display process", "1", 3, "0=no display 1= display SU batch");
    Text1 = parameterBox("Text1", "Convert from trace", "1", 4, nullptr);
    Text3 = parameterBox("Text3", "To trace", "9999", 5, nullptr);
    Text11 = parameterBox("Text11", "Records Nb", "1", 6, nullptr);
    Text11->setReadOnly(true);
    Text6 = parameterBox("Text6", "Conv=", "1", 7, "1=convert to native format", true);
    Text7 = parameterBox("Text7", "Over=", "0", 8, "quit if bhed format is not equal 1 2 or 3", true);
    Text8 = parameterBox("Text8", "Endian=", "1", 9, "0= for little-endian machine PC", true);
    for (QLineEdit* box : {Text4, Text12, Text3, Text9})
        filterKeys(box, hub_, kDigits);
    for (QLineEdit* box : {Text6, Text7, Text8})
        filterKeys(box, hub_, kZeroOne);

    Check1 = named<QCheckBox>(page, "Check1", twips(120, 3390, 3840, 330));
    Check1->setText(QStringLiteral("Delete  single SU file"));
    Check1->setToolTip(QStringLiteral("if checked, unitary SU files are deleted"));
    Command4 = named<QPushButton>(page, "Command4", twips(120, 3840, 1800, 390));
    Command4->setText(QStringLiteral("Output SU file"));
    Text2 = named<QLineEdit>(page, "Text2", twips(120, 4290, 3840, 390));
    Text2->setText(QStringLiteral(" "));

    Command5 = named<QPushButton>(page, "Command5", twips(120, 4950, 1500, 450));
    Command5->setText(QStringLiteral("Test"));
    Command5->setToolTip(QStringLiteral("Press here to check conversion parameters"));
    Command2 = named<QPushButton>(page, "Command2", twips(1740, 4950, 1500, 450));
    Command2->setText(QStringLiteral("Convert"));
    Command2->setEnabled(false);
    Command3 = named<QPushButton>(page, "Command3", twips(3360, 4950, 3540, 450));
    Command3->setText(QStringLiteral("Quick SEGY Conversion"));
    Command3->setFont(bold);
    ProgressBar1 = named<QProgressBar>(page, "ProgressBar1", twips(120, 5520, 6780, 240));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    Text10 = named<QLineEdit>(page, "Text10", twips(120, 5790, 6780, 300));
    Text10->setFrame(false);
    Text10->setReadOnly(true);
    Text10->setFocusPolicy(Qt::NoFocus);
    Text10->setText(QStringLiteral("  "));

    connect(Command1, &QPushButton::clicked, this, &SEGY::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &SEGY::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &SEGY::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &SEGY::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &SEGY::Command5_Click);
}

void SEGY::buildDisplay(QWidget* page)
{
    Label12 = named<QLabel>(page, "Label12", twips(120, 60, 5700, 660));
    Label12->setWordWrap(true);
    Label12->setText(QStringLiteral("Check here the conversion result, if necessary change the parameters CONV, "
                                    "OVER, ENDIAN and re-run TEST, when OK press CONVERT"));
    Text13 = named<QLineEdit>(page, "Text13", twips(6000, 150, 900, 360));
    Text13->setText(QStringLiteral("2"));
    Text13->setToolTip(QStringLiteral("You can change here amplitude scale factor"));
    ecran = named<suite::PictureBox>(page, "ecran", twips(120, 780, 6780, 5220));
    ecran->setBackground(palette().color(QPalette::Base));
    ecran->resizeBuffer();
    connect(Text13, &QLineEdit::textChanged, this, &SEGY::Text13_Change);
    connect(ecran, &suite::PictureBox::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPointF p) { ecran_MouseMove(p.x(), p.y()); });
}

void SEGY::Form_Load()
{
    const auto text = suite::readRichTextFile(programPath(QStringLiteral("manual/seg.rtf")));
    RichTextBox1->setPlainText(text.value_or(QString()));
}

void SEGY::Form_Unload()
{
    SegyProcedures::removeProbeFiles();
}

void SEGY::closeEvent(QCloseEvent* event)
{
    // A run in progress owns the window until it ends.
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// --- boxes ------------------------------------------------------------------------

void SEGY::readBoxes()
{
    boxes_.Text4 = Text4->text();
    boxes_.Text12 = Text12->text();
    boxes_.Text5 = Text5->text();
    boxes_.Text9 = Text9->text();
    boxes_.Text1 = Text1->text();
    boxes_.Text3 = Text3->text();
    boxes_.Text11 = Text11->text();
    boxes_.Text6 = Text6->text();
    boxes_.Text7 = Text7->text();
    boxes_.Text8 = Text8->text();
    boxes_.Check1 = Check1->isChecked();
    boxes_.Text2 = Text2->text();
}

void SEGY::writeBoxes()
{
    if (List1->count() != boxes_.List1.size()
        || [&] {
               for (int i = 0; i < List1->count(); ++i)
                   if (List1->item(i)->text() != boxes_.List1[i])
                       return true;
               return false;
           }()) {
        List1->clear();
        List1->addItems(boxes_.List1);
    }
    const std::pair<QLineEdit*, const QString*> pairs[] = {
        {Text4, &boxes_.Text4},  {Text12, &boxes_.Text12}, {Text5, &boxes_.Text5}, {Text9, &boxes_.Text9},
        {Text1, &boxes_.Text1},  {Text3, &boxes_.Text3},   {Text11, &boxes_.Text11}, {Text6, &boxes_.Text6},
        {Text7, &boxes_.Text7},  {Text8, &boxes_.Text8},   {Text2, &boxes_.Text2},   {Text10, &boxes_.Text10},
    };
    for (const auto& [box, text] : pairs)
        if (box->text() != *text)
            box->setText(*text);
    Check1->setChecked(boxes_.Check1);
    ProgressBar1->setRange(boxes_.progressMin, qMax(boxes_.progressMin, boxes_.progressMax));
    ProgressBar1->setValue(boxes_.progressValue);
}

SegyProcedures SEGY::procedures()
{
    SegyProcedures p(hub_, boxes_);
    p.setRefresh([this] { writeBoxes(); });
    return p;
}

void SEGY::setRunning(bool running)
{
    running_ = running;
    for (QPushButton* b : {Command1, Command3, Command4, Command5})
        b->setEnabled(!running);
    Command2->setEnabled(!running && converted_);
}

// --- procedures ---------------------------------------------------------------------

void SEGY::Command1_Click()
{
    if (running_)
        return;
    readBoxes();
    setRunning(true);
    procedures().Command1_Click();
    setRunning(false);
    writeBoxes();
}

void SEGY::Command4_Click()
{
    if (running_)
        return;
    readBoxes();
    procedures().Command4_Click();
    writeBoxes();
}

void SEGY::Command2_Click()
{
    if (running_)
        return;
    readBoxes();
    setRunning(true);
    procedures().Command2_Click();
    setRunning(false);
    writeBoxes();
}

void SEGY::Command3_Click()
{
    if (running_)
        return;
    setRunning(true);
    procedures().Command3_Click();
    setRunning(false);
}

void SEGY::Command5_Click()
{
    if (running_)
        return;
    readBoxes();
    setRunning(true);
    const bool written = procedures().Command5_Click();
    converted_ = true;
    setRunning(false);
    writeBoxes();
    if (written)
        glissor(SegyProcedures::testOutput());
}

void SEGY::Text13_Change()
{
    if (!running_)
        glissor(SegyProcedures::testOutput());
}

void SEGY::Info_Conversion()
{
    procedures().Info_Conversion();
}

// --- display ------------------------------------------------------------------------

void SEGY::glissor(const QString& path)
{
    SSTab1->setCurrentIndex(1);
    suite::SuFile f;
    if (!f.open(path) || f.ns() < 1)
        return;
    const int ns = f.ns();
    dt_ = f.dt();
    hub_.state().SU_dt = static_cast<qint16>(dt_);
    const qint64 channels = boxInt32(Text5->text()).value_or(0);
    const int nch = int(qBound(qint64(0), qMin<qint64>(channels, f.traceCount()), qint64(1) << 20));
    ecran->resizeBuffer();
    if (nch < 1) {
        ecran->update();
        return;
    }
    const WiggleFrame frame{ecran->width(), ecran->height(), nch, ns};
    ecran->setUserScale(QRectF(20, 1, 20.0 * nch, ns > 1 ? ns - 1 : 1));
    const double scale = suite::readNumber(Text13->text());
    QPainter painter(&ecran->image());
    WiggleCarry carry;
    std::vector<float> samples;
    for (int i = 1; i <= nch; ++i) {
        if (!f.readSamples(i, samples))
            break;
        paintWiggle(painter, wiggleTrace(samples, i, frame, scale, carry));
    }
    painter.end();
    ecran->update();
    ecran->setCursor(Qt::CrossCursor);
}

void SEGY::ecran_MouseMove(double x, double y)
{
    ecran->setToolTip(wiggleReadout(x, y, dt_));
}

} // namespace conv
