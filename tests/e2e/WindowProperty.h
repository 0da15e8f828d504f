// Reading a window's property the way a window manager or a pager would, for the tests that check
// what the program tells the desktop. What is missing, of another type or another format reads as
// empty.
#pragma once
#include <X11/Xlib.h>

#include <string>
#include <vector>

// A property of 32-bit items (CARDINAL, ATOM, WINDOW...), at most MaxItems of them; Xlib hands
// them over as longs.
inline std::vector<long> LongsProperty(Display* D, Window W, Atom Property, Atom Type, long MaxItems = 1024) {
  std::vector<long> R;
  Atom ActualType;
  int Format;
  unsigned long Items = 0, After;
  unsigned char* Data = nullptr;
  if (D && XGetWindowProperty(D, W, Property, 0, MaxItems, False, Type, &ActualType, &Format, &Items, &After, &Data) ==
               Success &&
      Data && Format == 32)
    R.assign(reinterpret_cast<long*>(Data), reinterpret_cast<long*>(Data) + Items);
  if (Data) XFree(Data);
  return R;
}

inline std::vector<long> LongsProperty(Display* D, Window W, const char* Property, Atom Type, long MaxItems = 1024) {
  return D ? LongsProperty(D, W, XInternAtom(D, Property, False), Type, MaxItems) : std::vector<long>{};
}

// A property of 8-bit items (STRING, UTF8_STRING), as bytes.
inline std::string BytesProperty(Display* D, Window W, Atom Property, Atom Type) {
  std::string R;
  Atom ActualType;
  int Format;
  unsigned long Items = 0, After;
  unsigned char* Data = nullptr;
  if (D && XGetWindowProperty(D, W, Property, 0, 1024, False, Type, &ActualType, &Format, &Items, &After, &Data) ==
               Success &&
      Data && Format == 8)
    R.assign(reinterpret_cast<char*>(Data), Items);
  if (Data) XFree(Data);
  return R;
}
