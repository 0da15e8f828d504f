// The WM_CLASS every window of a program carries, which the desktop matches to the program (its
// desktop entry, its task-bar group, a window manager's rules). The program names itself; the
// toolkit knows no program.
#pragma once
#include <string>

struct TX11WindowClass {
  std::string Name;   // the instance name, by custom the program's file name
  std::string Class;  // the class, by custom the name with its first letter in capitals
};
