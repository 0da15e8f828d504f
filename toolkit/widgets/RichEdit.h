// TRichEdit: a multi-line view of formatted text in the classic sunken edit border, as the help
// window shows its instructions. The content is a TRichDocument read from RTF: paragraphs of
// runs, each run in its own font family, size, style and colour. Lines wrap at spaces to the
// view's width (a word wider than the view breaks between characters), a line is as high as the
// tallest font on it, runs share one baseline, tabs go to stops every half inch. The layout is
// made once for a width and kept; painting only draws the lines in sight.
//
// The field, its scroll bars, the wheel and the keys it keeps from the form come from
// TScrollingTextView. The view scrolls vertically in pixels, a line at a time for arrows and
// wheel, a page for the page keys and the track. With ssVertical the bar is always there and
// looks disabled while the content fits, as the platform's rich edit shows it.
//
// The view does not edit; while it has the focus a caret shows where the last click put the
// selection's end, and the keys only scroll. The mouse selects text and Ctrl+C copies it as
// plain text; Ctrl+A selects everything. A selection the user has finished making (the button
// released, Ctrl+A) is offered to the display as the primary selection.
#pragma once
#include <algorithm>
#include <compare>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/ScrollingTextView.h"
#include "toolkit/controls/TextSelection.h"
#include "toolkit/widgets/RtfReader.h"

class TFontInstance;

// A place in the document: a paragraph and a byte offset in the text of all its runs.
struct TRichPos {
  int Paragraph = 0;
  size_t Offset = 0;
  friend bool operator==(const TRichPos&, const TRichPos&) = default;
  friend auto operator<=>(const TRichPos&, const TRichPos&) = default;
};

class TRichEdit : public TScrollingTextView, public TAccessibleText {
 public:
  T_CLASS(TRichEdit, TScrollingTextView)
  explicit TRichEdit(TComponent* AOwner);

  // Replaces the content with the document read from RTF text (plain text is taken as it is);
  // scrolls back to the top and drops the selection.
  void LoadFromRtf(const std::string& Rtf);
  void SetDocument(const TRichDocument& Document);
  void Clear() { SetDocument({}); }
  const TRichDocument& Document() const { return FDocument; }
  // The text without formatting: paragraphs (and line breaks inside them) joined with CR LF.
  std::string PlainText() const;

  // A read-only document whose Text is the paragraphs joined by line breaks, each run with its
  // family, size, weight, style, underline and colour as attributes (RichEditAccessible.cpp).
  TAccessibleRole AccessibleRole() const override { return arDocument; }
  TAccessibleStates AccessibleStates() const override;
  TAccessibleText* AccessibleText() override { return this; }
  std::string AccessibleTextContents() const override;
  // Where the caret is drawn: the selection's end.
  int AccessibleCaretOffset() const override;
  bool AccessibleSelection(int& Start, int& End) const override;
  bool SetAccessibleSelection(int Start, int End) override;
  TTextAttributes AccessibleAttributesAt(int Offset, int& Start, int& End) const override;
  TRect AccessibleCharacterExtents(int Offset) const override;
  int AccessibleOffsetAtPoint(TPoint Point) const override;

  // Kept for the program's settings; the view never edits, whatever the value.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }

  // Layout, in content pixels (line 0 starts at y = 0).
  int ContentHeight() const { return FContentHeight; }
  int ContentWidth() const { return FContentWidth; }
  int LineCount() const { return (int)FLines.size(); }
  // A display line's box in content coordinates (its width is the width of its text).
  TRect LineBounds(int Index) const;
  // The characters of a display line, without the line break that may end it.
  std::string LineText(int Index) const;
  // How many times the document has been laid out: painting must not add to it.
  int LayoutCount() const { return FLayoutCount; }

  // Scrolling. ScrollPos is the content y at the top of the text area; TopLine is the display
  // line there.
  int TopLine() const;
  void SetTopLine(int Value);

  // Selection.
  TRichPos SelStart() const { return FSelection.Start(); }
  TRichPos SelEnd() const { return FSelection.End(); }
  bool HasSelection() const override { return !FSelection.Empty(); }
  // The selected text, with CR LF between paragraphs.
  std::string SelText() const override { return FSelection.Text(); }
  void SelectAll() override;
  void SetSelection(TRichPos Anchor, TRichPos Caret);
  void CopyToClipboard() override { FSelection.CopyToClipboard(); }
  // The place nearest to a point (client coordinates).
  TRichPos PosAtPoint(TPoint ClientPoint) const;
  // Where the caret is drawn, in the laid-out text's coordinates (empty without text).
  TRect CaretRect() const;

 protected:
  void Paint() override;
  void UpdateLayout() override { Reflow(false); }
  // A line at a time, whatever the line's height.
  void ScrollLines(int Delta) override;
  // A page is the text area's height.
  int PageStep() const override { return std::max(1, TextRect().Height()); }
  void SelectAtPoint(TPoint ClientPoint, bool Extend) override;
  void SelectionSettled() override { FSelection.OfferAsPrimary(); }
  // The bar's arrows step a display line, not the bar's pixel.
  void VertBarScrolled(int Position) override;

 private:
  // A piece of one run on one display line, drawn in one go; a tab is a piece of its own.
  struct TFragment {
    int Run;
    size_t Start, Length;  // bytes of the paragraph's text
    int X, Width;          // from the line's start
    bool Tab;
    std::string Text;      // a copy of those bytes, so that painting allocates nothing
  };
  // Where the caret stands: its display line, the text fragment it is in (its start or inside
  // it; -1 when none is, as after a closing tab) with the byte offset there, and its rectangle.
  struct TCaretPlace {
    int Line = -1;
    int Fragment = -1;
    size_t Offset = 0;
    TRect Rect;
  };
  TCaretPlace CaretPlace() const;
  struct TLine {
    int Paragraph;
    size_t Start, End;     // bytes of the paragraph's text; a closing line break is left out
    int Top, Height, Ascent;
    int Width;
    size_t FirstFragment, FragmentCount;
  };
  // A paragraph's runs joined into one text, and where each run starts in it.
  struct TParagraphText {
    std::string Text;
    std::vector<size_t> RunStart;
  };

  // Resolves the fonts and lays the document out for the present width, when either changed;
  // then fits the scroll bars to the present size.
  void Reflow(bool Force);
  void LayOutLines();
  void LayOutParagraph(int Index, int MaxWidth);
  void UpdateScrollBars();
  std::shared_ptr<TFontInstance> FontOf(const TRichFormat& Format) const;
  TColor RunColor(const TRichFormat& Format) const;
  // The display line at content y, clamped to the lines there are.
  int LineAtY(int Y) const;
  TRichPos PosInLine(int Index, int X) const;
  // The box of the character at P as PaintLine draws it, in content coordinates: its fragment's
  // place plus the advances before it, the line's top and height. Empty for a character no line
  // shows (a blank dropped at a wrap, a paragraph's end).
  TRect CharacterBox(TRichPos P) const;

  // The text from one place to a later one, with CR LF between paragraphs.
  std::string TextBetween(TRichPos From, TRichPos To) const;
  void PaintLine(TCanvas& Canvas, const TLine& Line, int X0, int Y0);

  TRichDocument FDocument;
  std::vector<TParagraphText> FTexts;
  std::vector<std::vector<std::shared_ptr<TFontInstance>>> FRunFonts;  // per paragraph and run
  std::vector<std::shared_ptr<TFontInstance>> FMarkFonts;  // per paragraph
  std::vector<TLine> FLines;
  std::vector<TFragment> FFragments;
  int FLaidOutWidth = -1;  // the wrap width of the present layout; -1: none yet
  int FContentHeight = 0;
  int FContentWidth = 0;
  int FLayoutCount = 0;

  bool FReadOnly = false;
  TTextSelection<TRichPos> FSelection{[this](TRichPos From, TRichPos To) { return TextBetween(From, To); }};
};
