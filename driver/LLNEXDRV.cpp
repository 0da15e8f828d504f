#include "driver/LLNEXDRV.h"

#include <dlfcn.h>
#include <link.h>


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
  for (const TDriverEntryPoint& Entry : DriverEntryPoints) {
    void* Address = OwnExport(Library, Entry.Name);
    Entry.Assign(Address);
    if (!Address) All = false;
  }
  DriverLoaded = All;
}
