#include "glissor/viewer/MouseTools.h"

#include "common/NumberText.h"
#include "common/Prompts.h"

#include <algorithm>
#include <cmath>

namespace gls {

using suite::roundHalfEven;
using suite::signedNumberText;

namespace {
int whole(double v) { return int(std::clamp(roundHalfEven(v), -2.0e9, 2.0e9)); }
} // namespace

void MouseTools::echelle_MouseDown(double y)
{
    st_.Scale_Drag_Y = whole(y);
}

std::optional<QRectF> MouseTools::echelle_MouseMove(double y) const
{
    if (st_.Scale_Drag_Y > 0 && st_.Sample_Interval != 0)
        return QRectF(QPointF(9.8, st_.Scale_Drag_Y), QPointF(0, y)).normalized();
    return std::nullopt;
}

bool MouseTools::echelle_MouseUp(double y)
{
    st_.First_Sample = st_.Scale_Drag_Y;
    st_.Last_Sample = whole(y);
    if (st_.Last_Sample < st_.First_Sample)
        std::swap(st_.First_Sample, st_.Last_Sample);
    if (st_.First_Sample < 0)
        st_.First_Sample = 0;
    if (st_.Last_Sample > st_.Samples_Per_Trace)
        st_.Last_Sample = st_.Samples_Per_Trace;
    st_.Time_Window_Length = st_.Last_Sample - st_.First_Sample;
    st_.Scale_Drag_Y = 0;
    return true;
}

bool MouseTools::VScroll1_Change(int value)
{
    if (st_.Time_Window_Length == 0)
        return false;
    const int ns = st_.Samples_Per_Trace, len = st_.Time_Window_Length;
    st_.First_Sample = value;
    st_.Last_Sample = value + len;
    if (st_.Last_Sample > ns) {
        st_.Last_Sample = ns;
        st_.First_Sample = ns - len;
    }
    if (st_.First_Sample <= 0) {
        st_.First_Sample = 1;
        st_.Last_Sample = len;
    }
    return true;
}

double MouseTools::unitsPerTrace() const
{
    // Window_Width over the number of traces of the window
    return 2000.0;
}

QString MouseTools::readOut(double x, double y) const
{
    const double t = std::floor(y / 1000.0 * st_.Sample_Interval * 10.0 + 1e-9) / 10.0;
    const double k = std::floor(x / unitsPerTrace());
    return signedNumberText(t) + QStringLiteral(" ms") + QStringLiteral(" ,  Trace: ") + signedNumberText(k);
}

void MouseTools::Ecran_MouseDown(double x, double y)
{
    st_.Line_Start_X = whole(x);
    st_.Line_Start_Y = whole(y);
}

std::optional<QLineF> MouseTools::Ecran_MouseMove(double x, double y) const
{
    if (st_.Line_Start_X != 0 && st_.Line_Start_Y != 0)
        return QLineF(QPointF(st_.Line_Start_X, st_.Line_Start_Y), QPointF(x, y));
    return std::nullopt;
}

std::optional<double> MouseTools::velocity(double dx, double unitsPerTrace, double dy, int dt, double spacing)
{
    const double m = std::floor(std::fabs(dx) / unitsPerTrace);
    const double distance = (m + 1) * spacing;
    const double time = std::fabs(dy) * dt / 1000000.0;
    if (!(time > 0))
        return std::nullopt;
    return std::floor(distance / time);
}

void MouseTools::Ecran_MouseUp(double x, double y)
{
    if (st_.Line_Start_X == 0 && st_.Line_Start_Y == 0)
        return;
    const double sx = st_.Line_Start_X, sy = st_.Line_Start_Y;
    st_.Line_Start_X = st_.Line_Start_Y = 0;
    if (whole(sy) == whole(y))
        return;   // a click, or a line without time extent: no velocity
    if (st_.Geophone_Spacing == 0) {
        const auto answer = prompts_.input(kViewerTitle, QStringLiteral("Enter geophone spacing "),
                                           QStringLiteral("1"));
        if (!answer)
            return;   // Cancel ends the line
        st_.Geophone_Spacing = float(suite::leadingNumber(*answer).value_or(0));
    }
    const auto v = velocity(sx - x, unitsPerTrace(), sy - y, st_.Sample_Interval, st_.Geophone_Spacing);
    if (v)
        prompts_.message(kProgramTitle, signedNumberText(*v) + QStringLiteral(" m/s"));
}

} // namespace gls
