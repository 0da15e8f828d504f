#include "driver/LLNEXDRV.h"

#include <dlfcn.h>
#include <link.h>

#include <iterator>
#include <type_traits>

extern "C" {
TGetNumCards GetNumCards = nullptr;
TQueryCardInfo QueryCardInfo = nullptr;
TQueryBARBase QueryBARBase = nullptr;
TWaitForIRQ WaitForIRQ = nullptr;
TCOSWaitForIRQ COSWaitForIRQ = nullptr;
TWDGHandleIRQ WDGHandleIRQ = nullptr;
TAbortRequest AbortRequest = nullptr;
TCloseCard CloseCard = nullptr;
TWDGInit WDGInit = nullptr;
TWDGSetTimeout WDGSetTimeout = nullptr;
TWDGSetResetDuration WDGSetResetDuration = nullptr;
TWDGPet WDGPet = nullptr;
TWDGReadTemp WDGReadTemp = nullptr;
TWDGReadStatus WDGReadStatus = nullptr;
TWDGStart WDGStart = nullptr;
TWDGStop WDGStop = nullptr;
TEmergencyReboot EmergencyReboot = nullptr;
TInPortB InPortB = nullptr;
TOutPortB OutPortB = nullptr;
TInPort InPort = nullptr;
TOutPort OutPort = nullptr;
TInPortL InPortL = nullptr;
TOutPortL OutPortL = nullptr;
TInPortDWord InPortDWord = nullptr;
TOutPortDWord OutPortDWord = nullptr;
TRelInPortB RelInPortB = nullptr;
TRelOutPortB RelOutPortB = nullptr;
TRelInPort RelInPort = nullptr;
TRelOutPort RelOutPort = nullptr;
TRelInPortL RelInPortL = nullptr;
TRelOutPortL RelOutPortL = nullptr;
TRelInPortDWord RelInPortDWord = nullptr;
TRelOutPortDWord RelOutPortDWord = nullptr;
}

bool DriverLoaded = false;

namespace {

const char* const DriverLibraryName = "NEXDRV.dll";

// Stores a looked-up address in one typed variable; says whether the export was there.
// POSIX guarantees that dlsym's void* converts to a function pointer.
template <auto& Variable>
bool Store(void* Address) {
  Variable = reinterpret_cast<std::remove_reference_t<decltype(Variable)>>(Address);
  return Address != nullptr;
}

struct TEntryPoint {
  const char* Name;
  bool (*Store)(void* Address);
};

#define ENTRY_POINT(Name) {#Name, &Store<Name>}

const TEntryPoint EntryPoints[] = {
    ENTRY_POINT(GetNumCards),    ENTRY_POINT(QueryCardInfo),   ENTRY_POINT(QueryBARBase),
    ENTRY_POINT(WaitForIRQ),     ENTRY_POINT(COSWaitForIRQ),   ENTRY_POINT(WDGHandleIRQ),
    ENTRY_POINT(AbortRequest),   ENTRY_POINT(CloseCard),       ENTRY_POINT(WDGInit),
    ENTRY_POINT(WDGSetTimeout),  ENTRY_POINT(WDGSetResetDuration), ENTRY_POINT(WDGPet),
    ENTRY_POINT(WDGReadTemp),    ENTRY_POINT(WDGReadStatus),   ENTRY_POINT(WDGStart),
    ENTRY_POINT(WDGStop),        ENTRY_POINT(EmergencyReboot), ENTRY_POINT(InPortB),
    ENTRY_POINT(OutPortB),       ENTRY_POINT(InPort),          ENTRY_POINT(OutPort),
    ENTRY_POINT(InPortL),        ENTRY_POINT(OutPortL),        ENTRY_POINT(InPortDWord),
    ENTRY_POINT(OutPortDWord),   ENTRY_POINT(RelInPortB),      ENTRY_POINT(RelOutPortB),
    ENTRY_POINT(RelInPort),      ENTRY_POINT(RelOutPort),      ENTRY_POINT(RelInPortL),
    ENTRY_POINT(RelOutPortL),    ENTRY_POINT(RelInPortDWord),  ENTRY_POINT(RelOutPortDWord),
};

#undef ENTRY_POINT

static_assert(std::size(EntryPoints) == 33, "the driver exports 33 entry points");

// The address of Name when the library itself exports it, else null. dlsym on a library's
// handle also searches the libraries it depends on, so a name found there is checked to lie in
// the library's own image.
void* OwnExport(void* Library, const char* Name) {
  void* Address = dlsym(Library, Name);
  if (!Address) return nullptr;
  link_map* Own = nullptr;
  link_map* Holder = nullptr;
  Dl_info Info;
  if (dlinfo(Library, RTLD_DI_LINKMAP, &Own) != 0 || !Own) return nullptr;
  if (!dladdr1(Address, &Info, reinterpret_cast<void**>(&Holder), RTLD_DL_LINKMAP) || Holder != Own)
    return nullptr;
  return Address;
}

}  // namespace

void BindDriver() {
  if (DriverLoaded) return;
  // A bare file name: the dynamic loader's search order alone decides where the driver comes
  // from. The handle is deliberately never closed; the pointers below live as long as the program.
  void* Library = dlopen(DriverLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!Library) return;
  bool All = true;
  for (const TEntryPoint& Entry : EntryPoints) {
    if (!Entry.Store(OwnExport(Library, Entry.Name))) All = false;
  }
  DriverLoaded = All;
}
