/*
 * Lays out, places and paints a heading's entries. Nothing about the layout is stored: Entries
 * works out the rectangles from the heading's items on each call, and hit testing, highlighting
 * and painting all go through it, so they agree even after items change. ContentSize repeats the
 * same heights to size the window, and PlaceOnScreen fits that size around FAnchor, which Popup
 * and Rebuild set first. The heading and the highlighted item are held by weak references, so
 * either may turn null between calls.
 */
#include "toolkit/widgets/DropDownMenu.h"

#include <algorithm>

#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Bevel.h"
#include "toolkit/graphics/MnemonicText.h"
#include "toolkit/widgets/MenuBarLook.h"
#include "toolkit/widgets/Menus.h"

TDropDownMenu::TDropDownMenu(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetNoActivate(true);
  SetColor(clMenu);
  // Paint covers every pixel itself.
  IncludeStyle(csOpaque);
}

bool TDropDownMenu::Selectable(const TMenuItem* Item) {
  return Item && Item->Visible() && Item->Enabled() && !Item->IsLine();
}

bool TDropDownMenu::HasVisibleChildren(const TMenuItem* Item) {
  if (!Item) return false;
  for (int I = 0; I < Item->Count(); ++I)
    if (Item->Items(I)->Visible()) return true;
  return false;
}

// Hidden items take no space, and a heading that is gone gives an empty list. The heights used
// here must match those in ContentSize, or the last entries would fall outside the window or leave
// a gap.
std::vector<TDropDownMenu::TEntry> TDropDownMenu::Entries() const {
  std::vector<TEntry> Out;
  TMenuItem* H = FHeading.Get();
  if (!H) return Out;
  const int Inner = std::max(0, Width() - 2 * MenuLook::DropDownFrame);
  int Y = MenuLook::DropDownFrame;
  for (int I = 0; I < H->Count(); ++I) {
    TMenuItem* Item = H->Items(I);
    if (!Item->Visible()) continue;
    const int Height = Item->IsLine() ? MenuLook::SeparatorHeight : MenuLook::EntryHeight;
    Out.push_back({Item, Bounds(MenuLook::DropDownFrame, Y, Inner, Height)});
    Y += Height;
  }
  return Out;
}

// A null or hidden item gives an empty rectangle, which SetHot relies on when there is no old or
// new highlight.
TRect TDropDownMenu::EntryRect(const TMenuItem* Item) const {
  for (const TEntry& E : Entries())
    if (E.Item == Item) return E.Rect;
  return {};
}

TMenuItem* TDropDownMenu::EntryAt(TPoint P) const {
  for (const TEntry& E : Entries())
    if (E.Rect.Contains(P)) return E.Item;
  return nullptr;
}

TSize TDropDownMenu::ContentSize() const {
  int Widest = 0, Height = 0;
  if (TMenuItem* H = FHeading.Get())
    for (int I = 0; I < H->Count(); ++I) {
      const TMenuItem* Item = H->Items(I);
      if (!Item->Visible()) continue;
      // Separators add height but have no say in the width.
      if (Item->IsLine()) {
        Height += MenuLook::SeparatorHeight;
        continue;
      }
      Height += MenuLook::EntryHeight;
      Widest = std::max(Widest, MnemonicTextExtent(MenuFont(), Item->Caption()).cx);
    }
  return {MenuLook::CheckColumn + Widest + MenuLook::ArrowColumn + 2 * MenuLook::DropDownFrame,
          Height + 2 * MenuLook::DropDownFrame};
}

// With a monitor from 0 to 800 across, an anchor at 750 and a menu 120 wide, X becomes 680. With
// the bottom at 600, an anchor from 500 to 520 and a height of 100, 620 is too low, so the menu
// opens at 400. If neither side has room it is pushed up from the bottom edge. The left and top
// limits are applied last, so an oversized menu keeps its start visible.
void TDropDownMenu::PlaceOnScreen() {
  const TSize S = ContentSize();
  // A menu stays on the monitor of the bar it drops from.
  const TRect Desk = Screen ? Screen->MonitorFromRect(FAnchor).Bounds : TRect{0, 0, S.cx, S.cy};
  int X = FAnchor.Left, Y = FAnchor.Bottom;
  if (X + S.cx > Desk.Right) X = Desk.Right - S.cx;
  if (X < Desk.Left) X = Desk.Left;
  // No room below the heading: the menu opens upwards, as the platform's do.
  if (Y + S.cy > Desk.Bottom) Y = FAnchor.Top - S.cy >= Desk.Top ? FAnchor.Top - S.cy : Desk.Bottom - S.cy;
  if (Y < Desk.Top) Y = Desk.Top;
  SetBounds(X, Y, S.cx, S.cy);
}

void TDropDownMenu::Popup(TMenuItem* Heading, const TRect& Anchor) {
  FHeading = Heading;
  // Cleared directly rather than through SetHot, as the whole window is repainted anyway. Placing
  // comes before ShowForm so that the menu appears at its new position.
  FHot = nullptr;
  FAnchor = Anchor;
  PlaceOnScreen();
  Invalidate();
  ShowForm();
}

void TDropDownMenu::Rebuild(const TRect& Anchor) {
  FAnchor = Anchor;
  // The highlight is dropped when its item has moved to another parent, been hidden or become a
  // separator. An item that was merely disabled keeps it, and PaintEntry has a look for that case.
  if (TMenuItem* H = Hot(); H && (H->Parent() != FHeading.Get() || !H->Visible() || H->IsLine())) FHot = nullptr;
  PlaceOnScreen();
  Invalidate();
}

void TDropDownMenu::SetHot(TMenuItem* Item) {
  if (Item == FHot.Get()) return;
  // The old rectangle is looked up before FHot changes, so that just the two affected entries are
  // repainted.
  const TRect Old = EntryRect(FHot.Get());
  FHot = Item;
  InvalidateSurface(Old);
  InvalidateSurface(EntryRect(Item));
  // The highlighted entry is where a screen reader's user is.
  if (Item) NotifyAccessible(Item, aeFocused);
}

void TDropDownMenu::MoveHot(int Step) {
  std::vector<TEntry> List = Entries();
  const int N = (int)List.size();
  int Start = -1;
  for (int I = 0; I < N; ++I)
    if (List[I].Item == FHot.Get()) Start = I;
  // Starting one place outside the list makes the first step land on an end: with 4 entries, -1 +
  // 1 = 0 and 4 - 1 = 3.
  if (Start < 0) Start = Step > 0 ? -1 : N;
  for (int K = 1; K <= N; ++K) {
    // Adding N keeps the index positive, since C++ gives a negative remainder for a negative
    // number: from 0 with Step -1 and 4 entries, (-1 + 4) % 4 = 3. N steps try each entry once, so
    // the loop ends with the highlight unchanged if none is selectable.
    const int I = ((Start + Step * K) % N + N) % N;
    if (Selectable(List[I].Item)) {
      SetHot(List[I].Item);
      return;
    }
  }
}

void TDropDownMenu::HotEnd(int Step) {
  // Without a highlight MoveHot starts from the end that Step calls for. If nothing is selectable,
  // the highlight stays cleared.
  SetHot(nullptr);
  MoveHot(Step);
}

void TDropDownMenu::PaintEntry(TCanvas& Canvas, const TEntry& E) {
  const TRect& R = E.Rect;
  if (E.Item->IsLine()) {
    // An etched line through the middle.
    DrawEtchedLine(Canvas, R.Left + 1, R.Right - 1, R.Top + MenuLook::SeparatorHeight / 2 - 1);
    return;
  }
  const bool Highlighted = E.Item == FHot.Get();
  const bool Enabled = E.Item->Enabled();
  if (Highlighted) {
    Canvas.Brush().Color = clHighlight;
    Canvas.FillRect(R);
  }
  const TMenuCaptionState State = Highlighted ? (Enabled ? mcsHighlighted : mcsHighlightedDisabled)
                                              : (Enabled ? mcsNormal : mcsDisabled);
  const TColor Mark = Highlighted ? (Enabled ? clHighlightText : clGrayText) : (Enabled ? clMenuText : clBtnShadow);
  const int GlyphTop = R.Top + (R.Height() - 7) / 2;
  if (E.Item->Checked()) {
    const int X = R.Left + (MenuLook::CheckColumn - 7) / 2;
    // A disabled mark is embossed by a light copy one pixel down and right, drawn first so the
    // dark one lies on top. On the highlight colour the copy is left out.
    if (!Enabled && !Highlighted) DrawCheckMark(Canvas, X + 1, GlyphTop + 1, clBtnHighlight);
    DrawCheckMark(Canvas, X, GlyphTop, Mark);
  }
  const int TextHeight = MnemonicTextExtent(MenuFont(), E.Item->Caption()).cy;
  DrawMenuCaption(Canvas, R.Left + MenuLook::CheckColumn, R.Top + (R.Height() - TextHeight) / 2, E.Item->Caption(), State);
  // Entries below entries are not opened by this program's menus; the arrow still says they are there.
  if (HasVisibleChildren(E.Item)) DrawSubmenuArrow(Canvas, R.Right - MenuLook::ArrowColumn / 2 - 2, GlyphTop, Mark);
}

void TDropDownMenu::Paint() {
  TCanvas& C = Canvas();
  const TRect All = ClientRect();
  C.Brush().Style = bsSolid;
  C.Brush().Color = clMenu;
  C.FillRect(All);
  DrawRaisedFrame(C, All);
  for (const TEntry& E : Entries()) {
    // Set again for each entry, so that the highlight's FillRect doesn't depend on the brush the
    // previous entry's drawing left behind.
    C.Brush().Style = bsSolid;
    PaintEntry(C, E);
  }
}
