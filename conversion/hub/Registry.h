#pragma once
// The windows and actions that the main window `Utility` opens, by name.
//
// A part of the program (recorders/, exchange/, sutools/, digitizer/) only
// registers what it builds, in its register function (see
// conversion/CMakeLists.txt, conversion_part()):
//
//   void registerRecorders(conv::Registry& r)
//   {
//       r.registerWindow(conv::target::abem, [](conv::Hub& hub) { return new Abem(hub); });
//       r.registerAction(conv::target::su2ascii2, [](conv::Hub& hub) { su2ascii2(hub); });
//   }
//
// A window factory makes a top-level (parentless) widget; the registry names
// it (objectName = the registered name, unless the factory set one), deletes
// it on close and shows it modeless, once per run: show() on an open window
// brings it forward and does not make it again. Every window still open is
// closed with the main window. An action is a tool procedure run on the
// user-interface thread.
//
// The names the main window uses are the constants of conv::target below; a
// control whose name nobody registered is disabled with the tool tip
// "Not available in this version".

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace conv {

class Hub;

namespace target {
// Windows (the form names).
inline const QString SEGY = QStringLiteral("SEGY");             // SEG-Y to SU
inline const QString Convert = QStringLiteral("Convert");       // KGS, SEG-D, SU to KGS
inline const QString SU2SGY = QStringLiteral("SU2SGY");         // SU to SEG-Y
inline const QString es1225 = QStringLiteral("es1225");
inline const QString abem = QStringLiteral("abem");
inline const QString DOLANG = QStringLiteral("DOLANG");
inline const QString sisforme = QStringLiteral("sisforme");     // other files (raw binary)
inline const QString oyo = QStringLiteral("oyo");
inline const QString Radar_F = QStringLiteral("Radar_F");       // RAMAC
inline const QString Bison = QStringLiteral("Bison");           // Bison 5000
inline const QString pasi = QStringLiteral("pasi");
inline const QString DT1 = QStringLiteral("DT1");
inline const QString DZT2 = QStringLiteral("DZT2");             // GSSI DZT, two steps
inline const QString DZT = QStringLiteral("DZT");               // GSSI DZT, direct (shown by nothing)
inline const QString Ambrogeo = QStringLiteral("Ambrogeo");
inline const QString SEGB = QStringLiteral("SEGB");
inline const QString XASCII2SU = QStringLiteral("XASCII2SU");   // one text file per trace
inline const QString ASCII2SU = QStringLiteral("ASCII2SU");     // one comma-separated file
inline const QString Quellmar = QStringLiteral("Quellmar");     // Bison-2 front end
inline const QString Add_SU_files = QStringLiteral("Add_SU_files");
inline const QString Add_file = QStringLiteral("Add_file");
inline const QString rezize = QStringLiteral("rezize");
inline const QString reversex = QStringLiteral("reversex");
inline const QString spliter = QStringLiteral("spliter");
inline const QString substract = QStringLiteral("substract");
inline const QString FileSize = QStringLiteral("FileSize");
inline const QString vibroseis = QStringLiteral("vibroseis");
inline const QString vibro = QStringLiteral("vibro");
inline const QString pick = QStringLiteral("pick");             // header-word explorer
inline const QString Stack_Time = QStringLiteral("Stack_Time");
inline const QString editor = QStringLiteral("editor");         // text editor
inline const QString digit = QStringLiteral("digit");           // picture digitizer
// Actions (the tool procedures of the main window).
inline const QString Command19_Click = QStringLiteral("Command19_Click");   // SU compression
inline const QString Command21_Click = QStringLiteral("Command21_Click");   // SU decompression
inline const QString Command11_Click = QStringLiteral("Command11_Click");   // SEG-Y trace extraction
inline const QString Command5_Click = QStringLiteral("Command5_Click");     // ZIP archiving
inline const QString Command6_Click = QStringLiteral("Command6_Click");     // trace replacement
inline const QString Command8_Click = QStringLiteral("Command8_Click");     // pick editing
inline const QString Commandp2_Click = QStringLiteral("Commandp2_Click");   // record pick lists
inline const QString Commandp3_Click = QStringLiteral("Commandp3_Click");   // Rayfract table
inline const QString su2ascii2 = QStringLiteral("su2ascii2");               // one file per trace
inline const QString su2Ascii = QStringLiteral("su2Ascii");                 // traces side by side
inline const QString Convert_2_X_Y_Z = QStringLiteral("Convert_2_X_Y_Z");   // CDP / time / amplitude
} // namespace target

class Registry : public QObject {
    Q_OBJECT
public:
    using WindowFactory = std::function<QWidget*(Hub&)>;
    using Action = std::function<void(Hub&)>;

    explicit Registry(Hub& hub) : hub_(hub) {}
    ~Registry() override;   // deletes the windows still open

    // Registering a name again replaces the earlier entry.
    void registerWindow(const QString& name, WindowFactory make);
    void registerAction(const QString& name, Action run);

    bool hasWindow(const QString& name) const { return factories_.contains(name); }
    bool hasAction(const QString& name) const { return actions_.contains(name); }
    bool has(const QString& name) const { return hasWindow(name) || hasAction(name); }
    QStringList windowNames() const { return factories_.keys(); }
    QStringList actionNames() const { return actions_.keys(); }

    // Shows the window modeless (made on first use, brought forward later).
    // nullptr when the name is not registered or the factory gave nothing.
    QWidget* show(const QString& name);
    // The window when it is open, else nullptr.
    QWidget* window(const QString& name) const;
    // Runs the action; false when the name is not registered.
    bool run(const QString& name);

    // Hides every open window without asking (the main window is closing);
    // they are deleted with the registry, once no tool runs any more.
    void closeAll();

signals:
    void windowShown(const QString& name, QWidget* window, bool made);
    void changed();   // something was registered

private:
    Hub& hub_;
    QHash<QString, WindowFactory> factories_;
    QHash<QString, Action> actions_;
    QHash<QString, QPointer<QWidget>> open_;
};

} // namespace conv
