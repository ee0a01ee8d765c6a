// segyread and quickflip on arbitrary SEG-Y bytes: the first byte picks the
// parameters.
#include "fuzz/ModuleFuzz.h"

#include "sumodules/modules/Modules.h"

namespace {

const std::vector<fuzzmod::Case>& cases() {
    using sumod::kQuickflip, sumod::kSegyread;
    static const std::vector<fuzzmod::Case> list = {
        {&kSegyread, {"tape=t.sgy"}, "t.sgy", {}},
        {&kSegyread, {"tape=t.sgy", "endian=1"}, "t.sgy", {}},
        {&kSegyread, {"tape=t.sgy", "conv=0"}, "t.sgy", {}},
        {&kSegyread, {"tape=t.sgy", "conv=0", "endian=1"}, "t.sgy", {}},
        {&kSegyread, {"tape=t.sgy", "over=1", "format=4"}, "t.sgy", {}},
        {&kSegyread, {"tape=t.sgy", "over=1", "conv=0", "endian=1"}, "t.sgy", {}},
        {&kSegyread, {"tape=t.sgy", "ns=7", "trmin=2", "trmax=4", "verbose=1"}, "t.sgy", {}},
        {&kSegyread, {}, {}, {}},
        {&kQuickflip, {}, {}, {}},
    };
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzmod::run(cases(), data, size);
}
