// The X11 back end follows the scale factor the desktop sets while it runs: an XSETTINGS manager
// coming, changing its settings, being replaced and going; the Xft.dpi resource changing. Each
// change is told as ikScaleChanged, and the windows take their size at the new factor: as many
// root pixels as their model pixels cover there, fractional factors included.
#include <X11/Xatom.h>

#include "X11Fixture.h"
#include "XSettingsBytes.h"
#include "XSettingsManager.h"

namespace {

using namespace X11Test;

class X11DesktopScaleTest : public TX11Fixture {
 protected:
  void SetResources(const std::string& Resources) {
    XChangeProperty(Peer, DefaultRootWindow(Peer), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Resources.data()), int(Resources.size()));
    XSync(Peer, False);
  }
  // Waits for the back end to report a new factor, presents the whole surface again in device
  // pixels as the model would, and waits until the window has its size at the new factor. Scale
  // is the factor's whole part.
  bool Follows(double Factor, int Scale, Window Id, const TBitmap& Surface) {
    const bool Told = Pump([&] { return Seen(ikScaleChanged) && X->ScaleFactor() == Factor; });
    const TDeviceScale S{Factor};
    Device.SetSize(S.Edge(Surface.Width()), S.Edge(Surface.Height()));
    Pattern(Device);
    Surfaces[1] = &Device;
    Present(1, {0, 0, Device.Width(), Device.Height()});
    const TPoint Expected{Device.Width(), Device.Height()};
    const bool Sized = Pump([&] { return Size(Id) == Expected; });
    Present(1, {0, 0, Device.Width(), Device.Height()});
    X->Sync();
    EXPECT_TRUE(Told) << "factor " << X->ScaleFactor() << " instead of " << Factor << "; input: " << Trace();
    EXPECT_EQ(X->Scale(), Scale);
    EXPECT_EQ(Display->ScreenRect(), Rect(0, 0, S.LogicalOf(1024), S.LogicalOf(768)));
    EXPECT_TRUE(Sized) << Size(Id).X << " x " << Size(Id).Y << " instead of " << Expected.X << " x " << Expected.Y;
    Events.clear();
    return Told && Sized;
  }
  // What the model presents at the factor: the surface's device pixels.
  TBitmap Device;
};

TEST_P(X11DesktopScaleTest, TheFactorFollowsTheSettingsManagerAndTheResource) {
  ASSERT_EQ(X->ScaleFactor(), 1.0);
  TBitmap Surface(150, 100);
  Pattern(Surface);
  const TNativeWindow W = Form(1, "Scaled", Surface, {50, 40});
  const Window Id = Show(W);
  ASSERT_EQ(Size(Id), (TPoint{150, 100}));

  // xrdb -merge of a new Xft.dpi: a fractional factor.
  SetResources("Xft.antialias:\t1\nXft.dpi:\t120\n");
  ASSERT_TRUE(Follows(1.25, 1, Id, Surface));

  // A settings daemon starts with window scaling 2: it wins over the resource.
  TTestXSettingsManager Manager(Peer);
  Manager.Take(TXSettingsBytes().String("Net/ThemeName", "Xfce").Integer("Gdk/WindowScalingFactor", 2).Bytes());
  ASSERT_TRUE(Follows(2, 2, Id, Surface));
  // The window shows the device pixels presented to it, one for one.
  const TPoint P = RootPos(Id);
  ASSERT_TRUE(Pump([&] { return ShowsSurface(Id, Device, {0, 0, 300, 200}); }))
      << "the window does not show the presented pixels at scale 2";
  // The pointer comes back in model pixels of the new scale.
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", std::to_string(P.X + 41), std::to_string(P.Y + 21)}));
  const TPoint Expected = {W.SurfaceOrigin.X + 20, W.SurfaceOrigin.Y + 10};
  EXPECT_TRUE(Pump([&] { return Find([&](const TInputEvent& E) { return E.Kind == ikMouseMove && E.ScreenPos == Expected; }); }))
      << Trace();
  Events.clear();

  // The user moves the slider: the daemon publishes new settings.
  Manager.Publish(TXSettingsBytes(true).Integer("Gdk/WindowScalingFactor", 1).Integer("Xft/DPI", 144 * 1024).Bytes());
  ASSERT_TRUE(Follows(1.5, 1, Id, Surface));
  // Another daemon replaces it (the old one's window goes after the new one announced itself).
  Manager.Take(TXSettingsBytes().Integer("Gdk/WindowScalingFactor", 3).Integer("Xft/DPI", 96 * 1024).Bytes());
  ASSERT_TRUE(Follows(3, 3, Id, Surface));
  // Settings that do not add up say nothing: the resource decides again.
  std::vector<uint8_t> Broken = TXSettingsBytes().Integer("Gdk/WindowScalingFactor", 2).Bytes();
  Broken.pop_back();
  Manager.Publish(Broken);
  ASSERT_TRUE(Follows(1.25, 1, Id, Surface));
  Manager.Publish(TXSettingsBytes().Integer("Gdk/WindowScalingFactor", 2).Bytes());
  ASSERT_TRUE(Follows(2, 2, Id, Surface));
  // The daemon quits: the resource decides; then the resource goes too.
  Manager.Vanish();
  ASSERT_TRUE(Follows(1.25, 1, Id, Surface));
  SetResources("Xft.dpi:\t192\n");
  ASSERT_TRUE(Follows(2, 2, Id, Surface));
  XDeleteProperty(Peer, DefaultRootWindow(Peer), XA_RESOURCE_MANAGER);
  XSync(Peer, False);
  ASSERT_TRUE(Follows(1, 1, Id, Surface));
}

TEST_P(X11DesktopScaleTest, AManagerThereBeforeTheProgramSetsTheFactorAtStart) {
  Display.reset();
  TTestXSettingsManager Manager(Peer);
  Manager.Take(TXSettingsBytes().Integer("Gdk/WindowScalingFactor", 2).Integer("Gdk/UnscaledDPI", 120 * 1024)
                   .Integer("Xft/DPI", 240 * 1024).Bytes());
  SetResources("Xft.dpi:\t96\n");
  OpenDisplay();
  EXPECT_EQ(X->ScaleFactor(), 2.5);
  EXPECT_EQ(X->Scale(), 2);
  // What does not change the factor is not told: only the last of these changes does.
  Events.clear();
  SetResources("Xft.dpi:\t144\n");
  Manager.Publish(TXSettingsBytes().Integer("Gdk/WindowScalingFactor", 2).Integer("Gdk/UnscaledDPI", 120 * 1024)
                      .String("Net/ThemeName", "Adwaita").Bytes());
  Manager.Publish(TXSettingsBytes().Integer("Gdk/WindowScalingFactor", 1).Integer("Xft/DPI", 168 * 1024).Bytes());
  ASSERT_TRUE(Pump([&] { return Seen(ikScaleChanged); })) << Trace();
  EXPECT_EQ(X->ScaleFactor(), 1.75);
  EXPECT_EQ(std::count_if(Events.begin(), Events.end(), [](const TInputEvent& E) { return E.Kind == ikScaleChanged; }), 1)
      << Trace();
}

INSTANTIATE_TEST_SUITE_P(, X11DesktopScaleTest, ::testing::Values(false, true), ServerKind);

}  // namespace
