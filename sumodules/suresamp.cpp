// suresamp: the program around the module body of modules/Suresamp.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSuresamp, argc, argv); }
