#pragma once
// The informations box (the film's SEG-2 strings) and the zoom options dialog.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace voltrin {

class TInfoBox : public QDialog {
    Q_OBJECT
public:
    explicit TInfoBox(QWidget* parent = nullptr);
    // One line per string (a string holding line feeds shows on several lines).
    void setLines(const QStringList& lines);

    QPlainTextEdit* Info;
    QPushButton* OKBtn;
};

class TZOption : public QDialog {
    Q_OBJECT
public:
    explicit TZOption(QWidget* parent = nullptr);

    // "Window Size": 0 Big, 1 Small.
    int TailleBoxIndex() const;
    void setTailleBoxIndex(int index);

    // What the dialog shows, to put back when the user cancels.
    struct Values {
        int taille = 1;
        int zoom = 2;
        bool axe = true;
    };
    Values values() const;
    void setValues(const Values& v);

    QGroupBox* TailleBox;
    QRadioButton* Big;
    QRadioButton* Small;
    QSpinBox* Grosschx;
    QCheckBox* ZAxe;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

} // namespace voltrin
