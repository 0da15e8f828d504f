// How a ring describes itself to a screen reader.
#include "boardview/BoardHighlight.h"
#include "boardview/RadioPanel.h"
#include "toolkit/widgets/Menus.h"

std::string TBoardHighlight::AccessibleDescription() const {
  // The group's explanation panel: this ring's own, else the one a linked ring names.
  const TRadioPanel* Panel = FRadioPanel;
  if (!Panel)
    if (TWinControl* Board = BoardParent())
      for (int I = 0; I < Board->ControlCount() && !Panel; ++I)
        if (IsLinkedTo(Board->Controls(I))) Panel = static_cast<TBoardHighlight*>(Board->Controls(I))->FRadioPanel;
  if (!Panel) return {};
  std::string Text;
  for (const std::string& Line : Panel->Lines().Lines()) {
    if (Line.empty()) continue;
    if (!Text.empty()) Text += ' ';
    Text += Line;
  }
  return Text;
}

TAccessibleStates TBoardHighlight::AccessibleStates() const {
  TAccessibleStates S = TGraphicControl::AccessibleStates() | asCheckable;
  if (FMouseIn) S |= asArmed;
  if (FMainMenu)
    if (TMenuItem* Entry = FindMenuEntry(); Entry && Entry->Checked()) S |= asChecked;
  return S;
}

bool TBoardHighlight::DoAccessibleAction(int Index) {
  if (Index != 0 || !Showing() || !Enabled()) return false;
  Click();
  return true;
}
