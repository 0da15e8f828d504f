#include "boardview/BoardImage.h"

#include <cmath>
#include <cstdlib>

#include "boardview/BoardHighlight.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/PopupMenu.h"

TBoardImage::TBoardImage(TComponent* AOwner) : TCustomPanel(AOwner), FPicture(std::make_unique<TPicture>()) {
  FPicture->OnChange = [this](TObject* Sender) { PictureUpdated(Sender); };
  SetHeight(105);
  SetWidth(105);
  FAspect = 1.0;
  SetAutoSize(true);
  FScale = true;
  FMenu = nullptr;
  FCenterOnForm = true;
  FPlaced = false;
}

TBoardImage::~TBoardImage() {
  // The handler captures this, so it is unhooked before the picture goes: a change raised during
  // destruction must not reach PictureUpdated.
  FPicture->OnChange = nullptr;
  FPicture.reset();
}

void TBoardImage::SetPicture(const TPicture& Value) { FPicture->Assign(Value); }

void TBoardImage::SetMenu(TMainMenu* Value) {
  FMenu = Value;
  if (Value) FreeNotification(Value);
}

void TBoardImage::SetFirst(TBoardHighlight* Value) {
  FFirst = Value;
  if (Value) FreeNotification(Value);
}

void TBoardImage::Notification(TComponent* Component, bool Inserting) {
  TCustomPanel::Notification(Component, Inserting);
  if (Inserting) return;
  // Only the current references are compared, so a notice from a menu or ring replaced earlier
  // changes nothing.
  if (Component == FFirst) FFirst = nullptr;
  if (Component == FMenu) FMenu = nullptr;
}

void TBoardImage::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  PictureUpdated(this);
}

void TBoardImage::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  PictureUpdated(this);
}

void TBoardImage::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  PictureUpdated(this);
}

void TBoardImage::SetScale(bool Value) {
  if (Value == FScale) return;
  FScale = Value;
  PictureUpdated(this);
}

bool TBoardImage::CanAutoSize(int& NewWidth, int& NewHeight) {
  if (!FPicture) return true;  // still being built
  if (Align() == alNone || Align() == alLeft || Align() == alRight) NewWidth = FPicture->Width();
  if (Align() == alNone || Align() == alTop || Align() == alBottom) NewHeight = FPicture->Height();
  return true;
}

void TBoardImage::SetAutoSize(bool Value) {
  // Not the windowed control's fit, which would move the rings so that the topmost and leftmost
  // sit at 0: the plain control's rule asks CanAutoSize for the picture's size.
  TControl::SetAutoSize(Value);
}

const TPalette* TBoardImage::GetPalette() const {
  TGraphic* G = FPicture->Graphic();
  return G ? G->Palette() : nullptr;
}

void TBoardImage::PictureUpdated(TObject*) {
  TGraphic* G = FPicture->Graphic();
  try {
    int W = FPicture->Width(), H = FPicture->Height();
    if (W > 0 && H > 0) FAspect = double(H) / double(W);
  } catch (...) {
    FAspect = 1.0;
  }
  if (AutoSize() && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  if (G) {
    if (!G->Is<TMetafile>() && !G->Is<TIcon>()) G->SetTransparent(FTransparent);
    if (!G->Transparent() && (FStretch || (G->Width() >= Width() && G->Height() >= Height())))
      IncludeStyle(csOpaque);
    else
      ExcludeStyle(csOpaque);
    if (AnnouncePalette() && FDrawing) Update();
  } else {
    ExcludeStyle(csOpaque);
  }
  if (!FDrawing) Invalidate();
}

bool TBoardImage::AnnouncePalette() {
  TGraphic* G = FPicture->Graphic();
  if (!Visible() || InState(csLoading) || !G || !G->PaletteModified()) return false;
  if (!G->Palette()) {
    G->SetPaletteModified(false);
    return false;
  }
  TForm* F = GetParentForm();
  if (F && Screen && Screen->ActiveForm() == F && Application) {
    if (FDrawing) F->Perform(WM_QUERYNEWPALETTE, 0, 0);
    else Application->PostMessage(F->Handle(), WM_QUERYNEWPALETTE, 0, 0);
    // Cleared only once announced; while the form is not active the flag stays set, so a later
    // call can still announce the palette.
    G->SetPaletteModified(false);
    return true;
  }
  return false;
}

TRect TBoardImage::DrawingRect() const {
  if (FStretch) return ClientRect();
  int PW = FPicture->Width(), PH = FPicture->Height();
  if (FCenter) return Bounds((Width() - PW) / 2, (Height() - PH) / 2, PW, PH);
  return Bounds(0, 0, PW, PH);
}

void TBoardImage::LayOut() {
  // The place the description gave is recorded before the first centring, once.
  if (!FPlaced) {
    FDesignLeft = Left();
    FDesignTop = Top();
    FPlaced = true;
  }
  // Before every paint; a place equal to the present one changes nothing.
  if (FCenterOnForm && Parent()) {
    SetLeft((Parent()->Width() - Width()) / 2);
    SetTop((Parent()->Height() - Height()) / 2);
  }
}

void TBoardImage::Paint() {
  TCanvas& C = Canvas();
  struct TRestore {
    bool& Flag;
    bool Saved;
    ~TRestore() { Flag = Saved; }
  } Restore{FDrawing, FDrawing};
  FDrawing = true;
  C.StretchDraw(DrawingRect(), FPicture->Graphic());
}

TPopupMenu* TBoardImage::PopupMenu() const { return FPopupMenu.Get(); }
void TBoardImage::SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

bool TBoardImage::SecondPress(TPoint P) {
  const int64_t Now = Application ? Application->Now() : 0;
  // Presses at 1000 ms on (10, 10) and 1400 ms on (12, 9) make a pair. One that is too late or too
  // far off becomes the new first press.
  const bool Second = FFirstPressKept && Now - FFirstPressAt <= DoubleClickTime &&
                      std::abs(P.X - FFirstPressPos.X) <= DoubleClickSlop &&
                      std::abs(P.Y - FFirstPressPos.Y) <= DoubleClickSlop;
  // A double click ends the pair; the press after it starts a new one.
  FFirstPressKept = !Second;
  FFirstPressAt = Now;
  FFirstPressPos = P;
  return Second;
}

void TBoardImage::MouseInput(TMouseInput& Input) {
  if (Input.Action == maPress) {
    // Any other press in between breaks a pair of left presses.
    if (Input.Button != mbLeft) {
      FFirstPressKept = false;
    } else if (SecondPress(Input.Local)) {
      // As the platform delivers a double click: no click of its own, the handler before the
      // press.
      auto Token = AliveToken();
      Input.Handled = true;
      if (HasStyle(csCaptureMouse)) SetMouseCapture(true);
      if (OnDblClick) OnDblClick(this);
      if (Token.expired()) return;
      MouseDown(mbLeft, Input.Shift | ssDouble, Input.Local.X, Input.Local.Y);
      return;
    }
  }
  if (Input.Action == maRelease && Input.Button == mbRight) {
    auto Token = AliveToken();
    TCustomPanel::MouseInput(Input);
    if (Token.expired()) return;
    // After the release, as the platform's context-menu message comes: the menu opens at the
    // cursor.
    if (TPopupMenu* Menu = FPopupMenu.Get(); Menu && Menu->AutoPopup()) {
      const TPoint At = ClientToScreen(Input.Local);
      Menu->Popup(At.X, At.Y);
    }
    return;
  }
  TCustomPanel::MouseInput(Input);
}

void TBoardImage::WndProc(TMessage& Message) {
  if (Message.Msg == WM_STARTTOUR) {
    // The tour acts as a mouse entry, a click and a mouse exit on the First ring, each called
    // directly with the very message this control received.
    if (TBoardHighlight* Ring = FFirst) {
      TMessageLog* Log = Application ? Application->Log() : nullptr;
      auto Token = Ring->AliveToken();
      if (Log) Log->Record(Ring, {CM_MOUSEENTER, Message.WParam, Message.LParam, 0}, dkDirect);
      Ring->CMMouseEnter(Message);
      if (Token.expired()) return;
      Ring->Click();
      if (Token.expired()) return;
      if (Log) Log->Record(Ring, {CM_MOUSELEAVE, Message.WParam, Message.LParam, 0}, dkDirect);
      Ring->CMMouseLeave(Message);
    }
    return;
  }
  TCustomPanel::WndProc(Message);
}
