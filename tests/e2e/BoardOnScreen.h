// Where the 600 x 540 photograph of the board lies on the screen once the main window shows it:
// the board is centred on the window's outer size (the content's frame adds 4 pixels on each
// side and a 19-pixel caption), below the 19-pixel menu bar at the top of the content. At a
// scale above 1 the model's window is the content's size rounded up to whole model pixels, and
// a model pixel spans Scale x Scale screen pixels.
#pragma once
#include <vector>

struct TBoardOnScreen {
  int Left = 0, Top = 0;  // the screen pixel of the board's top-left corner
  int Scale = 1;
  // The screen pixel of the board's point (X, Y), at the top-left of its square.
  int X(int BoardX) const { return Left + BoardX * Scale; }
  int Y(int BoardY) const { return Top + BoardY * Scale; }
};

// Main: left, top, width and height of the main window's content on the screen.
inline TBoardOnScreen BoardOnScreen(const std::vector<int>& Main, int Scale = 1) {
  const int ModelWidth = (Main[2] + Scale - 1) / Scale, ModelHeight = (Main[3] + Scale - 1) / Scale;
  const int BoardLeft = (ModelWidth + 8 - 600) / 2, BoardTop = (ModelHeight + 27 - 540) / 2;
  return {Main[0] + BoardLeft * Scale, Main[1] + (19 + BoardTop) * Scale, Scale};
}
