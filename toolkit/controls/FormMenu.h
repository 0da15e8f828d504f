// TFormMenu: what a form needs of the menu it names as its Menu (the base of the widgets'
// TMainMenu): the control that shows the bar (a TMenuBar there), which the form holds in its
// menu band as a non-client control. While the menu is in use, that bar holds the application's
// mouse capture as a menu's.
#pragma once
#include "toolkit/core/Component.h"
#include "toolkit/core/Types.h"
#include "toolkit/controls/ControlTypes.h"

class TForm;
class TGraphicControl;

class TFormMenu : public TComponent {
 public:
  T_CLASS(TFormMenu, TComponent)
  explicit TFormMenu(TComponent* AOwner) : TComponent(AOwner) {}

  // The form whose bar shows this menu, or null.
  TForm* WindowForm() const { return FForm; }
  void SetWindowForm(TForm* Form) { FForm = Form; }

  // The control that shows the bar and takes its presses and keys, or null for a menu that
  // shows none. The menu owns it; the form only holds it in its menu band.
  virtual TGraphicControl* BarControl() const { return nullptr; }

 private:
  TForm* FForm = nullptr;
};
