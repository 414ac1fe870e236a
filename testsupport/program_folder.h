#pragma once
// Where the running test program lies, so that tests load the modules built
// beside it by name. Windows only.
#include <string>

// The folder of the running program, ending in a path separator.
std::string ProgramFolder();
