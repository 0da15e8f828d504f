// TButtonBase: a button as the form's keyboard handling sees it: Enter and Escape click the
// default and the cancel button, and a click hands the button's ModalResult to its form. The
// widgets layer's TButton derives from it.
#pragma once
#include <string>

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/WinControl.h"

class TButtonBase : public TWinControl {
 public:
  T_CLASS(TButtonBase, TWinControl)
  explicit TButtonBase(TComponent* AOwner) : TWinControl(AOwner) {}
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value) { FModalResult = Value; }
  void Click() override;

  // A push button whose action clicks it.
  TAccessibleRole AccessibleRole() const override { return arPushButton; }
  TAccessibleStates AccessibleStates() const override;
  int AccessibleActionCount() const override { return 1; }
  std::string AccessibleActionName(int Index) const override { return Index == 0 ? "click" : ""; }
  bool DoAccessibleAction(int Index) override;

 private:
  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = mrNone;
};
