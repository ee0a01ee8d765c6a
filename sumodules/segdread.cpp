// segdread: the program around the module body of modules/Segdread.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSegdread, argc, argv); }
