#include "sumodules/modules/Modules.h"

namespace sumod {

const std::vector<const ModuleInfo*>& allModules() {
    static const std::vector<const ModuleInfo*> modules = {&kSushw, &kSuwind, &kSusort,
                                                           &kSegyclean, &kSegyread, &kQuickflip,
                                                           &kSegyhdrs, &kSegywrite, &kSegdread,
                                                           &kSuresamp, &kSuxcor};
    return modules;
}

const ModuleInfo* findModule(std::string_view name) {
    for (const ModuleInfo* m : allModules())
        if (name == m->name) return m;
    return nullptr;
}

}  // namespace sumod
