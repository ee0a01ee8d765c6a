// Creating the main window's controls. Sizes and positions are in twips (15 per
// pixel), relative to the page or frame that holds the control.

#include "conversion/hub/Hub.h"
#include "conversion/hub/Utility.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <span>

namespace conv {

namespace {

int px(double twips)
{
    return qRound(twips / 15.0);
}

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// Tab "  General modules": the buttons, top to bottom (left, right column).
struct ButtonRow {
    const char* left;
    const char* leftCaption;
    bool leftEnabled;
    const char* right;
    const char* rightCaption;
    bool rightEnabled;
};
const ButtonRow kButtonRows[] = {
    {"Commandp3", "Write ASCII RayFract file ", false, "Commandp2", "Write First Break picks", false},
    {"Commandp4", "Merge SU files", true, "Command8", "Remove/Modify FBP from SU file", true},
    {"Commandp6", "File number change", true, "Commandp5", "Split or add files", true},
    {"Commandp9", "Vibroseis correlation", false, "Commandp7", "Compute SEG-Y or SU file size", false},
    {"Commandp10", "Enter Vibroseis info into SU Header", false, "Commandp8", "File substraction", false},
    {"Commandp21", "Display SEG2 field records", true, "Commandp12", "Reverse channel order in selected SU file", true},
    {"Commandp22", "Display SEG-Y field data", true, "Command9", "Change samplerate/Nb samples", true},
    {"Command1", "Display GSSI Radar files", false, "Command19", "SU file compression (4 to 2 bytes)", false},
    {"Command7", "Location map", false, "Command21", "SU file uncompress (2 to 4 bytes", false},
    {"Command5", "ZIP files", true, "Command6", "Trace replacement", false},
    {"Command10", "Stack traces in time", false, "Command11", "Extract traces from SEG-Y file", false},
    {"Command12", "Traces extraction", true, nullptr, nullptr, false},
};

struct OptionSpec {
    const char* name;
    const char* caption;
    bool enabled = true;
    bool visible = true;
};

// Frame1 "To Seismic Unix", left and right column from the top.
const OptionSpec kFrame1Left[] = {
    {"Option1", "SEG-2 to Seismic Unix"},   {"Option13", "SEG-D to Seismic Unix"},
    {"Option31", "SEG-D SN388 2 SEG-Y", false}, {"Option2", "SEG-Y to Seismic Unix"},
    {"Option20", "SEG-B to Seismic Unix"},  {"Option3", "KGS integer to Seismic Unix"},
    {"Option5", "ABEM Mark 3 to Seismic Unix"}, {"Option6", "Dolang to Seismic Unix"},
    {"Option7", "Other files to Seismic Unix"},
};
const OptionSpec kFrame1Right[] = {
    {"Option9", "KGS floating to Seismic Unix"}, {"Option4", "ES-1225 to Seismic Unix"},
    {"Option14", "Bison 5000 to Seismic Unix"},  {"Option25", "Bison 2 to Seismic Unix"},
    {"Option10", "OYO McSEIS-170"},              {"Option19", "Ambrogeo"},
    {"Option16", "PASI LCM-12 Ascii"},           {"Option23", "ASCII to SU"},
    {"Option29", "SAC to SU"},
};
const OptionSpec kFrame4[] = {
    {"Option26", "SEG-D", false}, {"Option27", "Radview", false}, {"Option28", "SEG-Y", true, false},
    {"Option34", "SEG2"},         {"Option30", "Quarnish"},
};
const OptionSpec kFrame3[] = {
    {"Option17", "GSSI DZT radar to SU"},
    {"Option12", "RAMAC Radar files"},
    {"Option18", "EKKO Pulse DT1 to Seismic Unix"},
};
const OptionSpec kFrame2[] = {
    {"Option11", "Seismic Unix to KGS floating"},
    {"Option15", "Seismic Unix to SEG-Y"},
    {"Option33", "Add SU files"},
    {"Option8", "Seismic Unix to Ascii (1 file/channel)"},
    {"Option24", "Seismic Unix to ASCII (1 file with x channels)"},
    {"Option32", "SU to Time / CD P/ Amplitude text file"},
};

// Option geometry inside a frame (twips).
constexpr double kOptionHeight = 330, kOptionPitch = 345, kOptionTop = 360, kOptionWidth = 3600;

void setTextColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

void setBoldTitle(QGroupBox* frame)
{
    QFont f = frame->font();
    f.setBold(true);
    frame->setFont(f);
}

} // namespace

template <class T>
T* Utility::add(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    controls_.insert(name, w);
    return w;
}

void Utility::build()
{
    setWindowTitle(kUtilityCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(px(8325), px(8145));
    // the sizes were made for an 8-point font: the longest captions fit the buttons
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    SSTab1_ = add<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSTab1_->setGeometry(twipsRect(120, 60, 8055, 7935));
    SSTab1_->setMouseTracking(true);
    SSTab1_->installEventFilter(this);
    SSTab1_->tabBar()->installEventFilter(this);
    SSTab1_->tabBar()->setMouseTracking(true);

    const QString pageNames[] = {QStringLiteral("  General modules"), QStringLiteral("Field record conversion"),
                                 QStringLiteral("Info")};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("SSTab1_page%1").arg(i));
        page->setMouseTracking(true);
        page->installEventFilter(this);
        SSTab1_->addTab(page, pageNames[i]);
    }
    buildGeneralModules(SSTab1_->widget(GeneralModules));
    buildFieldRecordConversion(SSTab1_->widget(FieldRecordConversion));
    buildInfo(SSTab1_->widget(Info));
    SSTab1_->setCurrentIndex(FieldRecordConversion);

    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
        shippedEnabled_.insert(it.key(), it.value()->isEnabled());
        shippedTips_.insert(it.key(), it.value()->toolTip());
        if (qobject_cast<QAbstractButton*>(it.value()))
            it.value()->installEventFilter(this);
    }

    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Utility::buildGeneralModules(QWidget* page)
{
    constexpr double kLeft = 240, kRight = 4080, kTop = 240, kPitch = 375, kWidth = 3735, kHeight = 330;
    double top = kTop;
    for (const ButtonRow& row : kButtonRows) {
        auto* l = add<QPushButton>(page, QString::fromLatin1(row.left));
        l->setText(QString::fromLatin1(row.leftCaption));
        l->setGeometry(twipsRect(kLeft, top, kWidth, kHeight));
        l->setEnabled(row.leftEnabled);
        if (row.right) {
            auto* r = add<QPushButton>(page, QString::fromLatin1(row.right));
            r->setText(QString::fromLatin1(row.rightCaption));
            r->setGeometry(twipsRect(kRight, top, kWidth, kHeight));
            r->setEnabled(row.rightEnabled);
        }
        top += kPitch;
    }
    Text1_ = add<QPlainTextEdit>(page, QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    Text1_->setGeometry(twipsRect(kLeft, top + 120, 7575, 1935));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    Text1_->setFont(arial);
}

void Utility::buildFieldRecordConversion(QWidget* page)
{
    auto frame = [&](const QString& name, const QString& title, const QRect& geometry) {
        auto* f = add<QGroupBox>(page, name);
        f->setTitle(title);
        f->setGeometry(geometry);
        f->setMouseTracking(true);
        f->installEventFilter(this);
        return f;
    };
    auto option = [&](QGroupBox* f, const OptionSpec& spec, double left, int row) {
        auto* o = add<QRadioButton>(f, QString::fromLatin1(spec.name));
        o->setText(QString::fromLatin1(spec.caption));
        o->setGeometry(twipsRect(left, kOptionTop + row * kOptionPitch, kOptionWidth, kOptionHeight));
        QFont normal = o->font();
        normal.setBold(false);
        o->setFont(normal);
        o->setEnabled(spec.enabled);
        o->setVisible(spec.visible);
        return o;
    };

    auto column = [&](QGroupBox* f, std::span<const OptionSpec> specs, double left) {
        int row = 0;
        for (const OptionSpec& spec : specs)
            option(f, spec, left, row++);
        return row;
    };

    QGroupBox* frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("To Seismic Unix"),
                              twipsRect(240, 180, 7575, 3600));
    setBoldTitle(frame1);
    frame1->setToolTip(QStringLiteral("Select a file format and press on CONVERT"));
    column(frame1, kFrame1Left, 180);
    const int rows = column(frame1, kFrame1Right, 3840);
    option(frame1, {"Option21", "", true, false}, 180, rows)->setChecked(true);

    // the three frames the window ships hidden
    QGroupBox* frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("External record viewer"),
                              twipsRect(240, 3840, 3735, 2040));
    column(frame4, kFrame4, 180);
    QGroupBox* frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("Radar files to SU"),
                              twipsRect(4080, 3840, 3735, 1440));
    setBoldTitle(frame3);
    column(frame3, kFrame3, 180);
    setTextColor(control(QStringLiteral("Option17")), QColor(0, 0, 128));
    setTextColor(control(QStringLiteral("Option12")), QColor(0, 0, 255));
    setTextColor(control(QStringLiteral("Option18")), QColor(0, 0, 255));
    QGroupBox* frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("Reverse conversion"),
                              twipsRect(240, 3840, 7575, 2520));
    setBoldTitle(frame2);
    column(frame2, kFrame2, 180);
    option(frame2, {"Option22", "", true, false}, 3840, 0)->setChecked(true);
    for (QGroupBox* hidden : {frame2, frame3, frame4})
        hidden->hide();

    auto* check1 = add<QCheckBox>(page, QStringLiteral("Check1"));
    check1->setText(QStringLiteral("Close SU windows automatically"));
    check1->setToolTip(QStringLiteral("This option can make problems, you can cancel this option "));
    check1->setGeometry(twipsRect(240, 3960, 4500, 330));

    auto button = [&](const char* name, const QString& caption, const QString& tip, double left) {
        auto* b = add<QPushButton>(page, QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(tip);
        b->setGeometry(twipsRect(left, 6840, 2175, 450));
        return b;
    };
    button("Command3", QStringLiteral("Info"), QStringLiteral("How to use this module"), 240);
    button("Command4", QStringLiteral("Seismic file explorer"),
           QStringLiteral("\"Use this option to pick a value ine any file\""), 2940)
        ->hide();
    button("Command2", QStringLiteral("Quit"), QStringLiteral("Click here when conversion is done"), 5640);
}

void Utility::buildInfo(QWidget* page)
{
    RichTextBox1_ = add<QTextEdit>(page, QStringLiteral("RichTextBox1"));
    RichTextBox1_->setReadOnly(true);
    RichTextBox1_->setAcceptRichText(false);
    RichTextBox1_->setGeometry(twipsRect(240, 240, 7095, 5415));
}

} // namespace conv
