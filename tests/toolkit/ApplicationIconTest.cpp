// The program's icon reaches the display once the main form's first frame has gone out: that
// frame waits neither for the icon's drawing nor for its upload. What else must not hold it back
// (finding the accessibility bus) runs after that, from the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/display/headless/HeadlessDisplay.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

// A headless display that notes, in order, what the loop asks of it.
class TLoggingDisplay : public THeadlessDisplay {
 public:
  explicit TLoggingDisplay(std::vector<std::string>& Log) : FLog(Log) {}
  void Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) override {
    FLog.push_back("present");
    THeadlessDisplay::Present(Handle, Damage, Pixels, PixelsAt);
  }
  void Flush() override { FLog.push_back("flush"); }
  void SetIcon(TIconList Icon) override {
    FLog.push_back("icon");
    THeadlessDisplay::SetIcon(std::move(Icon));
  }

 private:
  std::vector<std::string>& FLog;
};

class ApplicationIconTest : public ::testing::Test {
 protected:
  ApplicationIconTest() {
    auto D = std::make_unique<TLoggingDisplay>(Log);
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
    Main = App->CreateForm<TForm>();
    Main->SetBounds(10, 10, 200, 150);
    App->SetIcon([this] {
      Log.push_back("draw");
      std::vector<uint32_t> Pixels(16 * 16);
      Pixels[0] = 0xFF102030;
      TIconList Icon;
      Icon.Add(16, 16, Pixels.data());
      return Icon;
    });
  }

  std::vector<std::string> Log;
  TLoggingDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
  TForm* Main = nullptr;
};

TEST_F(ApplicationIconTest, TheIconIsDrawnAndGivenOnceTheMainFormsFirstFrameHasGoneOut) {
  App->ProcessMessages();
  EXPECT_TRUE(Display->Icon().Empty()) << "the main form is not shown yet";
  EXPECT_TRUE(Log.empty());
  Main->Show();
  App->ProcessMessages();
  // The first frame (in one or more bands), sent on its way, and only then the icon.
  ASSERT_GE(Log.size(), 4u);
  EXPECT_EQ(Log.front(), "present");
  const std::vector<std::string> Tail(Log.end() - 3, Log.end());
  EXPECT_EQ(Tail, (std::vector<std::string>{"flush", "draw", "icon"}));
  for (size_t I = 0; I + 3 < Log.size(); ++I) EXPECT_EQ(Log[I], "present") << I;
  ASSERT_EQ(Display->Icon().Items().size(), 2u + 256u);
  EXPECT_EQ(Display->Icon().Items()[2], 0xFF102030u);
}

TEST_F(ApplicationIconTest, TheIconIsDrawnOnlyOnce) {
  Main->Show();
  App->ProcessMessages();
  Main->Invalidate();
  App->ProcessMessages();
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "draw"), 1);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "icon"), 1);
}

TEST_F(ApplicationIconTest, WorkAfterTheFirstFrameRunsOnceBehindTheIdleHandlerAndTheIcon) {
  App->OnIdle = [this](TObject*, bool&) {
    Log.push_back("idle");
    App->OnIdle = nullptr;
  };
  App->AfterFirstFrame([this] { Log.push_back("after"); });
  Main->Show();
  App->ProcessMessages();
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log.front(), "present");
  const std::vector<std::string> Tail(Log.end() - 5, Log.end());
  EXPECT_EQ(Tail, (std::vector<std::string>{"idle", "flush", "draw", "icon", "after"}));
  // Given once the frame is out, work runs at the next idle time; nothing runs twice.
  App->AfterFirstFrame([this] { Log.push_back("later"); });
  Main->Invalidate();
  App->ProcessMessages();
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "after"), 1);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "later"), 1);
}

}  // namespace
