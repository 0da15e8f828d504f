// Building, showing and closing a ring's popup window, and the ring's explanation panel.
#include "boardview/BoardHighlight.h"
#include "boardview/BoardImage.h"
#include "boardview/PopupForm.h"
#include "boardview/RadioPanel.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/StatusBar.h"

void TBoardHighlight::ShowPopup() {
  if (FPopup) {
    if (!FPopup->Visible()) FPinned = false;
    FPopup->ShowForm();
    return;
  }
  // Linked highlights share one popup: a window captioned with this ring's plain title and
  // tagged with its kind, visible or not, is that popup.
  for (int I = 0; I < Screen->FormCount(); ++I) {
    TForm* F = Screen->Forms(I);
    if (F->Caption() == FPlainTitle && F->Tag() == int32_t(FHighlightType)) return;
  }
  auto* Popup = new TPopupForm(this);
  FPopup = Popup;
  Popup->SetHighlight(this);
  Popup->SetAutoScroll(false);
  Popup->SetBorderStyle(bsSizeToolWin);
  Popup->SetFormStyle(fsStayOnTop);
  FPinned = false;

  int M, PL, PT;
  if (TRadioPanel* Panel = FRadioPanel) {
    M = Panel->MemoHeight();
    Popup->OnActivate = Panel->OnActivate;
    Popup->OnDeactivate = Panel->OnDeactivate;
    PL = Panel->Left();
    PT = Panel->Top();
    // Moved to the popup while still hidden: shown first, it would damage the main window at
    // its new place for a moment, and that part of the board would be painted again for nothing.
    Panel->SetParent(Popup);
    Panel->SetLeft(0);
    Panel->SetTop(0);
    Panel->SetVisible(true);
    Popup->SetClientWidth(Panel->Width());
    Popup->SetClientHeight(Panel->Height() + 32 + M + 19);
    Panel->SetAnchors(Panel->FinalAnchors());
    Panel->FInPopup = true;
  } else {
    M = 58;
    Popup->SetWidth(194);
    Popup->SetHeight(141);
    PL = 0;
    PT = 0;
  }
  Popup->SetCaption(FPlainTitle);
  Popup->SetWidth(std::max(194, Popup->Width()));
  Popup->SetHeight(std::max(122, Popup->Height()));
  Popup->SetConstraints({Popup->Width(), Popup->Height(), 0, 0});
  Popup->SetTag(int32_t(FHighlightType));
  Popup->SetPosition(poDesigned);

  TWinControl* B = Parent();
  int DX = 0, DY = 0;
  if (B && B->ClassNameIs("TBoardImage")) {
    auto* Board = static_cast<TBoardImage*>(B);
    DX = Board->DesignLeft() - PL;
    DY = Board->DesignTop() - PT;
  }
  if (!FRadioPanel) {
    DX = 0;
    DY = B ? -(B->Height() + 38) : -38;
  }
  // The board's Left and Top are client coordinates of the main window; they are used as
  // screen coordinates as they stand.
  Popup->SetLeft((B ? B->Left() : 0) - DX);
  Popup->SetTop((B ? B->Top() : 0) - DY);
  Popup->OnClose = [this](TObject* Sender, TCloseAction& Action) { PopupClose(Sender, Action); };

  const int CW = Popup->ClientWidth(), CH = Popup->ClientHeight();
  auto* Status = new TStatusBar(Popup);
  Popup->PopupStatus = Status;
  Status->SetName("PopupStatus");
  Status->SetAlign(alNone);
  Status->SetBounds(0, CH - 19, CW, 19);
  Status->SetParent(Popup);
  Status->SetAnchors({akLeft, akRight, akBottom});
  Status->Panels().Add()->SetBevel(pbNone);

  auto MakeButton = [&](const char* Caption, const char* Name, void (TBoardHighlight::*Handler)(TObject*), int Left,
                        TAnchors Anchors) {
    auto* Button = new TButton(Popup);
    Button->SetCaption(Caption);
    Button->SetName(Name);
    Button->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
    Button->SetBounds(Left, CH - 44, 58, 25);
    Button->SetParent(Popup);
    Button->SetAnchors(Anchors);
    return Button;
  };
  MakeButton("Previous", "PreviousButton", &TBoardHighlight::PreviousButtonClick, 6, {akLeft, akBottom});
  MakeButton("Next", "NextButton", &TBoardHighlight::NextButtonClick, (CW - 58) / 2, {akBottom});
  TButton* Done = MakeButton("Done", "DoneButton", &TBoardHighlight::DoneButtonClick, CW - 64, {akRight, akBottom});

  auto* Memo = new TMemo(Popup);
  Memo->SetName("StatusMemo");
  Memo->SetBounds(6, Done->Top() - 6 - M, CW - 12, M);
  Memo->SetReadOnly(true);
  Memo->SetScrollBars(ssVertical);
  Memo->SetText("");
  Memo->SetParent(Popup);
  Memo->SetAnchors({akLeft, akTop, akRight, akBottom});
  if (FRadioPanel) {
    Memo->Lines().Assign(FRadioPanel->Lines());
    FRadioPanel->FStatusMemo = Memo;
  }

  // Keep the popup on the primary screen; one pass, so a popup larger than the screen ends at
  // a negative place.
  const int SW = Screen->Width(), SH = Screen->Height();
  if (Popup->Left() < 0) Popup->SetLeft(0);
  else if (Popup->Left() + Popup->Width() > SW) Popup->SetLeft(SW - Popup->Width());
  if (Popup->Top() < 0) Popup->SetTop(0);
  else if (Popup->Top() + Popup->Height() > SH) Popup->SetTop(SH - Popup->Height());

  auto Token = AliveToken();
  Popup->ShowForm();
  if (Token.expired() || !Popup->Visible()) return;
  // A panel that cannot take the focus (disabled by its description) leaves it to Done.
  TWinControl* Target = FRadioPanel ? static_cast<TWinControl*>(FRadioPanel) : Done;
  if (!Target->CanFocus()) Target = Done;
  if (Target->CanFocus()) Popup->FocusControl(Target);
}

void TBoardHighlight::PopupClose(TObject*, TCloseAction&) {
  SetMenuCheck(false);
  if (FPopup) FPopup->SetCloseOnLeave(false);
  ClearHover();
  ForEachLinked([](TBoardHighlight* H) { H->ClearHover(); });
}

void TBoardHighlight::DoneButtonClick(TObject*) {
  if (FPopup) FPopup->Close();
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* Value) {
  if (Value == FRadioPanel) return;
  if (!Value) {
    FRadioPanel = nullptr;
    return;
  }
  // One panel serves one group: a ring of another Title or kind that has it already keeps it.
  if (Parent()) {
    for (int I = 0; I < Parent()->ControlCount(); ++I) {
      TControl* C = Parent()->Controls(I);
      if (!C->ClassNameIs("TBoardHighlight") || C == this) continue;
      auto* H = static_cast<TBoardHighlight*>(C);
      if (H->FRadioPanel == Value && (H->FTitle != FTitle || H->FHighlightType != FHighlightType)) {
        if (Parent()->InState(csDesigning) && Application)
          Application->MessageBox(Value->Name() + " has already been assigned to " + H->Name() + ".",
                                  Application->Title(), MB_OK | MB_ICONERROR);
        return;
      }
    }
  }
  FRadioPanel = Value;
  // The panel goes with the popup window it is moved into, which the ring that built it owns.
  FreeNotification(Value);
  if (Parent() && InState(csDesigning) && !InState(csLoading) && Application) {
    for (int I = 0; I < Parent()->ControlCount(); ++I) {
      TControl* C = Parent()->Controls(I);
      if (!C->ClassNameIs("TBoardHighlight") || C == this) continue;
      auto* H = static_cast<TBoardHighlight*>(C);
      if (H->FTitle == FTitle && H->FHighlightType == FHighlightType && H->FRadioPanel != Value &&
          Application->MessageBox(Name() + "'s RadioPanel property changed. Synchronize linked component " + H->Name() + "?",
                                  Application->Title(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        H->FRadioPanel = Value;
        H->FreeNotification(Value);
      }
    }
  }
}
