// TMessageForm: the message box as a real dialog: a fixed frame that stays on top, centred on
// the main form (or the screen), the icon at the left, the text wrapped to a readable width
// beside it, and the buttons of the box's type centred along the bottom. The default button
// (the second with MB_DEFBUTTON2, else the first) has the focus; Escape and the close box
// answer with the Cancel button, or OK where OK is the only button, and do nothing in a Yes/No
// box. Each button's modal result is the platform's answer (IDOK, IDYES, ...).
//
// The widgets' message-box service (TMessageBoxes) builds one for every box; ShowMessageBox is
// the plain way to ask.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/controls/Form.h"

class TButton;
class TLabel;

class TMessageForm : public TForm {
 public:
  T_CLASS(TMessageForm, TForm)
  // Lays the whole box out at once; Flags are the platform's MB_... bits.
  TMessageForm(TComponent* AOwner, const std::string& Text, const std::string& Caption, uint32_t Flags);

  uint32_t Flags() const { return FFlags; }
  int ButtonCount() const { return (int)FButtons.size(); }
  TButton* Buttons(int Index) const { return FButtons.at(Index); }
  // The button that has the focus when the box opens.
  TButton* DefaultChoice() const { return FButtons.at(FDefaultIndex); }
  TLabel* TextLabel() const { return FText; }
  // Where the icon is drawn (client coordinates); empty without an icon.
  TRect IconRect() const { return FIconRect; }

  // Runs the box modally and returns the answer (IDOK, IDCANCEL, IDYES, IDNO, IDRETRY...).
  // A way of closing that the box's buttons do not offer counts as its Cancel button, or as its
  // last button when it has none.
  int Execute();
  // The answer for a modal result that ended the box.
  int AnswerFor(int ModalResult) const;

  void WndProc(TMessage& Message) override;

  // An alert, its text its description.
  TAccessibleRole AccessibleRole() const override { return arAlert; }
  std::string AccessibleDescription() const override;

 private:
  void AddButtons();
  void Arrange(const std::string& Text);

  uint32_t FFlags;
  std::vector<TButton*> FButtons;  // children of the form, in order from the left
  int FDefaultIndex = 0;
  TLabel* FText = nullptr;
  TRect FIconRect;
};

// Shows a modal message box and returns the button chosen: IDOK, IDCANCEL, IDYES, IDNO,
// IDRETRY. Without an application, nothing can be shown and the answer is 0.
int ShowMessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags);
