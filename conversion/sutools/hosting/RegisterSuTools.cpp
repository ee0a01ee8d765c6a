// The SU tool windows of the conversion utility, each on its own host over
// the Hub, loaded when the registry makes them.

#include "conversion/hub/Hub.h"
#include "conversion/hub/Registry.h"
#include "conversion/sutools/hosting/ConversionToolHost.h"
#include "conversion/sutools/windows/Add_SU_files.h"
#include "conversion/sutools/windows/Add_file.h"
#include "conversion/sutools/windows/Extract.h"
#include "conversion/sutools/windows/FileSize.h"
#include "conversion/sutools/windows/Stack_Time.h"
#include "conversion/sutools/windows/editor.h"
#include "conversion/sutools/windows/reversex.h"
#include "conversion/sutools/windows/spliter.h"
#include "conversion/sutools/windows/pick.h"
#include "conversion/sutools/windows/rezize.h"
#include "conversion/sutools/windows/substract.h"
#include "conversion/sutools/windows/vibro.h"
#include "conversion/sutools/windows/vibroseis.h"

namespace conv {

namespace {

template <class W>
void add(Registry& registry, const QString& name)
{
    registry.registerWindow(name, [](Hub& hub) -> QWidget* {
        auto* w = new W(std::make_shared<sutools::ConversionToolHost>(hub));
        w->Form_Load();
        return w;
    });
}

} // namespace

void registerSuTools(Registry& registry)
{
    add<sutools::pick>(registry, target::pick);
    add<sutools::vibroseis>(registry, target::vibroseis);
    add<sutools::vibro>(registry, target::vibro);
    add<sutools::Add_file>(registry, target::Add_file);
    add<sutools::Add_SU_files>(registry, target::Add_SU_files);
    add<sutools::substract>(registry, target::substract);
    add<sutools::rezize>(registry, target::rezize);
    add<sutools::Stack_Time>(registry, target::Stack_Time);
    add<sutools::reversex>(registry, target::reversex);
    add<sutools::FileSize>(registry, target::FileSize);
    add<sutools::spliter>(registry, target::spliter);
    add<sutools::editor>(registry, target::editor);
}

} // namespace conv
