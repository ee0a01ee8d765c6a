#include "conversion/sutools/windows/Extract.h"

#include "common/FileHelpers.h"

#include <QBrush>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace sutools {

using suite::Icon;

int TraceFlagModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(qMin<qint64>(selection_.count(), INT_MAX));
}

int TraceFlagModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TraceFlagModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool yes = selection_.isSet(index.row());
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(0xC0, 0xC0, 0xC0));
        return {};
    }
    if (role == Qt::DisplayRole)
        return yes ? QStringLiteral("yes") : QStringLiteral("no");
    if (role == Qt::BackgroundRole)
        return QBrush(yes ? QColor(255, 0, 0) : QColor(255, 255, 255));
    return {};
}

Qt::ItemFlags TraceFlagModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void TraceFlagModel::reload()
{
    beginResetModel();
    endResetModel();
}

void TraceFlagModel::flagsChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 1), index(rowCount() - 1, 1));
}

void TraceFlagModel::rowChanged(int row) { emit dataChanged(index(row, 1), index(row, 1)); }

Extract::Extract(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("Extract"), QStringLiteral("Extract SU traces"))
{
    Command1 = makeButton("Command1", QStringLiteral("Input file"));
    Text1 = makeBox("Text1");
    Command2 = makeButton("Command2", QStringLiteral("Output file"));
    Text2 = makeBox("Text2");
    Text4 = makeBox("Text4", QStringLiteral("1"));
    Text3 = makeBox("Text3", QStringLiteral("0"));
    Text1->setMinimumWidth(320);

    model_ = new TraceFlagModel(selection_, this);
    Grid = new QTableView(this);
    Grid->setObjectName(this->host().flavour() == Flavour::Tellurix ? QStringLiteral("grid") : QStringLiteral("Grid"));
    Grid->setModel(model_);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 4);
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setMinimumHeight(240);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(0, Grid->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    Grid->setMinimumWidth(Grid->fontMetrics().horizontalAdvance(QStringLiteral("0000000 yes")) + 40);
    Status = makeLabel("Status", QString());
    Status->setStyleSheet(QStringLiteral("color: red;"));
    Command3 = makeButton("Command3", QStringLiteral("Extract"));
    Progress = new ProgressDisplay(this->host().flavour(), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Command1, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 2);
    grid->addWidget(Command2, 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 2);
    grid->addWidget(makeLabel("Label2", QStringLiteral("First trace to extract")), 2, 0);
    grid->addWidget(Text4, 2, 1);
    grid->addWidget(makeLabel("Label1", QStringLiteral("Step ")), 3, 0);
    grid->addWidget(Text3, 3, 1);
    grid->addWidget(Status, 4, 0, 1, 2);
    grid->addWidget(Grid, 2, 2, 4, 1);
    grid->addWidget(Command3, 6, 0);
    grid->addWidget(Progress, 6, 1, 1, 2);
    grid->setRowStretch(5, 1);
    finishLayout();

    connect(Command1, &QPushButton::clicked, this, &Extract::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Extract::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Extract::Command3_Click);
    connect(Text3, &QLineEdit::textChanged, this, &Extract::regrid);
    connect(Text4, &QLineEdit::textChanged, this, &Extract::regrid);
    connect(Grid, &QTableView::clicked, this, [this](const QModelIndex& i) { Grid_Click(i.row()); });
}

void Extract::Form_Load()
{
    if (host().flavour() != Flavour::Tellurix)
        return;
    const QString raw = host().text(TextField::Raw_SU_File);
    if (!raw.isEmpty())
        loadInput(raw);
}

void Extract::loadInput(const QString& path)
{
    Text1->setText(path);
    if (host().flavour() == Flavour::Tellurix)
        host().setText(TextField::Raw_SU_File, path);
    Text2->setText(suite::replaceTail3(path, QStringLiteral("_ext.su")));
    QString error;
    const auto size = readSuSize(path, &error);
    selection_.reset(size ? size->traces : 0);
    model_->reload();
    if (!size) {
        say(error, Icon::Critical);
        return;
    }
    if (host().flavour() == Flavour::Tellurix) {
        host().setNumber(NumberField::SU_ns, size->ns);
        host().setNumber(NumberField::SU_ntr, size->traces);
    }
    host().setNumber(NumberField::SU_dt, size->dt);
}

void Extract::Command1_Click()
{
    const bool tellurix = host().flavour() == Flavour::Tellurix;
    const auto chosen = prompts().openFile(
        tellurix ? QStringLiteral("Seismic Unix File selection") : QStringLiteral("Eismic Unix File selection"),
        tellurix ? host().dialogFolder() : QString(), QStringLiteral("File SU (*.SU *.su);;All (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    loadInput(*chosen);
}

void Extract::Command2_Click()
{
    const bool tellurix = host().flavour() == Flavour::Tellurix;
    const auto chosen = prompts().saveFile(QStringLiteral("Eismic Unix File selection"),
                                           tellurix ? host().dialogFolder() : QString(),
                                           QStringLiteral("File SU (*.SU *.su);;All (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    Text2->setText(*chosen);
}

void Extract::regrid()
{
    if (!selection_.regrid(boxWholeNumber(Text4->text()), boxWholeNumber(Text3->text()))) {
        Status->setText(QStringLiteral("Step must be 1 or more"));
        return;
    }
    Status->clear();
    model_->flagsChanged();
}

void Extract::Grid_Click(int row)
{
    selection_.toggle(row);
    model_->rowChanged(row);
}

void Extract::Command3_Click()
{
    const QString input = Text1->text();
    const QString output = Text2->text();
    CopyResult r;
    {
        Run guard(*this);
        if (!guard)
            return;
        Progress->setRange(0, selection_.count() + 1);
        r = copyFlaggedTraces(input, output, selection_.flags(), [&](qint64 done, qint64) {
            Progress->setValue(done);
            Progress->repaint();
        });
    }
    if (!r.ok) {
        say(r.error, Icon::Critical);
        return;
    }
    if (host().flavour() == Flavour::Tellurix) {
        host().setNumber(NumberField::SU_ns_Long, r.ns);
        host().setNumber(NumberField::SU_ntr, r.traceCount);
    } else {
        host().setNumber(NumberField::SU_ns, r.ns);
    }
    say(output + QLatin1Char(' ') + QString::number(r.outputBytes) + QStringLiteral(" has been created "),
        Icon::Information);
}

} // namespace sutools
