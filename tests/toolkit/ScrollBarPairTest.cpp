// The press on a scroll bar, as each owner of a pair of bars sees it (a form scrolling over its
// children, the memo, the rich-text view): a held arrow repeats until the release, a pressed
// part shows pressed on the screen for as long as the press lasts and no longer, the bar lets
// go of the mouse at the release, and the box between two bars has the button face.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/RichEdit.h"

namespace {

std::string NumberedLines() {
  std::string Text;
  for (int I = 1; I <= 30; ++I) Text += (I > 1 ? "\r\n" : "") + ("Line " + std::to_string(I));
  return Text;
}

// An owner of a pair of bars, made on a shown form with its vertical bar scrollable (and the
// horizontal one too, with Both), and its bars.
struct TOwnerKind {
  const char* Name;
  std::function<TControl*(TForm* Form, bool Both)> Make;
  std::function<const TScrollBarPart&(const TControl&, bool Vertical)> Bar;
};

const TScrollBarPart& ViewBar(const TControl& C, bool Vertical) {
  auto& V = static_cast<const TScrollingTextView&>(C);
  return Vertical ? V.VertScrollBar() : V.HorzScrollBar();
}

template <class TView>
TControl* MakeView(TForm* Form, bool Both, const std::function<void(TView*)>& Fill) {
  auto* V = new TView(Form);
  V->SetReadOnly(true);
  V->SetWordWrap(!Both);
  Fill(V);
  V->SetBounds(10, 10, 200, 100);
  V->SetScrollBars(Both ? ssBoth : ssVertical);
  V->SetParent(Form);
  return V;
}

const std::vector<TOwnerKind>& OwnerKinds() {
  static const std::vector<TOwnerKind> Kinds{
      {"TForm",
       [](TForm* Form, bool Both) -> TControl* {
         // A panel far below (and, with Both, far right of) the client area brings the bars.
         auto* P = new TCustomPanel(Form);
         P->SetBounds(Both ? 600 : 10, 500, 50, 50);
         P->SetParent(Form);
         // Nothing in sight changed, so nothing paints: the bars are worked out here.
         Form->UpdateScrollBars();
         return Form;
       },
       [](const TControl& C, bool Vertical) -> const TScrollBarPart& {
         auto& F = static_cast<const TForm&>(C);
         return Vertical ? F.VertScrollBar() : F.HorzScrollBar();
       }},
      {"TMemo",
       [](TForm* Form, bool Both) {
         return MakeView<TMemo>(Form, Both, [Both](TMemo* M) {
           M->SetText(NumberedLines() + (Both ? "\r\nA line far too long to be seen whole in so narrow a memo" : ""));
         });
       },
       ViewBar},
      {"TRichEdit",
       [](TForm* Form, bool Both) {
         return MakeView<TRichEdit>(Form, Both, [Both](TRichEdit* R) {
           R->LoadFromRtf(NumberedLines() + (Both ? "\r\nA line far too long to be seen whole in so narrow a view" : ""));
         });
       },
       ViewBar},
  };
  return Kinds;
}

class ScrollBarPairTest : public WidgetTest {
 protected:
  TControl* MakeOwner(const TOwnerKind& Kind, bool Both = false) {
    Form = MakeForm(300, 200);
    TControl* Owner = Kind.Make(Form, Both);
    Settle();
    return Owner;
  }
  static TPoint MiddleOf(const TControl* Owner, const TRect& R) {
    return At(Owner, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  }
  // The pixels of R (the owner's client coordinates) as the display shows them now.
  std::vector<TColor> Shown(const TControl* Owner, const TRect& R) {
    const TBitmap* Picture = Form->PresentedPicture();
    const TPoint Screen = Owner->ClientToScreen({R.Left, R.Top}), Surface = Form->SurfaceScreenOrigin();
    const TPoint Origin{Screen.X - Surface.X, Screen.Y - Surface.Y};
    std::vector<TColor> Pixels;
    for (int Y = 0; Y < R.Height(); ++Y)
      for (int X = 0; X < R.Width(); ++X) Pixels.push_back(Picture->GetPixel(Origin.X + X, Origin.Y + Y));
    return Pixels;
  }
  // The next owner's form comes in a fresh place on the screen.
  void CloseOwner() {
    Form->Hide();
    App->Release(Form);
    Settle();
    Form = nullptr;
  }
  TForm* Form = nullptr;
};

TEST_F(ScrollBarPairTest, AHeldArrowRepeatsUntilTheRelease) {
  for (const TOwnerKind& Kind : OwnerKinds()) {
    SCOPED_TRACE(Kind.Name);
    TControl* Owner = MakeOwner(Kind);
    const TScrollBarPart& Bar = Kind.Bar(*Owner, true);
    ASSERT_TRUE(Bar.Scrollable());
    Press(MiddleOf(Owner, Bar.SecondArrowRect()));
    const int Line = Bar.Position();
    EXPECT_GT(Line, 0);
    // The first repeat after the delay, then one each interval: four more lines.
    App->RunFor(TScrollBarPart::RepeatDelay + 3 * TScrollBarPart::RepeatInterval);
    EXPECT_EQ(Bar.Position(), 5 * Line);
    Release();
    App->RunFor(1000);
    EXPECT_EQ(Bar.Position(), 5 * Line);
    CloseOwner();
  }
}

TEST_F(ScrollBarPairTest, APressedPartShowsPressedUntilTheReleaseAndTheBarLetsGoOfTheMouseThen) {
  for (const TOwnerKind& Kind : OwnerKinds()) {
    SCOPED_TRACE(Kind.Name);
    TControl* Owner = MakeOwner(Kind);
    const TScrollBarPart& Bar = Kind.Bar(*Owner, true);
    ASSERT_TRUE(Bar.Scrollable());
    ASSERT_EQ(Bar.Position(), 0);
    // The arrow toward the top, at the top: the press scrolls nothing, and shows all the same.
    const TRect Arrow = Bar.FirstArrowRect();
    const std::vector<TColor> Raised = Shown(Owner, Arrow);
    Press(MiddleOf(Owner, Arrow));
    EXPECT_TRUE(Shown(Owner, Arrow) != Raised) << "the arrow does not show the press";
    // Off the arrow with the button held it comes up, and goes down again back on it.
    Drag(MiddleOf(Owner, Bar.TrackRect()));
    EXPECT_TRUE(Shown(Owner, Arrow) == Raised) << "the arrow still shows the press with the mouse off it";
    Drag(MiddleOf(Owner, Arrow));
    EXPECT_TRUE(Shown(Owner, Arrow) != Raised) << "the arrow does not show the press with the mouse back on it";
    Release();
    EXPECT_TRUE(Shown(Owner, Arrow) == Raised) << "the arrow still shows the press after the release";
    EXPECT_EQ(Bar.Position(), 0);

    // The thumb follows a drag while the button is down, and no move after the release.
    const TRect Thumb = Bar.ThumbRect();
    const TPoint Grab = MiddleOf(Owner, Thumb);
    Press(Grab);
    Drag({Grab.X, Grab.Y + 20});
    const int Dragged = Bar.Position();
    EXPECT_GT(Dragged, 0);
    Release();
    Drag({Grab.X, Grab.Y + 40});
    EXPECT_EQ(Bar.Position(), Dragged) << "the thumb followed the mouse after the release";
    // In a text view the mouse selects again once the bar let go of it.
    if (auto* View = dynamic_cast<TScrollingTextView*>(Owner)) {
      const TRect Text = View->TextRect();
      Press(At(View, Text.Left + 2, Text.Top + 2));
      Drag(At(View, Text.Left + 40, Text.Top + 20));
      Release();
      EXPECT_TRUE(View->HasSelection()) << "a drag in the text selects nothing after a bar's press";
    }
    CloseOwner();
  }
}

TEST_F(ScrollBarPairTest, TheBoxBetweenTwoBarsOfAViewHasTheButtonFace) {
  for (const TOwnerKind& Kind : OwnerKinds()) {
    // A form's own face is the button face already, under its corner box too.
    if (std::string(Kind.Name) == "TForm") continue;
    SCOPED_TRACE(Kind.Name);
    TControl* Owner = MakeOwner(Kind, true);
    const TRect V = Kind.Bar(*Owner, true).BoundsRect(), H = Kind.Bar(*Owner, false).BoundsRect();
    ASSERT_FALSE(V.IsEmpty());
    ASSERT_FALSE(H.IsEmpty());
    const TRect Corner{V.Left, H.Top, V.Right, H.Bottom};
    ASSERT_FALSE(Corner.IsEmpty());
    for (TColor C : Shown(Owner, Corner)) ASSERT_EQ(C, ColorToRGB(clBtnFace));
    CloseOwner();
  }
}

}  // namespace
