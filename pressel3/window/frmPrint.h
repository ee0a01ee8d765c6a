#pragma once
// frmPrint, the preview and print window of pressel3 and its start window:
// it owns Print_State, the page and its preview (`vp`), the printer, and the
// Parameters window; it prints the page, copies it, saves it as a metafile,
// starts the user's graphics program and ends the program.

#include "pressel3/logic/PrintState.h"
#include "pressel3/page/PageDocument.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QToolButton;

namespace suite { class Prompts; }

namespace p3 {

class PagePreview;
class Parameters;
class PlainHistoryText;

class frmPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmPrint(suite::Prompts& prompts, QWidget* parent = nullptr);
    ~frmPrint() override;

    Print_State& state() { return state_; }
    PageDocument& page() { return page_; }
    QPrinter& printer() { return *printer_; }
    // The Parameters window, made (and loaded) at its first use.
    Parameters& parameters();
    bool hasParameters() const { return params_ != nullptr; }

    // Start steps: `commandLine` is the SU file to print (the program's
    // arguments joined by blanks; empty without one).
    void Form_Load(const QString& commandLine);

    void Read_Print_Settings();
    void Save_Print_Settings();

    // Handlers.
    void Display_Click();
    void chkShowGuides_Click();
    void chkPhysicalPage_Click();
    void cmbPercent_Click();
    void cmbZoomMode_Click();
    void cmdPageSetup_Click();
    void cmdPrinterSetup_Click();
    void cmdPrint_Click();
    void Command1_Click();           // copy to the clipboard
    void Command4_Click();           // graphics program
    void Record_WMF_Click();
    void ListePolices_Click();
    void Command3_Click();           // "End"
    void vp_Error(int code);

    // Brings the window to the front (after a drawing).
    void bringToFront();

    // The printer's name, or "No printer".
    QString printerName() const;

    // Controls (objectName = member name).
    QLabel* Label3 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Display = nullptr;
    QCheckBox* chkShowGuides = nullptr;
    QCheckBox* chkPhysicalPage = nullptr;
    QComboBox* cmbZoomMode = nullptr;
    QComboBox* cmbPercent = nullptr;
    QPushButton* cmdPageSetup = nullptr;
    QPushButton* cmdPrinterSetup = nullptr;
    QComboBox* ListePolices = nullptr;
    QPushButton* Command1 = nullptr;
    QToolButton* Command4 = nullptr;
    QToolButton* Record_WMF = nullptr;
    QToolButton* cmdPrint = nullptr;
    QPushButton* Command3 = nullptr;
    PagePreview* vp = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void build();
    bool drawing() const;
    void takePaperFromPrinter(bool margins);
    void showPaperSize();
    bool printerReady() const;
    bool startGraphicalProgram();
    void reportError(int number, const QString& description);

    suite::Prompts& prompts_;
    Print_State state_;
    PageDocument page_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PlainHistoryText> history_;
    Parameters* params_ = nullptr;
    bool saved_ = false;
};

} // namespace p3
