/*
 * Runs a module body, printing the usage when it is called without arguments from a terminal, and
 * turns any exception the body throws into one standard-error line after the module name, with
 * status 1.
 */
#include "sumodules/lib/ModuleError.h"

#include <cstdio>
#include <exception>
#include <new>

#include <unistd.h>

namespace sumod {

bool stdinIsTerminal() { return ::isatty(0) == 1; }

int runModule(const char* module, const char* usage, int argc, char** argv,
              int (*body)(int, char**)) {
    if (argc <= 1 && stdinIsTerminal()) {
        std::fputs(usage, stderr);
        return 1;
    }
    try {
        return body(argc, argv);
    } catch (const ModuleError& e) {
        // Caught before std::exception, its base, so the text gets no "internal error" prefix.
        std::fprintf(stderr, "%s: %s\n", module, e.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", module);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: internal error: %s\n", module, e.what());
    }
    return 1;
}

}  // namespace sumod
