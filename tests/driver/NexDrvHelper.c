/* A library the stand-in driver depends on, exporting a name of the driver's table that the
   driver itself does not export: looking the name up through the driver's handle finds it here. */
#include <stdint.h>

__attribute__((visibility("default"))) int32_t GetNumCards(void) { return 9; }
