// THeadlessDisplay: a display in memory, for tests and screenshots. It has a screen of any size
// with a work area, or several monitors with one work area each, a virtual clock that only
// moves when the loop waits for a deadline, and input that tests inject.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "toolkit/display/Display.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/DeviceScale.h"

class THeadlessDisplay : public TDisplay {
 public:
  explicit THeadlessDisplay(int Width = 1024, int Height = 768);
  THeadlessDisplay(int Width, int Height, TRect WorkArea);
  // A desktop of these monitors, side by side as their bounds place them. A monitor without a
  // work area has all of itself free.
  explicit THeadlessDisplay(std::vector<TMonitor> Monitors);

  TRect ScreenRect() const override { return FScreen; }
  // A screen of higher density: forms paint and present device pixels at Factor (the nearest
  // eighth from 1 to 4), and every window's picture is that many device pixels a 96-dpi pixel.
  void SetScaleFactor(double Factor);
  TRect DeviceRect(const TRect& Logical) const override { return TDeviceScale{FScaleFactor}.Rect(Logical); }
  TPoint LogicalPoint(TPoint Device) const override { return TDeviceScale{FScaleFactor}.LogicalOf(Device); }
  double ScaleFactor() const override { return FScaleFactor; }
  TRect WorkArea() const override { return FWorkArea; }
  std::vector<TMonitor> Monitors() const override { return FMonitors; }
  int64_t Now() const override { return FNow; }
  TPoint CursorPos() const override { return FCursor; }

  void WindowUpdated(const TNativeWindow& Window) override;
  void WindowHidden(HWND Handle) override;
  void WindowDestroyed(HWND Handle) override;
  void WindowActivated(HWND Handle) override { FActivations.push_back(Handle); }
  void WindowRaised(HWND) override {}
  // Keeps what is presented: the window's picture, as a screen would show it.
  void Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) override;
  TBitmap* Picture(HWND Handle) override;

  bool PollInput(TInputEvent& Event) override;
  bool Wait(int64_t Deadline) override;
  void SetClipboardText(const std::string& Text) override { FClipboard = Text; }
  void SetPrimarySelectionText(const std::string& Text) override { FPrimarySelection = Text; }
  void SetIcon(TIconList Icon) override { FIcon = std::move(Icon); }

  // Input, queued for the loop.
  void MoveMouse(int X, int Y, uint32_t Shift = 0);
  // The pointer onto the screen's device pixel (X, Y), as a real screen reports it at the
  // factor: the model gets the logical pixel whose device cell holds it, rounded as painting
  // rounds.
  void MoveMouseToDevicePixel(int X, int Y, uint32_t Shift = 0);
  void Press(int Button = 1, uint32_t Shift = 0);
  void Release(int Button = 1, uint32_t Shift = 0);
  void Click(int X, int Y);
  void Wheel(int Delta);
  void Key(uint32_t Key, uint32_t Shift = 0, const std::string& Text = "");
  void KeyDown(uint32_t Key, uint32_t Shift = 0, const std::string& Text = "");
  void KeyUp(uint32_t Key, uint32_t Shift = 0);
  void RequestClose(HWND Handle);
  void UserActivates(HWND Handle);
  // The window manager maximises or restores Handle's window (its maximise button, say).
  void WindowManagerSetsState(HWND Handle, bool Maximized);
  // Another program on the desktop takes the keyboard focus.
  void OtherProgramActivates();
  // The desktop sets another scale factor (the user moved the display settings' slider).
  void DesktopSetsScale(double Factor);
  // The connection to the display breaks, as when the X server goes away.
  void ConnectionBreaks();
  // The screen becomes these monitors (a mode change, a monitor plugged in or removed).
  void ChangeMonitors(std::vector<TMonitor> Monitors);
  // The screen lost Area (surface coordinates) of Handle's window, as when a window over it went.
  void Expose(HWND Handle, const TRect& Area);
  bool InputPending() const { return !FInput.empty(); }

  // What the loop told the display.
  const std::map<HWND, TNativeWindow>& Windows() const { return FWindows; }
  bool IsMapped(HWND Handle) const;
  const std::vector<std::pair<HWND, TRect>>& Presented() const { return FPresented; }
  void ClearPresented() { FPresented.clear(); }
  const std::vector<HWND>& Activations() const { return FActivations; }
  const std::string& Clipboard() const { return FClipboard; }
  const std::string& PrimarySelection() const { return FPrimarySelection; }
  const TIconList& Icon() const { return FIcon; }

 private:
  void UseMonitors(std::vector<TMonitor> Monitors);

  TRect FScreen;
  TRect FWorkArea;
  std::vector<TMonitor> FMonitors;
  double FScaleFactor = 1.0;
  void SizePicture(const TNativeWindow& Window);
  int64_t FNow = 1000;
  TPoint FCursor{-1, -1};
  std::deque<TInputEvent> FInput;
  std::map<HWND, TNativeWindow> FWindows;
  std::map<HWND, bool> FMapped;
  // Each window's picture, its surface's size; what was never presented is black, as on a screen.
  std::map<HWND, TBitmap> FPictures;
  std::vector<std::pair<HWND, TRect>> FPresented;
  std::vector<HWND> FActivations;
  std::string FClipboard;
  std::string FPrimarySelection;
  TIconList FIcon;
};
