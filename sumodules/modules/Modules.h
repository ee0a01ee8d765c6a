// The stand-in modules whose bodies run on any ModuleIo: each program's main is
// moduleMain(kX, argc, argv); tests and fuzz targets run the same bodies in memory.
#pragma once

#include "sumodules/lib/ModuleIo.h"

#include <string_view>
#include <vector>

namespace sumod {

extern const ModuleInfo kSushw;
extern const ModuleInfo kSuwind;
extern const ModuleInfo kSusort;
extern const ModuleInfo kSegyclean;
extern const ModuleInfo kSegyread;
extern const ModuleInfo kQuickflip;
extern const ModuleInfo kSegyhdrs;
extern const ModuleInfo kSegywrite;
extern const ModuleInfo kSegdread;
extern const ModuleInfo kSuresamp;
extern const ModuleInfo kSuxcor;

// Every module above, in that order.
const std::vector<const ModuleInfo*>& allModules();
// The module of that name, or nullptr.
const ModuleInfo* findModule(std::string_view name);

}  // namespace sumod
