// TBoardHighlight: the ring itself (its settings and its three looks, made before its first
// paint from what lies beneath it), and how it answers the mouse and repeats every change on its
// linked highlights. Its popup window is RingPopup.cpp's, its menu entry with the popup's
// Previous and Next RingMenu.cpp's.
#include "boardview/BoardHighlight.h"

#include <algorithm>

#include "boardview/BlendRing.h"
#include "boardview/BoardImage.h"
#include "boardview/ExactClass.h"
#include "boardview/PopupForm.h"
#include "boardview/RadioPanel.h"
#include "boardview/TitleText.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/widgets/Menus.h"

namespace {

// The shapes of the last two ring sizes: the rings of a group are mostly of one size, and their
// looks are made again together whenever the group lights up or goes out. A reference is good
// until the next call.
const TRingProfile& ProfileOf(int MaxX, int MaxY) {
  struct TSlot {
    int MaxX = 0, MaxY = 0;
    std::unique_ptr<TRingProfile> Profile;
  };
  static TSlot Slots[2];
  static int Next = 0;
  for (TSlot& S : Slots)
    if (S.Profile && S.MaxX == MaxX && S.MaxY == MaxY) return *S.Profile;
  TSlot& S = Slots[Next];
  Next = (Next + 1) % 2;
  S.Profile = std::make_unique<TRingProfile>(MaxX, MaxY);
  S.MaxX = MaxX;
  S.MaxY = MaxY;
  return *S.Profile;
}

}  // namespace

TBoardHighlight::TBoardHighlight(TComponent* AOwner) : TGraphicControl(AOwner) {
  IncludeStyle(csReplicatable);
  SetWidth(65);
  SetHeight(65);
  FBeneath = std::make_unique<TBitmap>();
  FBeneath->SetPixelFormat(pf32bit);
  // The field still holds htOptions (zero) here, so the writer stores the yellow values.
  SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() {
  // The group's entry calls the ring that made it: a linked ring that stays takes it over, and
  // with none left it goes.
  if (TMenuItem* Entry = FMenuEntry.Get()) {
    TBoardHighlight* Heir = nullptr;
    if (TWinControl* Board = BoardParent(); Board && !Board->InState(csDestroying))
      for (int I = 0; I < Board->ControlCount() && !Heir; ++I)
        if (TControl* C = Board->Controls(I); C != this && IsLinkedTo(C)) Heir = static_cast<TBoardHighlight*>(C);
    if (Heir) {
      Entry->OnClick = [Heir](TObject* Sender) { Heir->MenuEntryClick(Sender); };
      Heir->FMenuEntry = Entry;
    } else {
      delete Entry;
    }
  }
  for (std::unique_ptr<TBitmap>& L : FLooks) L.reset();
  FBeneath.reset();
}

void TBoardHighlight::Notification(TComponent* Component, bool Inserting) {
  TGraphicControl::Notification(Component, Inserting);
  if (Inserting) return;
  if (Component == FRadioPanel) FRadioPanel = nullptr;
  if (Component == FMainMenu) FMainMenu = nullptr;
}

void TBoardHighlight::SetHighlightType(THighlightType Value) {
  if (Value == FHighlightType) return;
  FHighlightType = Value;
  switch (Value) {
    case htOptions:
      FRingColor = 0x00FF0000;
      FIdleStrength = 0.25f;
      FHotStrength = 0.5f;
      FHotActiveStrength = 1.0f;
      break;
    case htSettings:
      FRingColor = 0x0000FFFF;
      FIdleStrength = 0.5f;
      FHotStrength = 0.75f;
      FHotActiveStrength = 1.0f;
      break;
    case htCalibration:
      FRingColor = 0x000000FF;
      FIdleStrength = 0.5f;
      FHotStrength = 0.75f;
      FHotActiveStrength = 1.0f;
      break;
    default:
      break;  // an unknown kind keeps the colour and strengths it had
  }
  Invalidate();
}

TDeviceScale TBoardHighlight::CurrentScale() const {
  const TForm* F = GetParentForm();
  return F ? F->DeviceScale() : TDeviceScale{};
}

void TBoardHighlight::RenderStateBitmaps() {
  // The ring's device pixels: those of its logical cells where it stands on the window.
  FLooksScale = CurrentScale();
  FLooksAt = SurfaceOrigin();
  const TRect Device = FLooksScale.Rect(Bounds(FLooksAt.X, FLooksAt.Y, Width(), Height()));
  const int W = std::max(0, Device.Width()), H = std::max(0, Device.Height());
  FBeneath->SetWidth(W);
  FBeneath->SetHeight(H);
  FLooksColor = FRingColor;
  FLooksStrength[lkIdle] = FIdleStrength;
  FLooksStrength[lkHot] = FHotStrength;
  FLooksStrength[lkHotActive] = FHotActiveStrength;
  // What lies beneath the ring: the board's face and every ring that paints before this one, as
  // they look now. The parent paints it afresh into the ring's own bitmap, whole, whatever part of
  // the window this paint covers.
  if (Parent()) Parent()->PaintBeneath(*this, *FBeneath);
  // The three looks share one shape; working it out once saves two thirds of the work. Each is
  // made once here, for the pixels the ring owns; the one shown now is kept, into the bitmap it
  // had (a test may hold it).
  const TRingProfile& Profile = ProfileOf(W - 1, H - 1);
  const TLookKind Shown = CurrentKind();
  const size_t Count = size_t(W) * size_t(H);
  FOwnMask.assign(Count, false);
  const uint32_t* Under = FBeneath->Pixels();
  // Colours only: a pixel's top byte is no part of what it shows.
  auto Differs = [](uint32_t A, uint32_t B) { return ((A ^ B) & 0x00FFFFFF) != 0; };
  TBitmap Other;
  for (TLookKind Kind : {lkIdle, lkHotActive, lkHot}) {
    if (Kind == Shown && !FLooks[Kind]) FLooks[Kind] = std::make_unique<TBitmap>();
    TBitmap& Into = Kind == Shown ? *FLooks[Kind] : Other;
    MakeLook(Kind, Profile, Into);
    const uint32_t* L = Into.Pixels();
    for (size_t I = 0; I < Count; ++I)
      if (Differs(L[I], Under[I])) FOwnMask[I] = true;
  }
  KeepOnly(Shown);
  FShownKind = FShownBefore = Shown;
}

void TBoardHighlight::MakeLook(TLookKind Kind, const TRingProfile& Profile, TBitmap& Into) const {
  Into.Assign(*FBeneath);
  BlendRing(&Into, Profile, FLooksStrength[Kind], FLooksColor, Kind == lkHotActive);
}

const TBitmap& TBoardHighlight::Look(TLookKind Kind) const {
  if (!FLooks[Kind]) {
    auto Made = std::make_unique<TBitmap>();
    MakeLook(Kind, ProfileOf(FBeneath->Width() - 1, FBeneath->Height() - 1), *Made);
    FLooks[Kind] = std::move(Made);
  }
  return *FLooks[Kind];
}

void TBoardHighlight::ShowingLook(TLookKind Kind) {
  if (Kind == FShownKind) return;
  FShownBefore = FShownKind;
  FShownKind = Kind;
  for (int K = 0; K < LookKinds; ++K)
    if (K != FShownKind && K != FShownBefore) FLooks[K].reset();
}

void TBoardHighlight::KeepOnly(TLookKind Kind) const {
  for (int K = 0; K < LookKinds; ++K)
    if (K != Kind) FLooks[K].reset();
}

void TBoardHighlight::Prepare() {
  RenderStateBitmaps();
  if (TBoardImage* Board = AsExactBoardImage(Parent())) {
    FMainMenu = Board->Menu();
    if (FMainMenu) FreeNotification(FMainMenu);
    AddMenuEntries();
  } else {
    FMainMenu = nullptr;
  }
}

bool TBoardHighlight::OwnsPixel(TPoint P) const {
  if (P.X < 0 || P.Y < 0 || P.X >= Width() || P.Y >= Height()) return false;
  const int W = FBeneath->Width(), H = FBeneath->Height();
  // The device cell of P within the looks.
  const TDeviceScale& S = FLooksScale;
  const int Left = S.Edge(FLooksAt.X + P.X) - S.Edge(FLooksAt.X), Top = S.Edge(FLooksAt.Y + P.Y) - S.Edge(FLooksAt.Y);
  const int Right = std::min(W, S.Edge(FLooksAt.X + P.X + 1) - S.Edge(FLooksAt.X));
  const int Bottom = std::min(H, S.Edge(FLooksAt.Y + P.Y + 1) - S.Edge(FLooksAt.Y));
  for (int Y = Top; Y < Bottom; ++Y)
    for (int X = Left; X < Right; ++X) {
      const size_t At = size_t(Y) * size_t(W) + size_t(X);
      if (At < FOwnMask.size() && FOwnMask[At]) return true;
    }
  return false;
}

TBoardHighlight::TLookKind TBoardHighlight::CurrentKind() const {
  if (FMouseIn && FActive) return lkHotActive;
  if (FMouseIn || FActive) return lkHot;
  return lkIdle;
}

void TBoardHighlight::LayOut() {
  // Before its first paint the ring makes its looks and lists itself in the menu.
  if (!FPrepared) {
    Prepare();  // should it fail, the next layout step tries again
    FPrepared = true;
  } else if (CurrentScale().Factor != FLooksScale.Factor) {
    // The screen's factor changed: the same looks at the new device size, from what lies
    // beneath there. The menu entry stays.
    RenderStateBitmaps();
  }
}

void TBoardHighlight::Paint() {
  // Where a look equals what lay beneath, what lies beneath now shows through: the board, or a
  // ring that was in front of this one when its looks were made.
  const TLookKind Kind = CurrentKind();
  const TBitmap& Shown = Look(Kind);
  ShowingLook(Kind);
  MaskedCopy(Canvas(), 0, 0, Shown, FOwnMask);
}

TWinControl* TBoardHighlight::BoardParent() const {
  return AsExactBoardImage(Parent());
}

bool TBoardHighlight::IsLinkedTo(const TControl* Other) const {
  const TBoardHighlight* H = AsExactBoardHighlight(Other);
  return H && H->FTitle == FTitle && H->FHighlightType == FHighlightType;
}

void TBoardHighlight::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    default: TGraphicControl::WndProc(Message);
  }
}

// ---------------------------------------------------------------------------------------------
// The mouse, the popup's activation, and the linked highlights

void TBoardHighlight::CMMouseEnter(TMessage& Message) {
  if (FMouseIn) return;
  FMouseIn = true;
  Invalidate();
  NotifyAccessible(this, aeStatesChanged);
  auto Token = AliveToken();
  if (FCreatePopup) ShowPopup();
  if (Token.expired() || Message.WParam == 1) return;
  ForEachLinked([](TBoardHighlight* H) { H->Perform(CM_MOUSEENTER, 1, 0); });
}

void TBoardHighlight::CMMouseLeave(TMessage& Message) {
  if (!FMouseIn) return;
  auto Token = AliveToken();
  if (FPopup && !FPinned) {
    TPoint P = Screen->CursorPos();
    P = {P.X - FPopup->Left(), P.Y - FPopup->Top()};
    if (PtInRect(Rect(0, 0, FPopup->Width(), FPopup->Height()), P)) {
      // The mouse went into the popup: it stays, and closes itself when the mouse leaves it.
      FPopup->SetCloseOnLeave(true);
      PinLinked();
    } else {
      FPopup->Close();
    }
  }
  // FMouseIn stays set while the popup is open; closing the popup clears it.
  if (Token.expired() || Message.WParam == 1) return;
  ForEachLinked([](TBoardHighlight* H) { H->Perform(CM_MOUSELEAVE, 1, 0); });
}

void TBoardHighlight::Click() {
  auto Token = AliveToken();
  TGraphicControl::Click();
  if (Token.expired()) return;
  // A ring clicked while it is not lit never had the mouse entry the click stands on: its popup
  // was closed while the mouse stayed on it (from the keyboard, the close box, or the popup
  // leaving under a held button), and no new entry comes while the mouse does not move off.
  // The click takes the entry first, so the group lights and its popup shows the way hovering
  // shows it; pinning it then keeps the rings lit exactly as long as the popup is open.
  if (!FMouseIn) {
    Perform(CM_MOUSEENTER, 0, 0);
    if (Token.expired()) return;
  }
  PinLinked();
}

void TBoardHighlight::PinLinked() {
  if (FPopup) {
    FPinned = true;
    SetMenuCheck(true);
  }
  ForEachLinked([](TBoardHighlight* H) { H->PinPopup(); });
}

void TBoardHighlight::PinPopup() {
  if (!FPopup) return;
  FPinned = true;
  SetMenuCheck(true);
  // Focusing a hidden window is refused; a hidden popup is shown again instead. Click lights the
  // group and shows the popup before it pins, so this only guards callers that do not.
  if (!FPopup->Visible()) FPopup->ShowForm();
  FPopup->SetFocus();
}

void TBoardHighlight::SetActive(bool Active) { SetActiveState(Active, true); }

void TBoardHighlight::SetActiveState(bool Active, bool Propagate) {
  FActive = Active;
  BringToFront();
  Invalidate();
  TWinControl* Board = BoardParent();
  if (!Propagate || !Board) return;
  int N = Board->ControlCount();
  int I = 0;
  while (I < N) {
    TControl* C = Board->Controls(I);
    if (C && C != this && IsLinkedTo(C)) {
      // C moves to the end of the list; the next child slides into index I.
      static_cast<TBoardHighlight*>(C)->SetActiveState(Active, false);
      --N;
    } else {
      ++I;
    }
  }
}

void TBoardHighlight::ClearHover() {
  FMouseIn = false;
  Invalidate();
  NotifyAccessible(this, aeStatesChanged);
}

void TBoardHighlight::SetTitle(const std::string& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
  FPlainTitle = StripAmpersands(Value);
  FTitleIdent = MakeIdent(Value);
}
