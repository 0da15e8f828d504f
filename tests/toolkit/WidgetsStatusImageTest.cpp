// The status bar (placement, panels, bevels, simple text, the size grip) and the image control
// (auto-size, stretching, centring, transparency, an empty picture).
#include <gtest/gtest.h>

#include "FrameRings.h"
#include "WidgetsFixture.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/StatusBar.h"

namespace {

// Puts status bars and image controls on a form and checks the rectangles they compute, the pixels
// they paint, or both. Rectangles are read straight after a setter, but pixels only after Settle,
// when Look gives the control's picture in its own coordinates. Rect takes four edges and Bounds a
// corner with width and height; right and bottom edges lie just outside the area. StatusBarTest
// uses the fixture as it is, while ImageTest adds a helper that fills a picture's bitmap in place.
class StatusBarTest : public WidgetTest {};

TEST_F(StatusBarTest, SitsAlongTheBottom19PixelsHigh) {
  TForm* F = MakeForm(300, 200);
  auto* Bar = new TStatusBar(F);
  Bar->SetParent(F);
  EXPECT_EQ(Bar->Align(), alBottom);
  // The top follows from the client height: 200 - 19 = 181, and after the resize 250 - 19 = 231.
  EXPECT_EQ(Bar->BoundsRect(), Bounds(0, 181, 300, 19));
  F->SetClientSize(350, 250);
  EXPECT_EQ(Bar->BoundsRect(), Bounds(0, 231, 350, 19));
  // Without alignment the bar keeps the bounds it is given, even when the form is resized.
  Bar->SetAlign(alNone);
  Bar->SetBounds(10, 10, 100, 19);
  F->SetClientSize(300, 200);
  EXPECT_EQ(Bar->BoundsRect(), Bounds(10, 10, 100, 19));
}

TEST_F(StatusBarTest, PanelsLieSideBySideAndTheLastTakesTheRest) {
  // A dialog has no size grip, so the last panel can reach the full 300 pixels.
  TForm* F = MakeForm(300, 200, bsDialog);
  auto* Bar = new TStatusBar(F);
  Bar->SetParent(F);
  TStatusPanel* First = Bar->Panels().Add();
  First->SetWidth(120);
  First->SetText("Ready");
  TStatusPanel* Second = Bar->Panels().Add();
  Second->SetText("4 ports");
  EXPECT_EQ(Bar->Panels().Count(), 2);
  EXPECT_EQ(Bar->Panels()[1], Second);
  EXPECT_THROW(Bar->Panels().Items(2), EListError);
  // Panels begin 2 pixels down with a gap of 2 between them: the first covers columns 0 to 119,
  // the second starts at 122 and runs to the bar's end although no width was set.
  EXPECT_EQ(Bar->PanelRect(0), Rect(0, 2, 120, 19));
  EXPECT_EQ(Bar->PanelRect(1), Rect(122, 2, 300, 19));
  Settle();
  auto B = Look(*Bar);
  // Lowered bevels: grey along the top and left, white along the bottom and right.
  EXPECT_EQ(B->GetPixel(0, 2), Shadow);
  EXPECT_EQ(B->GetPixel(0, 10), Shadow);
  EXPECT_EQ(B->GetPixel(119, 10), White);
  EXPECT_EQ(B->GetPixel(60, 18), White);
  EXPECT_EQ(B->GetPixel(121, 10), Face);  // the gap between panels
  EXPECT_EQ(B->GetPixel(60, 0), Face);    // the face above the panels
  // Each text inside its own panel.
  const TRect A = InkBox(*B, Face, {1, 3, 119, 18}), C = InkBox(*B, Face, {123, 3, 299, 18});
  EXPECT_FALSE(A.IsEmpty());
  EXPECT_FALSE(C.IsEmpty());
  EXPECT_LE(A.Left, 5);
  // Raising swaps the two colours, so the left edge at column 122 turns from grey to white.
  Second->SetBevel(pbRaised);
  Settle();
  EXPECT_EQ(Look(*Bar)->GetPixel(122, 10), White);
}

// Each panel's bevel, every pixel of its four sides: lowered, raised, and none at all.
TEST_F(StatusBarTest, EachPanelsBevelRunsRoundEverySide) {
  TForm* F = MakeForm(300, 200, bsDialog);
  auto* Bar = new TStatusBar(F);
  Bar->SetParent(F);
  const TStatusPanelBevel Bevels[] = {pbLowered, pbRaised, pbNone};
  for (TStatusPanelBevel Bevel : Bevels) {
    TStatusPanel* P = Bar->Panels().Add();
    P->SetWidth(90);
    P->SetBevel(Bevel);
    P->SetText("Port");
  }
  Settle();
  auto B = Look(*Bar);
  const TFrameRing Lowered{clBtnShadow, clBtnHighlight}, Raised{clBtnHighlight, clBtnShadow}, Flat{clBtnFace, clBtnFace};
  const TFrameRing Rings[] = {Lowered, Raised, Flat};
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE("panel " + std::to_string(I));
    // The bevel's ring is followed by a plain face ring, so a bevel two pixels thick, or text
    // touching it, fails as well.
    const std::vector<std::string> Wrong = FrameMismatches(*B, Bar->PanelRect(I), {Rings[I], Flat});
    EXPECT_TRUE(Wrong.empty()) << FirstMismatches(Wrong);
  }
}

TEST_F(StatusBarTest, SimplePanelShowsOneTextOverTheWidth) {
  TForm* F = MakeForm(300, 200, bsDialog);
  auto* Bar = new TStatusBar(F);
  Bar->SetParent(F);
  Bar->Panels().Add()->SetText("hidden");
  Bar->SetSimpleText("Searching for the board");
  Bar->SetSimplePanel(true);
  Settle();
  auto B = Look(*Bar);
  // A single panel would fill this rectangle anyway, being the last one; the width of the ink
  // below is what tells the two texts apart.
  EXPECT_EQ(Bar->PanelRect(0), Rect(0, 2, 300, 19));
  const TRect Ink = InkBox(*B, Face, {1, 3, 299, 18});
  EXPECT_GT(Ink.Width(), 100);  // the long simple text, not the short panel's
}

TEST_F(StatusBarTest, SizeGripOnlyOnASizeableForm) {
  struct TCase {
    TBorderStyle Style;
    bool Grip;
  };
  for (TCase Case : {TCase{bsSizeable, true}, TCase{bsSizeToolWin, true}, TCase{bsDialog, false}, TCase{bsSingle, false}}) {
    TForm* F = MakeForm(300, 200, Case.Style);
    auto* Bar = new TStatusBar(F);
    Bar->SetParent(F);
    Bar->Panels().Add()->SetWidth(100);
    Bar->Panels().Add();
    Settle();
    EXPECT_EQ(Bar->ShowsSizeGrip(), Case.Grip) << Case.Style;
    auto B = Look(*Bar);
    // The grip's ridges: white and grey diagonals in the corner (inside the panel without).
    EXPECT_EQ(B->GetPixel(297, 17) == White, Case.Grip) << Case.Style;
    EXPECT_EQ(B->GetPixel(298, 17) == Shadow, Case.Grip) << Case.Style;
    // The grip takes 16 pixels from the last panel: 300 - 16 = 284.
    EXPECT_EQ(Bar->PanelRect(1).Right, Case.Grip ? 284 : 300) << Case.Style;
    delete F;
  }
}

// ---------------------------------------------------------------------------------------------

class ImageTest : public WidgetTest {
 protected:
  // A bitmap of one colour with a differently coloured bottom-left pixel.
  static void Paint(TBitmap& B, int W, int H, TColor Color, TColor Corner) {
    B.SetSize(W, H);
    B.Canvas().Brush() = {Color, bsSolid};
    B.Canvas().FillRect({0, 0, W, H});
    // Set after the fill, which would otherwise cover it. A transparent image takes the colour to
    // leave out from this pixel.
    B.SetPixel(0, H - 1, Corner);
  }
};

TEST_F(ImageTest, AutoSizeFollowsThePictureAndItsChanges) {
  TForm* F = MakeForm();
  auto* I = Put<TImage>(F, 10, 10, 105, 105);
  I->SetAutoSize(true);
  EXPECT_EQ(I->Width(), 105);  // nothing to size by yet
  // The bitmap is changed through the picture, with no call on the control itself, so the control
  // has to notice the change and resize.
  Paint(I->Picture().Bitmap(), 40, 30, clRed, clRed);
  EXPECT_EQ(I->BoundsRect(), Bounds(10, 10, 40, 30));
  I->Picture().Bitmap().SetSize(50, 20);  // the graphic changes itself
  EXPECT_EQ(I->BoundsRect(), Bounds(10, 10, 50, 20));
  I->SetBounds(10, 10, 200, 200);  // auto-size holds
  EXPECT_EQ(I->BoundsRect(), Bounds(10, 10, 50, 20));
}

TEST_F(ImageTest, StretchCenterAndNaturalSizePlaceThePicture) {
  TForm* F = MakeForm();
  auto* I = Put<TImage>(F, 10, 10, 40, 40);
  Paint(I->Picture().Bitmap(), 10, 10, clRed, clRed);
  const TColor Red = RGB(255, 0, 0);
  // RedAt is a pixel the picture must cover and FaceAt one it must leave bare; a negative FaceAt.X
  // skips the second check, as a stretched picture leaves nothing bare.
  struct TCase {
    bool Stretch, Center;
    TPoint RedAt, FaceAt;
  };
  for (TCase Case : {TCase{false, false, {9, 9}, {10, 10}}, TCase{false, true, {15, 15}, {14, 14}},
                     TCase{true, false, {39, 39}, {-1, -1}}}) {
    I->SetStretch(Case.Stretch);
    I->SetCenter(Case.Center);
    Settle();
    // Centred, the 10-pixel picture starts at (40 - 10) / 2 = 15, so 14,14 is still bare; at its
    // natural place it ends at 9,9.
    EXPECT_EQ(I->DestRect(), Case.Stretch ? Rect(0, 0, 40, 40) : Case.Center ? Bounds(15, 15, 10, 10) : Bounds(0, 0, 10, 10));
    auto B = Look(*I);
    EXPECT_EQ(B->GetPixel(Case.RedAt.X, Case.RedAt.Y), Red);
    if (Case.FaceAt.X >= 0) {
      EXPECT_EQ(B->GetPixel(Case.FaceAt.X, Case.FaceAt.Y), Face);
    }
  }
}

TEST_F(ImageTest, TransparentLeavesOutTheBottomLeftColourEvenForALaterPicture) {
  TForm* F = MakeForm();
  auto* I = Put<TImage>(F, 10, 10, 20, 20);
  // Set while there is no picture yet, so the control must pass the setting on to the graphic that
  // comes later.
  I->SetTransparent(true);
  Paint(I->Picture().Bitmap(), 20, 20, clWhite, clWhite);
  // Blue differs from the white in the bottom-left corner, so this pixel must still be drawn while
  // the white around it gives way to the form's face.
  I->Picture().Bitmap().SetPixel(5, 5, clBlue);
  Settle();
  EXPECT_TRUE(I->Picture().Graphic()->Transparent());
  auto B = Look(*I);
  EXPECT_EQ(B->GetPixel(10, 10), Face);
  EXPECT_EQ(B->GetPixel(5, 5), RGB(0, 0, 255));
  I->SetTransparent(false);
  Settle();
  EXPECT_EQ(Look(*I)->GetPixel(10, 10), White);
}

TEST_F(ImageTest, AnEmptyPictureDrawsNothing) {
  TForm* F = MakeForm();
  F->SetColor(clAqua);
  auto* I = Put<TImage>(F, 10, 10, 30, 30);
  // Red is painted first so that anything left of the old picture would show once the graphic is
  // gone.
  Paint(I->Picture().Bitmap(), 30, 30, clRed, clRed);
  Settle();
  I->Picture().SetGraphic(nullptr);
  Settle();
  auto B = Look(*I);
  // All 30 x 30 = 900 pixels must have the form's aqua.
  EXPECT_EQ(CountPixels(*B, RGB(0, 255, 255), {0, 0, 30, 30}), 900);
}

}  // namespace
