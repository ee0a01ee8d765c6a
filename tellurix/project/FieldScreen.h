#pragma once
// The field-record screen ecran1: checks two header rules of the field record
// (a zero elevation scalar, at most 7000 samples), draws the trace window
// chosen with VScroll3 and Traces_To_Display (see FieldScreenPaint.h), and
// handles the mouse gain, the time/trace read-out and the cursor line.

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>

class QLineEdit;

namespace suite { class Prompts; }

namespace tlx {

class FieldScreen : public QObject {
    Q_OBJECT
public:
    // The gain box Text17 is looked up by name in the main window; when the
    // window has none, the screen keeps its own (not shown) box with "1".
    FieldScreen(Program_State& state, Controls& controls, suite::Prompts& prompts,
                QObject* parent = nullptr);
    ~FieldScreen() override;

    // Connects ecran1's mouse signals and VScroll3.
    void connectSignals();

    QLineEdit* gainBox() const { return Text17_; }
    void setGainBox(QLineEdit* box);

    // Time of the last drawing in milliseconds (reading and painting).
    double lastDrawMs() const { return lastDrawMs_; }

public slots:
    void Display_Origine(const QString& SU_fichier);
    void ecran1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos);
    void ecran1_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, QPointF pos);
    void VScroll3_Change();
    void nt2d_Click();
    void Redisplay_Record();

private:
    QString refusedPath_;   // last file refused as not plausible
    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
    QLineEdit* Text17_ = nullptr;
    std::unique_ptr<QLineEdit> ownGain_;
    bool drawing_ = false;
    double lastDrawMs_ = 0.0;
};

} // namespace tlx
