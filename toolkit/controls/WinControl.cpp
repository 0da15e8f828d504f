/*
 * Keeps a control's children and does what depends on their order: aligning, hit-testing, tabbing,
 * laying out and painting. Non-windowed and windowed children live in separate lists, and
 * Controls() presents them as one sequence in paint order, so windowed children lie above the
 * others. A third list holds the windowed children in tab order, independent of the paint order.
 * Resizing or removing a child leads to AlignControls, while painting goes down the tree from
 * PaintTree with a clip that narrows at each level.
 */
#include "toolkit/controls/WinControl.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Bitmap.h"

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  if (Application) FHandle = Application->AllocateHandle(this);
}

TWinControl::~TWinControl() {
  // A windowed control destroys its children, owned by it or not; each child leaves its owner's
  // list as it goes, so the owner will not free it a second time.
  while (ControlCount() > 0) {
    // RemoveControl shortens the list, which is what ends this loop, and clears the child's parent
    // before its destructor runs.
    TControl* Last = Controls(ControlCount() - 1);
    RemoveControl(Last);
    delete Last;
  }
  if (Application && FHandle) Application->ReleaseHandle(FHandle);
}

TControl* TWinControl::Controls(int Index) const {
  int N = (int)FControls.size();
  if (Index < 0 || Index >= ControlCount()) return nullptr;
  // Indexes run through the non-windowed children first: with three of them, index 3 is the first
  // windowed child.
  return Index < N ? FControls[Index] : FWinControls[Index - N];
}

int TWinControl::ControlIndex(const TControl* Control) const {
  for (int I = 0; I < ControlCount(); ++I)
    if (Controls(I) == Control) return I;
  return -1;
}

// A new child goes to the end of its list, so it paints over its siblings there, and a windowed
// one comes last in tab order. Nothing here takes it out of a former parent's lists.
void TWinControl::InsertControl(TControl* Control) {
  Control->FParent = this;
  if (auto* W = dynamic_cast<TWinControl*>(Control)) {
    FWinControls.push_back(W);
    FTabList.push_back(W);
  } else {
    FControls.push_back(Control);
  }
}

void TWinControl::RemoveControl(TControl* Control) {
  if (Control->FParent != this) return;
  // Searched by pointer in every list: a control that is being destroyed no longer answers
  // dynamic_cast as the windowed control it was.
  FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
  FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), Control), FWinControls.end());
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Control), FTabList.end());
  Control->FParent = nullptr;
  // While this control is being destroyed the remaining children are about to go too, so they are
  // not laid out again.
  if (!InState(csDestroying)) AlignControls();
}

// The end of a list is the front. A child moves only within its own list, so a non-windowed one
// cannot rise above a windowed one, and the tab order stays as it was.
void TWinControl::MoveChild(TControl* Control, bool ToFront) {
  auto Move = [&](auto& List, auto* Item) {
    auto It = std::find(List.begin(), List.end(), Item);
    if (It == List.end()) return;
    List.erase(It);
    if (ToFront) List.push_back(Item);
    else List.insert(List.begin(), Item);
  };
  if (auto* W = dynamic_cast<TWinControl*>(Control)) Move(FWinControls, W);
  else Move(FControls, Control);
  Control->Invalidate();
}

// Searches against the paint order, so where children overlap the one on top is found. P is in the
// coordinates the children's bounds use.
TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls) const {
  auto Hit = [&](TControl* C) {
    return C->Visible() && (AllowDisabled || C->Enabled()) && C->BoundsRect().Contains(P);
  };
  if (AllowWinControls)
    for (auto It = FWinControls.rbegin(); It != FWinControls.rend(); ++It)
      if (Hit(*It)) return *It;
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
    if (Hit(*It)) return *It;
  return nullptr;
}

void TWinControl::AlignControls() {
  // Placing a child can lead back here, for instance through a handler that resizes this control.
  // The flag makes such a nested call return at once, so the pass under way isn't disturbed.
  if (FAligning || InState(csDestroying)) return;
  FAligning = true;
  try {
    TRect R = ClientRect();
    auto Place = [&](TAlign A) {
      std::vector<TControl*> List;
      for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (C->Align() == A && C->Visible()) List.push_back(C);
      }
      // Controls of one alignment stack in the order of their present position.
      std::stable_sort(List.begin(), List.end(), [A](TControl* X, TControl* Y) {
        // The child nearest the edge comes first and gets the edge: alBottom and alRight therefore
        // sort by the far side, largest first. Children that tie keep their list order.
        switch (A) {
          case alTop: return X->Top() < Y->Top();
          case alBottom: return X->Top() + X->Height() > Y->Top() + Y->Height();
          case alLeft: return X->Left() < Y->Left();
          case alRight: return X->Left() + X->Width() > Y->Left() + Y->Width();
          default: return false;
        }
      });
      for (TControl* C : List) {
        switch (A) {
          case alTop:
            C->SetBounds(R.Left, R.Top, R.Width(), C->Height());
            // The height is read again after SetBounds, so a child that settled on another height
            // takes exactly the space it occupies.
            R.Top += C->Height();
            break;
          case alBottom:
            C->SetBounds(R.Left, R.Bottom - C->Height(), R.Width(), C->Height());
            R.Bottom -= C->Height();
            break;
          case alLeft:
            C->SetBounds(R.Left, R.Top, C->Width(), R.Height());
            R.Left += C->Width();
            break;
          case alRight:
            C->SetBounds(R.Right - C->Width(), R.Top, C->Width(), R.Height());
            R.Right -= C->Width();
            break;
          case alClient:
            // R is not reduced here, so several alClient children all get the same rectangle.
            C->SetBounds(R.Left, R.Top, R.Width(), R.Height());
            break;
          default: break;
        }
      }
    };
    // The order decides who gets the corners. In a client area of 200 by 100, an alTop child 20
    // high takes the full width, an alLeft child 50 wide then gets the remaining height of 80, and
    // alClient is left with 150 by 80 at (50, 20).
    for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) Place(A);
    int CW = ClientWidth(), CH = ClientHeight();
    for (int I = 0; I < ControlCount(); ++I) Controls(I)->ApplyAnchorRules(CW, CH);
  } catch (...) {
    // Left set, the flag would turn every later call into a no-op.
    FAligning = false;
    throw;
  }
  FAligning = false;
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The old client size has to be read before the inherited call changes it. A mere move leaves it
  // equal, and the children are not aligned again.
  int OldCW = ClientWidth(), OldCH = ClientHeight();
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (ClientWidth() != OldCW || ClientHeight() != OldCH) ResizeChildren(OldCW, OldCH);
}

void TWinControl::ResizeChildren(int, int) { AlignControls(); }

void TWinControl::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  if (Value) FitToChildren();
}

// Shifts the visible children so that their common box starts at (0, 0), then sizes the client
// area to that box. Children at (10, 5) sized 30 by 20 and at (50, 5) sized 20 by 40 have the box
// 10..70 by 5..45; they move by (-10, -5), and the client area becomes 60 by 40.
void TWinControl::FitToChildren() {
  if (ControlCount() == 0) return;
  TRect Box;
  bool First = true;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (!C->Visible()) continue;
    Box = First ? C->BoundsRect() : Box.Union(C->BoundsRect());
    // The corner of a child without width or height is counted separately, so the shift below
    // cannot push it to a negative position.
    if (C->Width() == 0 || C->Height() == 0) {
      Box.Left = std::min(Box.Left, C->Left());
      Box.Top = std::min(Box.Top, C->Top());
    }
    First = false;
  }
  // With no visible child there is no box to fit, and the size stays as it is.
  if (First) return;
  if (Box.Left != 0 || Box.Top != 0)
    for (int I = 0; I < ControlCount(); ++I) {
      TControl* C = Controls(I);
      if (C->Visible()) C->SetBounds(C->Left() - Box.Left, C->Top() - Box.Top, C->Width(), C->Height());
    }
  SetClientSize(Box.Width(), Box.Height());
}

int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  const auto& L = FParent->FTabList;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : int(It - L.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!FParent) return;
  auto& L = FParent->FTabList;
  auto It = std::find(L.begin(), L.end(), this);
  if (It == L.end()) return;
  L.erase(It);
  // The control is already out of the list, so its size is the last valid place. With four
  // controls, 3 puts this one at the end, and so do -1 and 9.
  if (Value < 0 || Value > (int)L.size()) Value = (int)L.size();
  L.insert(L.begin() + Value, this);
}

// One hidden or disabled ancestor is enough to refuse the focus, and so is the lack of a form.
bool TWinControl::CanFocus() const {
  for (const TControl* C = this; C; C = C->Parent())
    if (!C->Visible() || !C->Enabled()) return false;
  return GetParentForm() != nullptr;
}

bool TWinControl::Focused() const {
  TForm* F = GetParentForm();
  return F && Screen && Screen->ActiveForm() == F && Screen->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  if (TForm* F = GetParentForm()) F->FocusControl(this);
}

void TWinControl::KeyDown(uint32_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

// Goes depth first, each control before its children. A hidden or disabled control takes its whole
// subtree out, while one that is merely no tab stop still has its children visited.
void TWinControl::CollectTabStops(std::vector<TWinControl*>& Out) const {
  for (TWinControl* W : FTabList) {
    if (!W->Visible() || !W->Enabled()) continue;
    if (W->TabStop()) Out.push_back(W);
    W->CollectTabStops(Out);
  }
}

TCanvas& TWinControl::Canvas() { return CurrentCanvas(FCanvas); }

void TWinControl::EraseBackground() {
  TCanvas& C = Canvas();
  C.Brush().Color = FColor;
  C.Brush().Style = bsSolid;
  C.FillRect(ClientRect());
}

void TWinControl::Paint() {}

void TWinControl::LayOutTree() {
  if (!FVisible) return;
  // The parent is laid out before its children, so they work from its finished layout.
  LayOut();
  // Children in paint order; the lists are read afresh at each index, since laying a child out
  // may change them (a ring brought to the front moves to the end).
  for (size_t I = 0; I < FControls.size(); ++I)
    if (FControls[I]->Visible()) FControls[I]->LayOut();
  // No visibility test is needed here: LayOutTree makes its own.
  for (size_t I = 0; I < FWinControls.size(); ++I) FWinControls[I]->LayOutTree();
}

void TWinControl::PaintFace(const TRect& Clip) {
  // The scope has to cover both the erasing and the painting, so that both go through the same
  // clip.
  TPaintScope Scope(*this, Clip);
  // A control that does not paint its whole area itself gets its background erased first.
  if (!HasStyle(csOpaque)) EraseBackground();
  Paint();
}

void TWinControl::PaintTree(const TRect& Clip) {
  if (!FVisible) return;
  // Children are handed only what remains of the clip inside this control, and an empty remainder
  // ends the whole branch.
  const TRect Vis = PaintableSurfaceRect().Intersect(Clip);
  if (Vis.IsEmpty()) return;
  PaintFace(Clip);
  // By index: painting changes no list, but a list that changed anyway is no reason to crash.
  for (size_t I = 0; I < FControls.size(); ++I)
    if (auto* G = dynamic_cast<TGraphicControl*>(FControls[I]); G && G->Visible()) G->PaintControl(Vis);
  for (size_t I = 0; I < FWinControls.size(); ++I) FWinControls[I]->PaintTree(Vis);
}

// Draws into a bitmap what lies under Child within this parent: the parent's own face first, then
// the visible siblings that paint earlier. Child must be a direct child, as its place among the
// siblings decides where to stop.
void TWinControl::PaintBeneath(const TControl& Child, TBitmap& Into) {
  TForm* F = GetParentForm();
  if (!F || Child.Parent() != this) return;
  const TPoint At = Child.SurfaceOrigin();
  const TRect Area = Bounds(At.X, At.Y, Child.Width(), Child.Height());
  if (Area.IsEmpty()) return;
  // While this scope lasts, the form's painting goes to the bitmap, with At as the surface point
  // it is placed by.
  TForm::TPaintTargetScope Scope(*F, Into, At, true);
  PaintFace(Area);
  // Children paint in list order, the non-windowed ones first: those before Child lie beneath it.
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    // For a windowed Child the non-windowed siblings have all been passed by now, since Controls()
    // lists them first.
    if (C == &Child) break;
    if (!C->Visible()) continue;
    if (auto* G = dynamic_cast<TGraphicControl*>(C)) G->PaintControl(Area);
    else if (auto* W = dynamic_cast<TWinControl*>(C)) W->PaintTree(Area);
  }
}
