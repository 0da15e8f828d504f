// The one-pixel lines of the standard controls on a high-density screen, read back from what the
// windows present: at every factor and wherever a control stands (its logical place decides how
// its edges fall on the device grid), each line of a frame, bevel, edge, separator or focus
// rectangle is max(1, floor(s)) device pixels wide, and controls that touch share their device
// edge with no gap and no overlap.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/display/headless/HeadlessDisplay.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MenuBar.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/MessageBoxes.h"
#include "toolkit/widgets/StatusBar.h"

namespace {

const double Factors[] = {1.0, 1.25, 1.5, 1.75, 2.0, 3.0};

// A fresh application on a headless screen at factor F, with one form showing.
struct TScaledForm {
  explicit TScaledForm(double F) : Scale{F} {
    auto D = std::make_unique<THeadlessDisplay>(1024, 768);
    D->SetScaleFactor(F);
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
    Form = App->CreateForm<TForm>();
    Form->SetBounds(50, 40, 0, 0);
    Form->SetClientSize(400, 300);
    Form->SetColor(RGB(255, 0, 255));  // what no control paints
  }
  ~TScaledForm() { App.reset(); }
  void Settle() { App->ProcessMessages(); }
  const TBitmap& Shown(const TForm& F) const { return *Display->Picture(F.Handle()); }
  // The device pixels of a control on its form's surface.
  TRect DeviceOf(const TControl& C) const {
    const TPoint O = C.SurfaceOrigin();
    return Scale.Rect(Bounds(O.X, O.Y, C.Width(), C.Height()));
  }

  TDeviceScale Scale;
  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
  TForm* Form = nullptr;
};

enum TSide { sdLeft, sdTop, sdRight, sdBottom };
const char* SideName(TSide S) {
  switch (S) {
    case sdLeft: return "left";
    case sdTop: return "top";
    case sdRight: return "right";
    default: return "bottom";
  }
}

// The colour runs met going inwards from the side of Box, through its middle, as far as its
// middle.
std::vector<std::pair<TColor, int>> RunsInwards(const TBitmap& B, const TRect& Box, TSide Side) {
  const int MidX = (Box.Left + Box.Right) / 2, MidY = (Box.Top + Box.Bottom) / 2;
  TPoint From, Step;
  int Count = 0;
  switch (Side) {
    case sdLeft: From = {Box.Left, MidY}, Step = {1, 0}, Count = MidX - Box.Left; break;
    case sdTop: From = {MidX, Box.Top}, Step = {0, 1}, Count = MidY - Box.Top; break;
    case sdRight: From = {Box.Right - 1, MidY}, Step = {-1, 0}, Count = Box.Right - MidX; break;
    case sdBottom: From = {MidX, Box.Bottom - 1}, Step = {0, -1}, Count = Box.Bottom - MidY; break;
  }
  std::vector<std::pair<TColor, int>> Runs;
  for (int I = 0; I < Count; ++I) {
    const TColor C = B.GetPixel(From.X + Step.X * I, From.Y + Step.Y * I);
    if (Runs.empty() || Runs.back().first != C) Runs.push_back({C, 0});
    ++Runs.back().second;
  }
  return Runs;
}

std::string Describe(const std::vector<std::pair<TColor, int>>& Runs) {
  std::string S;
  for (const auto& [C, N] : Runs) {
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%06X x%d ", unsigned(C), N);
    S += Buffer;
  }
  return S;
}

// The lines a side shows from its edge inwards, each one line width: the first runs must be
// exactly these colours, each as wide as a line; what follows is the control's inside. A line
// of the colour of what follows it cannot be told apart and is left out of the list.
// Lines of one colour side by side make one run of their widths together.
void ExpectLines(const TBitmap& B, const TRect& Box, TSide Side, const std::vector<TColor>& Colours, int LineWidth,
                 const std::string& What) {
  std::vector<std::pair<TColor, int>> Lines;
  for (TColor C : Colours) {
    if (!Lines.empty() && Lines.back().first == ColorToRGB(C)) Lines.back().second += LineWidth;
    else Lines.push_back({ColorToRGB(C), LineWidth});
  }
  const auto Runs = RunsInwards(B, Box, Side);
  ASSERT_GT(Runs.size(), Lines.size()) << What << " " << SideName(Side) << ": " << Describe(Runs);
  for (size_t I = 0; I < Lines.size(); ++I) {
    EXPECT_EQ(Runs[I], Lines[I]) << What << " " << SideName(Side) << " line " << I << ": " << Describe(Runs);
  }
}

struct TLinesCase {
  const char* Name;
  // Puts the control on the form and returns the device box whose sides are read, once the
  // form is painted (Settle is called between the two).
  std::function<TControl*(TScaledForm&)> Make;
  std::vector<TColor> Left, Top, Right, Bottom;
};

const TLinesCase LinesCases[] = {
    {"button without the focus",
     [](TScaledForm& S) -> TControl* {
       auto* B = new TButton(S.Form);
       B->SetEnabled(false);  // the only button would take the focus, and the black frame with it
       return B;
     },
     {clBtnHighlight},
     {clBtnHighlight},
     {cl3DDkShadow, clBtnShadow},
     {cl3DDkShadow, clBtnShadow}},
    {"focused button",
     [](TScaledForm& S) -> TControl* {
       auto* B = new TButton(S.Form);
       B->SetDefault(true);
       return B;
     },
     {clBlack, clBtnHighlight},
     {clBlack, clBtnHighlight},
     {clBlack, cl3DDkShadow, clBtnShadow},
     {clBlack, cl3DDkShadow, clBtnShadow}},
    {"raised panel",
     [](TScaledForm& S) -> TControl* { return new TCustomPanel(S.Form); },
     {clBtnHighlight},
     {clBtnHighlight},
     {clBtnShadow},
     {clBtnShadow}},
    {"lowered panel",
     [](TScaledForm& S) -> TControl* {
       auto* P = new TCustomPanel(S.Form);
       P->SetBevelOuter(bvLowered);
       return P;
     },
     {clBtnShadow},
     {clBtnShadow},
     {clBtnHighlight},
     {clBtnHighlight}},
    {"panel with a bevel two wide",
     [](TScaledForm& S) -> TControl* {
       auto* P = new TCustomPanel(S.Form);
       P->SetBevelWidth(2);
       return P;
     },
     {clBtnHighlight, clBtnHighlight},
     {clBtnHighlight, clBtnHighlight},
     {clBtnShadow, clBtnShadow},
     {clBtnShadow, clBtnShadow}},
    {"memo",
     [](TScaledForm& S) -> TControl* { return new TMemo(S.Form); },
     {clBtnShadow, cl3DDkShadow},
     {clBtnShadow, cl3DDkShadow},
     {clBtnHighlight, cl3DLight},
     {clBtnHighlight, cl3DLight}},
    {"status bar",
     [](TScaledForm& S) -> TControl* {
       auto* Bar = new TStatusBar(S.Form);
       Bar->SetSimplePanel(true);
       Bar->SetSizeGrip(false);
       Bar->SetAlign(alNone);
       return Bar;
     },
     {},
     {},
     {},
     {}},
};

TEST(ControlLinesAtScale, EveryLineOfAControlsEdgeIsOneLineWidthWhereverItStands) {
  for (double F : Factors) {
    TScaledForm S(F);
    const int T = S.Scale.LineWidth();
    for (const TLinesCase& Case : LinesCases) {
      TControl* C = Case.Make(S);
      auto* W = dynamic_cast<TWinControl*>(C);
      ASSERT_NE(W, nullptr);
      W->SetParent(S.Form);
      S.Form->Show();
      // Eight places: every phase of the device grid at the factors here.
      for (int K = 0; K < 8; ++K) {
        W->SetBounds(10 + K * 13, 20 + K * 7, 75 + K, 31 + K);
        S.Settle();
        const std::string What = std::string(Case.Name) + " at " + std::to_string(10 + K * 13) + "," +
                                 std::to_string(20 + K * 7) + ", factor " + std::to_string(F);
        const TRect Box = S.DeviceOf(*C);
        const TBitmap& B = S.Shown(*S.Form);
        ExpectLines(B, Box, sdLeft, Case.Left, T, What);
        ExpectLines(B, Box, sdTop, Case.Top, T, What);
        ExpectLines(B, Box, sdRight, Case.Right, T, What);
        ExpectLines(B, Box, sdBottom, Case.Bottom, T, What);
        if (auto* Bar = dynamic_cast<TStatusBar*>(C)) {
          // The simple panel's lowered frame: shadow at the top and left, white at the bottom and right.
          const TPoint O = Bar->SurfaceOrigin();
          const TRect Panel = Bar->PanelRect(0);
          const TRect PanelBox = S.Scale.Rect(Panel.Offset(O.X, O.Y));
          ExpectLines(B, PanelBox, sdLeft, {clBtnShadow}, T, What + " panel");
          ExpectLines(B, PanelBox, sdTop, {clBtnShadow}, T, What + " panel");
          ExpectLines(B, PanelBox, sdRight, {clBtnHighlight}, T, What + " panel");
          ExpectLines(B, PanelBox, sdBottom, {clBtnHighlight}, T, What + " panel");
        }
      }
      delete C;
    }
  }
}

// The memo's scroll bar: its arrow buttons and its thumb have raised edges of line-width lines.
TEST(ControlLinesAtScale, AScrollBarsArrowsAndThumbHaveLineWidthEdges) {
  for (double F : Factors) {
    TScaledForm S(F);
    const int T = S.Scale.LineWidth();
    auto* M = new TMemo(S.Form);
    M->SetParent(S.Form);
    M->SetScrollBars(ssVertical);
    for (int I = 0; I < 40; ++I) M->Lines().Add("line " + std::to_string(I));
    S.Form->Show();
    for (int K = 0; K < 8; ++K) {
      M->SetBounds(11 + K * 5, 9 + K * 3, 120, 97 + K);
      S.Settle();
      const std::string What = "memo at " + std::to_string(11 + K * 5) + ", factor " + std::to_string(F);
      const TPoint O = M->SurfaceOrigin();
      const TScrollBarPart& Bar = M->VertScrollBar();
      ASSERT_FALSE(Bar.ThumbRect().IsEmpty()) << What;
      for (const TRect& Part : {Bar.FirstArrowRect(), Bar.SecondArrowRect(), Bar.ThumbRect()}) {
        const TRect Box = S.Scale.Rect(Part.Offset(O.X, O.Y));
        const TBitmap& B = S.Shown(*S.Form);
        // Light (the face's colour) outside the white line at the top and left.
        const auto Runs = RunsInwards(B, Box, sdLeft);
        ASSERT_GE(Runs.size(), 2u) << What;
        EXPECT_EQ(Runs[0].second + Runs[1].second, 2 * T) << What << ": " << Describe(Runs);
        EXPECT_EQ(Runs[1].first, ColorToRGB(clBtnHighlight)) << What << ": " << Describe(Runs);
        ExpectLines(B, Box, sdRight, {cl3DDkShadow, clBtnShadow}, T, What + " part");
        ExpectLines(B, Box, sdBottom, {cl3DDkShadow, clBtnShadow}, T, What + " part");
      }
    }
  }
}

// Menus: the drop-down's raised frame and its separator, and a heading of the bar pressed in
// while its drop-down is open, at each heading's place along the bar.
TEST(ControlLinesAtScale, MenuEdgesAndSeparatorsAreLineWidthLines) {
  for (double F : Factors) {
    TScaledForm S(F);
    const int T = S.Scale.LineWidth();
    auto* Menu = new TMainMenu(S.Form);
    auto Add = [&](TMenuItem* Parent, const std::string& Caption) {
      auto* I = new TMenuItem(S.Form);
      I->SetCaption(Caption);
      Parent->Add(I);
      return I;
    };
    std::vector<TMenuItem*> Headings;
    for (const char* Caption : {"&File", "&Options", "&Settings", "&Help"}) {
      TMenuItem* H = Add(Menu->Items(), Caption);
      // The separator falls at a different height in each heading's menu.
      for (int I = 0; I < int(Headings.size()) + 1; ++I) Add(H, "Entry " + std::to_string(I));
      Add(H, "-");
      Add(H, "Last");
      Headings.push_back(H);
    }
    S.Form->SetMenu(Menu);
    S.Form->Show();
    S.Settle();
    for (TMenuItem* H : Headings) {
      const std::string What = H->Caption() + " at factor " + std::to_string(F);
      const TRect R = Menu->Bar().HeadingRect(H);
      const TPoint O = S.Form->SurfaceScreenOrigin();
      S.Display->Click(O.X + R.Left + 3, O.Y + 8);
      S.Settle();
      TDropDownMenu* Down = Menu->Bar().DropDown();
      ASSERT_TRUE(Down && Down->Visible()) << What;
      // The heading pressed in: shadow at its top and left, white at its bottom and right.
      const TRect Heading = S.Scale.Rect(R.Offset(Menu->Bar().SurfaceOrigin().X, Menu->Bar().SurfaceOrigin().Y));
      const TBitmap& Bar = S.Shown(*S.Form);
      ExpectLines(Bar, Heading, sdLeft, {clBtnShadow}, T, What + " heading");
      ExpectLines(Bar, Heading, sdTop, {clBtnShadow}, T, What + " heading");
      ExpectLines(Bar, Heading, sdRight, {clBtnHighlight}, T, What + " heading");
      ExpectLines(Bar, Heading, sdBottom, {clBtnHighlight}, T, What + " heading");
      // The drop-down's frame: light (the menu's colour) and white, dark and shadow.
      const TBitmap& B = S.Shown(*Down);
      const TRect Box{0, 0, B.Width(), B.Height()};
      const auto Runs = RunsInwards(B, Box, sdLeft);
      ASSERT_GE(Runs.size(), 2u) << What;
      EXPECT_EQ(Runs[0].second, T) << What << ": " << Describe(Runs);
      EXPECT_EQ(Runs[1].first, ColorToRGB(clBtnHighlight)) << What << ": " << Describe(Runs);
      EXPECT_EQ(Runs[1].second, T) << What << ": " << Describe(Runs);
      ExpectLines(B, Box, sdRight, {cl3DDkShadow, clBtnShadow}, T, What + " drop-down");
      ExpectLines(B, Box, sdBottom, {cl3DDkShadow, clBtnShadow}, T, What + " drop-down");
      // The separator: a shadow line over a white one across the entry.
      TMenuItem* Line = H->Items(H->Count() - 2);
      const TRect Entry = S.Scale.Rect(Down->EntryRect(Line));
      const auto Etched = RunsInwards(B, {Entry.Left, Entry.Top, Entry.Right, Entry.Bottom + Entry.Height()}, sdTop);
      std::vector<std::pair<TColor, int>> Lines;
      for (const auto& Run : Etched)
        if (Run.first != ColorToRGB(clMenu)) Lines.push_back(Run);
      ASSERT_EQ(Lines.size(), 2u) << What << ": " << Describe(Etched);
      EXPECT_EQ(Lines[0], std::make_pair(ColorToRGB(clBtnShadow), T)) << What << ": " << Describe(Etched);
      EXPECT_EQ(Lines[1], std::make_pair(ColorToRGB(clBtnHighlight), T)) << What << ": " << Describe(Etched);
      S.Display->Key(VK_ESCAPE);
      S.Display->Key(VK_ESCAPE);
      S.Settle();
    }
  }
}

// A focused button's dotted focus rectangle, four pixels inside: its dots lie in one line width
// along each side, wherever the button stands.
TEST(ControlLinesAtScale, AFocusRectangleIsOneLineWidthOfDots) {
  for (double F : Factors) {
    TScaledForm S(F);
    const int T = S.Scale.LineWidth();
    auto* Button = new TButton(S.Form);
    Button->SetParent(S.Form);
    Button->SetCaption("OK");
    S.Form->Show();
    Button->SetFocus();
    for (int K = 0; K < 8; ++K) {
      Button->SetBounds(10 + K * 13, 20 + K * 7, 90 + K, 30 + K);
      S.Settle();
      const std::string What = "button at " + std::to_string(10 + K * 13) + ", factor " + std::to_string(F);
      const TPoint O = Button->SurfaceOrigin();
      const TRect Focus = S.Scale.Rect(Bounds(O.X + 4, O.Y + 4, Button->Width() - 8, Button->Height() - 8));
      const TBitmap& B = S.Shown(*S.Form);
      // Columns left of the caption that hold a dot, along the middle third of the height.
      auto HasDot = [&](int X) {
        for (int Y = Focus.Top + Focus.Height() / 3; Y < Focus.Bottom - Focus.Height() / 3; ++Y)
          if (B.GetPixel(X, Y) == clBlack) return true;
        return false;
      };
      auto RowHasDot = [&](int Y) {
        for (int X = Focus.Left + Focus.Width() / 3; X < Focus.Right - Focus.Width() / 3; ++X)
          if (B.GetPixel(X, Y) == clBlack) return true;
        return false;
      };
      for (int I = -1; I <= T; ++I) {
        const bool In = I >= 0 && I < T;
        EXPECT_EQ(HasDot(Focus.Left + I), In) << What << " left, " << I;
        EXPECT_EQ(HasDot(Focus.Right - 1 - I), In) << What << " right, " << I;
        EXPECT_EQ(RowHasDot(Focus.Top + I), In) << What << " top, " << I;
        EXPECT_EQ(RowHasDot(Focus.Bottom - 1 - I), In) << What << " bottom, " << I;
      }
    }
  }
}

// Panels side by side and one above the other, touching in logical pixels, touch in device
// pixels: the first's last line ends where the second's first begins, and nothing of the form
// shows between them.
TEST(ControlLinesAtScale, ControlsThatTouchShareTheirDeviceEdge) {
  for (double F : Factors) {
    TScaledForm S(F);
    const int T = S.Scale.LineWidth();
    std::vector<TCustomPanel*> Row;
    int X = 7;
    for (int Width : {13, 10, 11, 17, 9, 12, 14, 15}) {
      auto* P = new TCustomPanel(S.Form);
      P->SetParent(S.Form);
      P->SetBounds(X, 21, Width, 23);
      Row.push_back(P);
      X += Width;
    }
    auto* Below = new TCustomPanel(S.Form);
    Below->SetParent(S.Form);
    Below->SetBounds(7, 44, X - 7, 19);
    S.Form->Show();
    S.Settle();
    const TBitmap& B = S.Shown(*S.Form);
    const std::string What = "factor " + std::to_string(F);
    const TRect First = S.DeviceOf(*Row.front()), Last = S.DeviceOf(*Row.back()), Under = S.DeviceOf(*Below);
    const TColor Form = RGB(255, 0, 255);
    // Along the row's middle, from the first panel's left to the last one's right: no pixel
    // of the form, and at every shared edge a shadow line of one width then a white one.
    const int Y = (First.Top + First.Bottom) / 2;
    for (int PX = First.Left; PX < Last.Right; ++PX) ASSERT_NE(B.GetPixel(PX, Y), Form) << What << " at " << PX;
    for (size_t I = 1; I < Row.size(); ++I) {
      const int Edge = S.DeviceOf(*Row[I]).Left;
      EXPECT_EQ(Edge, S.DeviceOf(*Row[I - 1]).Right) << What;
      for (int K = 0; K < T; ++K) {
        EXPECT_EQ(B.GetPixel(Edge - 1 - K, Y), ColorToRGB(clBtnShadow)) << What << " panel " << I;
        EXPECT_EQ(B.GetPixel(Edge + K, Y), ColorToRGB(clBtnHighlight)) << What << " panel " << I;
      }
      EXPECT_NE(B.GetPixel(Edge - 1 - T, Y), ColorToRGB(clBtnShadow)) << What << " panel " << I;
      EXPECT_NE(B.GetPixel(Edge + T, Y), ColorToRGB(clBtnHighlight)) << What << " panel " << I;
    }
    // Down the column of each panel's middle, into the panel below.
    EXPECT_EQ(Under.Top, First.Bottom) << What;
    for (TCustomPanel* P : Row) {
      const TRect D = S.DeviceOf(*P);
      const int MX = (D.Left + D.Right) / 2;
      for (int PY = D.Top; PY < Under.Bottom; ++PY) ASSERT_NE(B.GetPixel(MX, PY), Form) << What << " at " << MX << "," << PY;
      for (int K = 0; K < T; ++K) {
        EXPECT_EQ(B.GetPixel(MX, Under.Top - 1 - K), ColorToRGB(clBtnShadow)) << What;
        EXPECT_EQ(B.GetPixel(MX, Under.Top + K), ColorToRGB(clBtnHighlight)) << What;
      }
    }
  }
}

}  // namespace
