#include "pressel3/window/Color_Choix.h"

#include "common/IniFile.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "pressel3/logic/PrintSettings.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/window/WindowKit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace p3 {

namespace {
const QString kDialogTitle = QStringLiteral("Visual RASK color selection");
}

Color_Choix::Color_Choix(Print_State& state, suite::Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      st_(state), prompts_(prompts)
{
    setObjectName(QStringLiteral("Color_Choix"));
    setWindowTitle(QStringLiteral("Visual_RASK Amplitude Color selection"));
    setFixedSize(px(6705), px(2700));

    auto make = [this](int n, QWidget* parent, double left, double top, double w, double h) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QStringLiteral("Text%1").arg(n));
        b->setGeometry(px(left), px(top), px(w), px(h));
        boxes_[size_t(n)] = b;
        return b;
    };
    const double columns[4] = {240, 840, 1440, 2040};
    for (int n = 1; n <= 16; ++n) {
        QLineEdit* b = make(n, this, columns[(n - 1) % 4], 360 + 360 * ((n - 1) / 4), 615, 375);
        b->setText(QStringLiteral(" "));
        b->setReadOnly(true);
        b->setCursor(Qt::PointingHandCursor);
        b->installEventFilter(this);
    }
    Frame1 = named<QGroupBox>(this, "Frame1");
    Frame1->setGeometry(px(2760), px(240), px(1095), px(1575));
    const double anchorTop[3] = {240, 600, 960}, anchorHeight[3] = {375, 375, 495};
    for (int a = 0; a < 3; ++a) {
        QLineEdit* b = make(17 + a, Frame1, 120, anchorTop[a], 855, anchorHeight[a]);
        b->setReadOnly(true);
        b->setToolTip(a == 0 ? QStringLiteral("click here  to select a color")
                             : QStringLiteral("Click here  to select a color"));
        b->setCursor(Qt::PointingHandCursor);
        b->installEventFilter(this);
    }
    const double cLeft[3] = {3960, 4680, 5400}, cTop[3] = {360, 840, 1320};
    for (int n = 20; n <= 28; ++n) {
        QLineEdit* b = make(n, this, cLeft[(n - 20) % 3], cTop[(n - 20) / 3], 615, 375);
        b->setText(QStringLiteral(" "));
        b->installEventFilter(this);
    }
    Label1 = named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("R         G         B"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    Label1->setFont(bold);
    Label1->setGeometry(px(4080), px(120), px(2500), px(240));
    Label2 = named<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("Click on the 3 large boxes to select colors"));
    QFont big = Label2->font();
    big.setPointSizeF(12);
    Label2->setFont(big);
    Label2->setGeometry(px(240), px(1920), px(3900), px(495));
    Label2->setWordWrap(true);
    Command1 = named<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("OK, Save and EXIT"));
    Command1->setFont(bold);
    Command1->setDefault(true);
    Command1->setGeometry(px(4200), px(1920), px(2055), px(495));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Form_Load();
}

void Color_Choix::paint(int n, qint32 color)
{
    colors_[size_t(n)] = color;
    boxes_[size_t(n)]->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }")
                                         .arg(windowsColor(color).name()));
}

void Color_Choix::Form_Load()
{
    readClassColors(suite::settingsFile(kSuiteFile), editorDefaultColors(), st_.Amplitude_Colors);
    for (int n = 1; n <= 16; ++n)
        paint(n, st_.Amplitude_Colors[size_t(n - 1)]);
    const int anchorClass[3] = {1, 8, 16};
    for (int a = 0; a < 3; ++a) {
        const qint32 c = st_.Amplitude_Colors[size_t(anchorClass[a] - 1)];
        paint(17 + a, c);
        const Rgb rgb = components(c);
        boxes_[size_t(20 + 3 * a)]->setText(QString::number(rgb.r));
        boxes_[size_t(21 + 3 * a)]->setText(QString::number(rgb.g));
        boxes_[size_t(22 + 3 * a)]->setText(QString::number(rgb.b));
    }
}

void Color_Choix::classClick(int n)
{
    const std::optional<QColor> c = prompts_.color(kDialogTitle, windowsColor(colors_[size_t(n)]));
    if (!c)
        return;                             // Cancel changes nothing
    paint(n, composeColor({c->red(), c->green(), c->blue()}));
}

void Color_Choix::anchorClick(int n)
{
    const std::optional<QColor> c = prompts_.color(kDialogTitle, windowsColor(colors_[size_t(n)]));
    if (!c)
        return;
    paint(n, composeColor({c->red(), c->green(), c->blue()}));
    const int first = 20 + 3 * (n - 17);
    boxes_[size_t(first)]->setText(QString::number(c->red()));
    boxes_[size_t(first + 1)]->setText(QString::number(c->green()));
    boxes_[size_t(first + 2)]->setText(QString::number(c->blue()));
    calcul_RGB();
}

int Color_Choix::component(int n) const
{
    const std::optional<qint16> v = suite::roundToInt16(suite::readNumber(boxes_[size_t(n)]->text()));
    return v ? std::max<int>(0, *v) : 0;     // out of range or negative: 0
}

void Color_Choix::componentDone(int n)
{
    if (component(n) > 255)
        boxes_[size_t(n)]->setText(QStringLiteral("255"));
    calcul_RGB();
}

void Color_Choix::calcul_RGB()
{
    Rgb anchors[3];
    for (int a = 0; a < 3; ++a) {
        anchors[a] = {component(20 + 3 * a), component(21 + 3 * a), component(22 + 3 * a)};
        paint(17 + a, composeColor(anchors[a]));
        boxes_[size_t(17 + a)]->setText(QString::number(colors_[size_t(17 + a)]));
    }
    const ClassColors classes = gradientColors(anchors[0], anchors[1], anchors[2]);
    st_.Amplitude_Colors = classes;
    for (int n = 1; n <= 16; ++n)
        paint(n, classes[size_t(n - 1)]);
}

void Color_Choix::Command1_Click()
{
    for (int n = 1; n <= 16; ++n)
        st_.Amplitude_Colors[size_t(n - 1)] = colors_[size_t(n)];
    writeClassColors(suite::settingsFile(kSuiteFile), st_.Amplitude_Colors);
    close();
}

bool Color_Choix::eventFilter(QObject* watched, QEvent* event)
{
    for (int n = 1; n <= 28; ++n) {
        if (watched != boxes_[size_t(n)])
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            if (n <= 16)
                classClick(n);
            else if (n <= 19)
                anchorClick(n);
            else if (n == 22)
                componentDone(n);           // the top anchor's blue box answers a click
            if (n <= 19)
                return true;
        } else if (event->type() == QEvent::FocusOut && n >= 20 && n != 22) {
            componentDone(n);
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace p3
