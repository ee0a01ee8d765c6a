#include "conversion/hub/Utility.h"

#include "common/FileHelpers.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/RtfText.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/Launch.h"
#include "conversion/hub/Registry.h"
#include "conversion/hub/UtilityTables.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace conv {

namespace {
const QString kNotAvailable = QStringLiteral("Not available in this version");

QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}
} // namespace

Utility::Utility(Hub& hub, QWidget* parent) : QWidget(parent), hub_(hub)
{
    setObjectName(QStringLiteral("Utility"));
    hub_.setMainWindow(this);
    build();
    connectControls();
    refreshAvailability();
    connect(&hub_.registry(), &Registry::changed, this, &Utility::refreshAvailability);
    connect(&hub_.workspace(), &Workspace::textChanged, this, &Utility::showWorkspace);
}

Utility::~Utility()
{
    if (hub_.mainWindow() == this)
        hub_.setMainWindow(nullptr);
}

void Utility::Form_Load()
{
    hub_.state().Line_Break = QStringLiteral("\r\n");
}

void Utility::connectControls()
{
    for (const ControlTarget& t : lanceOrder())
        if (auto* option = qobject_cast<QAbstractButton*>(control(QString::fromLatin1(t.control))))
            connect(option, &QAbstractButton::clicked, this, &Utility::Lance);
    for (const ControlTarget& t : clickTargets())
        if (auto* button = qobject_cast<QAbstractButton*>(control(QString::fromLatin1(t.control))))
            connect(button, &QAbstractButton::clicked, this, [this, &t] { perform(t); });
    connect(SSTab1_, &QTabWidget::currentChanged, this, &Utility::SSTab1_Click);
}

bool Utility::available(const ControlTarget& t) const
{
    const Registry& r = hub_.registry();
    switch (t.kind) {
    case TargetKind::Window:
        return r.hasWindow(t.target);
    case TargetKind::Action:
        return r.hasAction(t.target);
    case TargetKind::Builtin:
        if (t.target == builtin::AsciiQuestion)
            return r.hasWindow(target::XASCII2SU) && r.hasWindow(target::ASCII2SU);
        return true;
    }
    return false;
}

void Utility::refreshAvailability()
{
    for (const auto* table : {&lanceOrder(), &clickTargets()}) {
        for (const ControlTarget& t : *table) {
            const QString name = QString::fromLatin1(t.control);
            QWidget* w = control(name);
            if (!w || !shippedEnabled_.value(name, true))
                continue;
            const bool ok = available(t);
            w->setEnabled(ok);
            w->setToolTip(ok ? shippedTips_.value(name) : kNotAvailable);
        }
    }
}

void Utility::perform(const ControlTarget& t)
{
    Global_State& g = hub_.state();
    Registry& r = hub_.registry();
    switch (t.kind) {
    case TargetKind::Window:
        if (t.code)
            g.Conversion_Code = QString::fromLatin1(t.code);
        if (!r.show(t.target))
            hub_.prompts().message(kApplicationTitle, kNotAvailable);
        return;
    case TargetKind::Action:
        if (!r.run(t.target))
            hub_.prompts().message(kApplicationTitle, kNotAvailable);
        return;
    case TargetKind::Builtin:
        break;
    }
    const QString& b = t.target;
    if (b == builtin::Seg2Start) {
        Seg2Start(hub_);
    } else if (b == builtin::AsciiQuestion) {
        if (!r.show(AsciiQuestion(hub_)))
            hub_.prompts().message(kApplicationTitle, kNotAvailable);
    } else if (b == builtin::Bramold) {
        startReporting(hub_, QStringLiteral("\\BRAMOLD.EXE"), {}, QStringLiteral("BRAMOLD.EXE must be in the RASK folder"));
    } else if (b == builtin::Quarnish) {
        startReporting(hub_, QStringLiteral("\\Quarnish.EXE"), {},
                       QStringLiteral("Quarnish must be in the RASK\\BIN folder"));
    } else if (b == builtin::Tervolk) {
        TervolkStart(hub_);
    } else if (b == builtin::TapeViewer) {
        ViewerStart(hub_, QStringLiteral("segd\\tape.exe"),
                    QStringLiteral("Download TAPE.EXE from web and put this file in SEGD folder"));
    } else if (b == builtin::RadView) {
        ViewerStart(hub_, QStringLiteral("\\radview.exe"),
                    QStringLiteral("Download RADVIEW.EXE from web and put this file in BIN folder"));
    } else if (b == builtin::SeisVu) {
        ViewerStart(hub_, QStringLiteral("segy\\seisvu.exe"),
                    QStringLiteral("Download SeisVU.EXE from web and put this file in SEGD folder"));
    } else if (b == builtin::Voltrin) {
        startReporting(hub_, QStringLiteral("\\VOLTRIN.EXE"));
    } else if (b == builtin::Voltriny) {
        startReporting(hub_, QStringLiteral("\\VOLTRINY.EXE"));
    } else if (b == builtin::Drevlin) {
        startReporting(hub_, QStringLiteral("\\drevlin.exe"));
    } else if (b == builtin::RenameQuestion) {
        RenameQuestion(hub_);
    } else if (b == builtin::InfoBox) {
        InfoBox(hub_);
    } else if (b == builtin::Quit) {
        Quit_Program();
    }
}

void Utility::Lance()
{
    for (const ControlTarget& t : lanceOrder()) {
        auto* option = qobject_cast<QAbstractButton*>(control(QString::fromLatin1(t.control)));
        if (!option || !option->isChecked())
            continue;
        if (t.target == builtin::Tervolk) {
            if (!TervolkStart(hub_))
                return;   // the converter is missing: nothing after it is tested
            continue;
        }
        perform(t);
    }
}

void Utility::SSTab1_Click(int tab)
{
    if (tab != Info || keepWorkspace_)
        return;
    const QString manual = suite::programFolder() + QStringLiteral("/manual/utility.rtf");
    if (suite::FileExists(manual) == 0)
        return;
    if (const auto text = suite::readRichTextFile(manual))
        hub_.workspace().setText(*text);
}

void Utility::showWorkspace(const QString& text, bool bringForward)
{
    RichTextBox1_->setPlainText(displayText(text));
    if (bringForward) {
        keepWorkspace_ = true;
        SSTab1_->setCurrentIndex(Info);
        keepWorkspace_ = false;
    }
}

void Utility::Info_Box()
{
    hub_.prompts().message(kMessageTitle, QString(), suite::Icon::Information);
}

void Utility::Launch_Digitize()
{
    startReporting(hub_, QStringLiteral("\\RUZEVADU.EXE"));
}

void Utility::Quit_Program()
{
    close();
}

void Utility::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (quitting_)
        return;
    quitting_ = true;
    hub_.quitProgram();   // Form_Unload: every other window closes with this one
}

// --- hover help -----------------------------------------------------------

void Utility::setBold(const QString& name, bool bold)
{
    if (QWidget* w = control(name)) {
        QFont f = w->font();
        if (f.bold() != bold) {
            f.setBold(bold);
            w->setFont(f);
        }
    }
}

void Utility::hover(const QString& name)
{
    QWidget* w = control(name);
    if (!w || !w->isEnabled() || !w->isVisibleTo(this))
        return;
    for (const ButtonHover& h : buttonHovers()) {
        if (name != QLatin1String(h.control))
            continue;
        setBold(name, true);
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(QString::fromUtf8(h.caption));
        if (h.help)
            Text1_->setPlainText(displayText(QString::fromUtf8(h.help)));
        return;
    }
    if (!hoverOptions().contains(name))
        return;
    setBold(name, true);
    for (const OptionHover& h : optionHoverCaptions())
        if (name == QLatin1String(h.control))
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(QString::fromUtf8(h.caption));
}

void Utility::resetHover(const QString& frame)
{
    if (frame.isEmpty()) {
        for (const ButtonHover& h : buttonHovers())
            setBold(QString::fromLatin1(h.control), false);
        return;
    }
    for (const HoverReset& r : frameResets())
        if (frame == QLatin1String(r.frame))
            for (const QString& name : r.controls)
                setBold(name, false);
}

bool Utility::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Enter && qobject_cast<QAbstractButton*>(w)) {
        hover(w->objectName());
    } else if (event->type() == QEvent::MouseMove) {
        // the free surface only: not a move passed on from a control on it
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool free = qobject_cast<QTabBar*>(w) || !w->childAt(pos);
        if (free) {
            if (w->objectName().startsWith(QLatin1String("Frame")))
                resetHover(w->objectName());
            else
                resetHover(QString());
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace conv
