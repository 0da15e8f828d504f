// LLNEXDRV: the run-time binding of the maker's driver library NEXDRV.dll. The library is not
// linked in: BindDriver loads it by name and fills one function pointer per export, so the
// program runs (and says "no cards") on a machine without the driver. All pointers start null.
//
// Only GetNumCards is called by the setup program; the other signatures follow the driver's
// naming (card index, port or offset, value) and are declared so the table is complete.
#pragma once
#include <cstdint>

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

// True once the library was loaded and every one of the 33 exports was found.
extern bool DriverLoaded;

// Loads NEXDRV.dll through the dynamic loader's own search (LD_LIBRARY_PATH, the cache, the
// default directories; never the current directory) and looks up every export. Does nothing
// once DriverLoaded is true. A failed load leaves every variable as it was; after a load, each
// variable holds its export or null. The library is never unloaded. Reports nothing.
void BindDriver();
