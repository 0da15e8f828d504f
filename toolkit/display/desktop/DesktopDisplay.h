// The display of a desktop session: the Wayland compositor WAYLAND_DISPLAY names, where it offers
// the desktop shell (xdg_wm_base); else the X display DISPLAY names, as under an X session or
// through XWayland.
#pragma once
#include <memory>
#include <string>

#include "toolkit/display/Display.h"
#include "toolkit/display/x11/X11WindowClass.h"

// Null when neither can be had; Error then says why for both, in one line. On X the windows
// carry WindowClass; on Wayland its Name is their app id (the name of the program's desktop
// entry, which WM_CLASS's instance name is by custom too).
std::unique_ptr<TDisplay> OpenDesktopDisplay(const TX11WindowClass& WindowClass, std::string& Error);
