// TMemo: a multi-line text field in the classic sunken edit border. Its text is its Lines; long
// lines wrap at spaces to the field's width (WordWrap, re-flowed on every resize), TAB moves to
// the next stop of eight average character widths. The field, its scroll bars, the wheel and the
// keys it keeps from the form come from TScrollingTextView; the memo scrolls vertically in
// display lines.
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

#include "toolkit/controls/ScrollingTextView.h"
#include "toolkit/controls/TextSelection.h"
#include "toolkit/core/Strings.h"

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

class TMemo : public TScrollingTextView, public TAccessibleText {
 public:
  T_CLASS(TMemo, TScrollingTextView)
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
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  // Scrolling, counted in display lines (lines after wrapping): ScrollPos is the top line.
  int TopLine() const { return ScrollPos(); }
  void SetTopLine(int Value) { SetScrollPos(Value); }
  int DisplayLineCount() const { return (int)FDisplay.size(); }
  // Display lines that fit the text area whole.
  int VisibleLineCount() const;
  // The text of one display line (for tests and callers that show what is on screen).
  std::string DisplayLine(int Index) const;

  // Selection and caret.
  TMemoPos CaretPos() const { return FSelection.Caret; }
  TMemoPos SelAnchor() const { return FSelection.Anchor; }
  bool HasSelection() const override { return !FSelection.Empty(); }
  std::string SelText() const override { return FSelection.Text(); }
  void SelectAll() override;
  void CopyToClipboard() override { FSelection.CopyToClipboard(); }

  // Fired after the user changed the text.
  TNotifyEvent OnChange;

  // A multi-line text whose Text is the lines joined by line breaks, with the caret and the
  // selection (MemoAccessible.cpp).
  TAccessibleRole AccessibleRole() const override { return arText; }
  TAccessibleStates AccessibleStates() const override;
  TAccessibleText* AccessibleText() override { return this; }
  std::string AccessibleTextContents() const override;
  int AccessibleCaretOffset() const override;
  bool SetAccessibleCaretOffset(int Offset) override;
  bool AccessibleSelection(int& Start, int& End) const override;
  bool SetAccessibleSelection(int Start, int End) override;
  TRect AccessibleCharacterExtents(int Offset) const override;
  int AccessibleOffsetAtPoint(TPoint Point) const override;

  void KeyPress(const std::string& Text) override;

 protected:
  void Paint() override;
  void UpdateLayout() override { Reflow(); }
  void ScrollLines(int Delta) override { SetScrollPos(ScrollPos() + Delta); }
  int PageStep() const override { return PageLines(); }
  void SelectAtPoint(TPoint ClientPoint, bool Extend) override { MoveCaret(PosAtPoint(ClientPoint), Extend); }
  void SelectionSettled() override { FSelection.OfferAsPrimary(); }
  // A read-only memo has no caret: its keys move the view. Any other edits and moves the caret.
  bool HandleKey(uint32_t Key, TShiftState Shift) override;
  // The bottom of the last line that shows whole.
  int VisibleTextBottom() const override;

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

  void EnsureCaretVisible();
  // Character offsets of the accessible text and places in the lines.
  int CharOffsetOf(TMemoPos P) const;
  TMemoPos PosOfCharOffset(int Offset) const;
  void MoveCaret(TMemoPos P, bool Extend);
  void ClampPositions();
  // The text from one place to a later one, lines joined with CR LF.
  std::string TextBetween(TMemoPos From, TMemoPos To) const;

  // Editing; each ends with one re-flow and OnChange.
  void ReplaceSelection(const std::string& Text);
  void DeleteSelectionOnly();
  void DeleteBack();
  void DeleteForward();
  void UserChanged();

  std::unique_ptr<TStringList> FLines;
  std::shared_ptr<TFontInstance> FMetrics;  // the font as resolved at the last re-flow
  std::vector<TDisplayLine> FDisplay;
  bool FReadOnly = false;
  TAlignment FAlignment = taLeftJustify;
  int FWidestLine = 0;
  int FTabWidth = 40;
  TTextSelection<TMemoPos> FSelection{[this](TMemoPos From, TMemoPos To) { return TextBetween(From, To); }};
  bool FEditing = false;  // a change of our own is under way: re-flow once at its end
};
