// Screenshots: a form with and without its drawn frame, a control, the whole desktop in
// stacking order; and the picture of a classic dialog that the documentation shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "WidgetsFixture.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/StatusBar.h"

namespace {

constexpr TColor Teal = RGB(0, 128, 128);
constexpr TColor ActiveCaption = RGB(10, 36, 106);
constexpr TColor InactiveCaption = RGB(128, 128, 128);

class ScreenShotTest : public WidgetTest {};

TEST_F(ScreenShotTest, FramedCaptureHasTheOuterSizeWithTheSurfaceInsideFrameAndCaption) {
  struct TCase {
    TBorderStyle Style;
    int Frame, Caption;
  };
  // The outer size is the client size plus twice the frame plus the caption: bsSizeable gives 200
  // + 8 = 208 by 120 + 8 + 19 = 147.
  for (TCase Case : {TCase{bsSizeable, 4, 19}, TCase{bsDialog, 3, 19}, TCase{bsSingle, 3, 19},
                     TCase{bsToolWindow, 3, 15}, TCase{bsSizeToolWin, 4, 15}, TCase{bsNone, 0, 0}}) {
    TForm* F = MakeForm(200, 120, Case.Style);
    F->SetColor(clAqua);
    F->SetCaption("Board");
    Settle();
    auto Shot = CaptureForm(*F, true);
    ASSERT_EQ(Shot->Width(), F->Width()) << Case.Style;
    ASSERT_EQ(Shot->Height(), F->Height()) << Case.Style;
    EXPECT_EQ(Shot->Width(), 200 + 2 * Case.Frame) << Case.Style;
    EXPECT_EQ(Shot->Height(), 120 + 2 * Case.Frame + Case.Caption) << Case.Style;
    // The client area's top left corner within the framed picture, (4, 23) for bsSizeable; its
    // last pixel is then (203, 142).
    const int CX = Case.Frame, CY = Case.Frame + Case.Caption;
    EXPECT_EQ(Shot->GetPixel(CX, CY), RGB(0, 255, 255)) << Case.Style;
    EXPECT_EQ(Shot->GetPixel(CX + 199, CY + 119), RGB(0, 255, 255)) << Case.Style;
    // bsNone has neither edge nor caption, and its pixel (0, 0) already belongs to the client
    // area.
    if (Case.Frame > 0) {
      // The raised edge, then the active caption's gradient starting dark blue.
      EXPECT_EQ(Shot->GetPixel(0, 0), Face) << Case.Style;
      EXPECT_EQ(Shot->GetPixel(1, 1), White) << Case.Style;
      EXPECT_EQ(Shot->GetPixel(Shot->Width() - 1, Shot->Height() - 1), DarkShadow) << Case.Style;
      EXPECT_EQ(Shot->GetPixel(Shot->Width() - 2, Shot->Height() - 2), Shadow) << Case.Style;
      EXPECT_EQ(Shot->GetPixel(Case.Frame, Case.Frame + 1), ActiveCaption) << Case.Style;
      EXPECT_EQ(Shot->GetPixel(Case.Frame, CY - 1), Face) << Case.Style;  // the line under the bar
    }
    SavePng(*Shot, OutputPath("frame-" + std::to_string(Case.Style) + ".png"));
    auto Bare = CaptureForm(*F, false);
    EXPECT_EQ(Bare->Width(), 200);
    EXPECT_EQ(Bare->Height(), 120);
    delete F;
  }
}

TEST_F(ScreenShotTest, AnInactiveFormHasAGreyCaption) {
  TForm* Main = MakeForm(200, 100);
  auto* Other = new TForm(App.get());
  Other->SetBounds(500, 100, 200, 100);
  Other->Show();
  Settle();
  // Below a sizeable frame 4 pixels wide the caption starts at row 4, so (4, 6) lies in its first
  // column, two rows down, where the active gradient still has its starting colour.
  EXPECT_EQ(CaptureForm(*Main, true)->GetPixel(4, 6), InactiveCaption);
  EXPECT_EQ(CaptureForm(*Other, true)->GetPixel(4, 6), ActiveCaption);
}

TEST_F(ScreenShotTest, ControlCaptureIsItsPartOfTheSurface) {
  TForm* F = MakeForm(300, 200);
  auto* B = Put<TButton>(F, 30, 40, 75, 25);
  B->SetCaption("Apply");
  Settle();
  auto Shot = Look(*B);
  // Taken without the frame, so the button's place on the form is also its place in this picture:
  // (0, 0) of the button is (30, 40) here.
  auto Whole = CaptureForm(*F, false);
  ASSERT_EQ(Shot->Width(), 75);
  ASSERT_EQ(Shot->Height(), 25);
  for (int Y = 0; Y < 25; ++Y)
    for (int X = 0; X < 75; ++X) ASSERT_EQ(Shot->GetPixel(X, Y), Whole->GetPixel(30 + X, 40 + Y)) << X << "," << Y;
}

TEST_F(ScreenShotTest, NothingToCaptureOfAHiddenFormIsAClearError) {
  auto* F = new TForm(App.get());
  auto* B = Put<TButton>(F, 0, 0, 75, 25);
  EXPECT_THROW(CaptureForm(*F, true), EInvalidOperation);
  EXPECT_THROW(CaptureControl(*B), EInvalidOperation);
  // EXPECT_THROW drops the exception, so a further capture is made to read its message, which has
  // to name the cause.
  try {
    CaptureForm(*F, false);
  } catch (const EInvalidOperation& E) {
    EXPECT_NE(E.Message().find("not showing"), std::string::npos) << E.Message();
  }
}

TEST_F(ScreenShotTest, TheScreenIsTealWithFormsDrawnTopmostLast) {
  TForm* Main = MakeForm(300, 200);  // outer 100,100 .. 408,327
  auto* Top = new TForm(App.get());
  Top->SetColor(clYellow);
  Top->SetFormStyle(fsStayOnTop);
  // Covers 250..450 by 250..400 and so overlaps the main form in 250..408 by 250..327, where the
  // point (300, 300) lies; (150, 200) is on the main form alone.
  Top->SetBounds(250, 250, 200, 150);
  Top->Show();
  Main->SetColor(clLime);
  Main->ShowForm();  // brought forward, but the stay-on-top form stays above it
  Settle();
  auto Shot = CaptureScreen();
  ASSERT_EQ(Shot->Width(), 1024);
  ASSERT_EQ(Shot->Height(), 768);
  EXPECT_EQ(Shot->GetPixel(1000, 700), Teal);
  EXPECT_EQ(Shot->GetPixel(150, 200), RGB(0, 255, 0));    // the main form's client area
  EXPECT_EQ(Shot->GetPixel(300, 300), RGB(255, 255, 0));  // where they overlap: the top form
  // The topmost form must appear whole, frame included. Steps of 5 and 7 sample 40 x 22 = 880 of
  // its 30000 pixels.
  auto TopShot = CaptureForm(*Top, true);
  for (int Y = 0; Y < Top->Height(); Y += 7)
    for (int X = 0; X < Top->Width(); X += 5)
      ASSERT_EQ(Shot->GetPixel(250 + X, 250 + Y), TopShot->GetPixel(X, Y)) << X << "," << Y;
  Top->Hide();
  Settle();
  EXPECT_EQ(CaptureScreen()->GetPixel(300, 300), RGB(0, 255, 0));
}

// The classic dialog of the documentation: a heading, a memo with more readings than fit,
// a default and a cancel button, and a status bar with its grip.
TEST_F(ScreenShotTest, ClassicDialogForTheDocumentation) {
  auto* F = App->CreateForm<TForm>();
  F->SetCaption("QX-4410 Setup - Port calibration");
  // Sets the position; the size follows from the client size on the next line, so the frame's
  // width plays no part in the layout.
  F->SetBounds(40, 40, 0, 0);
  F->SetClientSize(376, 262);

  auto* Heading = new TLabel(F);
  Heading->SetParent(F);
  Heading->SetBounds(12, 12, 0, 0);
  Heading->Font().SetStyle({fsBold});
  Heading->SetCaption("Calibration readings of the QX-4410 board");
  auto* Hint = new TLabel(F);
  Hint->SetParent(F);
  Hint->SetBounds(12, 30, 0, 0);
  Hint->SetCaption("&Readings (channel, value, state):");

  auto* Memo = new TMemo(F);
  Memo->SetParent(F);
  Memo->SetBounds(12, 48, 352, 136);
  Memo->SetReadOnly(true);
  Memo->SetScrollBars(ssVertical);
  // Repeated by I % 8, so channels 4 and 12 read low; the values run from 480 mV in steps of 7 to
  // 585 mV for channel 16.
  const char* States[] = {"ok", "ok", "ok", "low", "ok", "ok", "ok", "ok"};
  for (int I = 0; I < 16; ++I)
    Memo->Lines().Add("Channel " + std::to_string(I + 1) + "\treading " + std::to_string(480 + 7 * I) + " mV\t" +
                      States[I % 8]);

  auto* Ok = new TButton(F);
  Ok->SetParent(F);
  // The buttons end flush with the memo: Cancel's right edge is 289 + 75 = 364, as is 12 + 352,
  // and OK ends at 283, 6 pixels before Cancel.
  Ok->SetBounds(208, 200, 75, 25);
  Ok->SetCaption("OK");
  Ok->SetDefault(true);
  auto* Cancel = new TButton(F);
  Cancel->SetParent(F);
  Cancel->SetBounds(289, 200, 75, 25);
  Cancel->SetCaption("Cancel");
  Cancel->SetCancel(true);

  auto* Status = new TStatusBar(F);
  Status->SetParent(F);
  // The first panel gets a fixed width; the second needs none because the last one takes the rest
  // of the bar.
  Status->Panels().Add()->SetWidth(150);
  Status->Panels()[0]->SetText("Board found on USB port 2");
  Status->Panels().Add()->SetText("16 channels");
  F->Show();
  Memo->SetFocus();
  Memo->SetTopLine(2);
  Settle();

  auto Shot = CaptureForm(*F, true);
  EXPECT_EQ(Shot->Width(), F->Width());
  // 16 lines at 13 pixels need 208, more than the memo's height of 136, so its bar has something
  // to scroll.
  EXPECT_TRUE(Memo->VertScrollBar().Scrollable());
  EXPECT_TRUE(Status->ShowsSizeGrip());
  SavePng(*Shot, OutputPath("dialog.png"));
  // The documentation's picture is rewritten on request, with the variable set to exactly 1. The
  // null test has to come first because a std::string can't be built from a null pointer.
  if (const char* Write = std::getenv("SETUP_WRITE_DOCS"); Write && std::string(Write) == "1") {
    const std::filesystem::path Docs = std::filesystem::path(SETUP_TEST_DATA) / ".." / ".." / "docs";
    std::filesystem::create_directories(Docs);
    SavePng(*Shot, (Docs / "dialog.png").string());
  }
}

}  // namespace
