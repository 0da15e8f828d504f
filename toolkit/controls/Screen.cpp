#include "toolkit/controls/Screen.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"

TScreen* Screen = nullptr;

int TScreen::Width() const { return Application ? Application->Display().ScreenRect().Width() : 0; }
int TScreen::Height() const { return Application ? Application->Display().ScreenRect().Height() : 0; }
TRect TScreen::WorkAreaRect() const { return Application ? Application->Display().WorkArea() : TRect{}; }
TPoint TScreen::CursorPos() const { return Application ? Application->Display().CursorPos() : TPoint{}; }

TWinControl* TScreen::ActiveControl() const {
  if (!FFocusedForm) return nullptr;
  TWinControl* C = FFocusedForm->FFocusedControl.Get();
  return (C && C->GetParentForm() == FFocusedForm) ? C : nullptr;
}

TForm* TScreen::FormAtPos(TPoint P) const {
  for (TForm* F : FZOrder)
    if (F->Visible() && F->BoundsRect().Contains(P)) return F;
  return nullptr;
}

void TScreen::AddForm(TForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TForm* Form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
  RemoveFromZOrder(Form);
  if (FActiveForm == Form) FActiveForm = nullptr;
  if (FFocusedForm == Form) FFocusedForm = nullptr;
}

void TScreen::RemoveFromZOrder(TForm* Form) {
  FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), Form), FZOrder.end());
}

// Stay-on-top forms (and modal ones) form the upper band; a form comes to the top of its band.
void TScreen::BringFormToFront(TForm* Form) {
  RemoveFromZOrder(Form);
  auto OnTop = [](const TForm* F) { return F->FormStyle() == fsStayOnTop || F->IsModal(); };
  auto It = FZOrder.begin();
  if (!OnTop(Form))
    while (It != FZOrder.end() && OnTop(*It)) ++It;
  FZOrder.insert(It, Form);
}
