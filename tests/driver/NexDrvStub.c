/* A stand-in for the maker's NEXDRV.dll, built in several variants to exercise BindDriver and
   its callers: every export; every export but RelOutPortDWord; GetNumCards alone; every export
   but GetNumCards. NEXDRV_CARDS is the count GetNumCards reports, different per variant so a
   test can tell which library it got; a negative count is the driver reporting an error. */
#include <stdint.h>

#define EXPORT __attribute__((visibility("default")))

#ifndef NEXDRV_WITHOUT_GETNUMCARDS
EXPORT int32_t GetNumCards(void) { return NEXDRV_CARDS; }
#endif

#ifndef NEXDRV_ONLY_GETNUMCARDS

/* A small register file so the port functions do something observable. */
static uint32_t Registers[256];

EXPORT int32_t QueryCardInfo(int32_t Card, void* Info) { (void)Info; return Card; }
EXPORT uint32_t QueryBARBase(int32_t Card, int32_t Bar) { return 0xE000u + (uint32_t)(Card * 0x100 + Bar * 0x10); }
EXPORT int32_t WaitForIRQ(int32_t Card, uint32_t TimeoutMs) { (void)Card; (void)TimeoutMs; return 0; }
EXPORT int32_t COSWaitForIRQ(int32_t Card, uint32_t TimeoutMs) { (void)Card; (void)TimeoutMs; return 1; }
EXPORT int32_t WDGHandleIRQ(int32_t Card) { return Card + 2; }
EXPORT void AbortRequest(int32_t Card) { (void)Card; }
EXPORT void CloseCard(int32_t Card) { (void)Card; }
EXPORT int32_t WDGInit(int32_t Card) { return Card + 3; }
EXPORT int32_t WDGSetTimeout(int32_t Card, uint32_t Seconds) { (void)Card; return (int32_t)Seconds; }
EXPORT int32_t WDGSetResetDuration(int32_t Card, uint32_t Milliseconds) { (void)Card; return (int32_t)Milliseconds; }
EXPORT void WDGPet(int32_t Card) { (void)Card; }
EXPORT int32_t WDGReadTemp(int32_t Card) { return 40 + Card; }
EXPORT uint32_t WDGReadStatus(int32_t Card) { return (uint32_t)Card + 4u; }
EXPORT int32_t WDGStart(int32_t Card) { return Card + 5; }
EXPORT int32_t WDGStop(int32_t Card) { return Card + 6; }
EXPORT void EmergencyReboot(void) {}
EXPORT uint8_t InPortB(uint32_t Port) { return (uint8_t)Registers[Port & 0xFF]; }
EXPORT void OutPortB(uint32_t Port, uint8_t Value) { Registers[Port & 0xFF] = Value; }
EXPORT uint16_t InPort(uint32_t Port) { return (uint16_t)Registers[Port & 0xFF]; }
EXPORT void OutPort(uint32_t Port, uint16_t Value) { Registers[Port & 0xFF] = Value; }
EXPORT uint32_t InPortL(uint32_t Port) { return Registers[Port & 0xFF]; }
EXPORT void OutPortL(uint32_t Port, uint32_t Value) { Registers[Port & 0xFF] = Value; }
EXPORT uint32_t InPortDWord(uint32_t Port) { return Registers[Port & 0xFF]; }
EXPORT void OutPortDWord(uint32_t Port, uint32_t Value) { Registers[Port & 0xFF] = Value; }
EXPORT uint8_t RelInPortB(int32_t Card, uint32_t Offset) { return (uint8_t)Registers[(Card * 16 + Offset) & 0xFF]; }
EXPORT void RelOutPortB(int32_t Card, uint32_t Offset, uint8_t Value) { Registers[(Card * 16 + Offset) & 0xFF] = Value; }
EXPORT uint16_t RelInPort(int32_t Card, uint32_t Offset) { return (uint16_t)Registers[(Card * 16 + Offset) & 0xFF]; }
EXPORT void RelOutPort(int32_t Card, uint32_t Offset, uint16_t Value) { Registers[(Card * 16 + Offset) & 0xFF] = Value; }
EXPORT uint32_t RelInPortL(int32_t Card, uint32_t Offset) { return Registers[(Card * 16 + Offset) & 0xFF]; }
EXPORT void RelOutPortL(int32_t Card, uint32_t Offset, uint32_t Value) { Registers[(Card * 16 + Offset) & 0xFF] = Value; }
EXPORT uint32_t RelInPortDWord(int32_t Card, uint32_t Offset) { return Registers[(Card * 16 + Offset) & 0xFF]; }
#ifndef NEXDRV_WITHOUT_RELOUTPORTDWORD
EXPORT void RelOutPortDWord(int32_t Card, uint32_t Offset, uint32_t Value) { Registers[(Card * 16 + Offset) & 0xFF] = Value; }
#endif

#endif
