// The stand-in modules that read SU traces, on arbitrary standard input: the first
// byte picks the module and its parameters.
#include "fuzz/ModuleFuzz.h"

#include "sumodules/modules/Modules.h"

#include <cstring>

namespace {

// A small SU filter trace for suxcor, and reel header files for segywrite (hns 4).
std::string filterTrace() {
    std::string t(240 + 3 * 4, '\0');
    t[114] = 3;
    const float f[3] = {1, -2, 0.5f};
    std::memcpy(t.data() + 240, f, sizeof f);
    return t;
}
std::string cards() {
    std::string s;
    for (int i = 1; i <= 40; ++i) s += "C" + std::to_string(i) + " FUZZ\n";
    return s;
}
std::string binary(int hns) {
    std::string b(400, '\0');
    b[20] = static_cast<char>(hns);
    b[24] = 1;
    return b;
}

const std::vector<fuzzmod::Case>& cases() {
    using sumod::kSegyclean, sumod::kSegyhdrs, sumod::kSegywrite, sumod::kSuresamp,
        sumod::kSushw, sumod::kSusort, sumod::kSuwind, sumod::kSuxcor;
    static const std::map<std::string, std::string> reel = {
        {"header", cards()}, {"binary", binary(4)}, {"f.su", filterTrace()}};
    static const std::vector<fuzzmod::Case> list = {
        {&kSushw, {"key=cdp,d1,delrt", "a=1,0.5,3", "b=2,1,-1", "c=3,0,7", "j=4,0,3", "d=-5,2,1"}, {}, {}},
        {&kSushw, {}, {}, {}},
        {&kSuwind, {"key=cdp", "abs=1", "min=-3", "max=5", "reject=2", "accept=-7", "j=2", "s=1"}, {}, {}},
        {&kSuwind, {"tmin=0.01", "tmax=0.05"}, {}, {}},
        {&kSuwind, {"skip=1", "itmin=2", "nt=10", "key=d1", "min=0", "max=1"}, {}, {}},
        {&kSuwind, {"count=2", "ordered=1", "max=3", "f1=0.1", "dt=0.002", "tmin=0.2"}, {}, {}},
        {&kSuwind, {"key=duse", "ordered=-1", "min=-2", "itmax=3", "verbose=1"}, {}, {}},
        {&kSuwind, {"key=f1", "abs=1", "max=4", "reject=2.5,-1e30", "accept=0.25,nan"}, {}, {}},
        {&kSusort, {}, {}, {}},
        {&kSusort, {"-duse", "sdepth", "+fldr", "d1"}, {}, {}},
        {&kSegyclean, {}, {}, {}},
        {&kSegyhdrs, {"ns=10", "dt=500", "format=5"}, {}, reel},
        {&kSegyhdrs, {}, {}, {}},
        {&kSegywrite, {"tape=t.sgy"}, {}, reel},
        {&kSegywrite, {"tape=t.sgy", "conv=0", "endian=1", "trmin=2", "trmax=3", "format=5"}, {}, reel},
        {&kSuresamp, {"nt=37", "dt=0.0015", "tmin=0.003"}, {}, {}},
        {&kSuresamp, {}, {}, {}},
        {&kSuxcor, {"sufile=f.su"}, {}, reel},
        {&kSuxcor, {"sufile=f.su", "first=0", "vibroseis=7"}, {}, reel},
        {&kSuxcor, {"sufile=in.su", "first=1"}, "in.su", {}},
    };
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzmod::run(cases(), data, size);
}
