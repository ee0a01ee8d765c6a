#pragma once
// SU2SGY: the "SU to SEGY " window. One SU file to SEG-Y through segyhdrs and
// segywrite (convert.sh in the program folder), with the six segywrite
// parameters in its boxes.

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace conv {

class CmDialog2;
class Hub;

class SU2SGY : public QWidget {
    Q_OBJECT
public:
    explicit SU2SGY(Hub& hub, QWidget* parent = nullptr);
    ~SU2SGY() override;

    // Event procedures.
    void Command3_Click();   // "Input file"
    void Command4_Click();   // "Output file"
    void Command2_Click();   // "Convert"
    void Command5_Click();   // "Info"
    void Command1_Click();   // "Cancel"

    bool isRunning() const { return running_; }
    CmDialog2& CmDialog1() { return *dialog_; }

    QPushButton* Command3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text8 = nullptr;   // Endian
    QLineEdit* Text3 = nullptr;   // Trace minimum
    QLineEdit* Text4 = nullptr;   // Trace maximum
    QLineEdit* Text5 = nullptr;   // Buffered
    QLineEdit* Text6 = nullptr;   // convert
    QLineEdit* Text7 = nullptr;   // Maximum errors
    QPushButton* Command1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    QLineEdit* parameterBox(const char* name, const char* label, const char* text, int row);
    void setRunning(bool running);

    Hub& hub_;
    CmDialog2* dialog_ = nullptr;
    bool running_ = false;
};

} // namespace conv
