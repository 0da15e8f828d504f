// TMenuBarBase: what a form needs of the menu shown in its menu bar. The main menu of the
// widgets layer implements it; the form only reserves the bar, paints it and hands it input.
#pragma once
#include "toolkit/core/Component.h"
#include "toolkit/core/Types.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/KeyInput.h"

class TCanvas;
class TForm;
struct TInputEvent;

class TMenuBarBase : public TComponent {
 public:
  T_CLASS(TMenuBarBase, TComponent)
  explicit TMenuBarBase(TComponent* AOwner) : TComponent(AOwner) {}

  // The form whose bar shows this menu, or null.
  TForm* WindowForm() const { return FForm; }
  void SetWindowForm(TForm* Form) { FForm = Form; }

  // Draws the bar into R (the canvas draws on the form's surface).
  virtual void PaintBar(TCanvas& Canvas, const TRect& R) = 0;
  // A button went down at P (bar coordinates). Returns true when the menu took it.
  virtual bool BarMouseDown(TPoint P) = 0;
  // A key went down or up while the form is active; Handled is set when the menu used it
  // (Alt, F10, Alt+mnemonic, and every key while the menu is open).
  virtual void KeyInput(TKeyInput& Input) = 0;
  // While the menu is the application's tracking menu (a drop-down open, or the bar entered from
  // the keyboard) every input event comes here first; true when the menu kept it.
  virtual bool TrackInput(const TInputEvent& /*Event*/) { return false; }
  // The bar needs painting again (items changed).
  void BarChanged();

 private:
  TForm* FForm = nullptr;
};
