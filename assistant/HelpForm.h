// THelpForm: the instructions window ("How to use this program"). Its Start button hides it and
// starts the guided tour of the board.
#pragma once
#include "toolkit/controls/Form.h"

class TRichEdit;
class TLabel;
class TButton;

class THelpForm : public TForm {
 public:
  T_CLASS(THelpForm, TForm)
  explicit THelpForm(TComponent* AOwner) : TForm(AOwner) {}

  TRichEdit* HelpRich = nullptr;
  TLabel* HelpLabel = nullptr;
  TButton* StartButton = nullptr;

  // Hides the window, then sends WM_STARTTOUR to the first child of the main window that is a
  // board picture control (or derives from one).
  void StartButtonClick(TObject* Sender);
};
