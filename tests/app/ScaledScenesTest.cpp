// What the user sees of each window of the real program on a high-density screen, composed as
// the screen shows it: the desktop's screenshot holds the device pixels every window presented,
// each at its device place, inside a frame drawn at the same factor. One scene a window: the main
// window with a menu open, a popup opened by hovering, the tour's pinned popup with Previous,
// Next and Done, the help window, the support window and a message box; factor 1 to compare with.
// The pictures are left for people to look at (SETUP_TEST_OUTPUT, else the test's temporary
// folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "WalkSession.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/MenuBar.h"
#include "toolkit/widgets/Menus.h"

namespace {

const double Factors[] = {1.0, 1.25, 1.5, 2.0, 3.0};

std::string Percent(double F) { return std::to_string(int(F * 100 + 0.5)); }

TPoint Middle(const TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }

struct TScene {
  const char* Name;
  // Brings the scene about, then calls Look while it is on the screen (a message box is up only
  // while its own loop runs).
  std::function<void(TWalkSession&, const std::function<void()>& Look)> Make;
};

void ShowHelp(TWalkSession& S) { S.App->RunFor(100); }

const TScene Scenes[] = {
    {"menu",
     [](TWalkSession& S, const std::function<void()>& Look) {
       // The tour first, so that the open menu shows an entry checked.
       S.Main->BoardImage1->Perform(WM_STARTTOUR, 0, 0);
       S.Settle();
       auto* Bar = dynamic_cast<TMenuBar*>(S.Main->MainMenu1->BarControl());
       ASSERT_NE(Bar, nullptr);
       TMenuItem* Settings = S.Main->MainMenu1->Items()->Items(1);
       const TRect H = Bar->HeadingRect(Settings);
       const TPoint At = Bar->ClientToScreen({(H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2});
       S.Display->Click(At.X, At.Y);
       S.Settle();
       ASSERT_TRUE(Bar->DroppedDown());
       Look();
     }},
    {"hover-popup",
     [](TWalkSession& S, const std::function<void()>& Look) {
       TBoardHighlight* Ring = S.Rings().back();
       const TPoint At = Middle(Ring);
       S.Display->MoveMouse(At.X, At.Y);
       S.App->RunFor(500);
       ASSERT_TRUE(Ring->Popup() && Ring->Popup()->Visible());
       Look();
     }},
    {"pinned-popup",
     [](TWalkSession& S, const std::function<void()>& Look) {
       ShowHelp(S);
       S.Main->SetSup->HelpForm()->StartButton->Click();
       S.Settle();
       TBoardHighlight* Ring = S.Main->BoardImage1->First();
       ASSERT_TRUE(Ring->Pinned() && Ring->Popup()->Visible());
       Look();
     }},
    {"help-window",
     [](TWalkSession& S, const std::function<void()>& Look) {
       ShowHelp(S);
       ASSERT_TRUE(S.Main->SetSup->HelpForm()->Visible());
       Look();
     }},
    {"support-window",
     [](TWalkSession& S, const std::function<void()>& Look) {
       ShowHelp(S);
       S.Main->TechnicalSupport1->Click();
       S.Settle();
       ASSERT_TRUE(S.Main->SetSup->TechForm()->Visible());
       Look();
     }},
    {"message-box",
     [](TWalkSession& S, const std::function<void()>& Look) {
       ShowHelp(S);
       // The box is looked at from a timer while it waits for its answer.
       ScriptedBoxes().Script(IDOK, 1000);
       bool Looked = false;
       const HWND Timer = S.App->AllocateHWnd([&](TMessage& M) {
         if (M.Msg != WM_TIMER || Looked) return;
         Looked = true;
         Look();
       });
       S.App->SetTimer(Timer, 1, 200);
       S.App->MessageBox("Error: calibration begun, but OnGetCalibString isn't assigned.", "Setup",
                         MB_OK | MB_ICONERROR);
       S.App->DeallocateHWnd(Timer);
       EXPECT_TRUE(Looked) << "the box was not looked at";
     }},
};

TEST(ScaledScenesTest, TheScreenshotHoldsWhatEveryWindowPresentedAtItsDevicePlace) {
  const char* Dir = std::getenv("SETUP_TEST_OUTPUT");
  const std::filesystem::path Out(Dir && *Dir ? Dir : testing::TempDir());
  for (double F : Factors)
    for (const TScene& Scene : Scenes) {
      SCOPED_TRACE(std::string(Scene.Name) + " at " + Percent(F) + " %");
      auto D = std::make_unique<THeadlessDisplay>(TWalkSession::ScreenWidth, TWalkSession::ScreenHeight);
      D->SetScaleFactor(F);
      TWalkSession S(std::move(D));
      const TDeviceScale Scale{F};
      int Looked = 0;
      Scene.Make(S, [&] {
        ++Looked;
        const std::unique_ptr<TBitmap> Shot = CaptureScreen();
        ASSERT_EQ(Shot->Width(), Scale.Edge(TWalkSession::ScreenWidth));
        ASSERT_EQ(Shot->Height(), Scale.Edge(TWalkSession::ScreenHeight));
        SavePng(*Shot, (Out / ("scene-" + Percent(F) + "-" + Scene.Name + ".png")).string());
        // The window on top shows on the screenshot exactly as it presented its device
        // pixels, at the device place of its surface; its frame's outer edge at the device
        // edge of its outer bounds.
        TForm* Top = Screen->ZOrder().front();
        const std::string Name = Top->Name().empty() ? Top->ClassName() : Top->Name();
        const TBitmap* Shown = S.Display->Picture(Top->Handle());
        ASSERT_NE(Shown, nullptr) << Name;
        const TPoint Surface = Scale.Point(Top->SurfaceScreenOrigin());
        const TRect Inside{Top->Left() + Top->FrameWidth(), Top->SurfaceScreenOrigin().Y,
                           Top->Left() + Top->Width() - Top->FrameWidth(), Top->Top() + Top->Height() - Top->FrameWidth()};
        const TRect Compared = Scale.Rect(Inside).Intersect({0, 0, Shot->Width(), Shot->Height()});
        ASSERT_FALSE(Compared.IsEmpty()) << Name;
        int Differ = 0;
        for (int Y = Compared.Top; Y < Compared.Bottom; ++Y)
          for (int X = Compared.Left; X < Compared.Right; ++X)
            if (X - Surface.X < Shown->Width() && Y - Surface.Y < Shown->Height())
              Differ += Shot->GetPixel(X, Y) != Shown->GetPixel(X - Surface.X, Y - Surface.Y);
        EXPECT_EQ(Differ, 0) << Name << " differs from what it presented";
        const std::unique_ptr<TBitmap> Framed = CaptureForm(*Top, true);
        EXPECT_EQ(Framed->Width(), Scale.Edge(Top->Width())) << Name;
        EXPECT_EQ(Framed->Height(), Scale.Edge(Top->Height())) << Name;
        if (Top->FrameWidth() > 0) {
          const TRect Outer = Scale.Rect(Top->BoundsRect());
          if (Outer.Left > 0 && Outer.Top > 0) {
            // The frame's outermost line is the light 3-D colour, one line width wide.
            EXPECT_EQ(Shot->GetPixel(Outer.Left, Outer.Top + Outer.Height() / 2), ColorToRGB(cl3DLight)) << Name;
            EXPECT_NE(Shot->GetPixel(Outer.Left - 1, Outer.Top + Outer.Height() / 2), ColorToRGB(cl3DLight))
                << Name;
          }
        }
      });
      EXPECT_EQ(Looked, 1);
    }
}

}  // namespace
