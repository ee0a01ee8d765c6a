#pragma once
// "Extract SU traces": the traces of an SU file as a yes/no list, flagged one
// by one with the mouse or as a series (first trace and step), and the flagged
// traces copied, whole and in file order, into a new SU file. Shown by tellurix
// on the survey's field SU file; built in the conversion utility, where
// nothing opens it.
//
// The list is a table view over a flag vector (a hundred thousand traces list
// at once): column 0 the trace number on grey, column 1 "no" on white or
// "yes" on red.

#include "conversion/sutools/TraceCopy.h"
#include "conversion/sutools/windows/ToolWindow.h"

#include <QAbstractTableModel>

class QTableView;

namespace sutools {

class TraceFlagModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TraceFlagModel(TraceSelection& selection, QObject* parent = nullptr)
        : QAbstractTableModel(parent), selection_(selection) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void reload();          // the count changed
    void flagsChanged();    // every flag may have changed
    void rowChanged(int row);

private:
    TraceSelection& selection_;
};

class Extract : public ToolWindow {
    Q_OBJECT
public:
    explicit Extract(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void Command1_Click();   // "Input file"
    void Command2_Click();   // "Output file"
    void Command3_Click();   // "Extract"
    void Grid_Click(int row);
    void regrid();

    const TraceSelection& selection() const { return selection_; }

    QPushButton* Command1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text4 = nullptr;   // first trace
    QLineEdit* Text3 = nullptr;   // step
    QTableView* Grid = nullptr;   // objectName "Grid" (tellurix: "grid")
    QLabel* Status = nullptr;     // "Step must be 1 or more"
    QPushButton* Command3 = nullptr;
    ProgressDisplay* Progress = nullptr;   // ProgressBar1 / Progressbar1X

private:
    void loadInput(const QString& path);

    TraceSelection selection_;
    TraceFlagModel* model_ = nullptr;
};

} // namespace sutools
