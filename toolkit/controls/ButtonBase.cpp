/*
 * Sets the form's modal result first, then clicks only if the button still exists.
 */
#include "toolkit/controls/ButtonBase.h"

#include "toolkit/controls/Form.h"

void TButtonBase::Click() {
  auto Token = AliveToken();
  if (FModalResult != mrNone)
    if (TForm* F = GetParentForm()) F->SetModalResult(FModalResult);
  if (!Token.expired()) TWinControl::Click();
}

