// The main window's controls, menus and layout.

#include "voltrin/window/Pointeur.h"

#include "voltrin/window/Dialogs.h"
#include "voltrin/window/FourierWindows.h"
#include "voltrin/window/ToolWindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace voltrin {

namespace {

// Positions in the client area (logical pixels).
constexpr int kGroupTop = 2;
constexpr int kGroupHeight = 62;
constexpr int kStripTop = 68;
constexpr int kStripHeight = 24;
constexpr int kFilmLeft = 22;
constexpr int kFilmTop = kStripTop + kStripHeight + 2;
constexpr int kScrollWidth = 18;

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* label(const QString& text, QWidget* parent, QRect r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

QToolButton* arrow(Qt::ArrowType type, const char* name, QWidget* parent, QRect r)
{
    auto* b = named(new QToolButton(parent), name);
    b->setArrowType(type);
    b->setIconSize(QSize(18, 18));
    b->setGeometry(r);
    return b;
}

} // namespace

TPointeur::TPointeur(suite::Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts)
{
    setObjectName(QStringLiteral("TPointeur"));
    setWindowTitle(kProgramCaption);
    execDialog = [](QDialog& d) { return d.exec(); };
    endProgram = [] { QCoreApplication::quit(); };
    buildControls();
    buildMenus();
    resize(1200, 800);
    layoutControls();

    // initial state: no film
    st_.TraceSpacing = spacingFor(Image->width(), st_.TracesInView);
    buildTools();
    refreshControls();
}

TPointeur::~TPointeur()
{
    // the tool windows release their lock while the main window's controls still exist
    for (QWidget* tool : {static_cast<QWidget*>(KillBox), static_cast<QWidget*>(InverseBox),
                          static_cast<QWidget*>(MuteYBox), static_cast<QWidget*>(MutePBox),
                          static_cast<QWidget*>(Form1)})
        tool->hide();
}

void TPointeur::buildControls()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setBold(true);
    client_->setFont(font);
    setCentralWidget(client_);

    // "Traces"
    Grptrace = named(new QGroupBox(QStringLiteral("Traces"), client_), "Grptrace");
    Grptrace->setGeometry(4, kGroupTop, 372, kGroupHeight);
    label(QStringLiteral("Film :"), Grptrace, QRect(8, 26, 48, 24));
    FilmNo = named(new QLabel(Grptrace), "FilmNo");
    FilmNo->setGeometry(58, 26, 86, 24);
    Filmg = arrow(Qt::LeftArrow, "Filmg", Grptrace, QRect(146, 24, 26, 28));
    Filmd = arrow(Qt::RightArrow, "Filmd", Grptrace, QRect(174, 24, 26, 28));
    label(QStringLiteral("Range"), Grptrace, QRect(212, 26, 52, 24));
    Intervedit = named(new QLineEdit(QStringLiteral("12"), Grptrace), "Intervedit");
    Intervedit->setMaxLength(2);
    Intervedit->setGeometry(266, 24, 36, 28);
    Traceg = arrow(Qt::LeftArrow, "Traceg", Grptrace, QRect(308, 24, 26, 28));
    Traced = arrow(Qt::RightArrow, "Traced", Grptrace, QRect(336, 24, 26, 28));
    Filmg->setToolTip(QStringLiteral("Previous film"));
    Filmd->setToolTip(QStringLiteral("Next film"));
    Traceg->setToolTip(QStringLiteral("Previous traces"));
    Traced->setToolTip(QStringLiteral("Next traces"));

    // "Tools"
    Grpoutil = named(new QGroupBox(QStringLiteral("Tools"), client_), "Grpoutil");
    Grpoutil->setGeometry(382, kGroupTop, 498, kGroupHeight);
    label(QStringLiteral("Gain"), Grpoutil, QRect(8, 26, 40, 24));
    GainEdit = named(new QSpinBox(Grpoutil), "GainEdit");
    GainEdit->setRange(1, 999);
    GainEdit->setValue(1);
    GainEdit->setGeometry(50, 24, 70, 28);
    Zoom = named(new QCheckBox(QStringLiteral(" Zoom"), Grpoutil), "Zoom");
    Zoom->setGeometry(130, 26, 80, 24);
    Airelim = named(new QCheckBox(QStringLiteral("Limited Area"), Grpoutil), "Airelim");
    Airelim->setGeometry(212, 26, 126, 24);
    label(QStringLiteral("Polarity"), Grpoutil, QRect(342, 26, 62, 24));
    Polchx = named(new QComboBox(Grpoutil), "Polchx");
    Polchx->addItems({QStringLiteral("  None"), QStringLiteral(" Positive"), QStringLiteral(" Negative"),
                      QStringLiteral("  All")});
    Polchx->setGeometry(404, 24, 88, 28);

    // read-outs
    auto* readOut = new QGroupBox(client_);
    readOut->setObjectName(QStringLiteral("GrpAffiche"));
    readOut->setGeometry(886, kGroupTop, 250, kGroupHeight);
    label(QStringLiteral("Time"), readOut, QRect(8, 22, 44, 24));
    AffTemps = named(new QLabel(QStringLiteral("0"), readOut), "AffTemps");
    AffTemps->setGeometry(52, 22, 72, 24);
    label(QStringLiteral("[ms]"), readOut, QRect(124, 22, 40, 24));
    label(QStringLiteral("Trace"), readOut, QRect(166, 22, 44, 24));
    AffTrace = named(new QLabel(QStringLiteral("0"), readOut), "AffTrace");
    AffTrace->setGeometry(210, 22, 36, 24);
    for (QLabel* l : {AffTemps, AffTrace})
        l->setStyleSheet(QStringLiteral("color: blue"));

    // automatic options
    auto* automatic = new QGroupBox(QStringLiteral("Automatic"), client_);
    automatic->setObjectName(QStringLiteral("GrpAuto"));
    automatic->setGeometry(1142, kGroupTop, 160, kGroupHeight);
    AFBPTxt = named(label(QStringLiteral("FBP"), automatic, QRect(10, 26, 40, 24)), "AFBPTxt");
    AFilmTxt = named(label(QStringLiteral("Film"), automatic, QRect(56, 26, 44, 24)), "AFilmTxt");
    AKillTxt = named(label(QStringLiteral("Kill"), automatic, QRect(108, 26, 40, 24)), "AKillTxt");
    for (QLabel* l : {AFBPTxt, AFilmTxt, AKillTxt})
        l->setStyleSheet(QStringLiteral("color: gray"));

    // strip, film area and scroll bar
    TrSelect = named(new suite::PictureBox(client_), "TrSelect");
    Image = named(new suite::PictureBox(client_), "Image");
    Image->setCursor(Qt::CrossCursor);
    ScrollImg = named(new QScrollBar(Qt::Vertical, client_), "ScrollImg");
    ScrollImg->setRange(0, 100);
    ScrollImg->setSingleStep(10);
    ScrollImg->setPageStep(50);

    InfoBox = new TInfoBox(this);
    ZOption = new TZOption(this);

    // events
    connect(Image, &suite::PictureBox::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPointF p) { ImageMouseMove(int(p.x()), int(p.y())); });
    connect(Image, &suite::PictureBox::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF p) { ImageMouseDown(b, int(p.x()), int(p.y())); });
    connect(Image, &suite::PictureBox::mouseReleased, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF p) { ImageMouseUp(b, int(p.x()), int(p.y())); });
    connect(TrSelect, &suite::PictureBox::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPointF p) { TrSelectMouseMove(int(p.x()), int(p.y())); });
    connect(TrSelect, &suite::PictureBox::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF p) { TrSelectMouseDown(b, int(p.x()), int(p.y())); });
    connect(TrSelect, &suite::PictureBox::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, QPointF p) {
                if (TrSelect->rect().contains(p.toPoint()))
                    TrSelectClick();
            });
    connect(Traceg, &QToolButton::clicked, this, &TPointeur::TracegClick);
    connect(Traced, &QToolButton::clicked, this, &TPointeur::TracedClick);
    connect(Filmg, &QToolButton::clicked, this, &TPointeur::FilmgClick);
    connect(Filmd, &QToolButton::clicked, this, &TPointeur::FilmdClick);
    connect(Intervedit, &QLineEdit::returnPressed, this, &TPointeur::InterveditKeyPress);
    connect(Airelim, &QCheckBox::clicked, this, &TPointeur::ImagePaint);
    connect(Polchx, &QComboBox::currentIndexChanged, this, &TPointeur::ImagePaint);
    connect(Zoom, &QCheckBox::clicked, this, &TPointeur::ZoomClick);
    connect(ScrollImg, &QScrollBar::sliderReleased, this, &TPointeur::ScrollImgScroll);
    connect(ScrollImg, &QScrollBar::valueChanged, this, [this] {
        if (!ScrollImg->isSliderDown() && !layingOut_)
            ScrollImgScroll();
    });
}

void TPointeur::buildMenus()
{
    auto item = [this](QMenu* menu, const QString& text, const char* name, QKeySequence key,
                       void (TPointeur::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        if (slot)
            connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    QMenuBar* bar = menuBar();
    MFichier = named(bar->addMenu(QStringLiteral("&File")), "MFichier");
    mCharger = item(MFichier, QStringLiteral("&Load Film"), "mCharger", Qt::Key_F3, &TPointeur::mChargerClick);
    mSauver = item(MFichier, QStringLiteral("Save Film"), "mSauver", Qt::Key_F2, &TPointeur::mSauverClick);
    mImpression = item(MFichier, QStringLiteral("Print"), "mImpression", {}, &TPointeur::mImpressionClick);
    mQuitter = item(MFichier, QStringLiteral("&Quit"), "mQuitter", Qt::Key_F10, nullptr);
    connect(mQuitter, &QAction::triggered, this, [this] { mQuitterClick(); });

    MReflexion = named(bar->addMenu(QStringLiteral("Refle&xion")), "MReflexion");
    mKillTrace = item(MReflexion, QStringLiteral("&Kill Trace"), "mKillTrace", QKeySequence(Qt::CTRL | Qt::Key_K),
                      &TPointeur::mKillTraceClick);
    mMute = item(MReflexion, QStringLiteral("Mute &Y"), "mMute", QKeySequence(Qt::CTRL | Qt::Key_Y), &TPointeur::mMuteClick);
    mMutePoly = item(MReflexion, QStringLiteral("Mute &Poly"), "mMutePoly", QKeySequence(Qt::CTRL | Qt::Key_P),
                     &TPointeur::mMutePolyClick);

    MRefraction = named(bar->addMenu(QStringLiteral("Ref&raction")), "MRefraction");
    mSauveFBP = item(MRefraction, QStringLiteral("Save FBP"), "mSauveFBP", QKeySequence(Qt::CTRL | Qt::Key_F2),
                     &TPointeur::mSauveFBPClick);
    mChargerFBP = item(MRefraction, QStringLiteral("Load FBP"), "mChargerFBP", QKeySequence(Qt::CTRL | Qt::Key_F3),
                       &TPointeur::mChargerFBPClick);

    MOptions = named(bar->addMenu(QStringLiteral("&Options")), "MOptions");
    mZoom = item(MOptions, QStringLiteral("Zoom"), "mZoom", QKeySequence(Qt::CTRL | Qt::Key_O), &TPointeur::mZoomClick);
    QMenu* display = named(MOptions->addMenu(QStringLiteral("Display")), "mDisplay");
    mAfficher1 = item(display, QStringLiteral("1 Sample of 1"), "mAfficher1", {}, &TPointeur::mAfficher1Click);
    mAfficher2 = item(display, QStringLiteral("1 Sample of 2"), "mAfficher2", {}, &TPointeur::mAfficher2Click);
    mFitInWindow = item(display, QStringLiteral("Fit in Window"), "mFitInWindow", {}, &TPointeur::mFitInWindowClick);
    QMenu* ratio = named(MOptions->addMenu(QStringLiteral("Film Ratio")), "mFilmRatio");
    mNormalise1 = item(ratio, QStringLiteral("Each Trace"), "mNormalise1", {}, &TPointeur::mNormalise1Click);
    mNormalise2 = item(ratio, QStringLiteral("All Film"), "mNormalise2", {}, &TPointeur::mNormalise2Click);
    QMenu* automatic = named(MOptions->addMenu(QStringLiteral("Automatic")), "mAutomatic");
    mSauveFBPAuto = item(automatic, QStringLiteral(" Save FBP Auto"), "mSauveFBPAuto", {}, &TPointeur::mSauveFBPAutoClick);
    mSauveFilmAuto = item(automatic, QStringLiteral(" Save Film Auto"), "mSauveFilmAuto", {}, &TPointeur::mSauveFilmAutoClick);
    mKillTraceAuto = item(automatic, QStringLiteral(" Kill Trace Auto"), "mKillTraceAuto", {}, &TPointeur::mKillTraceAutoClick);
    // the handlers set every check mark from the state they keep
    for (QAction* a : {mAfficher1, mAfficher2, mFitInWindow, mNormalise1, mNormalise2, mSauveFBPAuto,
                       mSauveFilmAuto, mKillTraceAuto})
        a->setCheckable(true);
    mAfficher2->setChecked(true);
    mNormalise2->setChecked(true);

    MOutils = named(bar->addMenu(QStringLiteral("&Tools")), "MOutils");
    mPointageAuto = item(MOutils, QStringLiteral("Auto Pointer"), "mPointageAuto", {}, &TPointeur::mPointageAutoClick);
    mFiltre = item(MOutils, QStringLiteral("Fourier Analysis"), "mFiltre", {}, &TPointeur::mFiltreClick);
    mInverser = item(MOutils, QStringLiteral("Invert"), "mInverser", QKeySequence(Qt::CTRL | Qt::Key_I),
                     &TPointeur::mInverserClick);
    mInformations = item(MOutils, QStringLiteral("Informations"), "mInformations", QKeySequence(Qt::CTRL | Qt::Key_N),
                         &TPointeur::mInformationsClick);
    mCheckPointing = item(MOutils, QStringLiteral("Check Pointing"), "mCheckPointing", {},
                          &TPointeur::mCheckPointingClick);
    // shipped hidden and disabled
    for (QAction* a : {mPointageAuto, mFiltre}) {
        a->setEnabled(false);
        a->setVisible(false);
    }

    mAide = named(bar->addAction(QStringLiteral("&Help")), "mAide");
    connect(mAide, &QAction::triggered, this, &TPointeur::mAideClick);
}

void TPointeur::refreshControls()
{
    // Disabled menus do not stop their items' shortcuts: every item is set too.
    const bool open = !locked_;
    const bool film = st_.film.loaded() && imageTag_;
    const bool tools = open && everLoaded_;
    Grptrace->setEnabled(tools);
    Grpoutil->setEnabled(tools);
    ScrollImg->setEnabled(everLoaded_ && !(locked_ && lockScroll_) && displayMode_ != DisplayMode::FitInWindow);
    MFichier->menuAction()->setEnabled(open);
    mCharger->setEnabled(open);
    mQuitter->setEnabled(open);
    mSauver->setEnabled(open && film);      // no film in memory: nothing to save
    mImpression->setEnabled(open && film);
    for (QMenu* m : {MReflexion, MRefraction, MOptions, MOutils}) {
        m->menuAction()->setEnabled(tools);
        const QList<QAction*> items = m->findChildren<QAction*>();
        for (QAction* a : items)
            a->setEnabled(tools);
    }
    mSauveFBP->setEnabled(tools && film);
    mPointageAuto->setEnabled(false);
    mFiltre->setEnabled(false);
}

int TPointeur::availableWidth() const
{
    return std::max(client_->width() - kFilmLeft, 1);
}

int TPointeur::availableHeight() const
{
    return std::max(client_->height() - kFilmTop, 1);
}

void TPointeur::layoutControls()
{
    layingOut_ = true;
    TrSelect->move(kFilmLeft, kStripTop);
    Image->move(kFilmLeft, kFilmTop);
    ScrollImg->setGeometry(2, kFilmTop, kScrollWidth, std::max(client_->height() - kFilmTop - 20, 20));
    if (!st_.film.loaded()) {
        Image->resize(availableWidth(), availableHeight());
        TrSelect->resize(availableWidth(), kStripHeight);
    }
    layingOut_ = false;
}

void TPointeur::layoutColumns(bool fromLoad)
{
    const int n = std::max(st_.TracesInView, 1);
    int width;
    if (fromLoad) {
        width = std::max((availableWidth() - 1) / n, 1) * n + 1;
        st_.TraceSpacing = width / n;
    } else {
        st_.TraceSpacing = spacingFor(availableWidth(), n);
        width = st_.TraceSpacing * n;
    }
    TrSelect->resize(width, kStripHeight);
    Image->resize(width, Image->height());
}

void TPointeur::fitFilmHeight()
{
    const int h = st_.film.loaded() ? std::min(st_.film.SampleCount, availableHeight()) : availableHeight();
    Image->resize(Image->width(), std::max(h, 1));
    if (displayMode_ == DisplayMode::FitInWindow && st_.film.loaded())
        applyDisplayMode(st_, DisplayMode::FitInWindow, Image->height());
}

void TPointeur::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!client_)
        return;
    layoutControls();
    if (!st_.film.loaded() || !imageTag_)
        return;
    // a new window size acts as a range entry: the columns fill the new width
    layoutColumns(false);
    fitFilmHeight();
    TrSelectPaint();
    ImagePaint();
}

void TPointeur::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery: only the quit command ends the program. Ending it closes
    // the windows once more: that close is the quit's own and asks nothing.
    if (quitConfirmed_) {
        event->accept();
        return;
    }
    event->ignore();
    mQuitterClick();
}

} // namespace voltrin
