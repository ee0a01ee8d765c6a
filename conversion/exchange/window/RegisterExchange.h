#pragma once

namespace conv {

class Registry;

// Registers the windows Convert, SEGY and SU2SGY.
void registerExchange(Registry& registry);

} // namespace conv
