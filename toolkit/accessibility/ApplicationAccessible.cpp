/*
 * Answers the questions put to the root of the accessibility tree from Application and Screen as
 * they stand at each call, counting and indexing forms through one shared filter so that both
 * agree.
 */
#include "toolkit/accessibility/ApplicationAccessible.h"

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"

std::string TApplicationAccessible::AccessibleName() const { return Application ? Application->Title() : std::string(); }

bool TApplicationAccessible::IsTopLevel(const TForm* Form) { return Form && Form->Visible() && !Form->NoActivate(); }

int TApplicationAccessible::AccessibleChildCount() const {
  int N = 0;
  if (Screen)
    for (int I = 0; I < Screen->FormCount(); ++I)
      if (IsTopLevel(Screen->Forms(I))) ++N;
  return N;
}

// Index counts down over accepted forms only: with forms shown, hidden, shown, index 1 returns the
// third.
TAccessible* TApplicationAccessible::AccessibleChild(int Index) const {
  if (Screen)
    for (int I = 0; I < Screen->FormCount(); ++I)
      if (TForm* F = Screen->Forms(I); IsTopLevel(F) && Index-- == 0) return F;
  return nullptr;
}
