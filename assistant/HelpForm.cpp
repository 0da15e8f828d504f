// THelpForm: the instructions window's Start button. The assistant builds the window.
#include "assistant/HelpForm.h"

#include "boardview/BoardImage.h"
#include "toolkit/controls/Application.h"

void THelpForm::StartButtonClick(TObject*) {
  Hide();
  TForm* Main = Application ? Application->MainForm() : nullptr;
  if (!Main) return;
  // Only direct children of the main window are searched; without a board picture among them the
  // window just hides.
  for (int I = 0; I < Main->ControlCount(); ++I) {
    TControl* C = Main->Controls(I);
    if (C && C->Is<TBoardImage>()) {
      C->Perform(WM_STARTTOUR, 0, 0);
      return;
    }
  }
}
