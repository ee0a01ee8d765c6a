#include "glissor/window/SU_Show.h"

#include "common/FileHelpers.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "glissor/window/Artwork.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>

namespace gls {

using suite::Buttons;
using suite::Icon;

namespace {
// Twips of the form's design, 15 to a pixel.
constexpr int px(int twips) { return (twips + 7) / 15; }

struct ModeEntry {
    const char* text;
    int mode;
};
constexpr ModeEntry kModes[] = {
    {"Wiggle  + area", ModeWiggleArea}, {"Wiggle", ModeWiggle},
    {"Color", ModeColor},               {"Positive only", ModePositiveOnly},
    {"Amplitude grey", ModeAmplitudeGrey}, {"Amplitude color", ModeAmplitudeColor},
    {"Amplitude color + wiggle", ModeAmplitudeColorWiggle}, {"B&W negative", ModeBlackWhiteNegative},
};

QLineEdit* box(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text = QString())
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(px(x), px(y), px(w), px(h));
    return e;
}

QLineEdit* lockedBox(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text)
{
    QLineEdit* e = box(parent, name, x, y, w, h, text);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The Windows virtual-key code of a key press on the picture. Every key has
// one (keys without a Windows counterpart give 255), except Tab and Backtab,
// which move the focus and give 0.
int windowsKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;                                   // 'A' .. 'Z' are 65 .. 90 in both
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return keypad ? 96 + (k - Qt::Key_0) : k;   // VK_NUMPAD0 .. or '0' .. '9'
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);              // VK_F1 ..
    switch (k) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return keypad ? 106 : 56;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 255;
    }
}
} // namespace

SU_Show::SU_Show(suite::Prompts& prompts, const QString& programFolder)
    : prompts_(prompts),
      programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder),
      display_(st_),
      opening_(st_, prompts),
      mouse_(st_, prompts),
      steps_(st_, prompts, programFolder_)
{
    setObjectName(QStringLiteral("SU_Show"));
    setWindowTitle(QStringLiteral("Harrowmere SU Viewer"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    setFont(f);
    buildControls();
    buildMenus();
    buildToolbar();
    resize(px(12900), px(8805));
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

SU_Show::~SU_Show() = default;

void SU_Show::buildControls()
{
    central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);

    Frame2 = new QGroupBox(central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(px(960), px(100), px(8055), px(615));
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setPointSizeF(9.75);
    Frame2->setFont(narrow);

    Combo1 = new QComboBox(Frame2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(px(120), px(240), px(1935), px(330));
    Text4 = box(Frame2, "Text4", 120, 240, 1935, 330, QStringLiteral(" 1"));
    Text4->setToolTip(QStringLiteral("Amplitude factor, you can modify, then press ENTER to display"));
    Text4->hide();
    Text8 = lockedBox(Frame2, "Text8", 2160, 240, 480, 330, QStringLiteral(" Incr."));
    Text8->setFrame(false);
    Text2 = box(Frame2, "Text2", 2640, 240, 900, 330);
    Text2->setToolTip(QStringLiteral("Type here the number of trace to display"));
    Text13 = lockedBox(Frame2, "Text13", 3600, 240, 585, 330, QStringLiteral("Trace"));
    Text1 = box(Frame2, "Text1", 4200, 240, 705, 330);
    Text1->setToolTip(QStringLiteral("First trace number"));
    Text11 = lockedBox(Frame2, "Text11", 4920, 240, 345, 330, QStringLiteral("to"));
    Text3 = box(Frame2, "Text3", 5280, 240, 825, 330);
    Text3->setToolTip(QStringLiteral("last trace number"));
    Text6 = lockedBox(Frame2, "Text6", 6120, 240, 1815, 330, QStringLiteral("FLDR"));

    // The list shows its longest entry whole: where the design width is too
    // narrow for the font, the list widens and the boxes right of it move on.
    int longest = 0;
    for (const ModeEntry& m : kModes)
        longest = std::max(longest, Combo1->fontMetrics().horizontalAdvance(QLatin1String(m.text)));
    QStyleOptionComboBox opt;
    opt.initFrom(Combo1);
    const int need = Combo1->style()
                         ->sizeFromContents(QStyle::CT_ComboBox, &opt,
                                            QSize(longest + 4, Combo1->fontMetrics().height()), Combo1)
                         .width();
    if (const int dx = need - Combo1->width(); dx > 0) {
        Combo1->resize(need, Combo1->height());
        for (QLineEdit* w : {Text8, Text2, Text13, Text1, Text11, Text3, Text6})
            w->move(w->x() + dx, w->y());
        Frame2->resize(Frame2->width() + dx, Frame2->height());
    }

    Ecran = new suite::PictureBox(central);
    Ecran->setObjectName(QStringLiteral("Ecran"));
    Ecran->setGeometry(px(960), px(840), px(10545), px(7815));
    Ecran->setFocusPolicy(Qt::StrongFocus);
    Ecran->setCursor(Qt::ArrowCursor);
    echelle = new suite::PictureBox(central);
    echelle->setObjectName(QStringLiteral("echelle"));
    echelle->setGeometry(px(11520), px(840), px(735), px(7455));
    echelle->setToolTip(QStringLiteral("Press and release to select a display time window"));
    echelle->setOverlayPen(QPen(QColor(64, 64, 64), 1), true);
    Ecran->setOverlayPen(QPen(QColor(0, 0, 255), 4));
    VScroll1 = new QScrollBar(Qt::Vertical, central);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(px(720), px(840), px(260), px(7815));
    VScroll1->hide();
    Text7 = box(central, "Text7", 9480, 1080, 735, 345, QStringLiteral("Text5"));
    Text7->hide();
    Check3 = new QCheckBox(central);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check3->setGeometry(px(720), px(480), px(240), px(240));
    Check3->setChecked(true);
    Check3->setToolTip(QStringLiteral("If check, re-display is automatic"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    connect(Combo1, qOverload<int>(&QComboBox::activated), this, &SU_Show::Combo1_Click);
    connect(Text4, &QLineEdit::textChanged, this, &SU_Show::Text4_Change);
    connect(Text7, &QLineEdit::textChanged, this, [this] {
        if (!settingText7_)
            Text7_Change();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, &SU_Show::VScroll1_Change);
    connect(echelle, &suite::PictureBox::mousePressed, this, &SU_Show::echelleMouseDown);
    connect(echelle, &suite::PictureBox::mouseMoved, this, &SU_Show::echelleMouseMove);
    connect(echelle, &suite::PictureBox::mouseReleased, this, &SU_Show::echelleMouseUp);
    connect(Ecran, &suite::PictureBox::mousePressed, this, &SU_Show::EcranMouseDown);
    connect(Ecran, &suite::PictureBox::mouseMoved, this, &SU_Show::EcranMouseMove);
    connect(Ecran, &suite::PictureBox::mouseReleased, this, &SU_Show::EcranMouseUp);
    for (QLineEdit* e : {Text1, Text2, Text3, Text4, Text7})
        e->installEventFilter(this);
    Ecran->installEventFilter(this);
}

void SU_Show::buildMenus()
{
    F_M = menuBar()->addMenu(QStringLiteral("File"));
    F_M->setObjectName(QStringLiteral("F_M"));
    auto item = [this](QMenu* m, const char* name, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    Read_M = item(F_M, "Read_M", QStringLiteral("Load a Seismic Unix SU file"));
    Read_M->setShortcut(Qt::Key_F3);
    connect(Read_M, &QAction::triggered, this, &SU_Show::Read_M_Click);
    Save_SU = item(F_M, "Save_SU", QStringLiteral("Copy active section with a new name"));
    Save_SU->setEnabled(false);
    Del_file = item(F_M, "Del_file", QStringLiteral("Delete file"));
    Del_file->setEnabled(false);
    End_M = item(F_M, "End_M", QStringLiteral("End"));
    End_M->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(End_M, &QAction::triggered, this, &SU_Show::End_M_Click);

    Option_M = menuBar()->addMenu(QStringLiteral("Display Option"));
    Option_M->setObjectName(QStringLiteral("Option_M"));
    Trace_size = item(Option_M, "Trace_size", QStringLiteral("Trace size"));
    Trace_size->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    Trace_size->setVisible(false);
    Trace_size->setEnabled(false);
    Option_M->addSeparator()->setObjectName(QStringLiteral("i4"));
    color = Option_M->addMenu(QStringLiteral("Color"));
    color->setObjectName(QStringLiteral("color"));
    vccol = item(color, "vccol", QStringLiteral("Variable area color"));
    vccol->setEnabled(false);
    CA = color->addMenu(QStringLiteral("Color amplitude"));
    CA->setObjectName(QStringLiteral("CA"));
    Color_amp = item(CA, "Color_amp", QStringLiteral("Color amplitude selection"));
    Color_amp->setEnabled(false);
    SET1 = item(CA, "SET1", QStringLiteral("Load default color set 1"));
    connect(SET1, &QAction::triggered, this, &SU_Show::SET1_Click);
    set2 = item(CA, "set2", QStringLiteral("Load default color set 2"));
    connect(set2, &QAction::triggered, this, &SU_Show::set2_Click);
    Option_M->addSeparator()->setObjectName(QStringLiteral("i6"));
    egalise = Option_M->addMenu(QStringLiteral("Trace equalisation"));
    egalise->setObjectName(QStringLiteral("egalise"));
    auto* group = new QActionGroup(this);
    auto choice = [&](const char* name, const QString& text, void (SU_Show::*slot)()) {
        QAction* a = item(egalise, name, text);
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    Egalise1 = choice("Egalise1", QStringLiteral("Trace equalisation"), &SU_Show::Egalise1_Click);
    egalise3 = choice("egalise3", QStringLiteral("Equalisation on 1/4 time"), &SU_Show::egalise3_Click);
    average_egalize = choice("average_egalize", QStringLiteral("Average equalisation"), &SU_Show::average_egalize_Click);
    Egalise2 = choice("Egalise2", QStringLiteral("True amplitude"), &SU_Show::Egalise2_Click);
    egalise->addSeparator()->setObjectName(QStringLiteral("s45"));
}

void SU_Show::buildToolbar()
{
    Toolbar1 = new QToolBar(central);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setOrientation(Qt::Vertical);
    Toolbar1->setIconSize(QSize(20, 20));
    Toolbar1->move(px(120), px(720));
    struct Button {
        const char* key;
        QString tip;
    };
    const Button buttons[] = {
        {"", {}},
        {"open", QStringLiteral("Load a seismic SU section")},
        {"save", QStringLiteral("Save First Breaks")},
        {"HelpFile", QStringLiteral("Info about this module")},
        {"Filter", QStringLiteral("Apply a frequency Filtering")},
        {"gain", QStringLiteral("Apply a trace equlization (AGC)")},
        {"S_Left", QStringLiteral("Previous shot")},
        {"S_Right", QStringLiteral("Next Shot")},
        {"minus", QStringLiteral("<<< Trace size")},
        {"plus", QStringLiteral("Trace size >>>")},
        {"reverse", QStringLiteral("Reverse polarity")},
        {"stop", QStringLiteral("Exit ") + kViewerTitle},
        {"", {}},
        {"combo1", {}},
    };
    for (const Button& b : buttons) {
        const QString key = QLatin1String(b.key);
        if (key.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(Viewer_Icon(key), b.tip);
        a->setObjectName(key);
        a->setToolTip(b.tip);
        a->setStatusTip(b.tip);
        if (key == QLatin1String("combo1"))
            a->setVisible(false);   // a placeholder
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    Toolbar1->adjustSize();
}

// ---------------------------------------------------------------- start and end

void SU_Show::Form_Load(const QString& commandLine)
{
    Recherche_Repertoire(commandLine, st_.Start_Folder);
    st_.setStartDefaults();
    Text4->setText(suite::signedNumberText(suite::roundHalfEven(st_.Amplitude_Factor * 10) / 10));
    Egalise1->setChecked(true);
    show();
    Text8->show();
    setWindowTitle(kViewerTitle);
    Combo1->clear();
    for (const ModeEntry& m : kModes)
        Combo1->addItem(QLatin1String(m.text));
    setCursor(Qt::ArrowCursor);
    Ecran->setCursor(Qt::ArrowCursor);
    Open_SU_File();
}

void SU_Show::sortie()
{
    if (prompts_.message(kViewerTitle, QStringLiteral("Do you want really to quit ") + kViewerTitle, Icon::Question,
                         Buttons::YesNo)
        == suite::Answer::Yes) {
        Unload_All_Forms();
        QCoreApplication::quit();
    }
}

void SU_Show::Unload_All_Forms()
{
    if (ending_)
        return;
    ending_ = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    close();
}

void SU_Show::closeEvent(QCloseEvent* e)
{
    // Form_Unload
    if (!ending_) {
        ending_ = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible())
                w->close();
    }
    e->accept();
}

// ---------------------------------------------------------------- opening and display

bool SU_Show::refuseWhileRunning()
{
    if (!steps_.busy())
        return false;
    prompts_.message(kViewerTitle, ModuleSteps::busyMessage(), Icon::Information);
    return true;
}

void SU_Show::Open_SU_File()
{
    if (refuseWhileRunning())
        return;
    Ecran->setCursor(Qt::CrossCursor);
    if (!opening_.Open_SU_File())
        return;
    setCursor(Qt::ArrowCursor);
    Clear_Display();
    Text1->setText(QStringLiteral("1"));
    Text2->setText(QString::number(st_.Traces_Per_Record));
    Text3->setText(QString::number(st_.Traces_Per_Record));
    Redisplay();
}

void SU_Show::Redisplay()
{
    if (st_.SU_Path.isEmpty() || st_.SU_Path.endsWith(QLatin1String("*.SU")))
        return;
    Clear_Display();
    Display_Traces();
}

void SU_Show::Clear_Display()
{
    Ecran->clear();
}

void SU_Show::Display_Traces()
{
    if (drawing_)
        return;   // a drawing never starts inside another
    drawing_ = true;
    setCursor(Qt::WaitCursor);
    const DisplayResult r = display_.Display_Traces({Text1->text(), Text3->text()}, Ecran->image(), echelle->image());
    if (r.drawn) {
        ++displays_;
        lastDisplay_ = r;
        setWindowTitle(r.caption);
        Text6->setText(r.Text6);
        if (r.Text4)
            Text4->setText(*r.Text4);
        Ecran->setUserScale(r.ecranScale);
        echelle->setUserScale(r.echelleScale);
        {
            const QSignalBlocker block(VScroll1);
            VScroll1->setRange(r.scrollMin, r.scrollMax);
            VScroll1->setSingleStep(r.scrollStep);
            VScroll1->setPageStep(r.scrollStep);
            VScroll1->setValue(st_.First_Sample);
        }
        VScroll1->setVisible(r.scrollVisible);
        if (r.text7Shown)
            Text7->show();
        Text8->show();
        Ecran->setCursor(Qt::CrossCursor);
        Ecran->update();
        echelle->update();
    }
    setCursor(Qt::ArrowCursor);
    drawing_ = false;
}

void SU_Show::Draw_Time_Scale()
{
    display_.Draw_Time_Scale(echelle->image());
    echelle->update();
}

// ---------------------------------------------------------------- commands

void SU_Show::Combo1_Click(int index)
{
    if (index < 0 || index >= int(std::size(kModes)))
        return;
    st_.Display_Mode = kModes[index].mode;
    Ecran->setCursor(Qt::WaitCursor);
    Display_Traces();
    Ecran->setCursor(Qt::CrossCursor);
}

void SU_Show::setEqualisation(int mode)
{
    st_.Equalisation_Mode = mode;
    Egalise1->setChecked(mode == EqTrace);
    egalise3->setChecked(mode == EqFirstQuarter);
    average_egalize->setChecked(mode == EqAverage);
    Egalise2->setChecked(mode == EqTrueAmplitude);
    Display_Traces();
}

void SU_Show::SET1_Click()
{
    st_.Color_Set = colourSet1();
    st_.Display_Mode = ModeAmplitudeColor;
    Display_Traces();
}

void SU_Show::set2_Click()
{
    st_.Color_Set = colourSet2();
    st_.Display_Mode = ModeAmplitudeColor;
    Display_Traces();
}

void SU_Show::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("open")) {
        Open_SU_File();
    } else if (key == QLatin1String("HelpFile")) {
        Info_About();
    } else if (key == QLatin1String("gain")) {
        Apply_AGC();
    } else if (key == QLatin1String("Filter")) {
        Apply_Filter();
    } else if (key == QLatin1String("S_Left")) {
        Move_Left();
    } else if (key == QLatin1String("S_Right")) {
        Move_Right();
    } else if (key == QLatin1String("plus")) {
        Text4->setText(factorPlus(Text4->text()));
        Display_Traces();
    } else if (key == QLatin1String("minus")) {
        Text4->setText(factorMinus(Text4->text()));
        Display_Traces();
    } else if (key == QLatin1String("reverse")) {
        st_.Polarity = st_.Polarity == 1 ? -1 : 1;
        Display_Traces();
    } else if (key == QLatin1String("clip")) {
        st_.Clip_On = st_.Clip_On == 1 ? 0 : 1;
        Display_Traces();
    } else if (key == QLatin1String("stop")) {
        sortie();
    }
}

void SU_Show::Ecran_KeyDown(int key)
{
    if (key == 39) {
        Move_Right();
        return;
    }
    if (key == 37) {
        Move_Left();
        return;
    }
    st_.Amplitude_Factor = factorAfterKey(st_.Amplitude_Factor, key);
    Display_Traces();
}

void SU_Show::Text4_Change()
{
    st_.Amplitude_Factor = suite::readNumber(Text4->text());
}

void SU_Show::applyPages(const PageBoxes& b)
{
    Text1->setText(b.Text1);
    Text3->setText(b.Text3);
    settingText7_ = true;
    Text7->setText(b.Text7);
    settingText7_ = false;
}

void SU_Show::Text7_Change()
{
    PageBoxes b{Text1->text(), Text2->text(), Text3->text(), Text7->text()};
    gls::Text7_Change(b, st_.Trace_Count);
    Text1->setText(b.Text1);
    Text3->setText(b.Text3);
}

void SU_Show::Move_Left()
{
    PageBoxes b{Text1->text(), Text2->text(), Text3->text(), Text7->text()};
    if (!gls::Move_Left(b, st_.Trace_Count))
        return;
    applyPages(b);
    Display_Traces();
}

void SU_Show::Move_Right()
{
    PageBoxes b{Text1->text(), Text2->text(), Text3->text(), Text7->text()};
    if (!gls::Move_Right(b, st_.Trace_Count))
        return;
    applyPages(b);
    Display_Traces();
}

void SU_Show::Apply_AGC()
{
    if (steps_.Apply_AGC())
        Display_Traces();
}

void SU_Show::Apply_Filter()
{
    if (steps_.Apply_Filter())
        Display_Traces();
}

void SU_Show::Info_About()
{
    prompts_.message(kViewerTitle, QStringLiteral("Harrowmere SU viewer \n \n"), Icon::Information);
    prompts_.message(kProgramTitle,
                     QStringLiteral("glissor shows SU files in wiggle, area, colour and amplitude displays, "
                                    "and runs AGC (sugain) and band-pass filtering (sufilter) on them."));
}

// ---------------------------------------------------------------- layout

void SU_Show::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void SU_Show::Form_Resize()
{
    if (!Ecran)
        return;
    // at least 9500 twips, and never narrower than the top line of boxes
    const int least = std::max(px(9500), Frame2->geometry().right() + 8);
    if (width() < least)
        resize(least, height());
    const int h = std::max(40, central->height() - Ecran->y() - 16);
    Ecran->resize(std::max(40, width() - px(2700)), h);
    echelle->setGeometry(Ecran->x() + Ecran->width(), Ecran->y(), echelle->width(), h);
    VScroll1->resize(VScroll1->width(), h);
    Display_Traces();
}

// ---------------------------------------------------------------- mouse

void SU_Show::echelleMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos)
{
    mouse_.echelle_MouseDown(pos.y());
}

void SU_Show::echelleMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF pos)
{
    echelle->setCursor(Qt::ArrowCursor);
    if (const auto rect = mouse_.echelle_MouseMove(pos.y())) {
        echelle->setCursor(Qt::WhatsThisCursor);
        echelle->setOverlayRect(*rect);
    }
}

void SU_Show::echelleMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos)
{
    echelle->clearOverlay();
    if (st_.SU_Path.isEmpty())
        return;
    mouse_.echelle_MouseUp(pos.y());
    VScroll1->show();
    Display_Traces();
}

void SU_Show::VScroll1_Change(int value)
{
    if (mouse_.VScroll1_Change(value))
        Display_Traces();
}

void SU_Show::EcranMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos)
{
    mouse_.Ecran_MouseDown(pos.x(), pos.y());
}

void SU_Show::EcranMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF pos)
{
    Ecran->setCursor(Qt::CrossCursor);
    st_.Window_Width = 2000.0 * double(st_.Window_Last_Trace - st_.Window_First_Trace + 1);
    Ecran->setToolTip(mouse_.readOut(pos.x(), pos.y()));
    if (const auto line = mouse_.Ecran_MouseMove(pos.x(), pos.y()))
        Ecran->setOverlayLines({*line});
}

void SU_Show::EcranMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos)
{
    Ecran->clearOverlay();
    mouse_.Ecran_MouseUp(pos.x(), pos.y());
}

// ---------------------------------------------------------------- keys

bool SU_Show::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == Ecran) {
        if (const int code = windowsKeyCode(k)) {
            Ecran_KeyDown(code);
            return true;
        }
        return false;
    }
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == Text1 || watched == Text3) {
        const int code = suite::typedKeyCode(k);
        return code != 0 && suite::Key_Filter(code, QStringLiteral("0123456789"), true, prompts_) == 0;
    }
    if (watched == Text2 || watched == Text4 || watched == Text7) {
        if (enter) {
            setCursor(Qt::WaitCursor);
            Display_Traces();
            setCursor(Qt::ArrowCursor);
            return true;
        }
        const int code = suite::typedKeyCode(k);
        return code != 0 && suite::Key_Filter(code, QStringLiteral("0123456789."), true, prompts_) == 0;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- procedures without caller

void SU_Show::Resize_Form()
{
    if (st_.Last_Sample == 0)
        return;
    if (height() < 350)
        resize(width(), 600);
    if (width() < 750)
        resize(800, height());
    Ecran->resize(width() - px(1200), height() - px(1800));
    VScroll1->resize(VScroll1->width(), Ecran->height());
    echelle->setGeometry(Ecran->width() + px(400), echelle->y(), 40, Ecran->height());
    Draw_Time_Scale();
    if (st_.Display_Mode == 0 || st_.Display_Mode == 2 || st_.Display_Mode > 4)
        Display_Traces();
    setCursor(Qt::ArrowCursor);
}

void SU_Show::Fit_Display()
{
    Ecran->resize(width() - px(350), height() - px(2600));
}

void SU_Show::Set_Time_Line_Interval()
{
    const double preset =
        suite::roundHalfEven(st_.Samples_Per_Trace * double(st_.Sample_Interval) / 1000.0 / 100.0) * 10;
    const auto answer = prompts_.input(QStringLiteral(" Time line interval "),
                                       QStringLiteral("Select an interval (ms) to display lines"),
                                       suite::signedNumberText(preset));
    if (!answer)
        return;
    st_.Time_Line_Interval = suite::roundHalfEven(suite::readNumber(*answer));
    Display_Traces();
}

void SU_Show::Set_Clip_Level()
{
    const auto answer = prompts_.input(kViewerTitle,
                                       QStringLiteral("All amplitude below the input value will be zeroed for display! "),
                                       suite::signedNumberText(clipLevel_));
    if (!answer)
        return;
    clipLevel_ = suite::readNumber(*answer);
    if (clipLevel_ != 0)
        Display_Traces();
}

int SU_Show::Digit_KeyPress(int key)
{
    return suite::Key_Filter(key, QStringLiteral(".0123456789"), true, prompts_);
}

void SU_Show::Show_Authors()
{
    prompts_.message(kViewerTitle,
                     QStringLiteral("Harrowmere SU_Viewer, the trace display of the Tellurix suite.\n"
                                    "Send comments and bugs report...and orders"),
                     Icon::Information);
}

void SU_Show::Help_Info()
{
    Info_About();
}

void SU_Show::End_Now()
{
    QCoreApplication::quit();
}

void SU_Show::Select_French()
{
    // the language letter stays "F"; the five language items are not in the window
    suite::IniFile ini(suite::settingsFile(QStringLiteral("Auto_pick.ini")));
    ini.writeString(QStringLiteral("VISUAL_RASK"), QStringLiteral("Langue"), QStringLiteral("F"));
}

void SU_Show::Toggle_Display_Option()
{
    displayOption_ = displayOption_ == 0 ? -1 : 0;
}

void SU_Show::Toggle_Polarity()
{
    // the polarity item is not in the window: its mark reads as clear
    st_.Polarity = 1;
    Display_Traces();
}

} // namespace gls
