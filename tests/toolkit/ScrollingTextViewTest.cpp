// What the memo and the rich-text view share through TScrollingTextView, checked on both: the
// keys kept from the form, the wheel, a held bar arrow, selecting by dragging past the text,
// and what a selection hands to the clipboard and the primary selection. And TTextSelection,
// which asks its view for the text only when there is something to hand out.
#include <gtest/gtest.h>

#include <compare>
#include <functional>
#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "toolkit/controls/TextSelection.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/RichEdit.h"

namespace {

constexpr int LineCount = 30;

std::string NumberedLines() {
  std::string Text;
  for (int I = 1; I <= LineCount; ++I) Text += (I > 1 ? "\r\n" : "") + ("Line " + std::to_string(I));
  return Text;
}

// One kind of view, made read-only with a vertical bar and the numbered lines, and where its
// display line at the top is.
struct TViewKind {
  const char* Name;
  std::function<TScrollingTextView*(TWinControl* Parent)> Make;
  // Casts to the concrete class unchecked, so it may only be given a view that the same entry's
  // Make built. Lines count from 0.
  std::function<int(const TScrollingTextView&)> TopLine;
};

const std::vector<TViewKind>& ViewKinds() {
  static const std::vector<TViewKind> Kinds{
      {"TMemo",
       [](TWinControl* Parent) {
         auto* M = new TMemo(Parent);
         M->SetReadOnly(true);
         M->SetText(NumberedLines());
         return M;
       },
       [](const TScrollingTextView& V) { return static_cast<const TMemo&>(V).TopLine(); }},
      {"TRichEdit",
       [](TWinControl* Parent) {
         auto* R = new TRichEdit(Parent);
         R->SetReadOnly(true);
         // The lines carry no RTF markup; the tests expect them back from the selection unchanged.
         R->LoadFromRtf(NumberedLines());
         return R;
       },
       [](const TScrollingTextView& V) { return static_cast<const TRichEdit&>(V).TopLine(); }},
  };
  return Kinds;
}

class ScrollingTextViewTest : public WidgetTest {
 protected:
  // Each call makes a new form, and Form then names only the newest. Settle comes last so that the
  // bar has its place before a test asks for its arrow.
  TScrollingTextView* MakeView(const TViewKind& Kind) {
    Form = MakeForm(400, 300);
    TScrollingTextView* V = Kind.Make(Form);
    V->SetBounds(10, 10, 200, 100);
    V->SetScrollBars(ssVertical);
    V->SetParent(Form);
    Settle();
    return V;
  }
  TPoint ArrowDown(const TScrollingTextView* V) {
    const TRect A = V->VertScrollBar().SecondArrowRect();
    return At(V, (A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
  }
  TForm* Form = nullptr;
};

TEST_F(ScrollingTextViewTest, BothKeepTheKeysOfAMultiLineEdit) {
  struct TCase {
    uint32_t Key;
    bool Kept;
  };
  // Return and Escape are kept even though the views are read-only; Tab and a plain letter are
  // not.
  const TCase Cases[] = {{VK_UP, true},    {VK_DOWN, true},  {VK_LEFT, true}, {VK_RIGHT, true},
                         {VK_PRIOR, true}, {VK_NEXT, true},  {VK_HOME, true}, {VK_END, true},
                         {VK_RETURN, true}, {VK_ESCAPE, true}, {VK_TAB, false}, {'A', false}};
  for (const TViewKind& Kind : ViewKinds()) {
    TScrollingTextView* V = MakeView(Kind);
    for (const TCase& C : Cases) EXPECT_EQ(V->WantsKey(C.Key, 0), C.Kept) << Kind.Name << " key " << C.Key;
  }
}

TEST_F(ScrollingTextViewTest, BothScrollThreeLinesAWheelNotch) {
  for (const TViewKind& Kind : ViewKinds()) {
    SCOPED_TRACE(Kind.Name);
    TScrollingTextView* V = MakeView(Kind);
    Display->MoveMouse(Middle(V).X, Middle(V).Y);
    Display->Wheel(-1);
    Settle();
    EXPECT_EQ(Kind.TopLine(*V), 3);
    // Two notches at three lines each: 3 + 6 = 9.
    Display->Wheel(-2);
    Settle();
    EXPECT_EQ(Kind.TopLine(*V), 9);
    Display->Wheel(5);
    Settle();
    EXPECT_EQ(Kind.TopLine(*V), 0);
  }
}

TEST_F(ScrollingTextViewTest, BothRepeatAHeldBarArrowUntilReleased) {
  for (const TViewKind& Kind : ViewKinds()) {
    SCOPED_TRACE(Kind.Name);
    TScrollingTextView* V = MakeView(Kind);
    Press(ArrowDown(V));
    EXPECT_EQ(Kind.TopLine(*V), 1);
    // The press itself scrolled one line; the delay brings the first repeat and the three
    // intervals one each, so 1 + 4 = 5.
    App->RunFor(TScrollBarPart::RepeatDelay + 3 * TScrollBarPart::RepeatInterval);
    EXPECT_EQ(Kind.TopLine(*V), 5);
    Release();
    App->RunFor(1000);
    EXPECT_EQ(Kind.TopLine(*V), 5);
  }
}

TEST_F(ScrollingTextViewTest, BothScrollADragBelowTheTextAndOfferTheSelectionOnlyOnRelease) {
  for (const TViewKind& Kind : ViewKinds()) {
    SCOPED_TRACE(Kind.Name);
    TScrollingTextView* V = MakeView(Kind);
    // The display outlives each round, so the first view's selection would otherwise still be
    // there when the second is checked for offering nothing.
    Display->SetPrimarySelectionText("");
    const TRect R = V->TextRect();
    Press(At(V, R.Left, R.Top + 2));
    // Each move lands 10 pixels below the view's bottom edge and one pixel further right, so no
    // two are at the same point.
    for (int Move = 1; Move <= 4; ++Move) Drag(At(V, R.Left + Move, V->Height() + 10));
    EXPECT_EQ(Kind.TopLine(*V), 4) << "a line a move toward the mouse";
    EXPECT_EQ(Display->PrimarySelection(), "") << "offered during the drag";
    Release();
    EXPECT_TRUE(V->HasSelection());
    EXPECT_EQ(Display->PrimarySelection(), V->SelText());
    // Only the beginning is compared, since where the drag ends depends on how many lines fit in
    // the view.
    EXPECT_EQ(V->SelText().rfind("Line 1\r\nLine 2\r\n", 0), 0u) << V->SelText();
  }
}

TEST_F(ScrollingTextViewTest, BothOfferCtrlAAsPrimaryAndCopyOnlyOnCtrlC) {
  for (const TViewKind& Kind : ViewKinds()) {
    SCOPED_TRACE(Kind.Name);
    TScrollingTextView* V = MakeView(Kind);
    Click(Middle(V));
    Display->SetClipboardText("before");
    Key('A', ssCtrl);
    EXPECT_EQ(Display->PrimarySelection(), NumberedLines());
    EXPECT_EQ(Display->Clipboard(), "before") << "selecting is not copying";
    Key('C', ssCtrl);
    EXPECT_EQ(Display->Clipboard(), NumberedLines());
    // With nothing selected, copying leaves the clipboard and the primary selection alone.
    Click(Middle(V));
    ASSERT_FALSE(V->HasSelection());
    // Replaces the text just copied, so that a copy of nothing or of the old selection would show.
    Display->SetClipboardText("kept");
    Key(0x2D, ssCtrl);  // Ctrl+Insert
    EXPECT_EQ(Display->Clipboard(), "kept");
    EXPECT_EQ(Display->PrimarySelection(), NumberedLines());
  }
}

// A place in a one-line text.
struct TPos {
  int At = 0;
  friend bool operator==(const TPos&, const TPos&) = default;
  friend auto operator<=>(const TPos&, const TPos&) = default;
};

TEST(TextSelectionTest, HandsOutTheTextBetweenItsEndsInOrderAndOnlyWhenThereIsAny) {
  const std::string Text = "0123456789";
  int Asked = 0;
  // To is exclusive: places 2 and 7 give substr(2, 5), "23456". Handed over in the wrong order,
  // the negative length would turn into a huge one and give "789".
  TTextSelection<TPos> S([&](TPos From, TPos To) {
    ++Asked;
    return Text.substr(From.At, To.At - From.At);
  });
  EXPECT_TRUE(S.Empty());
  EXPECT_EQ(S.Text(), "");
  // Both ends at the same place, though not at 0, still make an empty selection.
  S.Anchor = {7};
  S.Caret = {7};
  EXPECT_EQ(S.Text(), "");
  EXPECT_EQ(Asked, 0);
  S.Caret = {2};  // selected backwards
  EXPECT_FALSE(S.Empty());
  EXPECT_EQ(S.Start().At, 2);
  EXPECT_EQ(S.End().At, 7);
  EXPECT_EQ(S.Text(), "23456");
  // Only the one Text call with something selected asked; Empty, Start and End did not.
  EXPECT_EQ(Asked, 1);
}

}  // namespace
