// The screen changes while popups are open (a mode change, a monitor removed): every popup on
// the screen is kept on it by the rule it opened with, one pass per axis against the primary
// monitor; a hidden one is left where it was, and a screen that grows again moves nothing. The
// help and support windows come back onto a screen that no longer holds them, and the
// maximised main window stays maximised.
#include <gtest/gtest.h>

#include <map>

#include "BoardPopups.h"
#include "../toolkit/HeadlessFixture.h"
#include "app/MainForm.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "boardview/SetupCtrls.h"
#include "toolkit/core/ClassRegistry.h"

namespace {

class ScreenChangeTest : public HeadlessTest {
 protected:
  ScreenChangeTest() : HeadlessTest(1920, 1080) {}
  void SetUp() override {
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();
    Settle();
  }
  // Opens (and pins) every group's popup from the Options menu.
  std::vector<TPopupForm*> OpenEveryPopup() {
    std::vector<TPopupForm*> Popups;
    for (const DescribedBoard::TGroup& Group : DescribedBoard::Groups) {
      TMenuItem* Entry = BoardPopups::OptionsEntry(*Main, Group);
      if (!Entry) continue;
      Entry->Click();
      Settle();
      if (TPopupForm* P = BoardPopups::PopupCaptioned(Group.Caption); P && P->Visible()) Popups.push_back(P);
    }
    return Popups;
  }
  static TRect KeptOn(TRect R, int SW, int SH) {
    const int W = R.Width(), H = R.Height();
    if (R.Left < 0) R.Left = 0;
    else if (R.Left + W > SW) R.Left = SW - W;
    if (R.Top < 0) R.Top = 0;
    else if (R.Top + H > SH) R.Top = SH - H;
    return Bounds(R.Left, R.Top, W, H);
  }

  TClassRegistry Registry;
  TMainForm* Main = nullptr;
};

TEST_F(ScreenChangeTest, OpenPopupsAreKeptOnAScreenThatShrinksAndStayWhenItGrows) {
  std::vector<TPopupForm*> Popups = OpenEveryPopup();
  ASSERT_EQ(Popups.size(), DescribedBoard::Groups.size());
  // One popup closed first: hidden, it is not moved.
  TPopupForm* Closed = Popups.back();
  Popups.pop_back();
  Closed->Close();
  Settle();
  ASSERT_FALSE(Closed->Visible());
  const TRect ClosedAt = Closed->BoundsRect();
  std::map<TPopupForm*, TRect> Before;
  int OffTheSmallScreen = 0;
  for (TPopupForm* P : Popups) {
    Before[P] = P->BoundsRect();
    OffTheSmallScreen += P->BoundsRect().Right > 800 || P->BoundsRect().Bottom > 600;
  }
  ASSERT_GT(OffTheSmallScreen, 0) << "the case needs popups beyond 800 x 600";

  struct TStep {
    const char* Name;
    std::vector<TMonitor> Monitors;
    int SW, SH;
  } Steps[] = {
      // The primary monitor smaller, at the right of a second one that stays.
      {"a second monitor at the left, the primary 1024 x 768", {{Bounds(0, 0, 1280, 1024), {}, false}, {Bounds(1280, 0, 1024, 768), {}, true}}, 1024, 768},
      {"800 x 600", {{Bounds(0, 0, 800, 600), {}, true}}, 800, 600},
      {"1920 x 1080 again", {{Bounds(0, 0, 1920, 1080), {}, true}}, 1920, 1080},
  };
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.Name);
    Display->ChangeMonitors(S.Monitors);
    Settle();
    for (TPopupForm* P : Popups) {
      SCOPED_TRACE(P->Caption());
      EXPECT_TRUE(P->Visible());
      const TRect Expected = KeptOn(Before[P], S.SW, S.SH);
      EXPECT_EQ(P->BoundsRect(), Expected) << P->Left() << "," << P->Top() << " where " << Expected.Left << ","
                                           << Expected.Top << " was due";
      // The display shows it there too.
      EXPECT_EQ(Display->Windows().at(P->Handle()).Bounds, Expected);
      Before[P] = P->BoundsRect();
    }
    EXPECT_EQ(Closed->BoundsRect(), ClosedAt);
  }
}

TEST_F(ScreenChangeTest, TheHelpAndSupportWindowsComeBackOntoAScreenThatNoLongerHoldsThem) {
  App->RunFor(100);  // the help window shows
  Main->TechnicalSupport1->Click();
  Settle();
  TForm* Help = Main->SetSup->HelpForm();
  TForm* Tech = Main->SetSup->TechForm();
  ASSERT_TRUE(Help->Visible() && Tech->Visible());
  // The support window where the user put it, in the top-left corner: every screen holds it.
  Tech->SetBounds(10, 20, Tech->Width(), Tech->Height());
  Settle();
  const TRect TechAt = Tech->BoundsRect(), HelpAt = Help->BoundsRect();
  ASSERT_GT(HelpAt.Right, 800) << "the case needs the help window beyond 800 x 600";
  Display->ChangeMonitors({{Bounds(0, 0, 800, 600), Bounds(0, 0, 800, 600), true}});
  Settle();
  // Moved left and up as far as it must, its size as it was.
  EXPECT_EQ(Help->BoundsRect(), Bounds(800 - HelpAt.Width(), std::min(HelpAt.Top, 600 - HelpAt.Height()),
                                       HelpAt.Width(), HelpAt.Height()));
  EXPECT_EQ(Display->Windows().at(Help->Handle()).Bounds, Help->BoundsRect());
  EXPECT_EQ(Tech->BoundsRect(), TechAt);
  EXPECT_EQ(Main->WindowState(), wsMaximized);
  // A screen that grows again moves nothing.
  const TRect Kept = Help->BoundsRect();
  Display->ChangeMonitors({{Bounds(0, 0, 1920, 1080), Bounds(0, 0, 1920, 1080), true}});
  Settle();
  EXPECT_EQ(Help->BoundsRect(), Kept);
  EXPECT_EQ(Tech->BoundsRect(), TechAt);
}

}  // namespace
