#pragma once
// The main window's tables: which option or button opens which window or runs
// which tool (the dispatcher's order), and the hover help. Data only: the
// window `Utility` binds its controls to them by objectName.

#include <QString>
#include <QStringList>

#include <vector>

namespace conv {

// What a control does when clicked.
enum class TargetKind {
    Window,    // shows the registered window `target` (after setting Conversion_Code when given)
    Action,    // runs the registered action `target`
    Builtin,   // done by the main window itself (program starts, questions, boxes)
};

struct ControlTarget {
    const char* control;        // objectName of the option or button
    TargetKind kind;
    QString target;             // registry name, or the builtin's name (builtin::...)
    const char* code = nullptr; // Conversion_Code set before the window is shown
};

namespace builtin {
inline const QString Seg2Start = QStringLiteral("SEG-2 start");           // PINTACK with the project folder
inline const QString AsciiQuestion = QStringLiteral("ASCII question");    // XASCII2SU or ASCII2SU
inline const QString Bramold = QStringLiteral("BRAMOLD");
inline const QString Quarnish = QStringLiteral("Quarnish");
inline const QString Tervolk = QStringLiteral("Tervolk");
inline const QString TapeViewer = QStringLiteral("tape");
inline const QString RadView = QStringLiteral("radview");
inline const QString SeisVu = QStringLiteral("seisvu");
inline const QString Voltrin = QStringLiteral("VOLTRIN");
inline const QString Voltriny = QStringLiteral("VOLTRINY");
inline const QString Drevlin = QStringLiteral("drevlin");
inline const QString RenameQuestion = QStringLiteral("rename question");
inline const QString InfoBox = QStringLiteral("information box");
inline const QString Quit = QStringLiteral("Quit");
} // namespace builtin

// The options the dispatcher Lance tests, in its order.
const std::vector<ControlTarget>& lanceOrder();
// The buttons, and the options with handlers of their own (Option26, 27, 28, 34).
const std::vector<ControlTarget>& clickTargets();

// Hover help of the buttons: the caption a button takes while and after the
// mouse is over it, and the help text it puts into Text1 (nullptr: none).
struct ButtonHover {
    const char* control;
    const char* caption;
    const char* help;   // lines joined with CR LF
};
const std::vector<ButtonHover>& buttonHovers();

// Options whose hover caption differs from the caption they are built with.
struct OptionHover {
    const char* control;
    const char* caption;
};
const std::vector<OptionHover>& optionHoverCaptions();
// Options that turn bold under the mouse (Option1 to Option19, Option23 to Option33).
QStringList hoverOptions();

// The controls a mouse move over a frame's free surface turns back to normal
// weight; the tab control's surface resets every button (buttonHovers()).
struct HoverReset {
    const char* frame;
    QStringList controls;
};
const std::vector<HoverReset>& frameResets();

} // namespace conv
