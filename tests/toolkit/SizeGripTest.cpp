// A status bar's size grip sizes its window: the window manager does it where there is one; on
// a screen without one the bar follows the mouse itself. Either way the window is laid out again
// (anchored controls keep their distance to its edges) and painted whole.
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessFixture.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/StatusBar.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

// A screen whose window manager takes sizing from the grip over.
class TManagedDisplay : public THeadlessDisplay {
 public:
  using THeadlessDisplay::THeadlessDisplay;
  bool BeginSizingFromCorner(HWND Handle, TPoint ScreenPos) override {
    Handed = Handle;
    HandedAt = ScreenPos;
    return true;
  }
  HWND Handed = 0;
  TPoint HandedAt;
};

class SizeGripTest : public ::testing::Test {
 protected:
  void Start(std::unique_ptr<THeadlessDisplay> D) {
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
    Tool = App->CreateForm<TForm>();
    Tool->SetBorderStyle(bsSizeToolWin);
    Tool->SetBounds(200, 150, 260, 160);
    Bar = new TStatusBar(Tool);
    Bar->SetParent(Tool);
    Done = new TButton(Tool);
    Done->SetCaption("Done");
    Done->SetBounds(Tool->ClientWidth() - 85, Tool->ClientHeight() - Bar->Height() - 35, 75, 25);
    Done->SetAnchors({akRight, akBottom});
    Done->SetParent(Tool);
    Tool->Show();
    App->ProcessMessages();
  }
  TPoint Grip() const {
    const TRect G = Bar->SizeGripRect();
    return Bar->ClientToScreen({(G.Left + G.Right) / 2, (G.Top + G.Bottom) / 2});
  }
  void Drag(TPoint From, int DX, int DY) {
    Display->MoveMouse(From.X, From.Y);
    Display->Press();
    Display->MoveMouse(From.X + DX / 2, From.Y + DY / 2);
    Display->MoveMouse(From.X + DX, From.Y + DY);
    Display->Release();
    App->ProcessMessages();
  }
  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
  TForm* Tool = nullptr;
  TStatusBar* Bar = nullptr;
  TButton* Done = nullptr;
};

TEST_F(SizeGripTest, WithoutAWindowManagerTheBarSizesTheWindowAndItIsLaidOutAndPaintedAgain) {
  Start(std::make_unique<THeadlessDisplay>(1024, 768));
  ASSERT_FALSE(Bar->SizeGripRect().IsEmpty());
  const int Width = Tool->Width(), Height = Tool->Height();
  const int RightGap = Tool->ClientWidth() - (Done->Left() + Done->Width());
  const int BottomGap = Tool->ClientHeight() - (Done->Top() + Done->Height());
  Drag(Grip(), 80, 50);
  EXPECT_EQ(Tool->Width(), Width + 80);
  EXPECT_EQ(Tool->Height(), Height + 50);
  EXPECT_EQ(Tool->ClientWidth() - (Done->Left() + Done->Width()), RightGap) << "Done lost its place at the right";
  EXPECT_EQ(Tool->ClientHeight() - (Done->Top() + Done->Height()), BottomGap) << "Done lost its place at the bottom";
  EXPECT_EQ(Bar->Top() + Bar->Height(), Tool->ClientHeight());
  // What the screen shows is the window as a fresh paint draws it: nothing stale in the new part.
  const auto Fresh = CaptureForm(*Tool, false);
  ASSERT_NE(Tool->PresentedPicture(), nullptr);
  ASSERT_EQ(Tool->PresentedPicture()->Width(), Fresh->Width());
  ASSERT_EQ(Tool->PresentedPicture()->Height(), Fresh->Height());
  int Stale = 0;
  for (int Y = 0; Y < Fresh->Height(); ++Y)
    for (int X = 0; X < Fresh->Width(); ++X) Stale += Tool->PresentedPicture()->GetPixel(X, Y) != Fresh->GetPixel(X, Y);
  EXPECT_EQ(Stale, 0);
  // Smaller than its frame and bar it does not get.
  Drag(Grip(), -1000, -1000);
  EXPECT_GE(Tool->ClientHeight(), Bar->Height());
  EXPECT_GT(Tool->ClientWidth(), 0);
}

TEST_F(SizeGripTest, AWindowManagerTakesTheSizingOver) {
  auto D = std::make_unique<TManagedDisplay>(1024, 768);
  TManagedDisplay* Managed = D.get();
  Start(std::move(D));
  const int Width = Tool->Width(), Height = Tool->Height();
  const TPoint From = Grip();
  Drag(From, 80, 50);
  EXPECT_EQ(Managed->Handed, Tool->Handle());
  EXPECT_EQ(Managed->HandedAt, From);
  EXPECT_EQ(Tool->Width(), Width) << "the bar sized the window as well as the window manager";
  EXPECT_EQ(Tool->Height(), Height);
  EXPECT_EQ(App->CaptureControl(), nullptr) << "the mouse is still held by the bar";
}

TEST_F(SizeGripTest, AClickBesideTheGripSizesNothing) {
  auto D = std::make_unique<TManagedDisplay>(1024, 768);
  TManagedDisplay* Managed = D.get();
  Start(std::move(D));
  const int Width = Tool->Width();
  Drag(Bar->ClientToScreen({10, Bar->Height() / 2}), 80, 50);
  EXPECT_EQ(Managed->Handed, HWND(0));
  EXPECT_EQ(Tool->Width(), Width);
}

}  // namespace
