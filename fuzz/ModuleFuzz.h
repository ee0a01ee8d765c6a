// Runs a stand-in module's body on fuzz input in memory: the first byte picks one of
// a table of parameter sets, the rest is standard input or the file that the
// parameters name. Output is counted, not kept, beyond a small prefix.
#pragma once

#include "sumodules/lib/ModuleIo.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzmod {

struct Case {
    const sumod::ModuleInfo* module;
    std::vector<std::string> args;
    // When not empty: the rest of the input is this file, and standard input is empty.
    std::string inputFile;
    // Further files the run finds (filters, reel header files).
    std::map<std::string, std::string> files;
};

inline int run(const std::vector<Case>& cases, const std::uint8_t* data, std::size_t size) {
    if (size == 0 || cases.empty()) return 0;
    const Case& c = cases[data[0] % cases.size()];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    sumod::MemoryFiles files;
    files.limit = 1u << 16;
    files.files = c.files;
    std::string_view in = rest;
    if (!c.inputFile.empty()) {
        files.files[c.inputFile] = std::string(rest);
        in = {};
    }
    std::string out, err;
    sumod::MemoryInStream input(in);
    sumod::StringOutStream output(out, 1u << 16), error(err, 1u << 16);
    sumod::ModuleIo io{c.module->name, c.args, input, output, error, files};
    const int status = sumod::runModule(*c.module, io);
    if (status != 0 && status != 1) __builtin_trap();  // a module ends with 0 or 1
    if (status == 1 && err.empty()) __builtin_trap();  // a failure always says why
    return 0;
}

}  // namespace fuzzmod
