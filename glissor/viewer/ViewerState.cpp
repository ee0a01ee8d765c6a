#include "glissor/viewer/ViewerState.h"

namespace gls {

void Viewer_State::setStartDefaults()
{
    if (Amplitude_Factor == 0)
        Amplitude_Factor = 1;
    if (Sample_Step == 0)
        Sample_Step = 1;
    if (Polarity == 0)
        Polarity = 1;
    if (Positive_Color == 0)
        Positive_Color = winColor(255, 0, 0);
    if (Negative_Color == 0)
        Negative_Color = winColor(0, 0, 255);
    Trace_Step = 1;
    Row_Width = 1;
    Equalisation_Mode = EqTrace;
}

} // namespace gls
