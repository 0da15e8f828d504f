// Where a test compositor put the program's windows, from its own account of them: sway's tree
// (swaymsg -t get_tree) or weston's scene graph (weston-debug scene-graph).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WaylandCompositor.h"

inline bool IsWestonKind(TCompositorKind Kind) {
  return Kind == TCompositorKind::Weston || Kind == TCompositorKind::WestonOnX11;
}

// How the compositor's account names a window titled Title.
inline std::string WindowEntry(TCompositorKind Kind, const std::string& Title) {
  return IsWestonKind(Kind) ? "top-level window '" + Title + "'" : "\"name\": \"" + Title + "\"";
}

// Left, top, width and height of the window titled Title in Tree as the compositor placed it,
// its frame included; zeros when there is none.
inline std::vector<int> WindowArea(TCompositorKind Kind, const std::string& Tree, const std::string& Title) {
  const size_t At = Tree.find(WindowEntry(Kind, Title));
  if (At == std::string::npos) return {0, 0, 0, 0};
  if (IsWestonKind(Kind)) {
    // "position: (X, Y) -> (Right, Bottom)" follows the view's line.
    const size_t P = Tree.find("position: (", At);
    int X = 0, Y = 0, R = 0, B = 0;
    if (P == std::string::npos || std::sscanf(Tree.c_str() + P, "position: (%d, %d) -> (%d, %d)", &X, &Y, &R, &B) != 4)
      return {0, 0, 0, 0};
    return {X, Y, R - X, B - Y};
  }
  // Sway: the node's "rect", which comes before its name.
  const size_t Rect = Tree.rfind("\"rect\": {", At);
  if (Rect == std::string::npos) return {0, 0, 0, 0};
  auto Number = [&](const std::string& Key) {
    const size_t K = Tree.find("\"" + Key + "\": ", Rect);
    return K == std::string::npos || K > At ? 0 : std::atoi(Tree.c_str() + K + Key.size() + 4);
  };
  return {Number("x"), Number("y"), Number("width"), Number("height")};
}

// Weston offers no server-side frames: the program draws its own, a border of 4 pixels (none
// when maximised) and a caption above the content.
constexpr int OwnCaption = 19, OwnBorder = 4;

// The main window's content on the output: below our caption on weston.
inline std::vector<int> MainContent(TCompositorKind Kind, const std::string& Tree) {
  std::vector<int> A = WindowArea(Kind, Tree, "Setup");
  if (IsWestonKind(Kind)) A[1] += OwnCaption, A[3] -= OwnCaption;
  return A;
}
