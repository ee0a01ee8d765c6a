// segyread: the program around the module body of modules/Segyread.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSegyread, argc, argv); }
