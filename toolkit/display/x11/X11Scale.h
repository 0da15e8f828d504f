// The whole scale factor of a high-density screen, read from the Xft.dpi resource the desktop
// publishes: the model works in 96-dpi pixels and the back end multiplies.
#pragma once

// Factor floor(dpi / 96) when Xft.dpi in Resources (the RESOURCE_MANAGER text) is 192 or more,
// else 1. Resources may be null; malformed lines are skipped.
int ScaleFactorFromResources(const char* Resources);
