// Error type and program entry wrapper shared by the stand-in modules.
#pragma once

#include <stdexcept>
#include <string>

namespace sumod {

// Any problem a module reports: bad parameter, bad input, failed write.
// The text is printed after the module name on standard error.
class ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a module's body. Prints `usage` on standard error (exit 1) when the module
// is started without arguments while standard input is a terminal; turns a
// ModuleError into "<module>: <text>" on standard error and exit status 1.
int runModule(const char* module, const char* usage, int argc, char** argv,
              int (*body)(int argc, char** argv));

// True when file descriptor 0 is a terminal.
bool stdinIsTerminal();

}  // namespace sumod
