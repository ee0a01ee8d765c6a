#include "conversion/sutools/windows/ToolWindow.h"
#include "common/WindowPlacement.h"

#include "common/FileHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace sutools {

ProgressDisplay::ProgressDisplay(Flavour flavour, QWidget* parent)
    : QWidget(parent)
{
    if (flavour == Flavour::Tellurix) {
        setObjectName(QStringLiteral("Progressbar1X"));
        setMinimumHeight(12);
        setAutoFillBackground(false);
    } else {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("ProgressBar1"));
        bar_->setTextVisible(false);
        layout->addWidget(bar_);
    }
}

void ProgressDisplay::setRange(qint64 minimum, qint64 maximum)
{
    min_ = minimum;
    max_ = qMax(minimum, maximum);
    value_ = min_;
    if (bar_) {
        // A progress bar counts in int: large ranges are scaled down.
        bar_->setRange(0, 1000);
        bar_->setValue(0);
    }
    update();
}

void ProgressDisplay::setValue(qint64 value)
{
    value_ = qBound(min_, value, max_);
    if (bar_)
        bar_->setValue(max_ > min_ ? int((value_ - min_) * 1000 / (max_ - min_)) : 1000);
    update();
}

void ProgressDisplay::reset()
{
    value_ = min_;
    if (bar_)
        bar_->setValue(0);
    update();
}

void ProgressDisplay::paintEvent(QPaintEvent*)
{
    if (bar_)
        return;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (max_ > min_ && value_ > min_) {
        const int w = int(double(value_ - min_) / double(max_ - min_) * width());
        p.fillRect(QRect(0, 0, w, height()), QColor(0, 0, 255));   // &HFF0000 (blue)
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

ToolWindow::ToolWindow(std::shared_ptr<SuToolHost> host, const QString& formName, const QString& caption)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , host_(std::move(host))
{
    setObjectName(formName);
    setWindowTitle(caption);
}

suite::Answer ToolWindow::say(const QString& text, suite::Icon icon, suite::Buttons buttons)
{
    return prompts().message(host_->messageTitle(), text, icon, buttons);
}

suite::Answer ToolWindow::sayUntitled(const QString& text, suite::Icon icon, suite::Buttons buttons)
{
    return prompts().message(host_->untitledTitle(), text, icon, buttons);
}

QPushButton* ToolWindow::makeButton(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* ToolWindow::makeBox(const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* ToolWindow::makeLabel(const char* name, const QString& text)
{
    auto* l = new QLabel(text, this);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QCheckBox* ToolWindow::makeCheck(const char* name, const QString& caption, bool ticked)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(ticked);
    return c;
}

QRadioButton* ToolWindow::makeOption(const char* name, const QString& caption, bool selected)
{
    auto* o = new QRadioButton(caption, this);
    o->setObjectName(QString::fromLatin1(name));
    o->setChecked(selected);
    return o;
}

void ToolWindow::filterKeys(QLineEdit* box, const QString& allowed)
{
    suite::filterTypedKeys(box, [host = host_, allowed](int code) {
        return suite::Key_Filter(code, allowed, true, host->prompts()) != 0;
    });
}

void ToolWindow::finishLayout()
{
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    centre();
}

void ToolWindow::centre()
{
    const QWidget* owner = host_->owner();
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (!area.isEmpty())
        suite::centreWindowOn(*this, area);
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

ToolWindow::Run::Run(ToolWindow& w)
    : w_(w)
{
    if (w_.running_) {
        w_.say(QStringLiteral("This window is still working; wait until it has ended."), suite::Icon::Information);
        return;
    }
    if (w_.host().refuseWhenBusy())
        return;
    w_.running_ = true;
    w_.host().setBusy(true);
    started_ = true;
}

ToolWindow::Run::~Run()
{
    if (!started_)
        return;
    w_.host().setBusy(false);
    w_.running_ = false;
}

} // namespace sutools
