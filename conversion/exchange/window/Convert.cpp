#include "conversion/exchange/window/Convert.h"

#include "conversion/exchange/ConvertProcedures.h"
#include "conversion/exchange/window/WindowGeometry.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/tools/HubTools.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace conv {

Convert::Convert(Hub& hub, QWidget* parent) : QWidget(parent), hub_(hub)
{
    build();
    Form_Load();
}

void Convert::build()
{
    setObjectName(QStringLiteral("Convert"));
    setWindowTitle(QStringLiteral("Conversion"));
    fixedWindow(this, 4920, 2250);

    Command3 = named<QPushButton>(this, "Command3", twips(120, 120, 1300, 375));
    Command3->setText(QStringLiteral("Input file"));
    Text1 = named<QLineEdit>(this, "Text1", twips(1540, 120, 3240, 375));
    Text1->setText(QStringLiteral(" "));
    Command4 = named<QPushButton>(this, "Command4", twips(120, 600, 1300, 375));
    Command4->setText(QStringLiteral("Output file"));
    Text2 = named<QLineEdit>(this, "Text2", twips(1540, 600, 3240, 375));
    Text2->setText(QStringLiteral(" "));

    Frame1 = named<QGroupBox>(this, "Frame1", twips(120, 1020, 4660, 420));
    Option2 = named<QRadioButton>(Frame1, "Option2", twips(120, 60, 1900, 300));
    Option2->setText(QStringLiteral("Big Endian"));
    Option2->setToolTip(QStringLiteral("Mainframe type format"));
    Option1 = named<QRadioButton>(Frame1, "Option1", twips(2400, 60, 1900, 300));
    Option1->setText(QStringLiteral("Little Endian"));
    Option1->setToolTip(QStringLiteral("Usual PC format"));
    Option1->setChecked(true);
    Frame1->hide();

    ProgressBar1 = named<QProgressBar>(this, "ProgressBar1", twips(120, 1500, 4660, 240));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Command1 = named<QPushButton>(this, "Command1", twips(120, 1800, 1500, 375));
    Command1->setText(QStringLiteral("Cancel"));
    Command2 = named<QPushButton>(this, "Command2", twips(3280, 1800, 1500, 375));
    Command2->setText(QStringLiteral("Convert"));

    connect(Command3, &QPushButton::clicked, this, &Convert::Lecture);
    connect(Command4, &QPushButton::clicked, this, &Convert::Choix_out);
    connect(Command2, &QPushButton::clicked, this, &Convert::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Convert::Command1_Click);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    centreOnScreen(this);
}

void Convert::Form_Load()
{
    const Global_State& g = hub_.state();
    const QString caption = convertCaption(g.Conversion_Code);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    Frame1->setVisible(g.Conversion_Code == code::SEGY2SU);
    Text1->setText(g.Current_File.isEmpty() ? g.Input_File : g.Current_File);
}

void Convert::Lecture()
{
    const auto choice = inputChoiceFor(hub_.state().Conversion_Code);
    if (!choice || running_)
        return;
    tools::DialogSetup setup{choice->title, choice->filter, choice->preset};
    setup.initDir = hub_.state().Work_Folder;
    const QString name = tools::showDialog(hub_, setup);
    if (name.isEmpty())
        return;
    Text1->setText(name);
    Text2->setText(proposedOutput(name, choice->cut, choice->extension));
}

void Convert::Choix_out()
{
    if (running_)
        return;
    tools::DialogSetup setup{QStringLiteral("KGS Integer File selection"), QStringLiteral("SU File |*.SU|All files|*.*"),
                             QStringLiteral("*.SU")};
    setup.initDir = hub_.state().Work_Folder;
    if (const QString name = tools::showDialog(hub_, setup, true); !name.isEmpty())
        Text2->setText(name);
}

void Convert::Command2_Click()
{
    if (running_)
        return;
    setRunning(true);
    ConvertProcedures procedures(hub_);
    procedures.setProgress([this](qint64 i, qint64 n) {
        ProgressBar1->setRange(1, int(qMin<qint64>(n, INT_MAX)));
        ProgressBar1->setValue(int(qMin<qint64>(i, INT_MAX)));
    });
    Outcome outcome;
    {
        BusyPointer busy(hub_);
        outcome = procedures.run(hub_.state().Conversion_Code, Text1->text(), Text2->text(), Option1->isChecked());
    }
    setRunning(false);
    if (outcome == Outcome::Closed)
        close();
}

void Convert::Command1_Click()
{
    close();
}

void Convert::setRunning(bool running)
{
    running_ = running;
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4)})
        w->setEnabled(!running);
}

void Convert::closeEvent(QCloseEvent* event)
{
    // A conversion in progress owns the window until it ends.
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool Convert::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Text1) {
            Lecture();
            return true;
        }
        if (watched == Text2) {
            Choix_out();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace conv
