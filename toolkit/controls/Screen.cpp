#include "toolkit/controls/Screen.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"

TScreen* Screen = nullptr;

int TScreen::Width() const { return PrimaryMonitor().Bounds.Width(); }
int TScreen::Height() const { return PrimaryMonitor().Bounds.Height(); }
TRect TScreen::WorkAreaRect() const { return PrimaryMonitor().WorkArea; }

std::vector<TMonitor> TScreen::Monitors() const {
  return Application ? Application->Display().Monitors() : std::vector<TMonitor>{};
}

TMonitor TScreen::PrimaryMonitor() const { return ::PrimaryMonitor(Monitors()); }

TMonitor TScreen::MonitorFromRect(const TRect& R) const { return ::MonitorFromRect(Monitors(), R); }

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

// Three bands, the top one first: the forms a modal loop runs for, then stay-on-top forms, then
// the rest. A form comes to the top of its band. A stay-on-top window that a timer shows while a
// message box is up must not hide the box: the box is what the user has to answer, and nothing
// else takes input until then.
void TScreen::BringFormToFront(TForm* Form) {
  RemoveFromZOrder(Form);
  auto Band = [](const TForm* F) {
    if (Application) {
      const std::vector<TForm*>& Modal = Application->ModalForms();
      if (std::find(Modal.begin(), Modal.end(), F) != Modal.end()) return 0;
    }
    return F->FormStyle() == fsStayOnTop || F->IsModal() ? 1 : 2;
  };
  const int Own = Band(Form);
  auto It = FZOrder.begin();
  while (It != FZOrder.end() && Band(*It) < Own) ++It;
  FZOrder.insert(It, Form);
}
