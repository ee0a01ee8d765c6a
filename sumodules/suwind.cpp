// suwind: the program around the module body of modules/Suwind.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSuwind, argc, argv); }
