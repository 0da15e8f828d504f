// Whether the process's limits on its memory (ulimit -v, the address space; ulimit -d, the
// data size) leave room for the program's start. Under a tighter limit some allocation on the
// way fails, and fontconfig, which reads its configuration on the font thread, does not check
// all of its allocations: it would crash. The program then says so on one line and ends
// instead.
#pragma once
#include <string>

// False, with a line for the user in Error, when a limit leaves less than the start needs.
bool EnoughMemoryToStart(std::string& Error);
