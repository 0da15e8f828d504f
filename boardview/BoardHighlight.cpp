// The ring itself: its construction and settings, its three looks made from the photograph at
// its first paint, painting, and which rings are linked to it. Mouse and popup behaviour, the
// menu entry and the popup window live in HighlightBehaviour, HighlightMenu and HighlightPopup.
#include "boardview/BoardHighlight.h"

#include "boardview/BlendRing.h"
#include "boardview/BoardImage.h"
#include "boardview/PopupForm.h"
#include "boardview/RadioPanel.h"
#include "toolkit/controls/Application.h"
#include "toolkit/widgets/Menus.h"

TBoardHighlight::TBoardHighlight(TComponent* AOwner) : TGraphicControl(AOwner) {
  IncludeStyle(csReplicatable);
  SetWidth(65);
  SetHeight(65);
  FMouseIn = false;
  FPrepared = false;
  FPopup = nullptr;
  FMainMenu = nullptr;
  FCreatePopup = true;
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

void TBoardHighlight::RenderStateBitmaps() {
  for (TBitmap* B : {FIdleBitmap.get(), FHotActiveBitmap.get(), FHotBitmap.get()}) {
    B->SetWidth(Width());
    B->SetHeight(Height());
  }
  // The three looks share one shape; working it out once saves two thirds of the work.
  const TRingProfile Profile(Width() - 1, Height() - 1);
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
  FOwnRuns.clear();
  for (int Y = 0; Y < Height(); ++Y) {
    int Start = -1;
    for (int X = 0; X <= Width(); ++X) {
      const bool Own = X < Width() && (FIdleBitmap->GetPixel(X, Y) != Beneath.GetPixel(X, Y) ||
                                      FHotBitmap->GetPixel(X, Y) != Beneath.GetPixel(X, Y) ||
                                      FHotActiveBitmap->GetPixel(X, Y) != Beneath.GetPixel(X, Y));
      if (Own && Start < 0) Start = X;
      if (!Own && Start >= 0) {
        FOwnRuns.push_back({Y, Start, X});
        Start = -1;
      }
    }
  }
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
  for (const TOwnRun& R : FOwnRuns)
    if (R.Y == P.Y && P.X >= R.Left && P.X < R.Right) return true;
  return false;
}

const TBitmap& TBoardHighlight::CurrentLook() const {
  if (FMouseIn && FActive) return *FHotActiveBitmap;
  if (FMouseIn || FActive) return *FHotBitmap;
  return *FIdleBitmap;
}

void TBoardHighlight::Paint() {
  if (InState(csDesigning)) {
    RenderStateBitmaps();
  } else if (!FPrepared) {
    Prepare();  // should it fail, the next paint tries again
    FPrepared = true;
  }
  TBitmap& Look = const_cast<TBitmap&>(CurrentLook());
  // Where a look equals what lay beneath, what lies beneath now shows through: the board, or a
  // ring that was in front of this one when its looks were made.
  for (const TOwnRun& R : FOwnRuns) BitBlt(Canvas(), R.Left, R.Y, R.Right - R.Left, 1, Look.Canvas(), R.Left, R.Y, SRCCOPY);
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
