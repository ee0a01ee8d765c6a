#pragma once
// The mouse tools of the two pictures: a time window dragged on the time
// scale and moved with the scroll bar, the time and trace read-out under the
// pointer, and the apparent velocity of a line dragged on the traces.
// Positions are in the pictures' user units (samples down; 2000 units per
// trace across the traces, 0 .. 10 across the scale).

#include "glissor/viewer/ViewerState.h"

#include <QLineF>
#include <QRectF>
#include <QString>

#include <optional>

namespace suite { class Prompts; }

namespace gls {

class MouseTools {
public:
    MouseTools(Viewer_State& state, suite::Prompts& prompts) : st_(state), prompts_(prompts) {}

    void echelle_MouseDown(double y);
    // The rubber rectangle while a drag is under way.
    std::optional<QRectF> echelle_MouseMove(double y) const;
    // The dragged window into First_Sample .. Last_Sample; true: display.
    bool echelle_MouseUp(double y);
    // True: display (a window was dragged before).
    bool VScroll1_Change(int value);

    // The tooltip of the trace picture.
    QString readOut(double x, double y) const;
    void Ecran_MouseDown(double x, double y);
    // The rubber line while a line is under way.
    std::optional<QLineF> Ecran_MouseMove(double x, double y) const;
    // Ends a line: asks the spacing once, shows the velocity box.
    void Ecran_MouseUp(double x, double y);

    // The velocity of a line, cut to whole m/s; nullopt without time extent.
    static std::optional<double> velocity(double dxUnits, double unitsPerTrace, double dySamples,
                                          int dtMicro, double spacing);

private:
    double unitsPerTrace() const;
    Viewer_State& st_;
    suite::Prompts& prompts_;
};

} // namespace gls
