// TMenuBarBase: what a form needs of the menu shown in its menu bar: the control that shows the
// bar, which the form holds in its menu band as a non-client control. The main menu of the
// widgets layer implements it; while open, it holds the input as the application's grab.
#pragma once
#include "toolkit/controls/InputGrab.h"
#include "toolkit/core/Component.h"
#include "toolkit/core/Types.h"
#include "toolkit/controls/ControlTypes.h"

class TForm;
class TGraphicControl;
struct TInputEvent;

class TMenuBarBase : public TInputGrab {
 public:
  T_CLASS(TMenuBarBase, TInputGrab)
  explicit TMenuBarBase(TComponent* AOwner) : TInputGrab(AOwner) {}

  // The form whose bar shows this menu, or null.
  TForm* WindowForm() const { return FForm; }
  void SetWindowForm(TForm* Form) { FForm = Form; }

  // The control that shows the bar and takes its presses and keys, or null for a menu that
  // shows none. The menu owns it; the form only holds it in its menu band.
  virtual TGraphicControl* BarControl() const { return nullptr; }
  // While the menu is the application's grab (a drop-down open, or the bar entered from the
  // keyboard) every input event comes here first; true when the menu kept it.
  bool GrabbedInput(const TInputEvent& /*Event*/) override { return false; }

 private:
  TForm* FForm = nullptr;
};
