// TScreen: the desktop as the program sees it: its monitors, the size and work area of the
// primary one, every form of the application in creation order, their stacking order, and the
// active form.
#pragma once
#include <vector>

#include "toolkit/core/Object.h"
#include "toolkit/core/Types.h"
#include "toolkit/display/Monitor.h"

class TForm;
class TWinControl;

class TScreen : public TObject {
 public:
  T_CLASS(TScreen, TObject)
  // The primary monitor's size and work area: what the program sizes and keeps its windows by.
  int Width() const;
  int Height() const;
  TRect WorkAreaRect() const;
  std::vector<TMonitor> Monitors() const;
  TMonitor PrimaryMonitor() const;
  // The monitor a window with these bounds is on: the one holding most of it.
  TMonitor MonitorFromRect(const TRect& R) const;
  TPoint CursorPos() const;

  int FormCount() const { return (int)FForms.size(); }
  TForm* Forms(int Index) const { return FForms.at(Index); }
  TForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const;
  // The form whose controls hold the keyboard focus (the one OnActivate was last fired for).
  TForm* FocusedForm() const { return FFocusedForm; }

  // Visible forms from the topmost down: stay-on-top forms above the others.
  const std::vector<TForm*>& ZOrder() const { return FZOrder; }
  // The topmost visible, enabled form under P (screen coordinates).
  TForm* FormAtPos(TPoint P) const;

  // The screen is where these two facts are kept: the application records each activation here,
  // and a form records here that its controls took the keyboard focus.
  void SetActiveForm(TForm* Form) { FActiveForm = Form; }
  void SetFocusedForm(TForm* Form) { FFocusedForm = Form; }

 private:
  // Forms enter and leave the lists as they are made, destroyed, shown and hidden.
  friend class TForm;
  friend class TApplication;
  void AddForm(TForm* Form);
  void RemoveForm(TForm* Form);
  void BringFormToFront(TForm* Form);
  void RemoveFromZOrder(TForm* Form);
  std::vector<TForm*> FForms;
  std::vector<TForm*> FZOrder;
  TForm* FActiveForm = nullptr;
  TForm* FFocusedForm = nullptr;
};

extern TScreen* Screen;
