// suxcor: the program around the module body of modules/Suxcor.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSuxcor, argc, argv); }
