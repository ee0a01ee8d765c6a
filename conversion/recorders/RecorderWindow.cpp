#include "conversion/recorders/RecorderWindow.h"
#include "common/WindowPlacement.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "conversion/hub/Global.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace conv {

namespace {

// Runs a function on a double click or filters the keys of one line edit.
class BoxEvents final : public QObject {
public:
    BoxEvents(QLineEdit* box, std::function<bool(QEvent*)> handle) : QObject(box), handle_(std::move(handle))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override { return handle_(e); }

private:
    std::function<bool(QEvent*)> handle_;
};

} // namespace

RecorderWindow::RecorderWindow(Hub& hub, const QString& caption) : hub_(hub)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    grid_ = new QGridLayout(this);
    grid_->setColumnStretch(1, 1);
}

QString RecorderWindow::lineBreak() const
{
    return hub_.state().Line_Break.isEmpty() ? QStringLiteral("\r\n") : hub_.state().Line_Break;
}

QString RecorderWindow::linesText(std::initializer_list<const char*> lines) const
{
    QString text;
    for (const char* line : lines)
        text += QLatin1String(line) + lineBreak();
    return text;
}

QPushButton* RecorderWindow::addButton(const char* name, const QString& caption, int row, int column, int columnSpan)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    grid_->addWidget(b, row, column, 1, columnSpan);
    return b;
}

QLineEdit* RecorderWindow::addBox(const char* name, const char* labelName, const QString& label, const QString& text,
                                  const QString& toolTip, int row)
{
    QLabel* l = addLabel(labelName, label, row, 0);
    QLineEdit* box = addText(name, text, toolTip, row, 1);
    l->setBuddy(box);
    return box;
}

QLineEdit* RecorderWindow::addText(const char* name, const QString& text, const QString& toolTip, int row,
                                   int column, int columnSpan)
{
    auto* box = new QLineEdit(text, this);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(toolTip);
    box->setMinimumWidth(120);
    grid_->addWidget(box, row, column, 1, columnSpan);
    return box;
}

QLabel* RecorderWindow::addLabel(const char* name, const QString& text, int row, int column, int columnSpan)
{
    auto* l = new QLabel(text, this);
    if (name)
        l->setObjectName(QLatin1String(name));
    grid_->addWidget(l, row, column, 1, columnSpan);
    return l;
}

QListWidget* RecorderWindow::addList(const char* name, int row, int rowSpan)
{
    auto* list = new QListWidget(this);
    list->setObjectName(QLatin1String(name));
    list->setMinimumSize(460, 120);
    grid_->addWidget(list, row, 0, rowSpan, 2);
    return list;
}

QProgressBar* RecorderWindow::addProgress(const char* name, int row, bool visible)
{
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QLatin1String(name));
    bar->setTextVisible(false);
    bar->setVisible(visible);
    // the window keeps its place while the bar is hidden
    QSizePolicy keep = bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(keep);
    grid_->addWidget(bar, row, 0, 1, 2);
    return bar;
}

QGroupBox* RecorderWindow::addFrame(const char* name, const QString& caption, int row)
{
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(QLatin1String(name));
    new QVBoxLayout(frame);
    grid_->addWidget(frame, row, 0, 1, 2);
    return frame;
}

QRadioButton* RecorderWindow::addOption(QGroupBox* frame, const char* name, const QString& caption, bool checked,
                                        bool enabled, const QString& toolTip)
{
    auto* o = new QRadioButton(caption, frame);
    o->setObjectName(QLatin1String(name));
    o->setChecked(checked);
    o->setEnabled(enabled);
    o->setToolTip(toolTip);
    frame->layout()->addWidget(o);
    return o;
}

QCheckBox* RecorderWindow::addCheck(QGroupBox* frame, const char* name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption, frame);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    frame->layout()->addWidget(c);
    return c;
}

void RecorderWindow::finishLayout(bool fixedSize)
{
    if (fixedSize)
        grid_->setSizeConstraint(QLayout::SetFixedSize);
}

void RecorderWindow::centreOnShow(bool onOwner)
{
    placement_ = onOwner ? Placement::Owner : Placement::Screen;
}

void RecorderWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (placement_ == Placement::System)
        return;
    const QWidget* owner = placement_ == Placement::Owner ? hub_.mainWindow() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* s = screen())
        area = s->availableGeometry();
    if (area.isValid())
        suite::centreWindowOn(*this, area);
    placement_ = Placement::System;   // only the first time
}

void RecorderWindow::onDoubleClick(QLineEdit* box, std::function<void()> run)
{
    new BoxEvents(box, [run = std::move(run)](QEvent* e) {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        run();
        return true;
    });
}

void RecorderWindow::filterKeys(QLineEdit* box, const QString& allowed)
{
    suite::filterTypedKeys(box, [this, allowed](int code) { return Key_Filter(hub_, code, allowed, true) != 0; });
}

double RecorderWindow::numberBox(const QLineEdit* box) const
{
    return suite::readNumber(box->text());
}

std::optional<qint32> RecorderWindow::wholeBox(QLineEdit* box, const QString& label, qint64 min, qint64 max,
                                               const QString& suffix)
{
    const double v = suite::roundHalfEven(numberBox(box));
    if (v >= double(min) && v <= double(max))
        return qint32(v);
    showFailure(boxFailure(label, v, min, max), suffix);
    return std::nullopt;
}

std::optional<RecordJob> RecorderWindow::readRecordJob(const rec::RecordDecoder& decoder, const QStringList& entries,
                                                       const Box& channels, const Box& samples, const Box& interval,
                                                       const Box& records, const QString& output,
                                                       const QString& suffix)
{
    const auto c = wholeBox(channels.edit, channels.label, 1, 32767, suffix);
    if (!c)
        return std::nullopt;
    const auto ns = wholeBox(samples.edit, samples.label, 1, 32767, suffix);
    if (!ns)
        return std::nullopt;
    std::optional<qint32> dt = 0;
    if (interval.edit && !(dt = wholeBox(interval.edit, interval.label, 0, 32767, suffix)))
        return std::nullopt;
    const auto r = wholeBox(records.edit, records.label, 1, 32767, suffix);
    if (!r)
        return std::nullopt;
    state().Nb_Channels = qint16(*c);
    state().SU_ns = *ns;
    if (interval.edit)
        state().SU_dt = qint16(*dt);
    state().Output_File = output;
    RecordJob job;
    job.decoder = &decoder;
    job.entries = entries;
    job.records = *r;
    job.params.channels = *c;
    job.params.samples = *ns;
    job.params.interval = qint16(*dt);
    job.output = output;
    return job;
}

void RecorderWindow::chooseSuOutput(QLineEdit* box, const QString& initialFolder)
{
    if (const auto path = chooseOutput(QStringLiteral("SU File name selection"),
                                       QStringLiteral("Seismic File |*.SU|All files|*.*|"), QStringLiteral("*.SU"),
                                       initialFolder))
        box->setText(*path);
}

void RecorderWindow::listPick(const RecordPick& pick, QListWidget* list, QLineEdit* count)
{
    appendEntries(list, pick.paths);
    count->setText(QString::number(list->count()));
}

void RecorderWindow::showProposal(const QString& file, const rec::Proposal& p, QLineEdit* channels,
                                  QLineEdit* samples, QLineEdit* interval)
{
    const auto show = [](QLineEdit* box, const std::optional<qint64>& value) {
        if (box && value)
            box->setText(QString::number(*value));
    };
    show(channels, p.channels);
    show(samples, p.samples);
    show(interval, p.interval);
    reportProblems(file, p.problems);
}

std::optional<QString> RecorderWindow::chooseOutput(const QString& title, const QString& filter, const QString& preset,
                                                    const QString& initialFolder)
{
    CmDialog2& d = hub_.dialog();
    d.InitDir = initialFolder;
    d.CancelError = false;
    d.DialogTitle = title;
    d.Filter = filter;
    d.FileName = preset;
    if (!d.ShowSave())
        return std::nullopt;
    return d.FileName;
}

void RecorderWindow::showFailure(const ConversionOutcome& out, const QString& suffix)
{
    prompts().message(kApplicationTitle, failureText(out, lineBreak(), suffix));
}

ConversionOutcome RecorderWindow::runJob(RecordJob& job, const QString& failureSuffix)
{
    ConversionOutcome out;
    {
        BusyPointer busy(hub_);
        out = runRecordConversion(job, prompts());
    }
    if (!out.ok)
        showFailure(out, failureSuffix);
    return out;
}

std::function<void(const ConversionProgress&)> RecorderWindow::progressOn(QProgressBar* bar)
{
    return [bar](const ConversionProgress& p) {
        const int maximum = int(qMin<qint64>(p.entries, INT_MAX));
        if (bar->maximum() != maximum)
            bar->setRange(1, qMax(1, maximum));
        bar->setValue(int(qMin<qint64>(p.entry, INT_MAX)));
    };
}

std::optional<QString> RecorderWindow::pickWithHeader(const RecordPickRules& rules, QListWidget* list, QLineEdit* count,
                                                      QLineEdit* output)
{
    const auto pick = Select_Records(hub_, rules);
    if (!pick)
        return std::nullopt;
    listPick(*pick, list, count);
    output->setText(outputProposal(pick->paths.first()));
    state().Input_File = headerFileOf(listEntries(list), *pick);
    return state().Input_File;
}

std::optional<rec::Proposal> RecorderWindow::probeFile(const rec::RecordDecoder& decoder, const QString& path)
{
    QFile f(path);
    const bool isFile = QFileInfo(path).isFile();
    if (!isFile || !f.open(QIODevice::ReadOnly)) {
        prompts().message(kMessageTitle, QStringLiteral("%1: the header cannot be read (%2)")
                                             .arg(path, isFile ? f.errorString() : QStringLiteral("no such file")),
                          suite::Icon::Warning);
        return std::nullopt;
    }
    return decoder.probe(f.readAll());
}

void RecorderWindow::reportProblems(const QString& path, const QStringList& problems)
{
    if (problems.isEmpty())
        return;
    prompts().message(kMessageTitle, path + QStringLiteral(": ") + problems.join(lineBreak()), suite::Icon::Warning);
}

} // namespace conv
