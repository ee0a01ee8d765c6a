#pragma once
// The named controls of the main window, as the logic of each folder reaches
// them. The main window creates every control (objectName = the member name)
// and fills this struct; the logic classes receive it by reference and never
// create or delete these widgets.

#include <QAction>
#include <QMenuBar>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QWidget;
class QMenu;
class QMenuBar;
class QAction;
class QToolBar;
class QChartView;

namespace suite { class PictureBox; }

namespace tlx {

struct Controls {
    QWidget*     window = nullptr;         // the main window "tellurix"
    QTabWidget*  SSTab1 = nullptr;         // tabs 0..6, see TabIndex
    QToolBar*    Toolbar1 = nullptr;

    // Tab 0 "Field data"
    QTableWidget*      grid = nullptr;     // shot table, row 0 / column 0 fixed
    suite::PictureBox* ecran1 = nullptr;   // field-record screen
    QScrollBar*  VScroll3 = nullptr;
    QCheckBox*   A_Clik = nullptr;         // "Clip Amplitude"
    QLineEdit*   Text4 = nullptr;          // field SU path
    QLabel*      Label2 = nullptr;
    QPlainTextEdit* Text5 = nullptr;       // processing messages
    QLabel*      Label1 = nullptr;
    QLabel*      Accueil = nullptr;        // welcome picture
    QPushButton* Command1 = nullptr;       // "Seismograph file conversion to SU"
    QPushButton* Command2 = nullptr;       // "Load a TLX file"
    QPushButton* Command14 = nullptr;      // "Save a TLX file"
    QPushButton* Command15 = nullptr;      // "Load a SU file"
    QPushButton* Command16 = nullptr;      // "Info"
    QPushButton* Command3 = nullptr;       // "Run Processing"
    QPushButton* Command33 = nullptr;      // "Edit Grid with EXCEL"
    QPushButton* Command26 = nullptr;      // "Quit"

    // Tab 1 "P Waves"
    suite::PictureBox* EcranP = nullptr;
    suite::PictureBox* Echelle_P = nullptr;
    QScrollBar*  HScroll1 = nullptr;
    QScrollBar*  VScroll1 = nullptr;
    QGroupBox*   Frame4 = nullptr;         // P view options

    // Tab 2 "S Waves"
    suite::PictureBox* EcranS = nullptr;
    suite::PictureBox* Echelle_S = nullptr;
    QScrollBar*  HScroll2 = nullptr;
    QScrollBar*  VScroll2 = nullptr;
    QGroupBox*   Frame5 = nullptr;         // S view options

    // Tab 3 "Data"
    QTableWidget* grid2 = nullptr;         // layer table, row 0 / column 0 fixed
    QLineEdit*   Text18 = nullptr;         // shot-to-well distance
    QLabel*      Label5 = nullptr;
    QPushButton* Command12 = nullptr;      // "Compute"
    QPushButton* Command25 = nullptr;      // "Load a grid data"
    QPushButton* Command27 = nullptr;      // "Save Grid"
    QPushButton* Command28 = nullptr;      // "Info"
    QPushButton* Command35 = nullptr;      // "Edit Grid with EXCEL"
    QPushButton* Command36 = nullptr;      // "Reset Layers"
    QCheckBox*   Check12 = nullptr;        // "Smooth data (FB)"

    // Tab 4 "Time depth"
    QChartView*  Chart2D1 = nullptr;       // travel times
    QChartView*  Chart2D4 = nullptr;       // interval velocities
    QComboBox*   Combo3 = nullptr;         // "P+S", "P", "S"
    QLineEdit*   Text10 = nullptr;         // plot title
    QLineEdit*   Text1 = nullptr;          // symbol size
    QGroupBox*   Frame3 = nullptr;
    QPushButton* Command7 = nullptr;       // "Print"
    QPushButton* Command8 = nullptr;       // "Save as WMF"
    QPushButton* Command39 = nullptr;      // "Start picking velocity limits"

    // Tab 5 "Young Poisson"
    QChartView*  Chart2D2 = nullptr;       // Young's modulus
    QChartView*  Chart2D3 = nullptr;       // Poisson's ratio
    QLineEdit*   Text12 = nullptr;
    QLineEdit*   Text13 = nullptr;
    QLineEdit*   Text15 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command32 = nullptr;      // "Re-display"

    // Tab 6 "Shear Bulk"
    QChartView*  Chart2D5 = nullptr;       // shear modulus
    QChartView*  Chart2D6 = nullptr;       // bulk modulus
    QLineEdit*   Text11 = nullptr;
    QLineEdit*   Text14 = nullptr;
    QLineEdit*   Text16 = nullptr;
    QPushButton* Command29 = nullptr;      // "Re-Display"
    QPushButton* Command30 = nullptr;
    QPushButton* Command31 = nullptr;

    // Menu items the logic updates
    QAction* file[5] = {};                 // recent projects file1..file5

    // Further controls of the tabs
    QLineEdit*   Text17 = nullptr;         // "Field data": gain of the field-record screen, "1"
    QPlainTextEdit* RichTextBox1 = nullptr; // "S Waves": hidden text buffer for CSV rewrites
    QLabel*      Label6 = nullptr;         // "Time depth": "P Waves" (in Frame3)
    QLabel*      Label7 = nullptr;         // "Time depth": "S Waves" (in Frame3)
    QLabel*      Label8 = nullptr;         // "Time depth": "Plot title"
    QMenuBar*    menuBar = nullptr;        // every item: objectName = its control name
    QLineEdit*   Text9 = nullptr;          // "P Waves": path of the P component file
    QLineEdit*   Text6 = nullptr;          // "S Waves": path of the S file shown

    // A control by its name: `known` when set, else the child of the window
    // (or of the menu bar) with that objectName, else nullptr.
    template <class T>
    T* find(const char* name, T* known = nullptr) const
    {
        if (known)
            return known;
        const QString n = QString::fromLatin1(name);
        for (QObject* root : {static_cast<QObject*>(menuBar), static_cast<QObject*>(window)})
            if (root)
                if (T* t = root->findChild<T*>(n))
                    return t;
        return nullptr;
    }
    // A menu item by its control name ("nt2d", "time_line" ...).
    QAction* menuItem(const char* name) const { return find<QAction>(name); }
};

enum TabIndex { TabField = 0, TabP = 1, TabS = 2, TabData = 3, TabTimeDepth = 4,
                TabYoungPoisson = 5, TabShearBulk = 6 };

} // namespace tlx
