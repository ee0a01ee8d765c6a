// The digitizer's place in the program: the window `digit`, which no control
// of the main window opens; the registry keeps it for the program's life.
#include "conversion/digitizer/Digit.h"
#include "conversion/hub/Registry.h"

namespace conv {

void registerDigitizer(Registry& registry)
{
    registry.registerWindow(target::digit, [](Hub& hub) { return new digit(hub); });
}

} // namespace conv
