// segyhdrs: the program around the module body of modules/Segyhdrs.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSegyhdrs, argc, argv); }
