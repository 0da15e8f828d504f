// TScrollingTextView: what the toolkit's text views (the memo, the rich edit) share around
// their text. It draws nothing of the text itself and knows nothing of its layout; it keeps
//  - the classic sunken edit field with optional scroll bars (TScrollBarPair) inside the border,
//    and the text area beside them;
//  - the view's position: vertically in the vertical bar's units, which the view chooses (the
//    memo counts display lines, the rich edit pixels), sideways in pixels;
//  - the input that only moves the view: the wheel, presses on the bars with their repeat
//    timer, and the keys of a view without a caret (arrows, page keys, Home/End);
//  - the keys a multi-line edit keeps from the form (arrows, page keys, Home/End, Enter and
//    Escape), so the form's default and cancel buttons do not react to them;
//  - selecting with the mouse (a drag past the text scrolls toward the mouse), Ctrl+A, Ctrl+C,
//    and the repaint when the focus comes or goes, as the selection shows only with the focus.
// A view lays its content out in UpdateLayout, tells the bars how much there is with
// FitScrollBars, and answers the hooks below in its own terms.
#pragma once
#include <cstdint>
#include <string>

#include "toolkit/controls/ScrollBarPair.h"
#include "toolkit/controls/WinControl.h"

class TScrollingTextView : public TWinControl {
 public:
  T_CLASS(TScrollingTextView, TWinControl)
  explicit TScrollingTextView(TComponent* AOwner);
  ~TScrollingTextView() override;

  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

  // Where text goes (client coordinates): inside the border and margin, beside the scroll bars.
  TRect TextRect() const;
  // The scroll bars, where a caller or test needs to find their parts; empty bounds when off.
  const TScrollBarPart& VertScrollBar() const { return FBars.Vert(); }
  const TScrollBarPart& HorzScrollBar() const { return FBars.Horz(); }

  // The vertical position, in the vertical bar's units.
  int ScrollPos() const { return FScrollPos; }
  void SetScrollPos(int Value);
  int MaxScrollPos() const { return FBars.Vert().MaxPosition(); }
  // Horizontal scrolling in pixels, without WordWrap.
  int LeftOffset() const { return FLeftOffset; }

  virtual bool HasSelection() const = 0;
  virtual std::string SelText() const = 0;
  virtual void SelectAll() = 0;
  // Puts the selected text on the display's clipboard.
  virtual void CopyToClipboard() = 0;

  bool WantsKey(uint32_t Key, TShiftState Shift) const override;
  void KeyDown(uint32_t& Key, TShiftState Shift) override;
  bool MouseWheel(TShiftState Shift, int Delta, TPoint ScreenPos) override;
  void DoEnter() override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;

 protected:
  static constexpr int HorzStep = 8;  // pixels an arrow or key scrolls sideways

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void BoundsChanged() override;

  // Lays the content out again as far as the present size and settings (scroll bars, word
  // wrap) need it, then places and fits the bars.
  virtual void UpdateLayout() = 0;
  // Scrolls by whole lines of the view's own (lines need not be of one height).
  virtual void ScrollLines(int Delta) = 0;
  // What the page keys scroll, in the vertical bar's units.
  virtual int PageStep() const = 0;
  // Puts the caret at the place nearest a point (client coordinates); with Extend the anchor
  // stays where it was.
  virtual void SelectAtPoint(TPoint ClientPoint, bool Extend) = 0;
  // The user is done changing the selection: a non-empty one goes to the display's primary
  // selection. Not called on every move of a drag, which would flood the desktop's owners.
  virtual void SelectionSettled() = 0;
  // A key past Ctrl+A and Ctrl+C; true when it was used. Without a caret, as here, the keys
  // move the view.
  virtual bool HandleKey(uint32_t Key, TShiftState Shift);
  // The keys of a view without a caret; true when the key was one of them.
  bool ScrollByKey(uint32_t Key);
  // Where the text in sight ends: dragging a selection below it scrolls down.
  virtual int VisibleTextBottom() const { return TextRect().Bottom; }
  // The vertical bar was moved by input to Position.
  virtual void VertBarScrolled(int Position) { SetScrollPos(Position); }

  void PlaceScrollBars();
  // Tells the bars how much content there is (vertically in their units, sideways in pixels)
  // and how much is in sight, and keeps the position within it.
  void FitScrollBars(int VertRange, int VertPage, int ContentWidth);
  void ScrollSideways(int Delta);
  // The sunken field, the bars and their corner.
  void PaintFrame(TCanvas& Canvas);
  // New content starts at the top left with no drag-select under way; the bars follow at the
  // next layout.
  void ResetForNewContent();
  // Puts the vertical bar back at ScrollPos, after it moved by itself and the view did not.
  void ReturnVertBarToScrollPos() { FBars.Vert().SetPosition(FScrollPos); }
  // Bars that do not fit inside the border are squeezed into it, unless this is off: then they
  // keep their thickness and overlap the border. Read at every layout.
  void SetBarsInsideBorder(bool Value) { FBarsInsideBorder = Value; }

 private:
  int FScrollPos = 0;
  int FLeftOffset = 0;
  bool FSelecting = false;  // the left button is selecting text
  bool FBarsInsideBorder = true;  // see SetBarsInsideBorder
  TScrollBarPair FBars;

  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
};
