// What the menus look like: the classic bar and drop-down, checked from their pixels, and a
// screenshot of a form with its menu open (menu-open.png in SETUP_TEST_OUTPUT, else the test
// temporary folder) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FrameRings.h"
#include "HeadlessFixture.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/MenuBar.h"
#include "toolkit/widgets/MenuBarLook.h"
#include "toolkit/widgets/Menus.h"

namespace {

std::string OutputPath(const std::string& Name) {
  const char* Dir = std::getenv("SETUP_TEST_OUTPUT");
  return (std::filesystem::path(Dir && *Dir ? Dir : testing::TempDir()) / Name).string();
}

// Counts the pixels of Color inside R.
int CountColor(const TBitmap& B, const TRect& R, TColor Color) {
  const TColor Want = ColorToRGB(Color);
  int N = 0;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X) N += B.GetPixel(X, Y) == Want;
  return N;
}

class MenuLookTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    Main->SetCaption("QX-4410 Setup");
    Main->SetBounds(40, 30, 360, 220);
    Menu = new TMainMenu(Main);
    File = Add(Menu->Items(), "&File");
    Exit = Add(File, "E&xit");
    Options = Add(Menu->Items(), "&Options");
    Add(Options, "&Show all connectors")->SetChecked(true);
    Add(Options, "&Highlight on hover");
    Add(Options, "-");
    Add(Options, "&Driver settings...")->SetEnabled(false);
    Help = Add(Menu->Items(), "&Help");
    HowTo = Add(Help, "&How to use");
    Add(Help, "&Technical Support");
    Main->SetMenu(Menu);
    Main->Show();
    Settle();
  }
  TMenuItem* Add(TMenuItem* Parent, const std::string& Caption) {
    auto* I = new TMenuItem(Main);
    I->SetCaption(Caption);
    Parent->Add(I);
    return I;
  }
  TMenuBar& Bar() { return Menu->Bar(); }
  TDropDownMenu* DropDown() { return Bar().DropDown(); }
  void ClickHeading(TMenuItem* H) {
    TRect R = Bar().HeadingRect(H);
    TPoint O = Main->SurfaceScreenOrigin();
    ClickAt(O.X + R.Left + 3, O.Y + 8);
  }
  void HoverEntry(TMenuItem* E) {
    TRect R = DropDown()->EntryRect(E);
    TPoint P = DropDown()->ClientToScreen({R.Left + 20, R.Top + 8});
    MoveTo(P.X, P.Y);
  }

  TForm* Main = nullptr;
  TMainMenu* Menu = nullptr;
  TMenuItem *File = nullptr, *Exit = nullptr, *Options = nullptr, *Help = nullptr, *HowTo = nullptr;
};

TEST_F(MenuLookTest, AnOpenHeadingIsPressedInAndAKeyboardHotOneRaised) {
  const TBitmap& S = *Main->PresentedPicture();
  const TRect F = Bar().HeadingRect(File);
  EXPECT_EQ(S.GetPixel(F.Left, F.Top), ColorToRGB(clMenu));  // idle: flat
  EXPECT_EQ(S.GetPixel(Main->ClientWidth() - 2, 5), ColorToRGB(clMenu));
  EXPECT_GT(CountColor(S, F, clBlack), 10);  // the caption, black

  ClickHeading(File);
  EXPECT_EQ(S.GetPixel(F.Left, F.Top), ColorToRGB(clBtnShadow));
  EXPECT_EQ(S.GetPixel(F.Right - 1, F.Bottom - 1), ColorToRGB(clBtnHighlight));

  Display->Key(VK_ESCAPE);  // back to the bar: the heading stays hot, raised
  Settle();
  EXPECT_EQ(S.GetPixel(F.Left, F.Top), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(S.GetPixel(F.Right - 1, F.Bottom - 1), ColorToRGB(clBtnShadow));
}

TEST_F(MenuLookTest, TheMnemonicIsUnderlinedAndADisabledHeadingIsEngraved) {
  const TBitmap& S = *Main->PresentedPicture();
  const TRect F = Bar().HeadingRect(File);
  // The underline is a row of black under the F only: the rows under "ile" stay clear.
  int UnderlineRow = -1;
  for (int Y = F.Bottom - 1; Y > F.Top && UnderlineRow < 0; --Y)
    if (CountColor(S, {F.Left, Y, F.Right, Y + 1}, clBlack) >= 4) UnderlineRow = Y;
  ASSERT_GT(UnderlineRow, 0);
  EXPECT_LT(CountColor(S, {F.Left, UnderlineRow, F.Right, UnderlineRow + 1}, clBlack), F.Width() / 2);

  Help->SetEnabled(false);
  Settle();
  const TRect H = Bar().HeadingRect(Help);
  EXPECT_EQ(CountColor(S, H, clBlack), 0);
  EXPECT_GT(CountColor(S, H, clBtnShadow), 10);
  EXPECT_GT(CountColor(S, H, clBtnHighlight), 10);
}

TEST_F(MenuLookTest, TheDropDownHasARaisedFrameChecksHighlightAndEngravedEntries) {
  ClickHeading(Options);
  TDropDownMenu* D = DropDown();
  ASSERT_TRUE(D && D->Visible());
  TMenuItem* Checked = Options->Items(0);
  TMenuItem* Plain = Options->Items(1);
  TMenuItem* Disabled = Options->Items(3);
  HoverEntry(Plain);
  const TBitmap& S = *D->PresentedPicture();
  const int W = D->Width(), H = D->Height();
  EXPECT_EQ(S.GetPixel(0, 0), ColorToRGB(cl3DLight));
  EXPECT_EQ(S.GetPixel(1, 1), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(S.GetPixel(W - 1, H - 1), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(S.GetPixel(W - 2, H - 2), ColorToRGB(clBtnShadow));
  EXPECT_EQ(S.GetPixel(2, 2), ColorToRGB(clMenu));

  // The check mark sits in the left column of the checked entry only.
  const TRect C = D->EntryRect(Checked), P = D->EntryRect(Plain);
  const TRect CheckColumn{C.Left, C.Top, C.Left + MenuLook::CheckColumn, C.Bottom};
  EXPECT_GE(CountColor(S, CheckColumn, clBlack), 15);
  EXPECT_EQ(CountColor(S, {P.Left, P.Top, P.Left + MenuLook::CheckColumn, P.Bottom}, clHighlight),
            P.Height() * MenuLook::CheckColumn);  // highlighted, and no mark on it

  // The hovered entry: navy across the whole row, white caption.
  EXPECT_EQ(S.GetPixel(P.Right - 1, P.Top), ColorToRGB(clHighlight));
  EXPECT_GT(CountColor(S, P, clHighlightText), 10);
  EXPECT_EQ(CountColor(S, P, clBlack), 0);

  // The disabled entry is engraved: shadow text over a white copy, nothing black.
  const TRect X = D->EntryRect(Disabled);
  EXPECT_EQ(CountColor(S, X, clBlack), 0);
  EXPECT_GT(CountColor(S, X, clBtnShadow), 10);
  EXPECT_GT(CountColor(S, X, clBtnHighlight), 10);

  // The separator: a grey line over a white one, 8 pixels high in all.
  const TRect Line = D->EntryRect(Options->Items(2));
  EXPECT_EQ(Line.Height(), 8);
  EXPECT_EQ(S.GetPixel(Line.Left + 5, Line.Top + 3), ColorToRGB(clBtnShadow));
  EXPECT_EQ(S.GetPixel(Line.Left + 5, Line.Top + 4), ColorToRGB(clBtnHighlight));
}

// The edges, every side of them: an open heading pressed in and a keyboard-hot one raised, each
// a one-pixel edge with menu colour inside; the drop-down's two-pixel raised frame with its ring
// of menu colour; the highlight of an entry across its whole row.
TEST_F(MenuLookTest, HeadingEdgesAndTheDropDownFrameRunRoundEverySide) {
  const TBitmap& S = *Main->PresentedPicture();
  for (TMenuItem* H : {File, Options, Help}) {
    SCOPED_TRACE(H->Caption());
    const TRect R = Bar().HeadingRect(H);
    ClickHeading(H);
    std::vector<std::string> Wrong = FrameMismatches(S, R, {{clBtnShadow, clBtnHighlight}, {clMenu, clMenu}});
    EXPECT_TRUE(Wrong.empty()) << "open\n" << FirstMismatches(Wrong);
    TDropDownMenu* D = DropDown();
    ASSERT_TRUE(D && D->Visible());
    Wrong = FrameMismatches(*D->PresentedPicture(), D->ClientRect(),
                            {{cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}, {clMenu, clMenu}});
    EXPECT_TRUE(Wrong.empty()) << "drop-down\n" << FirstMismatches(Wrong);
    // The highlight of an entry under the mouse fills the entry's whole row, edge to edge.
    TMenuItem* Entry = H->Items(H == Options ? 1 : 0);
    HoverEntry(Entry);
    Wrong = FrameMismatches(*D->PresentedPicture(), D->EntryRect(Entry), {{clHighlight, clHighlight}, {clHighlight, clHighlight}});
    EXPECT_TRUE(Wrong.empty()) << "highlight\n" << FirstMismatches(Wrong);
    Display->Key(VK_ESCAPE);  // back to the bar: the heading stays hot, raised
    Settle();
    Wrong = FrameMismatches(S, R, {{clBtnHighlight, clBtnShadow}, {clMenu, clMenu}});
    EXPECT_TRUE(Wrong.empty()) << "hot\n" << FirstMismatches(Wrong);
    Display->Key(VK_ESCAPE);  // out of the menu: flat again
    Settle();
    Wrong = FrameMismatches(S, R, {{clMenu, clMenu}, {clMenu, clMenu}});
    EXPECT_TRUE(Wrong.empty()) << "idle\n" << FirstMismatches(Wrong);
  }
}

// A check mark lasts as long as the entry is checked: it is the classic tick, centred in the
// entry's left column, and it is still there, the same shape in the same place, while the
// highlight passes over the entry and away, and after the menu closes and opens again.
TEST_F(MenuLookTest, TheCheckMarkStaysThroughTheHighlightAndReopening) {
  static const char* const Tick[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
  TMenuItem* Checked = Options->Items(0);
  TMenuItem* Other = Options->Items(1);
  // The tick in the check column of the checked entry, drawn in Ink over Background.
  auto ExpectTick = [&](TColor Background, TColor Ink, const std::string& When) {
    SCOPED_TRACE(When);
    TDropDownMenu* D = DropDown();
    ASSERT_TRUE(D && D->Visible());
    const TBitmap& S = *D->PresentedPicture();
    const TRect E = D->EntryRect(Checked);
    const TRect Column{E.Left, E.Top, E.Left + MenuLook::CheckColumn, E.Bottom};
    TRect Box{Column.Right, Column.Bottom, Column.Left, Column.Top};
    for (int Y = Column.Top; Y < Column.Bottom; ++Y)
      for (int X = Column.Left; X < Column.Right; ++X)
        if (S.GetPixel(X, Y) != ColorToRGB(Background)) {
          Box.Left = std::min(Box.Left, X), Box.Top = std::min(Box.Top, Y);
          Box.Right = std::max(Box.Right, X + 1), Box.Bottom = std::max(Box.Bottom, Y + 1);
        }
    ASSERT_EQ(Box.Width(), 7);
    ASSERT_EQ(Box.Height(), 7);
    EXPECT_LE(std::abs((Box.Left - Column.Left) - (Column.Right - Box.Right)), 1) << "not centred across";
    EXPECT_LE(std::abs((Box.Top - Column.Top) - (Column.Bottom - Box.Bottom)), 1) << "not centred down";
    for (int Y = 0; Y < 7; ++Y)
      for (int X = 0; X < 7; ++X)
        EXPECT_EQ(S.GetPixel(Box.Left + X, Box.Top + Y), ColorToRGB(Tick[Y][X] == '#' ? Ink : Background)) << X << "," << Y;
  };
  ClickHeading(Options);
  ExpectTick(clMenu, clMenuText, "opened");
  HoverEntry(Checked);
  ExpectTick(clHighlight, clHighlightText, "highlighted");
  HoverEntry(Other);
  ExpectTick(clMenu, clMenuText, "the highlight moved on");
  Display->Key(VK_ESCAPE);
  Display->Key(VK_ESCAPE);
  Settle();
  ASSERT_FALSE(DropDown()->Visible());
  ClickHeading(Options);
  ExpectTick(clMenu, clMenuText, "opened again");
  // Unchecked, the column is empty.
  Checked->SetChecked(false);
  Settle();
  const TRect E = DropDown()->EntryRect(Checked);
  EXPECT_EQ(CountColor(*DropDown()->PresentedPicture(), {E.Left, E.Top, E.Left + MenuLook::CheckColumn, E.Bottom}, clMenu),
            E.Height() * MenuLook::CheckColumn);
}

// Puts the form (a plain classic frame and caption round its surface) and the open drop-down on
// a desktop, as the screen would show them.
std::unique_ptr<TBitmap> ComposeScreen(TForm& Form, TDropDownMenu* DropDown, const TRect& Area) {
  auto Result = std::make_unique<TBitmap>(Area.Width(), Area.Height());
  TBitmap& Shot = *Result;
  TCanvas& C = Shot.Canvas();
  C.SetOrigin({-Area.Left, -Area.Top});
  C.Brush().Color = RGB(58, 110, 165);  // the classic desktop
  C.FillRect(Area);
  const TRect Outer = Form.BoundsRect();
  C.Brush().Color = clBtnFace;
  C.FillRect(Outer);
  DrawRaisedFrame(C, Outer);
  const TPoint S = Form.SurfaceScreenOrigin();
  C.Brush().Color = clActiveCaption;
  C.FillRect({S.X, S.Y - Form.CaptionHeight(), S.X + Form.ClientWidth(), S.Y - 1});
  C.Font().SetStyle({fsBold});
  C.Font().SetColor(clWhite);
  C.Brush().Style = bsClear;
  C.TextOut(S.X + 4, S.Y - Form.CaptionHeight() + 2, Form.Caption());
  C.Brush().Style = bsSolid;
  auto Put = [&](TForm& F, TPoint At) {
    const TBitmap& Surface = *F.PresentedPicture();
    for (int Y = 0; Y < Surface.Height(); ++Y)
      for (int X = 0; X < Surface.Width(); ++X) C.SetPixel(At.X + X, At.Y + Y, Surface.GetPixel(X, Y));
  };
  Put(Form, S);
  if (DropDown && DropDown->Visible()) Put(*DropDown, {DropDown->Left(), DropDown->Top()});
  return Result;
}

TEST_F(MenuLookTest, ScreenshotOfAFormWithItsMenuOpen) {
  ClickHeading(Options);
  HoverEntry(Options->Items(1));
  std::unique_ptr<TBitmap> Screenshot = ComposeScreen(*Main, DropDown(), {20, 10, 420, 270});
  const TBitmap& Shot = *Screenshot;
  const std::string Path = OutputPath("menu-open.png");
  SavePng(Shot, Path);
  EXPECT_TRUE(std::filesystem::file_size(Path) > 0);
  // The drop-down lies over the form's client area on the screen, just under its heading.
  const TPoint D{DropDown()->Left() - 20, DropDown()->Top() - 10};
  EXPECT_EQ(Shot.GetPixel(D.X, D.Y), ColorToRGB(cl3DLight));
  EXPECT_EQ(Shot.GetPixel(D.X + 1, D.Y + 1), ColorToRGB(clBtnHighlight));
  const TPoint Heading{Main->SurfaceScreenOrigin().X + Bar().HeadingRect(Options).Left - 20,
                       Main->SurfaceScreenOrigin().Y - 10};
  EXPECT_EQ(Shot.GetPixel(Heading.X, Heading.Y), ColorToRGB(clBtnShadow));
}

}  // namespace
