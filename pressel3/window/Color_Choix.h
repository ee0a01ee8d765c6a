#pragma once
// The amplitude colour scale editor: sixteen class boxes set one by one, or
// as a gradient through three anchor colours (top, middle, bottom) with
// their red, green and blue boxes. "OK, Save and EXIT" writes the sixteen
// Amplitude keys of Visual_RASK.ini; closing it by its title bar writes
// nothing.

#include "pressel3/logic/PrintState.h"
#include "pressel3/section/AmplitudeColors.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace suite { class Prompts; }

namespace p3 {

class Color_Choix : public QWidget {
    Q_OBJECT
public:
    Color_Choix(Print_State& state, suite::Prompts& prompts, QWidget* parent = nullptr);

    // Boxes Text1 .. Text28 (index 1 to 28; 0 unused).
    QLineEdit* box(int n) const { return boxes_[size_t(n)]; }
    // The background colour of a class or anchor box.
    qint32 boxColor(int n) const { return colors_[size_t(n)]; }

    void Form_Load();
    void classClick(int n);           // Text1_Click .. Text16_Click
    void anchorClick(int n);          // Text17_Click .. Text19_Click
    void componentDone(int n);        // a component box left (or Text22 clicked)
    void calcul_RGB();
    void Command1_Click();            // "OK, Save and EXIT"

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(int n, qint32 color);
    int component(int n) const;

    Print_State& st_;
    suite::Prompts& prompts_;
    std::array<QLineEdit*, 29> boxes_{};
    std::array<qint32, 29> colors_{};
};

} // namespace p3
