// segyclean: the program around the module body of modules/Segyclean.cpp.
#include "sumodules/modules/Modules.h"

int main(int argc, char** argv) { return sumod::moduleMain(sumod::kSegyclean, argc, argv); }
