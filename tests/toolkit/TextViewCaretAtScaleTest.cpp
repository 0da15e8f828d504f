// A memo's and a rich text view's caret and selection on a high-density screen, read back from what the window
// presents: the caret at a boundary inside a word stands in the gap between the two letters as
// they are drawn (never in a letter's stroke), and a selection's highlight starts where the caret
// at its start stands; the letters stay where they are when a selection recolours part of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/display/headless/HeadlessDisplay.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MessageBoxes.h"
#include "toolkit/widgets/RichEdit.h"

namespace {

const double Factors[] = {1.0, 1.25, 1.5, 2.0, 3.0};
const std::string Line = "Power is brought in via the";

// The two views of text, made and driven alike: a caret at byte K, a selection from K to E.
struct TTextViewKind {
  const char* Name;
  TScrollingTextView* (*Make)(TForm* Form);
  void (*Select)(TScrollingTextView* View, int From, int To);
};
const TTextViewKind Kinds[] = {
    {"memo",
     [](TForm* Form) -> TScrollingTextView* {
       auto* M = new TMemo(Form);
       M->SetParent(Form);
       M->Lines().Add(Line);
       return M;
     },
     [](TScrollingTextView* V, int From, int To) { static_cast<TMemo*>(V)->SetAccessibleSelection(From, To); }},
    {"rich text",
     [](TForm* Form) -> TScrollingTextView* {
       auto* R = new TRichEdit(Form);
       R->SetParent(Form);
       R->LoadFromRtf(Line);
       return R;
     },
     [](TScrollingTextView* V, int From, int To) {
       static_cast<TRichEdit*>(V)->SetSelection({0, size_t(From)}, {0, size_t(To)});
     }},
};

struct TScaledTextView {
  TScaledTextView(double F, const TTextViewKind& Kind) : Scale{F} {
    auto D = std::make_unique<THeadlessDisplay>(1024, 768);
    D->SetScaleFactor(F);
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
    Form = App->CreateForm<TForm>();
    Form->SetBounds(50, 40, 0, 0);
    Form->SetClientSize(400, 100);
    View = Kind.Make(Form);
    View->SetBounds(13, 11, 360, 60);
    Form->Show();
    View->SetFocus();
    App->ProcessMessages();
  }
  ~TScaledTextView() { App.reset(); }
  const TBitmap& Shown() { App->ProcessMessages(); return *Display->Picture(Form->Handle()); }
  // Device pixels of the view inside its frame, down to below its first line.
  TRect LineBox() const {
    const TPoint O = View->SurfaceOrigin();
    return Scale.Rect(Bounds(O.X + 3, O.Y + 3, View->Width() - 6, 24));
  }

  TDeviceScale Scale;
  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
  TForm* Form = nullptr;
  TScrollingTextView* View = nullptr;
};

bool Dark(TColor C) { return GetRValue(C) < 64 && GetGValue(C) < 64 && GetBValue(C) < 64; }

// The columns of Box where After is black and Before is not all down a run of Rows pixels: a caret.
int CaretColumn(const TBitmap& Before, const TBitmap& After, const TRect& Box, int Rows) {
  for (int X = Box.Left; X < Box.Right; ++X) {
    int Run = 0, Best = 0;
    for (int Y = Box.Top; Y < Box.Bottom; ++Y) {
      const bool New = After.GetPixel(X, Y) == clBlack && Before.GetPixel(X, Y) != clBlack;
      Run = New ? Run + 1 : 0;
      Best = std::max(Best, Run);
    }
    if (Best >= Rows) return X;
  }
  return -1;
}

TEST(TextViewCaretAtScale, TheCaretStandsBetweenTheLettersAndTheSelectionStartsThere) {
  // Boundaries inside "Power" and "brought", between letters that no sans face sets touching
  // ("ow" and "ro" may touch at 100 %).
  const int Offsets[] = {1, 3, 4, 10, 12, 13, 14};
  for (const TTextViewKind& Kind : Kinds)
    for (double F : Factors) {
      TScaledTextView S(F, Kind);
      const TRect Box = S.LineBox();
      Kind.Select(S.View, int(Line.size()), int(Line.size()));
      TBitmap Letters;
      Letters.Assign(S.Shown());
      for (int K : Offsets) {
        const std::string What =
            std::string(Kind.Name) + " at factor " + std::to_string(F) + ", before \"" + Line.substr(K) + "\"";
        Kind.Select(S.View, K, K);
        const TBitmap& B = S.Shown();
        const int Column = CaretColumn(Letters, B, Box, int(10 * F));
        ASSERT_GE(Column, 0) << What;
        // The boundary is in the gap: no dark stroke of a letter in the caret's first column (a
        // caret a line width wide may cover the faint edge of the next letter, as anywhere).
        int Strokes = 0;
        for (int Y = Box.Top; Y < Box.Bottom; ++Y) Strokes += Dark(Letters.GetPixel(Column, Y));
        EXPECT_EQ(Strokes, 0) << What << " at column " << Column;

        // A selection from here to the word's end is highlighted from the caret's column on.
        Kind.Select(S.View, K, K < 5 ? 5 : 16);
        const TBitmap& Sel = S.Shown();
        int First = -1;
        for (int X = Box.Left; X < Box.Right && First < 0; ++X)
          for (int Y = Box.Top; Y < Box.Bottom; ++Y)
            if (Sel.GetPixel(X, Y) == ColorToRGB(clHighlight)) {
              First = X;
              break;
            }
        EXPECT_EQ(First, Column) << What;
      }
    }
}

}  // namespace
