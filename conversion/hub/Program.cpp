#include "conversion/hub/Program.h"

#include "conversion/hub/Registry.h"

namespace conv {

Program::Program(suite::Prompts& prompts, const std::function<void(Registry&)>& registerAll) : hub_(prompts)
{
    if (registerAll)
        registerAll(hub_.registry());
    window_ = std::make_unique<Utility>(hub_);
    window_->Form_Load();
}

Program::~Program()
{
    // the tool windows go before the main window they were opened from
    hub_.registry().closeAll();
}

} // namespace conv
