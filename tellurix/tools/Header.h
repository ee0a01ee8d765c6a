#pragma once
// The header editor "Header editor": the 86 header words of up to 120
// consecutive traces of one SU file side by side in a grid. The user changes a
// cell with the digit keys, Backspace or by pasting, and a double-click on the
// grid writes the current cell's word into the file; nothing else writes.
//
// The window keeps its own ns and trace count of the chosen file, so that work
// in the main window between the file choice and a save does not move where
// the editor writes.

#include "tellurix/tools/HeaderTable.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace suite { class Prompts; }

namespace tlx {

struct Program_State;

class Header : public QDialog {
    Q_OBJECT
public:
    Header(Program_State& state, suite::Prompts& prompts, QWidget* parent = nullptr);

    // The toolbar's "header": shows the window once per run. An open window is
    // only brought forward; otherwise a new one is shown and starts its file choice.
    static Header* Show_Header(QPointer<Header>& slot, Program_State& state,
                               suite::Prompts& prompts, QWidget* owner);

    // Procedures and event handlers.
    void Form_Load();
    void Command2_Click();   // "Load SU"
    void Command1_Click();   // "Display"
    void choix_file();
    void lecture_data();
    void Affiche_grille();
    // Writes one word; false (with the reason in *error) when refused.
    bool Enregistre_dans_Header(qint64 trace_header, int word_header_Nb, double valeur_header,
                                QString* error = nullptr);
    void Text2_Change();
    int Text2_KeyPress(int ch);        // the character, or 0 when refused
    void Flexarray_DblClick();
    void Flexarray_KeyDown(int key, Qt::KeyboardModifiers mods);
    int Flexarray_KeyPress(int ch);    // the character, or 0 when refused
    void Form_Resize();

    // The file of the window as chosen.
    int fileNs() const { return ns_; }
    qint64 fileTraceCount() const { return ntr_; }
    // Header_Words: word w of trace t as last read; nothing when not read.
    std::optional<HeaderValue> headerWord(int word, qint64 trace) const;

    // Colours of the cell states.
    static QColor typedBackground() { return QColor(255, 255, 0); }
    static QColor typedText() { return QColor(255, 0, 0); }
    static QColor savedBackground() { return QColor(224, 224, 224); }

    QPushButton* Command2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QTableWidget* Flexarray = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 firstTrace() const;
    void copySelection();
    void pasteClipboard();
    void message(const QString& text);
    // A column as wide as its design width (700 twips for the word numbers and
    // captions, 500 for a trace) or as its widest text.
    void fitColumn(int col);
    // A cell's column widened when the cell's text needs more room.
    void fitCell(const QTableWidgetItem* item);

    Program_State& st_;
    suite::Prompts& prompts_;
    int ns_ = 0;
    qint64 ntr_ = 0;
    // Header_Words: traces wordsFirst_ .. wordsFirst_ + 120
    qint64 wordsFirst_ = 1;
    std::vector<HeaderTraceWords> words_;
};

} // namespace tlx
