// The exchange part of the conversion utility: the windows Convert, SEGY and
// SU2SGY, opened by the main window's options.
#include "conversion/exchange/window/Convert.h"
#include "conversion/exchange/window/SEGY.h"
#include "conversion/exchange/window/SU2SGY.h"
#include "conversion/exchange/window/RegisterExchange.h"
#include "conversion/hub/Registry.h"

namespace conv {

void registerExchange(Registry& registry)
{
    registry.registerWindow(target::Convert, [](Hub& hub) { return new Convert(hub); });
    registry.registerWindow(target::SEGY, [](Hub& hub) { return new SEGY(hub); });
    registry.registerWindow(target::SU2SGY, [](Hub& hub) { return new SU2SGY(hub); });
}

} // namespace conv
