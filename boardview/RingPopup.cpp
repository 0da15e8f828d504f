// TBoardHighlight's popup window: building it once for the ring's group (the explanation panel
// moved into it, a status memo, Previous, Next and Done, a status bar), placing and showing it,
// what happens when it closes, and the ring's RadioPanel writer.
//
// The popup is built in logical 96-dpi pixels, with the platform's metrics: a tool window's
// frame and caption add 8 to the width and 23 to the height of its client area.
#include <algorithm>

#include "boardview/BoardHighlight.h"
#include "boardview/BoardImage.h"
#include "boardview/ExactClass.h"
#include "boardview/PopupForm.h"
#include "boardview/RadioPanel.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/StatusBar.h"

namespace {

// The status bar along the popup's bottom edge: the platform's status bar height.
constexpr int StatusBarHeight = 19;
// The buttons of the row above it: the platform's standard button height, and the width that
// fits "Previous".
constexpr int ButtonWidth = 58;
constexpr int ButtonHeight = 25;
// Between the memo and the popup's sides, the memo and the buttons, Previous and the left edge,
// Done and the right edge.
constexpr int Gap = 6;
// The row's top, measured up from the client area's bottom: the status bar and the buttons.
constexpr int ButtonRowFromBottom = StatusBarHeight + ButtonHeight;
// Done's left edge, measured from the client area's right edge.
constexpr int DoneFromRight = ButtonWidth + Gap;
// What a panel's popup adds below the panel besides the memo and the status bar: one pixel
// between panel and memo, the gap under the memo, the buttons.
constexpr int BelowPanel = 1 + Gap + ButtonHeight;
// Without a panel: the memo's height, and the popup's outer size, the one a 9-pixel panel of
// the default width would give (194 x (9 + 32 + 58 + 19 + 23)).
constexpr int MemoHeightWithoutPanel = 58;
constexpr int WidthWithoutPanel = 194;
constexpr int HeightWithoutPanel = 141;
// The least outer size any popup is built with, whatever its panel and memo: the width is the
// panel's default width, so the three buttons always have room.
constexpr int MinPopupWidth = 194;
constexpr int MinPopupHeight = 122;
// A popup without a panel opens this far below the board picture's bottom edge.
constexpr int DropWithoutPanel = 38;

static_assert(ButtonRowFromBottom == 44 && DoneFromRight == 64 && BelowPanel == 32);

}  // namespace

void TBoardHighlight::ShowPopup() {
  if (FPopup) {
    if (!FPopup->Visible()) FPinned = false;
    FPopup->ShowForm();
    return;
  }
  if (GroupHasPopup()) return;
  TPopupForm* Popup = BuildPopupWindow();
  const TPoint PanelPlace = SizePopupForPanel(*Popup);
  PlacePopup(*Popup, PanelPlace);
  TButton* Done = AddPopupControls(*Popup);
  Popup->KeepOnScreen();
  ShowNewPopup(*Popup, *Done);
}

bool TBoardHighlight::GroupHasPopup() const {
  // Linked highlights share one popup: a window captioned with this ring's plain title and
  // tagged with its kind, visible or not, is that popup.
  for (int I = 0; I < Screen->FormCount(); ++I) {
    TForm* F = Screen->Forms(I);
    if (F->Caption() == FPlainTitle && F->Tag() == int32_t(FHighlightType)) return true;
  }
  return false;
}

TPopupForm* TBoardHighlight::BuildPopupWindow() {
  auto* Popup = new TPopupForm(this);
  FPopup = Popup;
  Popup->SetHighlight(this);
  Popup->SetAutoScroll(false);
  Popup->SetBorderStyle(bsSizeToolWin);
  Popup->SetFormStyle(fsStayOnTop);
  FPinned = false;
  return Popup;
}

int TBoardHighlight::PopupMemoHeight() const {
  return FRadioPanel ? FRadioPanel->MemoHeight() : MemoHeightWithoutPanel;
}

TPoint TBoardHighlight::SizePopupForPanel(TPopupForm& Popup) {
  TPoint PanelPlace{0, 0};
  if (TRadioPanel* Panel = FRadioPanel) {
    Popup.OnActivate = Panel->OnActivate;
    Popup.OnDeactivate = Panel->OnDeactivate;
    PanelPlace = {Panel->Left(), Panel->Top()};
    Panel->MoveIntoPopup(Popup);
    Popup.SetClientWidth(Panel->Width());
    Popup.SetClientHeight(Panel->Height() + BelowPanel + PopupMemoHeight() + StatusBarHeight);
    // Anchored only now that the popup has its size, so the panel keeps its own.
    Panel->AnchorInPopup();
  } else {
    Popup.SetWidth(WidthWithoutPanel);
    Popup.SetHeight(HeightWithoutPanel);
  }
  Popup.SetCaption(FPlainTitle);
  Popup.SetWidth(std::max(MinPopupWidth, Popup.Width()));
  Popup.SetHeight(std::max(MinPopupHeight, Popup.Height()));
  // The user may make it larger, never smaller than built.
  Popup.SetConstraints({Popup.Width(), Popup.Height(), 0, 0});
  Popup.SetTag(int32_t(FHighlightType));
  Popup.SetPosition(poDesigned);
  return PanelPlace;
}

void TBoardHighlight::PlacePopup(TPopupForm& Popup, TPoint PanelPlace) {
  // With a panel on a board picture, the popup opens at the panel's place in the window's
  // description, moved as far as the board has moved from its own described place.
  TWinControl* B = Parent();
  int DX = 0, DY = 0;
  if (TBoardImage* Board = AsExactBoardImage(B)) {
    DX = Board->DesignLeft() - PanelPlace.X;
    DY = Board->DesignTop() - PanelPlace.Y;
  }
  if (!FRadioPanel) {
    DX = 0;
    DY = B ? -(B->Height() + DropWithoutPanel) : -DropWithoutPanel;
  }
  // The board's Left and Top are client coordinates of the main window; they are used as
  // screen coordinates as they stand.
  Popup.SetLeft((B ? B->Left() : 0) - DX);
  Popup.SetTop((B ? B->Top() : 0) - DY);
  Popup.OnClose = [this](TObject* Sender, TCloseAction& Action) { PopupClose(Sender, Action); };
}

TButton* TBoardHighlight::AddPopupControls(TPopupForm& Popup) {
  const int CW = Popup.ClientWidth(), CH = Popup.ClientHeight();
  auto* Status = new TStatusBar(&Popup);
  Popup.PopupStatus = Status;
  Status->SetName("PopupStatus");
  Status->SetAlign(alNone);
  Status->SetBounds(0, CH - StatusBarHeight, CW, StatusBarHeight);
  Status->SetParent(&Popup);
  Status->SetAnchors({akLeft, akRight, akBottom});
  Status->Panels().Add()->SetBevel(pbNone);

  auto MakeButton = [&](const char* Caption, const char* Name, void (TBoardHighlight::*Handler)(TObject*), int Left,
                        TAnchors Anchors) {
    auto* Button = new TButton(&Popup);
    Button->SetCaption(Caption);
    Button->SetName(Name);
    Button->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
    Button->SetBounds(Left, CH - ButtonRowFromBottom, ButtonWidth, ButtonHeight);
    Button->SetParent(&Popup);
    Button->SetAnchors(Anchors);
    return Button;
  };
  MakeButton("Previous", "PreviousButton", &TBoardHighlight::PreviousButtonClick, Gap, {akLeft, akBottom});
  // Anchored to the bottom only, Next stays centred when the popup is resized.
  MakeButton("Next", "NextButton", &TBoardHighlight::NextButtonClick, (CW - ButtonWidth) / 2, {akBottom});
  TButton* Done =
      MakeButton("Done", "DoneButton", &TBoardHighlight::DoneButtonClick, CW - DoneFromRight, {akRight, akBottom});

  const int M = PopupMemoHeight();
  auto* Memo = new TMemo(&Popup);
  Memo->SetName("StatusMemo");
  Memo->SetBounds(Gap, Done->Top() - Gap - M, CW - 2 * Gap, M);
  Memo->SetReadOnly(true);
  Memo->SetScrollBars(ssVertical);
  Memo->SetText("");  // the name must not show as text
  Memo->SetParent(&Popup);
  Memo->SetAnchors({akLeft, akTop, akRight, akBottom});
  if (FRadioPanel) {
    Memo->Lines().Assign(FRadioPanel->Lines());
    FRadioPanel->SetStatusMemo(Memo);
  }
  return Done;
}

void TBoardHighlight::ShowNewPopup(TPopupForm& Popup, TButton& Done) {
  auto Token = AliveToken();
  Popup.ShowForm();
  if (Token.expired() || !Popup.Visible()) return;
  // A panel that cannot take the focus (disabled by its description) leaves it to Done.
  TWinControl* Target = FRadioPanel ? static_cast<TWinControl*>(FRadioPanel) : &Done;
  if (!Target->CanFocus()) Target = &Done;
  if (Target->CanFocus()) Popup.FocusControl(Target);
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
      const TBoardHighlight* H = AsExactBoardHighlight(Parent()->Controls(I));
      if (!H || H == this) continue;
      if (H->FRadioPanel == Value && (H->FTitle != FTitle || H->FHighlightType != FHighlightType)) return;
    }
  }
  FRadioPanel = Value;
  // The panel goes with the popup window it is moved into, which the ring that built it owns.
  FreeNotification(Value);
}
