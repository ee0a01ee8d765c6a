// segdread on arbitrary SEG-D bytes, from tape= or standard input (first byte).
#include "fuzz/ModuleFuzz.h"

#include "sumodules/modules/Modules.h"

namespace {

const std::vector<fuzzmod::Case>& cases() {
    static const std::vector<fuzzmod::Case> list = {
        {&sumod::kSegdread, {"tape=r.segd", "use_stdio=1"}, "r.segd", {}},
        {&sumod::kSegdread, {"verbose=1"}, {}, {}},
    };
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzmod::run(cases(), data, size);
}
