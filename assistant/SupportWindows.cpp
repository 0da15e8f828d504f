// The technical-support window, the installed-cards window and its File menu command.
#include "assistant/AssistantTexts.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "driver/LLNEXDRV.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Menus.h"

// Builds two small stay-on-top windows, each owned by the main form and holding a read-only memo
// above a Close button, and keeps them in FTechForm and FPCIForm. The support window gets its text
// here and is left for other code to show. The cards window appears at once, is filled from the
// driver, and can be reopened from the File menu. Both Close buttons share one handler that only
// hides the window, so the same form can be shown again.
void TSetupSupporter::BuildTechForm() {
  TForm* Main = Application->MainForm();
  auto* Tech = new TTechForm(Main);
  FTechForm = Tech;
  Tech->SetName("TechForm");
  Tech->SetCaption("Technical Support");
  Tech->SetFormStyle(fsStayOnTop);
  Tech->SetPosition(poDefaultPosOnly);

  auto* Memo = new TMemo(Tech);
  Tech->TechMemo = Memo;
  Memo->SetName("TechMemo");
  Memo->SetBounds(8, 8, 305, 89);
  Memo->SetReadOnly(true);
  Memo->SetScrollBars(ssVertical);
  Memo->SetParent(Tech);
  Memo->SetText(SupportText(CompanyName, CallHow));

  auto* Close = new TButton(Tech);
  Tech->CloseButton = Close;
  Close->SetName("CloseButton");
  Close->SetBounds(165, 105, 73, 25);
  Close->SetCancel(true);
  Close->SetCaption("Close");
  Close->OnClick = [this](TObject* Sender) { CloseButtonClick(Sender); };
  Close->SetParent(Tech);
  Close->SetTabOrder(0);

  // Auto-size is on just long enough to fit the form to its controls. Centring and anchors follow
  // because they depend on the final size: a client width of 321 would put the 73-wide button at
  // 124.
  Tech->SetAutoSize(true);
  Tech->SetAutoSize(false);
  Memo->SetAnchors({akLeft, akTop, akRight, akBottom});
  Close->SetLeft((Tech->ClientWidth() - Close->Width()) / 2);
  Close->SetAnchors({akBottom});
}

// Returns true only if at least one card gave a non-empty text. Each call builds another window
// and adds another menu command.
bool TSetupSupporter::ListInstalledCards() {
  TForm* Main = Application->MainForm();
  if (auto* Menu = dynamic_cast<TMainMenu*>(Main->Menu())) {
    TMenuItem* Root = Menu->Items();
    for (int I = 0; I < Root->Count(); ++I) {
      TMenuItem* File = Root->Items(I);
      // The match is exact, ampersand included; without such a menu the window is still built, but
      // no command is added.
      if (File->Caption() != "&File") continue;
      auto* Command = new TMenuItem(File);
      Command->SetName("DisplayPCI");
      Command->SetCaption("Display " + FCardName + " Cards Installed");
      Command->OnClick = [this](TObject* Sender) { DisplayPCIClick(Sender); };
      File->Insert(0, Command);
      break;
    }
  }

  auto* Cards = new TPCIForm(Main);
  FPCIForm = Cards;
  Cards->SetName("PCIForm");
  Cards->SetCaption(FCardName + " Cards installed");
  Cards->SetFormStyle(fsStayOnTop);
  Cards->SetPosition(poDefaultPosOnly);
  Cards->SetVisible(true);

  auto* Memo = new TMemo(Cards);
  Cards->PCIMemo = Memo;
  Memo->SetName("PCIMemo");
  Memo->SetBounds(8, 8, 305, 89);
  Memo->Font().SetName("Tahoma");
  Memo->Font().SetSize(10);
  Memo->Font().SetStyle({fsBold});
  Memo->SetReadOnly(true);
  Memo->SetScrollBars(ssVertical);
  Memo->SetParent(Cards);

  auto* Close = new TButton(Cards);
  Cards->CloseButton = Close;
  Close->SetName("CloseButton");
  Close->SetBounds((Cards->Width() - 73) / 2, 105, 73, 25);
  Close->SetCancel(true);
  Close->SetCaption("Close");
  Close->OnClick = [this](TObject* Sender) { CloseButtonClick(Sender); };
  Close->SetParent(Cards);
  Close->SetTabOrder(0);

  Cards->SetAutoSize(true);
  Cards->SetAutoSize(false);
  Memo->SetAnchors({akLeft, akTop, akRight, akBottom});
  Close->SetAnchors({akBottom});

  // Must precede the GetNumCards test below.
  BindDriver();
  // Without the driver's entry point there is nothing to ask: that counts as no card.
  const int32_t Count = GetNumCards ? GetNumCards() : 0;
  bool Found = false;
  if (Count > 0) {
    Memo->Lines().Clear();
    for (int32_t Card = 0; Card < Count; ++Card) {
      std::string Text = OnGetCardString(this, Card);
      // Cards with empty text get no line; if all are empty, the result is the same as for a count
      // of zero.
      if (!Text.empty()) {
        Memo->Lines().Add(Text);
        Found = true;
      }
    }
  }
  if (!Found) Memo->SetText("No Card Found");
  return Found;
}

void TSetupSupporter::CloseButtonClick(TObject* Sender) {
  auto* Control = dynamic_cast<TControl*>(Sender);
  // A null Sender ends up here too, since the cast then yields null.
  if (!Control) throw EInvalidCast();
  if (TWinControl* Window = Control->Parent()) Window->Hide();
}

void TSetupSupporter::DisplayPCIClick(TObject*) {
  if (FPCIForm) FPCIForm->ShowForm();
}
