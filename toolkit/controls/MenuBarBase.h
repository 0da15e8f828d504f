// TMenuBarBase: what a form needs of the menu shown in its menu bar: the control that shows the
// bar, which the form holds in its menu band as a non-client control. The main menu of the
// widgets layer implements it; while in use, its bar holds the application's mouse capture as a
// menu's.
#pragma once
#include "toolkit/core/Component.h"
#include "toolkit/core/Types.h"
#include "toolkit/controls/ControlTypes.h"

class TForm;
class TGraphicControl;

class TMenuBarBase : public TComponent {
 public:
  T_CLASS(TMenuBarBase, TComponent)
  explicit TMenuBarBase(TComponent* AOwner) : TComponent(AOwner) {}

  // The form whose bar shows this menu, or null.
  TForm* WindowForm() const { return FForm; }
  void SetWindowForm(TForm* Form) { FForm = Form; }

  // The control that shows the bar and takes its presses and keys, or null for a menu that
  // shows none. The menu owns it; the form only holds it in its menu band.
  virtual TGraphicControl* BarControl() const { return nullptr; }

 private:
  TForm* FForm = nullptr;
};
