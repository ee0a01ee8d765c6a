/*
 * Implements the main window: the constructor creates the menus, toolbar and tabs and wires their
 * signals, and Form_Load then runs the start-up sequence once the window exists. The program state
 * in state_ and the controls in controls_ are shared by every handler. The exit paths (the Quit
 * button, the "stop" key, File "End" and the window's own close) share the ending_ and unloading_
 * flags, so that each one saves and shuts down in a fixed order. Work that belongs elsewhere goes
 * through hooks via call(), which does nothing when a hook is unset.
 */
#include "tellurix/window/MainWindow.h"
#include "common/WindowPlacement.h"

#include "common/FileHelpers.h"
#include "common/PictureBox.h"
#include "tellurix/project/Settings.h"
#include "tellurix/window/Twips.h"
#include "tellurix/window/frmSplash.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace tlx {

namespace {

// Title of the messages that carry the application's title rather than the
// program title (the program-start failures).
const QString kApplicationTitle = QStringLiteral("Tellurix 5");

} // namespace

// The two default functors are set first, so tests can replace them after construction.
// controls_.window gives the other folders' code access to this window.
MainWindow::MainWindow(suite::Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts)
{
    setObjectName(QStringLiteral("tellurix"));
    findAssociatedProgram = [](const QString& ext) { return suite::Find_Associated_Program(ext); };
    endProgram = [] { QCoreApplication::exit(0); };
    controls_.window = this;

    buildMenus();
    controls_.Toolbar1 = new QToolBar(this);
    controls_.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    controls_.Toolbar1->setMovable(false);
    controls_.Toolbar1->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, controls_.Toolbar1);
    // Each toolbar action carries its key ("open", "stop" ...) in its data, and
    // Toolbar1_ButtonClick dispatches on that string.
    connect(controls_.Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Toolbar1_ButtonClick(a->data().toString()); });
    // The connects below dereference controls_.SSTab1, Command26 and grid, so they must come after
    // the tabs are built.
    buildTabs();

    connect(controls_.SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        // currentChanged reports only the new index, so the old one is kept in lastTab_. Example:
        // going from tab 0 to tab 3 passes previous = 0 and leaves lastTab_ = 3. A revert inside
        // SSTab1_Click fires this again and updates lastTab_ to the tab it went back to.
        const int previous = lastTab_;
        lastTab_ = index;
        SSTab1_Click(previous);
    });

    connect(controls_.Command26, &QPushButton::clicked, this, &MainWindow::Command26_Click);

    // Hover effect: the eight buttons of "Field data", reset over the tab control.
    for (QPushButton* b : hoverButtons_) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    controls_.SSTab1->setMouseTracking(true);
    controls_.SSTab1->installEventFilter(this);
    // Mouse moves over a page's empty area go to the page, not to the tab control, so every page
    // is filtered too.
    for (int i = 0; i < controls_.SSTab1->count(); ++i) {
        controls_.SSTab1->widget(i)->setMouseTracking(true);
        controls_.SSTab1->widget(i)->installEventFilter(this);
    }

    // A shot-table column that grows for its texts moves the field screen
    // over: the tab is laid out again once the table is filled.
    connect(controls_.grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // Column resizes during an active layout (resizeDepth_ above zero) are ignored. Once a
        // relayout is queued, further ones are ignored too, so a burst of column resizes causes a
        // single Form_Resize.
        if (resizeDepth_ > 0 || relayoutPending_)
            return;
        relayoutPending_ = true;
        // A zero-delay timer runs after control returns to the event loop, which is after the
        // table fill that resized the columns has finished.
        QTimer::singleShot(0, this, [this] {
            relayoutPending_ = false;
            Form_Resize();
        });
    });

    setWindowTitle(state_.Program_Title);
    // The start size is given in twips and converted by px; enforceMinimumSize runs after it so
    // the minimum is not undercut.
    resize(px(13635), px(9210));
    enforceMinimumSize();
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::menuItem(const QString& name) const
{
    // findChildren searches recursively, so submenu actions are found as well; the first match
    // wins and nullptr means no match.
    const auto actions = menuBar()->findChildren<QAction*>(name);
    return actions.isEmpty() ? nullptr : actions.first();
}

QAction* MainWindow::toolButton(const QString& key) const
{
    for (QAction* a : controls_.Toolbar1->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

frmSplash* MainWindow::splash() const
{
    // The QPointer turns null when the start window is deleted; a hidden but still existing start
    // window also yields nullptr.
    return splash_ && splash_->isVisible() ? splash_.data() : nullptr;
}

// ---------------------------------------------------------------- colours

void MainWindow::Mark_Red(QPushButton* button)
{
    if (!button)
        return;
    // Only the Button role is changed, and autoFillBackground is needed for that colour to be
    // painted. Is_Red checks exactly this role for pure red (255, 0, 0).
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, QColor(255, 0, 0));
    button->setPalette(pal);
    button->setAutoFillBackground(true);
}

void MainWindow::Reset_Colour(QPushButton* button)
{
    if (!button)
        return;
    // A default QPalette restores the application's button face, so afterwards Is_Red reports
    // false.
    button->setPalette(QPalette());
    button->setAutoFillBackground(false);
}

bool MainWindow::Is_Red(const QPushButton* button)
{
    return button && button->palette().color(QPalette::Button) == QColor(255, 0, 0);
}

// ---------------------------------------------------------------- start-up

void MainWindow::Form_Load()
{
    // 1-2. State defaults and caption.
    state_.Processed_Flag = 1;
    // With Processed_Flag set to 1 above, SSTab1_Click lets every tab open until the flag is set
    // back to 0.
    state_.Traces_To_Display = 50;
    state_.Cursor_Line_X = 0.0;
    // The caption is set again here because the constructor used whatever title the state held
    // before.
    state_.Program_Title = QStringLiteral("Tellurix 5.1");
    setWindowTitle(state_.Program_Title);

    // 3. The programs write their batch files into the program folder.
    if (!suite::programFolderWritable())
        prompts_.message(state_.Program_Title,
                         QStringLiteral("You must be ADMINISTRATOR to use all Tellurix modules"),
                         suite::Icon::Critical, suite::Buttons::Ok);

    // 4-5. Toolbar and curve selector.
    buildToolbar();
    controls_.Combo3->clear();
    // Combo3 index 0 is "P+S", 1 is "P" and 2 is "S".
    controls_.Combo3->addItems({QStringLiteral("P+S"), QStringLiteral("P"), QStringLiteral("S")});
    controls_.Combo3->setCurrentIndex(0);

    // 6-7. Line break and settings.
    state_.Line_Break = QStringLiteral("\n\r");
    Load_Settings();

    // 8. Shown, centred, on "Field data".
    show();
    {
        // The frame size (outer geometry minus client size) is only reliable once the window is
        // shown. Subtracting it makes the outer size 13635 × 9210 twips. For example, a 16 × 39 px
        // frame shrinks the client area by 16 and 39 px.
        const QSize frame = frameGeometry().size() - size();
        resize(px(13635) - frame.width(), px(9210) - frame.height());
        suite::centreWindowOnScreen(*this);
        enforceMinimumSize();
    }
    // If the index changes, this emits currentChanged and runs the tab guard in SSTab1_Click.
    controls_.SSTab1->setCurrentIndex(0);

    // 9-11. Fallbacks and the recent-project captions.
    Apply_Settings_Fallbacks(state_);
    // The captions are refreshed after the fallbacks so that they show the final Recent_Files.
    Update_Recent_Menu();

    // 12. Button-face colours (undoes the start window's red marking).
    QWidget* central = centralWidget();
    // The ranges are inclusive: reset(1, 12) covers Command1 to Command12. Numbers outside the
    // ranges (13, 17, 22–24, 34) keep their colours, and a name with no button gives nullptr,
    // which Reset_Colour ignores.
    auto reset = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            Reset_Colour(central->findChild<QPushButton*>(QStringLiteral("Command%1").arg(i)));
    };
    reset(1, 12);
    reset(14, 16);
    reset(18, 21);
    reset(25, 33);
    reset(35, 36);
    for (QLabel* l : {controls_.Label1, controls_.Label2, controls_.Label8})
        l->setPalette(QPalette());

    // 13-14. Velocity-limit button and the start window.
    controls_.Command39->setText(QStringLiteral("Start picking velocity limits"));
    Show_Splash();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Every resize lays the controls out again; the deferred grid relayout also reaches
    // Form_Resize.
    Form_Resize();
}

// ---------------------------------------------------------------- exit

void MainWindow::End_Program()
{
    // ending_ is set before endProgram, so a close event arriving during shutdown accepts without
    // running the exit sequence again.
    ending_ = true;
    if (endProgram)
        endProgram();
}

void MainWindow::Close_Other_Windows()
{
    // Every other visible top-level window is closed, the start window included.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
}

void MainWindow::Command26_Click()
{
    const QString& title = state_.Program_Title;
    controls_.Accueil->show();
    if (prompts_.message(title, QStringLiteral("Did you want to Quit  ") + title, suite::Icon::None,
                         suite::Buttons::YesNo)
        != suite::Answer::Yes)
        return;
    // The project is saved only on "Yes". "No" still exits, and Sortie_TLX saves the settings
    // either way.
    if (prompts_.message(title, QStringLiteral("Did you want to save your data ") + title,
                         suite::Icon::None, suite::Buttons::YesNo)
        == suite::Answer::Yes)
        call(hooks.Save_TLX);
    Sortie_TLX();
    End_Program();
}

void MainWindow::fin_Click()
{
    // Unlike the other exit paths, this saves only the settings and does not close the other
    // windows before ending.
    Save_Settings();
    End_Program();
}

void MainWindow::Sortie_TLX()
{
    Save_Settings();
    ending_ = true;
    Close_Other_Windows();
    // unloading_ is true only while closeEvent runs the sequence. In that case the window is
    // already closing, so hiding is skipped.
    if (!unloading_)
        hide();   // the main window's own unload finishes by itself
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // If an exit path already ran, the close is simply accepted. Otherwise the shared sequence
    // runs with unloading_ set, and then the program ends. The event is accepted in both cases.
    if (!ending_) {
        unloading_ = true;
        Sortie_TLX();
        unloading_ = false;
        End_Program();
    }
    event->accept();
}

// ---------------------------------------------------------------- tabs

void MainWindow::SSTab1_Click(int previousTab)
{
    // Set while the guard below switches tabs back, so that the nested currentChanged does
    // nothing.
    if (revertingTab_)
        return;
    QTabWidget* tabs = controls_.SSTab1;
    const QString caption = tabs->tabText(tabs->currentIndex());

    // While Processed_Flag is 0, only "Data" opens silently. "Field data" shows the message but
    // stays open. Example: from "Data", a click on "P Waves" shows the message and returns to
    // "Data". If the previous tab was itself a refused one, the guard falls back to TabData.
    if (caption != QLatin1String("Data") && state_.Processed_Flag == 0) {
        prompts_.message(state_.Program_Title,
                         QStringLiteral("First, you must run PROCESSING before to display records"),
                         suite::Icon::Information, suite::Buttons::Ok);
        // The record and diagram tabs are refused: back to where the user came
        // from. "Field data" stays reachable, it holds the shot table and
        // "Run Processing".
        if (caption != QLatin1String("Field data")) {
            int back = previousTab;
            const QString previous = tabs->tabText(back);
            if (previous != QLatin1String("Data") && previous != QLatin1String("Field data"))
                back = TabData;
            revertingTab_ = true;
            tabs->setCurrentIndex(back);
            revertingTab_ = false;
        }
        return;
    }

    QChartView* charts[] = {controls_.Chart2D1, controls_.Chart2D2, controls_.Chart2D3,
                            controls_.Chart2D4, controls_.Chart2D5, controls_.Chart2D6};
    // A chart is visible only if it is a or b, so passing two nullptrs hides all six charts.
    auto showOnly = [&](QChartView* a, QChartView* b) {
        for (QChartView* c : charts)
            c->setVisible(c == a || c == b);
    };
    if (caption == QLatin1String("Field data") || caption == QLatin1String("Data")) {
        showOnly(nullptr, nullptr);
    } else if (caption == QLatin1String("P Waves") || caption == QLatin1String("S Waves")) {
        showOnly(nullptr, nullptr);
        // Entering a wave tab leaves any zoom mode and clears the zoom-done mark.
        state_.Zoom_Mode = 0;
        state_.Zoom_Done = 0;
    } else if (caption == QLatin1String("Time depth")) {
        showOnly(controls_.Chart2D1, controls_.Chart2D4);
        display_diagram();
    } else if (caption == QLatin1String("Young Poisson")) {
        showOnly(controls_.Chart2D2, controls_.Chart2D3);
        display_diagram();
    } else if (caption == QLatin1String("Shear Bulk")) {
        showOnly(controls_.Chart2D5, controls_.Chart2D6);
        display_diagram();
    }
}

void MainWindow::SSTab1_HoverReset()
{
    for (QPushButton* b : hoverButtons_) {
        // Only bold buttons are restored. The parent's font also undoes any shrinking done by
        // boldCaption.
        if (b->font().bold())
            b->setFont(b->parentWidget()->font());   // the normal caption, at its own size
    }
}

void MainWindow::boldCaption(QPushButton* b)
{
    QFont f = b->font();
    if (f.bold())
        return;
    f.setBold(true);
    b->setFont(f);
    // A bold caption wider than its button ("Seismograph file conversion to
    // SU") is set a little smaller, so that it is shown whole.
    while (b->sizeHint().width() > b->width() && f.pointSizeF() > 6) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        b->setFont(f);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto* b = qobject_cast<QPushButton*>(watched); b && hoverButtons_.contains(b)) {
            boldCaption(b);
            b->setText(b->text());
        } else if (watched == controls_.SSTab1
                   || (controls_.SSTab1 && controls_.SSTab1->indexOf(qobject_cast<QWidget*>(watched)) >= 0)) {
            // A move that a button passed on to its page is not over the tab
            // control itself.
            auto* page = static_cast<QWidget*>(watched);
            // The position is relative to the watched widget. childAt returns the deepest child
            // under that point, or nullptr over empty space, which resets the hover.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            QWidget* child = page->childAt(at);
            if (!child || !hoverButtons_.contains(qobject_cast<QPushButton*>(child)))
                SSTab1_HoverReset();
        }
    }
    // Events are never consumed; the filter only observes them.
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- toolbar

bool MainWindow::Shell_Program(const QString& name, const QStringList& arguments)
{
    // The failure message uses the application title and the path the starter tried.
    const suite::StartResult r = suite::startProgram(name, arguments);
    if (!r.ok)
        prompts_.message(kApplicationTitle, QStringLiteral("Unable to shell application:") + r.path,
                         suite::Icon::None, suite::Buttons::Ok);
    return r.ok;
}

void MainWindow::Toggle_Inverse_Mode()
{
    // Any nonzero Inverse_Mode counts as on, so the next click turns it off and restores the arrow
    // cursors.
    if (state_.Inverse_Mode == 0) {
        controls_.EcranP->setCursor(Qt::SizeHorCursor);
        controls_.EcranS->setCursor(Qt::SizeHorCursor);
        state_.Inverse_Mode = 1;
        prompts_.message(state_.Program_Title,
                         QStringLiteral("Click the INVERSE icon again to end this tool"),
                         suite::Icon::Information, suite::Buttons::Ok);
    } else {
        state_.Inverse_Mode = 0;
        controls_.EcranP->setCursor(Qt::ArrowCursor);
        controls_.EcranS->setCursor(Qt::ArrowCursor);
    }
}

void MainWindow::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("open")) {
        // The full reload runs only when the dialog reports success. With no dialog hook, nothing
        // happens.
        if (hooks.Open_Project_Dialog && hooks.Open_Project_Dialog())
            call(hooks.Reset_All);
    } else if (key == QLatin1String("save")) {
        call(hooks.Save_TLX);
    } else if (key == QLatin1String("tosu")) {
        Save_Settings();
        Shell_Program(QStringLiteral("\\conversion.EXE"));
    } else if (key == QLatin1String("loupe1")) {
        state_.Zoom_Mode = 1;
        state_.Zoom_Done = 0;
    } else if (key == QLatin1String("EcranSu")) {
        QStringList args;
        // The viewer receives the raw SU file only when one is set; otherwise it starts without
        // arguments.
        if (!state_.Raw_SU_File.isEmpty())
            args << state_.Raw_SU_File;
        Shell_Program(QStringLiteral("\\glissor.exe"), args);
    } else if (key == QLatin1String("loupe2")) {
        state_.Zoom_Mode = 0;
        state_.Zoom_Done = 0;
        // Leaving zoom redraws both wave screens from their full files.
        Display_P(state_.P_SU_File);
        Display_S(state_.S_SU_File);
    } else if (key == QLatin1String("DrawLine")) {
        call(hooks.Linear_Velocity);
    } else if (key == QLatin1String("filtre")) {
        call(hooks.Show_Filter);
    } else if (key == QLatin1String("edit")) {
        call(hooks.Show_Editor);
    } else if (key == QLatin1String("header")) {
        call(hooks.Show_Header);
    } else if (key == QLatin1String("dromo")) {
        // Switching tabs goes through SSTab1_Click, so the Processed_Flag guard applies here too.
        controls_.SSTab1->setCurrentIndex(TabTimeDepth);
    } else if (key == QLatin1String("rezize")) {
        call(hooks.Show_Rezize);
    } else if (key == QLatin1String("herz")) {
        // Only the flag is set; the action happens where Spectrum_Mode is read.
        state_.Spectrum_Mode = 1;
    } else if (key == QLatin1String("inverse")) {
        Toggle_Inverse_Mode();
    } else if (key == QLatin1String("print")) {
        Shell_Program(QStringLiteral("\\pressel2.EXE"));
    } else if (key == QLatin1String("help")) {
        Open_User_Manual();
    } else if (key == QLatin1String("stop")) {
        if (prompts_.message(state_.Program_Title, QStringLiteral("This will end your Tellurix session !"),
                             suite::Icon::Question, suite::Buttons::YesNo)
            == suite::Answer::Yes) {
            Sortie_TLX();
            End_Program();
        }
    }
}

void MainWindow::EditTLX_Click()
{
    state_.Editor_File = state_.TLX_File;
    call(hooks.Show_Editor);
}

// ---------------------------------------------------------------- settings

void MainWindow::Load_Settings()
{
    tlx::Load_Settings(state_);
}

void MainWindow::Save_Settings()
{
    tlx::Save_Settings(state_);
}

void MainWindow::Update_Recent_Menu()
{
    // Five fixed entries; a menu item that does not exist is skipped.
    for (int i = 0; i < 5; ++i)
        if (controls_.file[i])
            controls_.file[i]->setText(state_.Recent_Files[i]);
}

void MainWindow::Open_Recent(int n)
{
    // n is 1-based: file1 reads controls_.file[0].
    if (n < 1 || n > 5 || !controls_.file[n - 1])
        return;
    const QString path = controls_.file[n - 1]->text();
    // A project that no longer exists is reported and the open project stays
    // the current one.
    if (!suite::FileExists(path)) {
        prompts_.message(state_.Program_Title, path + QStringLiteral(" does not exists"),
                         suite::Icon::Critical, suite::Buttons::Ok);
        return;
    }
    const QString before = state_.TLX_File;
    state_.TLX_File = path;
    // A cancelled open dialog changes nothing: the open project stays current.
    if (n == 5 && hooks.Open_Project_Dialog && !hooks.Open_Project_Dialog()) {
        state_.TLX_File = before;
        return;
    }
    call(hooks.Load_TLX);
}

// ---------------------------------------------------------------- help

void MainWindow::Show_Splash()
{
    // The start window is created once and reused; after it is deleted, the QPointer is null and a
    // new one is made.
    if (!splash_)
        splash_ = new frmSplash(*this);
    splash_->show();
    splash_->raise();
}

void MainWindow::HTZ_Click()
{
    state_.Editor_File = suite::programFolder() + QStringLiteral("/how_to_zoom.rtf");
    call(hooks.Show_Editor);
}

void MainWindow::Open_Pdf(const QString& fileName)
{
    // The registered PDF program only proves that a viewer exists and names it in the failure
    // message. The document itself is opened through openDocument.
    const QString viewer = findAssociatedProgram ? findAssociatedProgram(QStringLiteral("PDF")) : QString();
    if (viewer.isEmpty()) {
        prompts_.message(state_.Program_Title, QStringLiteral("You must intstall ACROBAT READER from the CD-ROM"),
                         suite::Icon::Critical, suite::Buttons::Ok);
        return;
    }
    // The backslash path relative to the program folder becomes a full path before the existence
    // check.
    const QString document = suite::resolveProgram(fileName);
    if (!suite::FileExists(document)) {
        prompts_.message(state_.Program_Title,
                         QStringLiteral("You must install ") + document + QStringLiteral(" from the CD-ROM"),
                         suite::Icon::Critical, suite::Buttons::Ok);
        return;
    }
    if (!suite::openDocument(document).ok)
        prompts_.message(kApplicationTitle, QStringLiteral("Unable to shell ") + viewer,
                         suite::Icon::None, suite::Buttons::Ok);
}

void MainWindow::Open_User_Manual()
{
    Open_Pdf(QStringLiteral("\\manual\\tellurix.pdf"));
}

void MainWindow::HT_Click()
{
    Open_Pdf(QStringLiteral("\\manual\\Shearwaves2.pdf"));
}

void MainWindow::pw_process_Click()
{
    const QString viewer = findAssociatedProgram ? findAssociatedProgram(QStringLiteral("PPS")) : QString();
    if (viewer.isEmpty()) {
        prompts_.message(state_.Program_Title, QStringLiteral("You must install a POWER POINT viewer from the CD"),
                         suite::Icon::Critical, suite::Buttons::Ok);
        return;
    }
    // Started even when the slide show is missing: the viewer reports that.
    const QString document = suite::resolveProgram(QStringLiteral("\\manual\\tellurix.PPS"));
    // No existence check here: a file URL is handed to the launcher, and only a refused open shows
    // the message.
    if (!suite::launcher().openUrl(QUrl::fromLocalFile(document)))
        prompts_.message(kApplicationTitle, QStringLiteral("Unable to shell ") + viewer,
                         suite::Icon::None, suite::Buttons::Ok);
}

// ---------------------------------------------------------------- redraws

void MainWindow::Display_Origine(const QString& path)
{
    // The four redraw wrappers forward to their hooks and do nothing when a hook is unset.
    if (hooks.Display_Origine)
        hooks.Display_Origine(path);
}

void MainWindow::Display_P(const QString& path)
{
    if (hooks.Display_P)
        hooks.Display_P(path);
}

void MainWindow::Display_S(const QString& path)
{
    if (hooks.Display_S)
        hooks.Display_S(path);
}

void MainWindow::display_diagram()
{
    call(hooks.display_diagram);
}

} // namespace tlx
