#include "toolkit/accessibility/SdBus.h"

#include <dlfcn.h>

#include <type_traits>

TSdBus TSdBus::FTable;

// The vtable layout with parameter names, as the library numbers it.
const unsigned TSdBus::VtableFormat = 242;

bool TSdBus::Load(std::string& Why) {
  static bool Tried = false;
  static bool Loaded = false;
  static std::string Missing;
  if (Tried) {
    Why = Missing;
    return Loaded;
  }
  Tried = true;
  // Kept loaded for the program's life: its connections and slots may outlive any one user.
  void* Library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!Library) {
    const char* Error = dlerror();
    Missing = Error ? Error : "libsystemd.so.0 cannot be loaded";
    Why = Missing;
    return false;
  }
  TSdBus Table;
  bool All = true;
  auto Find = [&](auto& Slot, const char* Name) {
    using TPointer = std::remove_reference_t<decltype(Slot)>;
    Slot = reinterpret_cast<TPointer>(dlsym(Library, Name));
    if (!Slot && All) {
      All = false;
      Missing = std::string("libsystemd.so.0 lacks ") + Name;
    }
  };
#define SETUP_SD_BUS_FIND(Name) Find(Table.Name, #Name);
  SETUP_SD_BUS_FUNCTIONS(SETUP_SD_BUS_FIND)
#undef SETUP_SD_BUS_FIND
  // A library without this variable (before systemd 243) reads vtables of another layout.
  if (All && !dlsym(Library, "sd_bus_object_vtable_format")) {
    All = false;
    Missing = "libsystemd.so.0 is older than systemd 243";
  }
  if (!All) {
    dlclose(Library);
    Why = Missing;
    return false;
  }
  FTable = Table;
  Loaded = true;
  return true;
}
