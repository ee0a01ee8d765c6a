// quickflip: the program around the module body of modules/Quickflip.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kQuickflip, argc, argv); }
