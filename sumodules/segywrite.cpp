// segywrite: the program around the module body of modules/Segywrite.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSegywrite, argc, argv); }
