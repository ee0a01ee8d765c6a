// The error type shared by the stand-in modules.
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

}  // namespace sumod
