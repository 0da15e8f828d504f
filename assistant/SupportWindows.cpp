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

#include <string>
#include <utility>

namespace {

// Both windows are the same kind of window: a stay-on-top form that the system places, holding a
// read-only memo over a Close button. The pieces below build what the two have in common. Each
// window's builder calls them in its own order, because the two are not built alike: the
// installed-cards window is shown before its controls exist, its memo has a font of its own and
// its Close button is placed from the window's width beforehand, while the support window's
// button is centred after the window is fitted to its controls.

const int CloseButtonWidth = 73;

void SetUpMemoWindow(TForm* Window, const char* Name, const std::string& Caption) {
  Window->SetName(Name);
  Window->SetCaption(Caption);
  Window->SetFormStyle(fsStayOnTop);
  Window->SetPosition(poDefaultPosOnly);
}

// A face for the memo other than the default one; set before the memo gets its parent.
struct TMemoFace {
  const char* Name;
  int Size;
  TFontStyles Style;
};

TMemo* AddMemo(TForm* Window, const char* Name, const TMemoFace* Face = nullptr) {
  auto* Memo = new TMemo(Window);
  Memo->SetName(Name);
  Memo->SetBounds(8, 8, 305, 89);
  if (Face) {
    Memo->Font().SetName(Face->Name);
    Memo->Font().SetSize(Face->Size);
    Memo->Font().SetStyle(Face->Style);
  }
  Memo->SetReadOnly(true);
  Memo->SetScrollBars(ssVertical);
  Memo->SetParent(Window);
  return Memo;
}

TButton* AddCloseButton(TForm* Window, int Left, TNotifyEvent OnClick) {
  auto* Close = new TButton(Window);
  Close->SetName("CloseButton");
  Close->SetBounds(Left, 105, CloseButtonWidth, 25);
  Close->SetCancel(true);
  Close->SetCaption("Close");
  Close->OnClick = std::move(OnClick);
  Close->SetParent(Window);
  Close->SetTabOrder(0);
  return Close;
}

enum class TClosePlacement { AsBuilt, CentredAfterFit };

// Fits the window to its two controls (auto-size on and at once off again), then lets the memo
// grow with the window and keeps the button at the bottom.
void FitAndAnchor(TForm* Window, TMemo* Memo, TButton* Close, TClosePlacement Placement) {
  Window->SetAutoSize(true);
  Window->SetAutoSize(false);
  Memo->SetAnchors({akLeft, akTop, akRight, akBottom});
  if (Placement == TClosePlacement::CentredAfterFit)
    Close->SetLeft((Window->ClientWidth() - Close->Width()) / 2);
  Close->SetAnchors({akBottom});
}

}  // namespace

void TSetupSupporter::BuildTechForm() {
  auto* Tech = new TTechForm(Application->MainForm());
  FTechForm = Tech;
  SetUpMemoWindow(Tech, "TechForm", "Technical Support");

  Tech->TechMemo = AddMemo(Tech, "TechMemo");
  Tech->TechMemo->SetText(SupportText(CompanyName, CallHow));

  Tech->CloseButton =
      AddCloseButton(Tech, 165, [this](TObject* Sender) { CloseButtonClick(Sender); });

  FitAndAnchor(Tech, Tech->TechMemo, Tech->CloseButton, TClosePlacement::CentredAfterFit);
}

bool TSetupSupporter::ListInstalledCards() {
  TForm* Main = Application->MainForm();
  if (auto* Menu = dynamic_cast<TMainMenu*>(Main->Menu())) {
    TMenuItem* Root = Menu->Items();
    for (int I = 0; I < Root->Count(); ++I) {
      TMenuItem* File = Root->Items(I);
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
  SetUpMemoWindow(Cards, "PCIForm", FCardName + " Cards installed");
  // The installed-cards window opens on its own, before it has any controls.
  Cards->SetVisible(true);

  const TMemoFace CardListFace{"Tahoma", 10, {fsBold}};
  TMemo* Memo = AddMemo(Cards, "PCIMemo", &CardListFace);
  Cards->PCIMemo = Memo;

  // Centred on the new window's outer width, and left where the fit moves it.
  Cards->CloseButton = AddCloseButton(Cards, (Cards->Width() - CloseButtonWidth) / 2,
                                      [this](TObject* Sender) { CloseButtonClick(Sender); });

  FitAndAnchor(Cards, Memo, Cards->CloseButton, TClosePlacement::AsBuilt);

  BindDriver();
  // Without the driver's entry point there is nothing to ask: that counts as no card.
  const int32_t Count = GetNumCards ? GetNumCards() : 0;
  bool Found = false;
  if (Count > 0) {
    Memo->Lines().Clear();
    for (int32_t Card = 0; Card < Count; ++Card) {
      std::string Text = OnGetCardString(this, Card);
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
