// TBoardHighlight: the ring itself (its settings and its three looks, made before its first
// paint from what lies beneath it), how it answers the mouse and repeats every change on its
// linked highlights, its popup window, and its entry in the main menu with the popup's Previous
// and Next.
#include "boardview/BoardHighlight.h"

#include <algorithm>

#include "boardview/BlendRing.h"
#include "boardview/BoardImage.h"
#include "boardview/PopupForm.h"
#include "boardview/RadioPanel.h"
#include "boardview/TitleText.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/StatusBar.h"

TBoardHighlight::TBoardHighlight(TComponent* AOwner) : TGraphicControl(AOwner) {
  IncludeStyle(csReplicatable);
  SetWidth(65);
  SetHeight(65);
  FIdleBitmap = std::make_unique<TBitmap>();
  FIdleBitmap->SetPixelFormat(pf32bit);
  FHotActiveBitmap = std::make_unique<TBitmap>();
  FHotActiveBitmap->SetPixelFormat(pf32bit);
  FHotBitmap = std::make_unique<TBitmap>();
  FHotBitmap->SetPixelFormat(pf32bit);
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
  FIdleBitmap.reset();
  FHotActiveBitmap.reset();
  FHotBitmap.reset();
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
  for (TBitmap* B : {FIdleBitmap.get(), FHotActiveBitmap.get(), FHotBitmap.get()}) {
    B->SetWidth(W);
    B->SetHeight(H);
  }
  // The three looks share one shape; working it out once saves two thirds of the work.
  const TRingProfile Profile(W - 1, H - 1);
  // What lies beneath the ring: the board's face and every ring that paints before this one, as
  // they look now. The parent paints it afresh into the ring's own bitmap, whole, whatever part of
  // the window this paint covers.
  if (Parent()) Parent()->PaintBeneath(*this, *FIdleBitmap);
  TBitmap Beneath;
  Beneath.Assign(*FIdleBitmap);
  FHotActiveBitmap->Assign(*FIdleBitmap);
  FHotBitmap->Assign(*FIdleBitmap);
  struct TLook {
    TBitmap* Bitmap;
    float Strength;
    bool WhiteCore;
  };
  for (const TLook& L : {TLook{FIdleBitmap.get(), FIdleStrength, false},
                         TLook{FHotActiveBitmap.get(), FHotActiveStrength, true},
                         TLook{FHotBitmap.get(), FHotStrength, false}})
    BlendRing(L.Bitmap, Profile, L.Strength, FRingColor, L.WhiteCore);
  const size_t Count = size_t(W) * size_t(H);
  FOwnMask.assign(Count, false);
  const uint32_t* Under = Beneath.Pixels();
  const uint32_t* Idle = FIdleBitmap->Pixels();
  const uint32_t* Hot = FHotBitmap->Pixels();
  const uint32_t* HotActive = FHotActiveBitmap->Pixels();
  // Colours only: a pixel's top byte is no part of what it shows.
  auto Differs = [](uint32_t A, uint32_t B) { return ((A ^ B) & 0x00FFFFFF) != 0; };
  for (size_t I = 0; I < Count; ++I)
    FOwnMask[I] = Differs(Idle[I], Under[I]) || Differs(Hot[I], Under[I]) || Differs(HotActive[I], Under[I]);
}

void TBoardHighlight::Prepare() {
  RenderStateBitmaps();
  if (Parent() && Parent()->ClassNameIs("TBoardImage")) {
    FMainMenu = static_cast<TBoardImage*>(Parent())->Menu();
    if (FMainMenu) FreeNotification(FMainMenu);
    AddMenuEntries();
  } else {
    FMainMenu = nullptr;
  }
}

bool TBoardHighlight::OwnsPixel(TPoint P) const {
  if (P.X < 0 || P.Y < 0 || P.X >= Width() || P.Y >= Height()) return false;
  const int W = FIdleBitmap->Width(), H = FIdleBitmap->Height();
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

const TBitmap& TBoardHighlight::CurrentLook() const {
  if (FMouseIn && FActive) return *FHotActiveBitmap;
  if (FMouseIn || FActive) return *FHotBitmap;
  return *FIdleBitmap;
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
  MaskedCopy(Canvas(), 0, 0, CurrentLook(), FOwnMask);
}

TWinControl* TBoardHighlight::BoardParent() const {
  return (Parent() && Parent()->ClassNameIs("TBoardImage")) ? Parent() : nullptr;
}

bool TBoardHighlight::IsLinkedTo(const TControl* Other) const {
  if (!Other || !Other->ClassNameIs("TBoardHighlight")) return false;
  auto* H = static_cast<const TBoardHighlight*>(Other);
  return H->FTitle == FTitle && H->FHighlightType == FHighlightType;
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

// ---------------------------------------------------------------------------------------------
// The popup window and the explanation panel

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

  Popup->KeepOnScreen();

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
      if (H->FRadioPanel == Value && (H->FTitle != FTitle || H->FHighlightType != FHighlightType)) return;
    }
  }
  FRadioPanel = Value;
  // The panel goes with the popup window it is moved into, which the ring that built it owns.
  FreeNotification(Value);
}

// ---------------------------------------------------------------------------------------------
// The menu entry, its check mark, and Previous and Next

namespace {

struct THeading {
  const char* Caption;
  const char* NamePrefix;
  std::vector<std::string> InsertBefore;
};

// The headings stand Settings, Calibration, Options, directly before "&Help", whatever the
// order in which they are made.
const THeading& HeadingOf(THighlightType Type) {
  static const THeading Options{"&Options", "Options", {"&Help"}};
  static const THeading Settings{"&Settings", "Settings", {"&Calibration", "&Options", "&Help"}};
  static const THeading Calibration{"&Calibration", "Calibration", {"&Options", "&Help"}};
  switch (Type) {
    case htOptions: return Options;
    case htCalibration: return Calibration;
    default: return Settings;
  }
}

}  // namespace

std::string TBoardHighlight::HeadingCaption() const { return HeadingOf(FHighlightType).Caption; }

TMenuItem* TBoardHighlight::FindMenuEntry(TMenuItem** Heading) const {
  if (!FMainMenu) return nullptr;
  const std::string HC = HeadingCaption();
  TMenuItem* Root = FMainMenu->Items();
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem* H = Root->Items(I);
    if (H->Caption() != HC) continue;
    for (int J = 0; J < H->Count(); ++J)
      if (H->Items(J)->Caption() == FTitle) {
        if (Heading) *Heading = H;
        return H->Items(J);
      }
  }
  return nullptr;
}

int TBoardHighlight::GroupPlace(const std::string& Title) const {
  if (!Parent()) return -1;
  const std::string Heading = HeadingOf(FHighlightType).Caption;
  for (int I = 0; I < Parent()->ControlCount(); ++I) {
    const TControl* C = Parent()->Controls(I);
    if (!C->ClassNameIs("TBoardHighlight")) continue;
    auto* R = static_cast<const TBoardHighlight*>(C);
    if (R->FTitle == Title && R->HeadingCaption() == Heading) return I;
  }
  return -1;
}

void TBoardHighlight::AddMenuEntries() {
  if (!FMainMenu) return;
  const THeading& Kind = HeadingOf(FHighlightType);
  TComponent* Owner = FMainMenu->Owner();
  TMenuItem* Root = FMainMenu->Items();
  auto MakeEntry = [&](TMenuItem* Heading) {
    auto* Entry = new TMenuItem(Owner);
    Entry->SetCaption(FTitle);
    // A Title without letters gives no identifier; such an entry is named as the platform names
    // items without one, "N" and a number.
    Entry->SetName(UniqueComponentName(Owner, FTitleIdent.empty() ? std::string("N") : FTitleIdent));
    Entry->OnClick = [this](TObject* Sender) { MenuEntryClick(Sender); };
    FMenuEntry = Entry;
    // Entries stand in the order of their groups' first rings on the board, which is the order
    // one paint of the whole board makes them in, even when the board is painted a band at a
    // time and a ring lower on the list comes first. Entries of other origins keep their places.
    const int Mine = GroupPlace(FTitle);
    int Place = Heading->Count();
    for (int J = 0; J < Heading->Count(); ++J)
      if (const int Theirs = GroupPlace(Heading->Items(J)->Caption()); Theirs >= 0 && Theirs > Mine) {
        Place = J;
        break;
      }
    Heading->Insert(Place, Entry);
  };
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem* Heading = Root->Items(I);
    if (Heading->Caption() != Kind.Caption) continue;
    for (int J = 0; J < Heading->Count(); ++J)
      if (Heading->Items(J)->Caption() == FTitle) return;  // the group lists this Title already
    if (!FTitle.empty()) MakeEntry(Heading);
    return;
  }
  auto* Heading = new TMenuItem(Owner);
  Heading->SetCaption(Kind.Caption);
  Heading->SetName(UniqueComponentName(Owner, Kind.NamePrefix));
  int Place = Root->Count();
  for (int I = 0; I < Root->Count(); ++I) {
    const std::string& C = Root->Items(I)->Caption();
    if (std::find(Kind.InsertBefore.begin(), Kind.InsertBefore.end(), C) != Kind.InsertBefore.end()) {
      Place = I;
      break;
    }
  }
  Root->Insert(Place, Heading);
  if (!FTitle.empty()) MakeEntry(Heading);
}

void TBoardHighlight::SetMenuCheck(bool Value) {
  if (!FMainMenu) return;
  if (TMenuItem* Entry = FindMenuEntry()) Entry->SetChecked(Value);
  // The check mark is the group's checked state.
  NotifyAccessible(this, aeStatesChanged);
  ForEachLinked([this](TBoardHighlight* H) {
    if (H != this) NotifyAccessible(H, aeStatesChanged);
  });
}

void TBoardHighlight::MenuEntryClick(TObject* Sender) {
  auto Token = AliveToken();
  if (Sender && Sender->ClassNameIs("TMenuItem") && static_cast<TMenuItem*>(Sender)->Checked()) {
    if (FPopup) {
      FPopup->Close();
      return;
    }
    // The group's popup was built by another ring of the group: close it through that ring.
    TWinControl* Board = BoardParent();
    if (!Board) return;
    const int N = Board->ControlCount();
    for (int I = 0; I < N; ++I) {
      TControl* C = Board->Controls(I);
      if (C && IsLinkedTo(C) && static_cast<TBoardHighlight*>(C)->FPopup)
        static_cast<TBoardHighlight*>(C)->MenuEntryClick(Sender);
      if (Token.expired()) return;
    }
    return;
  }
  Perform(CM_MOUSEENTER, 0, 0);
  if (Token.expired()) return;
  PinLinked();
  if (Token.expired()) return;
  Perform(CM_MOUSELEAVE, 0, 0);
}

static void Navigate(TBoardHighlight* Ring, int Step) {
  if (!Ring->MainMenu()) return;
  TMenuItem* Heading = nullptr;
  TMenuItem* Entry = Ring->FindMenuEntry(&Heading);
  if (!Entry) return;  // no entry: the popup stays open
  const int N = Heading->Count();
  const int J = Heading->IndexOf(Entry);
  const int K = Step < 0 ? (J == 0 ? N - 1 : J - 1) : (J == N - 1 ? 0 : J + 1);
  TMenuItem* Target = Heading->Items(K);
  // An item not made by a ring (it has no click handler) leads nowhere: nothing changes.
  if (!Target->OnClick) return;
  TWeakRef<TMenuItem> TargetRef(Target);
  auto Token = Ring->AliveToken();
  if (Ring->Popup()) Ring->Popup()->Close();
  if (Token.expired() || !TargetRef.Get()) return;
  // Handing the ring, not the menu item, makes the target always take its open path.
  TNotifyEvent Handler = TargetRef->OnClick;
  Handler(Ring);
}

void TBoardHighlight::PreviousButtonClick(TObject*) { Navigate(this, -1); }
void TBoardHighlight::NextButtonClick(TObject*) { Navigate(this, +1); }
