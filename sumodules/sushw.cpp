// sushw: the program around the module body of modules/Sushw.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSushw, argc, argv); }
