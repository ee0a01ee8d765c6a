#include "voltrin/window/FourierWindows.h"

#include "voltrin/canvas/ToolCanvas.h"
#include "voltrin/window/Pointeur.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

namespace voltrin {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint at, bool bold = true,
              bool underline = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(11);
    f.setBold(bold);
    f.setUnderline(underline);
    l->setFont(f);
    l->move(at);
    l->adjustSize();
    return l;
}

} // namespace

// ------------------------------------------------------------------ Fourier analysis

TForm1::TForm1(TPointeur& main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowMinimizeButtonHint),
      main_(main)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Fourier Analysis"));
    setFixedSize(343, 203);
    move(262, 107);
    PaintBox2 = new suite::PictureBox(this);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setGeometry(10, 19, 327, 68);
    PaintBox1 = new suite::PictureBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(20, 106, 228, 58);
    Label[0] = nullptr;
    Label[9] = label(this, "Label9", QStringLiteral("Trace"), {140, 3}, true, true);
    Label[2] = label(this, "Label2", QStringLiteral("Amplitude"), {198, 90});
    Label[1] = label(this, "Label1", QStringLiteral("0"), {20, 170});
    const char* names[] = {"Label3", "Label4", "Label5", "Label6", "Label7"};
    for (int i = 0; i < 5; ++i)
        Label[3 + i] = label(this, names[i], QString::number(50 * (i + 1)), {60 + 40 * i, 170});
    Label[10] = label(this, "Label10", QStringLiteral("Hz"), {246, 170});
    Label[8] = label(this, "Label8", QStringLiteral("Frequency"), {100, 186});
    QFont bold = font();
    bold.setBold(true);
    Button2 = new QPushButton(QStringLiteral("Select"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFont(bold);
    Button2->setGeometry(275, 112, 62, 33);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(275, 160, 62, 30);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        main_.state().MuteYMode = true;   // film presses now select a time window
}

void TForm1::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous())
        main_.state().MuteYMode = false;
}

void TForm1::Button1Click()
{
    hide();
}

void TForm1::Button2Click()
{
    const PickingState& st = main_.state();
    const double msPerSample = st.film.SampleInterval * 1000.0;
    const FourierResult r = fourierAnalysis(st, msPerSample, PaintBox1->height());
    if (!r.ok) {
        main_.prompts().message(messageTitle(MessageKind::Error), r.error, suite::Icon::Critical);
        return;   // the plots keep what they showed
    }
    lastSpectrum = r.spectrum;
    for (int i = 0; i < 5; ++i) {
        Label[3 + i]->setText(r.labels[i]);
        Label[3 + i]->adjustSize();
    }
    // wide frequencies push the unit to the right
    Label[10]->move(std::max(246, Label[7]->geometry().right() + 4), Label[10]->y());
    paintSpectrum(PaintBox1->image(), spectrumPoints(r.spectrum, PaintBox1->height()));
    PaintBox1->update();
    paintSamples(PaintBox2->image(), samplePoints(st, r.spectrum, main_.GainEdit->value(),
                                                  PaintBox2->width(), PaintBox2->height()));
    PaintBox2->update();
}

// ------------------------------------------------------------------ filter

TFiltre::TFiltre(TPointeur& main) : QDialog(&main), main_(main)
{
    setObjectName(QStringLiteral("Filtre"));
    setWindowTitle(QStringLiteral("FILTER"));
    setFixedSize(427, 273);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setGeometry(20, 20, 217, 61);
    Flt[0] = nullptr;
    for (int i = 1; i <= 4; ++i) {
        Flt[i] = new QLineEdit(QStringLiteral("0"), this);
        Flt[i]->setObjectName(QStringLiteral("Flt%1").arg(i));
        Flt[i]->setGeometry(20 + 56 * (i - 1), 92, 45, 24);
    }
    WindowFlt = new QLineEdit(QStringLiteral("0"), this);
    WindowFlt->setObjectName(QStringLiteral("WindowFlt"));
    WindowFlt->setGeometry(52, 140, 45, 24);
    auto* winTxt = new QLabel(QStringLiteral("Window [ms]"), this);
    winTxt->setObjectName(QStringLiteral("WinFltTxt"));
    winTxt->setGeometry(108, 144, 120, 18);
    Notch = new QLineEdit(QStringLiteral("0"), this);
    Notch->setObjectName(QStringLiteral("Notch"));
    Notch->setGeometry(52, 176, 45, 24);
    auto* notchTxt = new QLabel(QStringLiteral("Notch"), this);
    notchTxt->setObjectName(QStringLiteral("NotchTxt"));
    notchTxt->setGeometry(108, 180, 80, 18);

    auto* type = new QGroupBox(QStringLiteral("Filter Type"), this);
    type->setObjectName(QStringLiteral("FTypeBox"));
    type->setGeometry(268, 12, 133, 105);
    NCut = new QRadioButton(QStringLiteral("Normal"), type);
    NCut->setObjectName(QStringLiteral("NCut"));
    NCut->setGeometry(16, 24, 110, 20);
    NCut->setChecked(true);
    HCut = new QRadioButton(QStringLiteral("High-Cut"), type);
    HCut->setObjectName(QStringLiteral("HCut"));
    HCut->setGeometry(16, 48, 110, 20);
    LCut = new QRadioButton(QStringLiteral("Low-Cut"), type);
    LCut->setObjectName(QStringLiteral("LCut"));
    LCut->setGeometry(16, 72, 110, 20);
    auto* apply = new QGroupBox(QStringLiteral("Apply Filter To"), this);
    apply->setObjectName(QStringLiteral("ApplyBox"));
    apply->setGeometry(268, 136, 133, 85);
    SApply = new QCheckBox(QStringLiteral("Screen"), apply);
    SApply->setObjectName(QStringLiteral("SApply"));
    SApply->setGeometry(20, 28, 100, 20);
    SApply->setChecked(true);
    FApply = new QCheckBox(QStringLiteral("File"), apply);
    FApply->setObjectName(QStringLiteral("FApply"));
    FApply->setGeometry(20, 52, 100, 20);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(24, 228, 89, 33);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(148, 228, 89, 33);
    connect(NCut, &QRadioButton::clicked, this, &TFiltre::NCutClick);
    connect(HCut, &QRadioButton::clicked, this, &TFiltre::HCutClick);
    connect(LCut, &QRadioButton::clicked, this, &TFiltre::LCutClick);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFiltre::NCutClick()
{
    if (NCut->isChecked())
        for (int i = 1; i <= 4; ++i)
            Flt[i]->setEnabled(true);
}

void TFiltre::HCutClick()
{
    if (!HCut->isChecked())
        return;
    Flt[1]->setEnabled(false);
    Flt[2]->setEnabled(false);
    Flt[3]->setEnabled(true);
    Flt[4]->setEnabled(true);
}

void TFiltre::LCutClick()
{
    if (!LCut->isChecked())
        return;
    Flt[1]->setEnabled(true);
    Flt[2]->setEnabled(true);
    Flt[3]->setEnabled(false);
    Flt[4]->setEnabled(false);
}

FilterEntries TFiltre::entries() const
{
    FilterEntries e;
    e.window = WindowFlt->text();
    e.f1 = Flt[1]->text();   // disabled boxes are read too
    e.f2 = Flt[2]->text();
    e.f3 = Flt[3]->text();
    e.f4 = Flt[4]->text();
    e.notch = Notch->text();
    e.type = HCut->isChecked() ? FilterType::HighCut : LCut->isChecked() ? FilterType::LowCut : FilterType::Normal;
    return e;
}

bool TFiltre::OKBtnClick()
{
    PickingState& st = main_.state();
    const double msPerSample = st.film.SampleInterval * 1000.0;
    const FilterPlan plan = checkFilter(entries(), msPerSample, st.film.SampleCount);
    if (!plan.ok) {
        main_.prompts().message(messageTitle(MessageKind::Error), plan.error, suite::Icon::Critical);
        return false;
    }
    applyFilter(st.film, plan, msPerSample);   // no repaint, the film not marked changed
    return true;
}

} // namespace voltrin
