#include "tellurix/window/frmSplash.h"
#include "common/WindowPlacement.h"

#include "common/ProgramStarter.h"
#include "tellurix/Version.h"
#include "tellurix/window/Artwork.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/Twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

namespace tlx {

namespace {

template <class T>
T* make(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

void setBold(QPushButton* b, bool bold)
{
    QFont f = b->font();
    if (f.bold() != bold) {
        f.setBold(bold);
        b->setFont(f);
    }
    b->setText(b->text());
}

} // namespace

frmSplash::frmSplash(MainWindow& main)
    : QDialog(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(px(8730), px(4275 - 300));   // outer 4275 less the title bar

    fraMainFrame = make<QFrame>(this, "fraMainFrame");
    fraMainFrame->setFrameShape(QFrame::Box);
    fraMainFrame->setGeometry(twipsRect(75, 45, 8580, 3840));

    picLogo = make<QLabel>(fraMainFrame, "picLogo");
    picLogo->setGeometry(twipsRect(300, 240, 1500, 1500));
    picLogo->setPixmap(Logo_Picture(picLogo->size()));

    QFont title = font();
    title.setPixelSize(px(600));
    title.setBold(true);
    // The shadow first, so that the name lies above it.
    lblProductName2 = make<QLabel>(fraMainFrame, "lblProductName2");
    lblProductName = make<QLabel>(fraMainFrame, "lblProductName");
    for (QLabel* l : {lblProductName, lblProductName2}) {
        l->setFont(title);
        l->setGeometry(twipsRect(2100, 240, 5000, 750));
    }
    lblProductName2->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150);"));
    lblProductName->setStyleSheet(QStringLiteral("color: rgb(20, 60, 160);"));

    lblVersion = make<QLabel>(fraMainFrame, "lblVersion");
    lblVersion->setGeometry(twipsRect(2100, 1050, 5000, 285));
    lblPlatform = make<QLabel>(fraMainFrame, "lblPlatform");
    lblPlatform->setText(QStringLiteral("for Windows  32 - 64 bits"));
    lblPlatform->setGeometry(twipsRect(2100, 1350, 5000, 285));
    Label4 = make<QLabel>(fraMainFrame, "Label4");
    Label4->setGeometry(twipsRect(2100, 1650, 5000, 285));

    Frame1 = make<QFrame>(fraMainFrame, "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(twipsRect(240, 2100, 8100, 1500));
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);

    auto button = [&](const char* name, const char* caption, double left, double top) {
        auto* b = make<QPushButton>(Frame1, name);
        b->setText(QString::fromLatin1(caption));
        b->setGeometry(twipsRect(left, top, 3750, 480));
        b->setMouseTracking(true);
        b->installEventFilter(this);
        return b;
    };
    Command1 = button("Command1", "Convert new field data to SU", 180, 210);
    Command1->setToolTip(QStringLiteral("Click here to start a new seismic line"));
    Command2 = button("Command2", "Start Tellurix", 4170, 210);
    Command4 = button("Command4", "Read User manual", 180, 810);
    Command3 = button("Command3", "EXIT", 4170, 810);

    connect(Command1, &QPushButton::clicked, this, &frmSplash::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSplash::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmSplash::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmSplash::Command4_Click);

    Form_Load();
}

QString frmSplash::Version_Text(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(i < parts.size() ? parts[i].trimmed().toInt() : 0);
    return QStringLiteral("Version ") + numbers.join(QLatin1Char('.'));
}

void frmSplash::Form_Load()
{
    // 1. Version.
    lblVersion->setText(Version_Text(programVersion()));

    // 2. The name and its shadow, 25 twips lower and further left.
    lblProductName->setText(QStringLiteral("Tellurix"));
    lblProductName2->setText(QStringLiteral("Tellurix"));
    lblProductName2->move(lblProductName->x() - qMax(1, px(25)), lblProductName->y() + qMax(1, px(25)));

    // 3. Date and time of the program file.
    bool found = false;
    const QString program = suite::resolveProgram(QStringLiteral("tellurix.exe"), QString(), &found);
    if (found)
        Label4->setText(QLocale().toString(QFileInfo(program).lastModified(), QLocale::ShortFormat));

    // 4. Button-face backgrounds.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(fraMainFrame),
                       static_cast<QWidget*>(Frame1)}) {
        w->setBackgroundRole(QPalette::Button);
        w->setAutoFillBackground(true);
    }
}

void frmSplash::showEvent(QShowEvent* event)
{
    // Centred on the owner.
    if (QWidget* owner = parentWidget())
        suite::centreWindowOn(*this, owner->frameGeometry());
    QDialog::showEvent(event);
}

void frmSplash::Unload()
{
    Hover(nullptr);
    close();   // deleted on close
}

void frmSplash::Command1_Click()
{
    main_.Save_Settings();
    Unload();
    main_.Shell_Program(QStringLiteral("\\CONVERSION.EXE"));
    MainWindow::Mark_Red(main_.controls().Command15);
}

void frmSplash::Command2_Click()
{
    Unload();
    main_.controls().SSTab1->setCurrentIndex(0);
    MainWindow::Mark_Red(main_.controls().Command2);
    MainWindow::Mark_Red(main_.controls().Command15);
}

void frmSplash::Command3_Click()
{
    Unload();
    main_.End_Program();   // the settings are not saved
}

void frmSplash::Command4_Click()
{
    Unload();
    main_.controls().SSTab1->setCurrentIndex(0);
    main_.Open_User_Manual();
}

void frmSplash::Hover(QPushButton* over)
{
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        setBold(b, b == over);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == Frame1) {
            // Moves over a button reach the frame too: only the frame itself counts.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (!qobject_cast<QPushButton*>(Frame1->childAt(at)))
                Hover(nullptr);
        }
        else if (auto* b = qobject_cast<QPushButton*>(watched))
            Hover(b);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tlx
