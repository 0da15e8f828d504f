// The functions a shared library defines and exports, read from its file's dynamic symbol
// table (.dynsym). Tests use it to learn every name a stand-in driver offers: the loader can
// only answer for a name one already has, so the list has to come from the file.
#pragma once
#include <string>
#include <vector>

struct TDefinedFunctionExports {
  std::vector<std::string> Names;  // in the symbol table's order
  std::string Error;               // why the file could not be read; empty when it was
};

// The global and weak functions the file defines and makes visible, leaving out the names it
// imports and its data. The file must be of the program's own ELF class and byte order; any
// other file, or one that is cut short or inconsistent, gives an Error and no names.
TDefinedFunctionExports ReadDefinedFunctionExports(const std::string& Path);
