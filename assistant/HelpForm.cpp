// The instructions window: its Start button, and the assistant's building of the window.
#include "assistant/HelpForm.h"

#include <cmath>

#include "assistant/AssistantTexts.h"
#include "assistant/SetupSupporter.h"
#include "boardview/BoardImage.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/RichEdit.h"

void THelpForm::StartButtonClick(TObject*) {
  Hide();
  TForm* Main = Application ? Application->MainForm() : nullptr;
  if (!Main) return;
  for (int I = 0; I < Main->ControlCount(); ++I) {
    TControl* C = Main->Controls(I);
    if (C && C->Is<TBoardImage>()) {
      C->Perform(WM_STARTTOUR, 0, 0);
      return;
    }
  }
}

void TSetupSupporter::BuildHelpForm() {
  TForm* Main = Application->MainForm();
  auto* Help = new THelpForm(Main);
  FHelpForm = Help;
  Help->SetName("HelpForm");
  Help->SetCaption("Instructions for Settings utility");
  Help->SetFormStyle(fsStayOnTop);
  Help->SetPosition(poMainFormCenter);

  auto* Label = new TLabel(Help);
  Help->HelpLabel = Label;
  Label->SetName("HelpLabel");
  Label->SetAlign(alTop);
  Label->SetAlignment(taCenter);
  Label->SetCaption("How to use this program");
  Label->Font().SetSize(12);
  Label->Font().SetName("Verdana");
  Label->Font().SetStyle({fsBold});
  Label->SetParent(Help);

  auto* Rich = new TRichEdit(Help);
  Help->HelpRich = Rich;
  Rich->SetName("HelpRich");
  Rich->SetBounds(0, 24, 305, 73);
  Rich->SetReadOnly(true);
  Rich->SetScrollBars(ssVertical);
  Rich->SetParent(Help);
  Rich->SetColor(14540253);
  Rich->LoadFromRtf(HelpDocument({CompanyName, FCardName, bSeries, MultiPort, bool(OnGetCardString)}));

  auto* Start = new TButton(Help);
  Help->StartButton = Start;
  Start->SetName("StartButton");
  Start->SetDefault(true);
  Start->SetBounds(Start->Left(), 105, 173, 25);
  Start->SetCancel(true);
  Start->SetCaption("Start");
  Start->SetTabOrder(0);
  Start->OnClick = [Help](TObject* Sender) { Help->StartButtonClick(Sender); };
  Start->SetParent(Help);
  Start->SetTabOrder(0);

  Help->SetClientWidth(Rich->Width());
  Help->SetAutoSize(true);
  Help->SetAutoSize(false);
  Help->SetClientHeight(Help->ClientHeight() + 8);
  Rich->SetAnchors({akLeft, akTop, akRight, akBottom});
  Start->SetLeft((Help->ClientWidth() - Start->Width()) / 2);
  Start->SetAnchors({akBottom});

  // Larger screens get a larger window: by the smaller of height / 450 and width / 800, never
  // below 1, halves rounded to even.
  double F = std::min(double(Screen->Height()) / 450.0, double(Screen->Width()) / 800.0);
  if (F < 1) F = 1;
  Help->SetClientWidth(int(std::nearbyint(Help->ClientWidth() * F)));
  Help->SetClientHeight(int(std::nearbyint(Help->ClientHeight() * F)));
}
