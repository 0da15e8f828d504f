// LLNEXDRV: the run-time binding of the maker's driver library NEXDRV.dll. The library is not
// linked in: BindDriver loads it by name and fills one function pointer per export, so the
// program runs (and says "no cards") on a machine without the driver. All pointers start null.
//
// Only GetNumCards is called by the setup program; the other signatures follow the driver's
// naming (card index, port or offset, value) and are declared so the table is complete.
#pragma once
#include <array>
#include <cstdint>
#include <type_traits>

extern "C" {

// Card enumeration and resources.
using TGetNumCards = int32_t (*)();  // number of the family's cards installed; <= 0: none
using TQueryCardInfo = int32_t (*)(int32_t Card, void* Info);
using TQueryBARBase = uint32_t (*)(int32_t Card, int32_t Bar);
// Interrupts.
using TWaitForIRQ = int32_t (*)(int32_t Card, uint32_t TimeoutMs);
using TCOSWaitForIRQ = int32_t (*)(int32_t Card, uint32_t TimeoutMs);
using TWDGHandleIRQ = int32_t (*)(int32_t Card);
using TAbortRequest = void (*)(int32_t Card);
using TCloseCard = void (*)(int32_t Card);
// Watchdog.
using TWDGInit = int32_t (*)(int32_t Card);
using TWDGSetTimeout = int32_t (*)(int32_t Card, uint32_t Seconds);
using TWDGSetResetDuration = int32_t (*)(int32_t Card, uint32_t Milliseconds);
using TWDGPet = void (*)(int32_t Card);
using TWDGReadTemp = int32_t (*)(int32_t Card);
using TWDGReadStatus = uint32_t (*)(int32_t Card);
using TWDGStart = int32_t (*)(int32_t Card);
using TWDGStop = int32_t (*)(int32_t Card);
using TEmergencyReboot = void (*)();
// Absolute I/O ports.
using TInPortB = uint8_t (*)(uint32_t Port);
using TOutPortB = void (*)(uint32_t Port, uint8_t Value);
using TInPort = uint16_t (*)(uint32_t Port);
using TOutPort = void (*)(uint32_t Port, uint16_t Value);
using TInPortL = uint32_t (*)(uint32_t Port);
using TOutPortL = void (*)(uint32_t Port, uint32_t Value);
using TInPortDWord = uint32_t (*)(uint32_t Port);
using TOutPortDWord = void (*)(uint32_t Port, uint32_t Value);
// I/O relative to a card's base address.
using TRelInPortB = uint8_t (*)(int32_t Card, uint32_t Offset);
using TRelOutPortB = void (*)(int32_t Card, uint32_t Offset, uint8_t Value);
using TRelInPort = uint16_t (*)(int32_t Card, uint32_t Offset);
using TRelOutPort = void (*)(int32_t Card, uint32_t Offset, uint16_t Value);
using TRelInPortL = uint32_t (*)(int32_t Card, uint32_t Offset);
using TRelOutPortL = void (*)(int32_t Card, uint32_t Offset, uint32_t Value);
using TRelInPortDWord = uint32_t (*)(int32_t Card, uint32_t Offset);
using TRelOutPortDWord = void (*)(int32_t Card, uint32_t Offset, uint32_t Value);

// One variable per export, named exactly after it, in the order BindDriver looks them up.
extern TGetNumCards GetNumCards;
extern TQueryCardInfo QueryCardInfo;
extern TQueryBARBase QueryBARBase;
extern TWaitForIRQ WaitForIRQ;
extern TCOSWaitForIRQ COSWaitForIRQ;
extern TWDGHandleIRQ WDGHandleIRQ;
extern TAbortRequest AbortRequest;
extern TCloseCard CloseCard;
extern TWDGInit WDGInit;
extern TWDGSetTimeout WDGSetTimeout;
extern TWDGSetResetDuration WDGSetResetDuration;
extern TWDGPet WDGPet;
extern TWDGReadTemp WDGReadTemp;
extern TWDGReadStatus WDGReadStatus;
extern TWDGStart WDGStart;
extern TWDGStop WDGStop;
extern TEmergencyReboot EmergencyReboot;
extern TInPortB InPortB;
extern TOutPortB OutPortB;
extern TInPort InPort;
extern TOutPort OutPort;
extern TInPortL InPortL;
extern TOutPortL OutPortL;
extern TInPortDWord InPortDWord;
extern TOutPortDWord OutPortDWord;
extern TRelInPortB RelInPortB;
extern TRelOutPortB RelOutPortB;
extern TRelInPort RelInPort;
extern TRelOutPort RelOutPort;
extern TRelInPortL RelInPortL;
extern TRelOutPortL RelOutPortL;
extern TRelInPortDWord RelInPortDWord;
extern TRelOutPortDWord RelOutPortDWord;

}  // extern "C"

// The binding table: each export's name with the variable that holds its address, in lookup
// order. BindDriver walks it; tests walk it to read and reset the variables. The address is
// passed as void*: POSIX guarantees that dlsym's void* converts to a function pointer and back.
struct TDriverEntryPoint {
  const char* Name;
  void* (*Address)();                // the variable's current value
  void (*Assign)(void* Address);     // stores a looked-up address (or null) in the variable
};

namespace DriverEntryPointAccess {

template <auto& Variable>
void* Address() {
  return reinterpret_cast<void*>(Variable);
}

template <auto& Variable>
void Assign(void* Address) {
  Variable = reinterpret_cast<std::remove_reference_t<decltype(Variable)>>(Address);
}

}  // namespace DriverEntryPointAccess

// The name comes from the variable itself, so a name and its variable cannot drift apart.
#define LLNEXDRV_ENTRY_POINT(Variable)                                            \
  TDriverEntryPoint {                                                             \
    #Variable, &DriverEntryPointAccess::Address<Variable>,                        \
        &DriverEntryPointAccess::Assign<Variable>                                 \
  }

inline constexpr std::array DriverEntryPoints{
    LLNEXDRV_ENTRY_POINT(GetNumCards),    LLNEXDRV_ENTRY_POINT(QueryCardInfo),
    LLNEXDRV_ENTRY_POINT(QueryBARBase),   LLNEXDRV_ENTRY_POINT(WaitForIRQ),
    LLNEXDRV_ENTRY_POINT(COSWaitForIRQ),  LLNEXDRV_ENTRY_POINT(WDGHandleIRQ),
    LLNEXDRV_ENTRY_POINT(AbortRequest),   LLNEXDRV_ENTRY_POINT(CloseCard),
    LLNEXDRV_ENTRY_POINT(WDGInit),        LLNEXDRV_ENTRY_POINT(WDGSetTimeout),
    LLNEXDRV_ENTRY_POINT(WDGSetResetDuration), LLNEXDRV_ENTRY_POINT(WDGPet),
    LLNEXDRV_ENTRY_POINT(WDGReadTemp),    LLNEXDRV_ENTRY_POINT(WDGReadStatus),
    LLNEXDRV_ENTRY_POINT(WDGStart),       LLNEXDRV_ENTRY_POINT(WDGStop),
    LLNEXDRV_ENTRY_POINT(EmergencyReboot), LLNEXDRV_ENTRY_POINT(InPortB),
    LLNEXDRV_ENTRY_POINT(OutPortB),       LLNEXDRV_ENTRY_POINT(InPort),
    LLNEXDRV_ENTRY_POINT(OutPort),        LLNEXDRV_ENTRY_POINT(InPortL),
    LLNEXDRV_ENTRY_POINT(OutPortL),       LLNEXDRV_ENTRY_POINT(InPortDWord),
    LLNEXDRV_ENTRY_POINT(OutPortDWord),   LLNEXDRV_ENTRY_POINT(RelInPortB),
    LLNEXDRV_ENTRY_POINT(RelOutPortB),    LLNEXDRV_ENTRY_POINT(RelInPort),
    LLNEXDRV_ENTRY_POINT(RelOutPort),     LLNEXDRV_ENTRY_POINT(RelInPortL),
    LLNEXDRV_ENTRY_POINT(RelOutPortL),    LLNEXDRV_ENTRY_POINT(RelInPortDWord),
    LLNEXDRV_ENTRY_POINT(RelOutPortDWord),
};

#undef LLNEXDRV_ENTRY_POINT

static_assert(DriverEntryPoints.size() == 33, "the driver exports 33 entry points");

// True once the library was loaded and every one of the 33 exports was found.
extern bool DriverLoaded;

// Loads NEXDRV.dll through the dynamic loader's own search (LD_LIBRARY_PATH, the cache, the
// default directories; never the current directory) and looks up every export. Does nothing
// once DriverLoaded is true. A failed load leaves every variable as it was; after a load, each
// variable holds its export or null. The library is never unloaded. Reports nothing.
void BindDriver();
