// A headless application with one shown form, and the small helpers the widget tests share:
// where a control lies on the screen, what a control looks like, where its ink is.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessFixture.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/graphics/Bitmap.h"

class WidgetTest : public HeadlessTest {
 protected:
  // A form with the given client size at (100, 100), shown and painted.
  TForm* MakeForm(int ClientWidth = 300, int ClientHeight = 200, TBorderStyle Style = bsSizeable) {
    auto* F = App->CreateForm<TForm>();
    F->SetBorderStyle(Style);
    F->SetBounds(100, 100, 0, 0);
    F->SetClientSize(ClientWidth, ClientHeight);
    F->Show();
    Settle();
    return F;
  }

  // A control of class T on Parent at the given bounds.
  template <class T>
  T* Put(TWinControl* Parent, int Left, int Top, int Width, int Height) {
    auto* C = new T(Parent);
    C->SetBounds(Left, Top, Width, Height);
    C->SetParent(Parent);
    return C;
  }

  // A point of a control, in screen coordinates.
  static TPoint At(const TControl* C, int X, int Y) { return C->ClientToScreen({X, Y}); }
  static TPoint Middle(const TControl* C) { return At(C, C->Width() / 2, C->Height() / 2); }

  void Press(TPoint P) {
    Display->MoveMouse(P.X, P.Y);
    Display->Press();
    Settle();
  }
  void Drag(TPoint P) { MoveTo(P.X, P.Y); }
  void Release() {
    Display->Release();
    Settle();
  }
  void Click(TPoint P) { ClickAt(P.X, P.Y); }
  void Key(uint32_t K, uint32_t Shift = 0, const std::string& Text = "") {
    Display->Key(K, Shift, Text);
    Settle();
  }

  // What the control looks like now, painted.
  std::unique_ptr<TBitmap> Look(TControl& C) { return CaptureControl(C); }

  // The box around every pixel of R that is not Background.
  static TRect InkBox(const TBitmap& B, TColor Background, TRect R = {0, 0, 1 << 20, 1 << 20}) {
    R = R.Intersect({0, 0, B.Width(), B.Height()});
    TRect Box{R.Right, R.Bottom, R.Left, R.Top};
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X)
        if (B.GetPixel(X, Y) != Background) {
          Box.Left = std::min(Box.Left, X);
          Box.Top = std::min(Box.Top, Y);
          Box.Right = std::max(Box.Right, X + 1);
          Box.Bottom = std::max(Box.Bottom, Y + 1);
        }
    return Box.IsEmpty() ? TRect{} : Box;
  }
  static int CountPixels(const TBitmap& B, TColor Color, TRect R) {
    int N = 0;
    R = R.Intersect({0, 0, B.Width(), B.Height()});
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X) N += B.GetPixel(X, Y) == Color;
    return N;
  }

  // Where pictures of a test go: SETUP_TEST_OUTPUT if set, else the test temporary folder.
  static std::string OutputPath(const std::string& Name) {
    const char* Dir = std::getenv("SETUP_TEST_OUTPUT");
    return (std::filesystem::path(Dir && *Dir ? Dir : testing::TempDir()) / Name).string();
  }
};

// The classic scheme's colours as pixels read back.
constexpr TColor Face = RGB(212, 208, 200);
constexpr TColor Shadow = RGB(128, 128, 128);
constexpr TColor DarkShadow = RGB(64, 64, 64);
constexpr TColor White = RGB(255, 255, 255);
constexpr TColor Black = RGB(0, 0, 0);
