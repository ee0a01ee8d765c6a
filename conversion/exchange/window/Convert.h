#pragma once
// Convert: the Conversion window. Its mode is Conversion_Code: read for the
// caption when the window loads, and for the input dialog and the conversion
// at every click (a window left open keeps its caption and runs the code in
// force). "Convert" runs the conversion of ConvertProcedures; a conversion
// that ends with the result box closes the window.

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace conv {

class Hub;

class Convert : public QWidget {
    Q_OBJECT
public:
    explicit Convert(Hub& hub, QWidget* parent = nullptr);

    // Event procedures.
    void Form_Load();
    void Lecture();          // Command3 "Input file", double-click on Text1
    void Choix_out();        // Command4 "Output file", double-click on Text2
    void Command2_Click();   // "Convert"
    void Command1_Click();   // "Cancel"

    bool isRunning() const { return running_; }

    QPushButton* Command3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option2 = nullptr;   // "Big Endian"
    QRadioButton* Option1 = nullptr;   // "Little Endian"
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void setRunning(bool running);

    Hub& hub_;
    bool running_ = false;
};

} // namespace conv
