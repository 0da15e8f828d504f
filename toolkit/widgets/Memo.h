// TMemo: a multi-line text field in the classic sunken edit border. Its text is its Lines; long
// lines wrap at spaces to the field's width (WordWrap, re-flowed on every resize), TAB moves to
// the next stop of eight average character widths. Optional scroll bars of the classic look
// work with arrows, track and thumb; the wheel scrolls three lines. The keyboard keeps the keys
// a multi-line edit keeps (arrows, page keys, Home/End, Enter and Escape), so the form's default
// and cancel buttons do not react to them while the memo has the focus.
//
// A read-only memo shows no caret: its arrow and page keys scroll the view. Any memo lets the
// mouse select text, and Ctrl+A / Ctrl+C select all and copy. An editable memo also has a caret,
// moved by the arrow keys (with Shift they select), and takes typing, Enter, Backspace and Delete.
// A selection the user has finished making (the button released, the key that changed it) is
// offered to the display as the primary selection; emptying the selection leaves that alone.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/WinControl.h"
#include "toolkit/core/Strings.h"
#include "toolkit/controls/ScrollBarPart.h"

// A place in the text: a line of Lines and a byte offset in it (on a character boundary).
struct TMemoPos {
  int Line = 0;
  size_t Offset = 0;
  friend bool operator==(const TMemoPos&, const TMemoPos&) = default;
  friend bool operator<(const TMemoPos& A, const TMemoPos& B) {
    return A.Line != B.Line ? A.Line < B.Line : A.Offset < B.Offset;
  }
};

class TFontInstance;

class TMemo : public TWinControl {
 public:
  T_CLASS(TMemo, TWinControl)
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  // The text, line by line; owned by the memo. Any change re-flows and repaints it.
  TStrings& Lines() { return *FLines; }
  const TStrings& Lines() const { return *FLines; }
  // The lines joined with CR LF, as TStrings::Text gives them.
  std::string Text() const { return FLines->Text(); }
  void SetText(const std::string& Value) { FLines->SetText(Value); }

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  // Scrolling, counted in display lines (lines after wrapping).
  int TopLine() const { return FTopLine; }
  void SetTopLine(int Value);
  int ScrollPos() const { return FTopLine; }
  // Horizontal scrolling in pixels, without WordWrap.
  int LeftOffset() const { return FLeftOffset; }
  int DisplayLineCount() const { return (int)FDisplay.size(); }
  // Display lines that fit the text area whole.
  int VisibleLineCount() const;
  // The text of one display line (for tests and callers that show what is on screen).
  std::string DisplayLine(int Index) const;

  // Selection and caret.
  TMemoPos CaretPos() const { return FCaret; }
  TMemoPos SelAnchor() const { return FAnchor; }
  bool HasSelection() const { return !(FCaret == FAnchor); }
  std::string SelText() const;
  void SelectAll();
  // Puts the selected text on the display's clipboard.
  void CopyToClipboard();

  // Where text goes (client coordinates): inside the border, beside the scroll bars.
  TRect TextRect() const;
  // The scroll bars, where a caller or test needs to find their parts; empty bounds when off.
  const TScrollBarPart& VertScrollBar() const { return FVertBar; }
  const TScrollBarPart& HorzScrollBar() const { return FHorzBar; }

  // Fired after the user changed the text.
  TNotifyEvent OnChange;

  bool WantsKey(uint32_t Key, TShiftState Shift) const override;
  void KeyDown(uint32_t& Key, TShiftState Shift) override;
  void KeyPress(const std::string& Text) override;
  void MouseWheel(TShiftState Shift, int Delta, TPoint ScreenPos) override;
  void DoEnter() override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void BoundsChanged() override;

 private:
  // A display line: a part of one line of Lines.
  struct TDisplayLine {
    int Line;
    size_t Start, Length;
  };

  void LinesChanged();
  // Lays the lines out again for the present size, font and settings.
  void Reflow();
  void WrapLine(int Index);
  void UpdateScrollBars();
  void PlaceScrollBars();
  int LineHeight() const;
  int PageLines() const;

  // Width of a character that starts at pixel X of its display line (TAB goes to a stop).
  int Advance(uint32_t CodePoint, int X) const;
  int DisplayLineWidth(const TDisplayLine& L) const;
  // Where a display line starts, in text-area pixels: alignment less horizontal scrolling.
  int LineIndent(const TDisplayLine& L) const;
  int DisplayIndexOf(TMemoPos P) const;
  int XOf(TMemoPos P) const;  // text-area pixels
  TMemoPos PosAt(int DisplayIndex, int X) const;
  TMemoPos PosAtPoint(TPoint ClientPoint) const;

  void ScrollLines(int Delta);
  void ScrollPixels(int Delta);
  void EnsureCaretVisible();
  void MoveCaret(TMemoPos P, bool Extend);
  // The user is done changing the selection: a non-empty one goes to the display's primary
  // selection. Not called on every move of a drag, which would flood the desktop's owners.
  void SelectionSettled();
  void ClampPositions();

  // Editing; each ends with one re-flow and OnChange.
  void ReplaceSelection(const std::string& Text);
  void DeleteSelectionOnly();
  void DeleteBack();
  void DeleteForward();
  void UserChanged();

  void StopRepeat();

  static constexpr int HorzStep = 8;  // pixels an arrow or key scrolls sideways

  std::unique_ptr<TStringList> FLines;
  std::shared_ptr<TFontInstance> FMetrics;  // the font as resolved at the last re-flow
  std::vector<TDisplayLine> FDisplay;
  bool FReadOnly = false;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  TAlignment FAlignment = taLeftJustify;
  int FTopLine = 0;
  int FLeftOffset = 0;
  int FWidestLine = 0;
  int FTabWidth = 40;
  TMemoPos FCaret;
  TMemoPos FAnchor;
  bool FSelecting = false;
  bool FEditing = false;  // a change of our own is under way: re-flow once at its end
  TScrollBarPart FVertBar{sbVertical};
  TScrollBarPart FHorzBar{sbHorizontal};
  TScrollBarPart* FBarPressed = nullptr;
  bool FRepeatTimer = false;
};
