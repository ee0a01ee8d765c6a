#pragma once
// Menu items and buttons of the main window that start another program of the
// suite or an outside program, open a document, show a tool window or show an
// information box.
//
// Programs are started detached through suite::startProgram (resolved in the
// program folder); a failed start shows "Unable to shell application:" and the
// resolved path. The starts of the conversion utility, the SAF converter and
// the SEG-2 converter save the settings first. Tool windows that live in other
// folders are shown through the Show_* callbacks the program sets.

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QObject>
#include <QString>

#include <functional>

namespace suite { class Prompts; }

namespace tlx {

class Launchers : public QObject {
    Q_OBJECT
public:
    Launchers(Program_State& st, Controls& c, suite::Prompts& prompts, QObject* parent = nullptr);

    // Connects the menu items (found by control name under the menu bar) and
    // the buttons Command1 and Command16.
    void connectSignals();

    // Set by the program; an unset callback does nothing.
    std::function<void()> Save_Settings;
    std::function<void()> Affiche_grille;
    std::function<void()> Show_Filter;     // filtre
    std::function<void()> Show_Rezize;     // rezize
    std::function<void()> Show_Extract;    // Extract
    std::function<void()> Show_Substract;  // substract
    std::function<void()> Show_Editor;     // editor, on Editor_File
    // The program registered for an extension (default suite::Find_Associated_Program).
    std::function<QString(const QString& ext)> findAssociatedProgram;

    // The project's release page that "Check for Update" opens, from the
    // build configuration (TELLURIX_RELEASE_URL); empty while the project has
    // none: the command then says so and opens nothing.
    QString releaseAddress;
    static QString aboutText(const QString& lineBreak);

public slots:
    void SEG2_2_SU_Click();
    void hexmor_Click();
    void divers_Click();
    void Command1_Click();
    void DU_Dis_Click();
    void SEG2_Click();
    void SEGY_Click() { SGY_SU_Viewer(); }
    void su_Click() { SGY_SU_Viewer(); }
    void SGY_SU_Viewer();
    void Command16_Click();
    void cfu_Click();
    void filt_Click();
    void resamp_Click();
    void Extracte_Click();
    void add_Click();
    void File_Click();
    void AbSu_Click();
    void Command1_MouseMove();
    void Command16_MouseMove();

private:
    // Starts a program of the program folder; shows the failure box when asked.
    bool start(const QString& name, const QStringList& arguments, bool reportFailure = true);
    void call(const std::function<void()>& f) { if (f) f(); }

    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
};

} // namespace tlx
