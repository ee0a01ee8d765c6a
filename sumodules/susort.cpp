// susort: the program around the module body of modules/Susort.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSusort, argc, argv); }
