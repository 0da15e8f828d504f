// TWaylandFrame: the frame we draw around a window's content where the compositor draws none
// (weston and GNOME offer no xdg-decoration, and no compositor frames a subsurface): the model's
// own frame metrics around the content, so that the window's outer size is the model's outer
// size, with a caption bar carrying the window's title, a close box, and a maximise box on a
// sizeable top-level. It lays out and paints the frame (in logical pixels, at device resolution
// through the toolkit's canvas) and says what the pointer is on; the window carries the part out
// (xdg_toplevel.move, resize and close, or moving a subsurface itself).
//
// Coordinates are those of the whole framed surface: the frame's top-left corner is 0,0 and the
// content lies at Insets().Left, Insets().Top.
#pragma once
#include <string>
#include <vector>

#include "toolkit/core/Types.h"
#include "toolkit/display/Display.h"

class TBitmap;

class TWaylandFrame {
 public:
  enum TPart {
    fpNone = 0,
    // The sizing edges and corners, in xdg_toplevel's resize_edge values.
    fpTop = 1,
    fpBottom = 2,
    fpLeft = 4,
    fpTopLeft = 5,
    fpBottomLeft = 6,
    fpRight = 8,
    fpTopRight = 9,
    fpBottomRight = 10,
    // The caption's parts, above the edges' values.
    fpCaption = 16,
    fpClose,
    fpMaximize,
  };

  // The frame and caption widths the model gives Form (its outer bounds less its surface), as
  // the left, top, right and bottom widths; all zero for a form without a frame.
  static TRect InsetsOf(const TNativeWindow& Form);

  // Takes the form's caption, kind and size. Returns whether the frame looks another way now.
  bool Update(const TNativeWindow& Form);
  const TRect& Insets() const { return FInsets; }
  // The whole framed surface, frame and content, in surface pixels.
  int Width() const { return FContentWidth + FInsets.Left + FInsets.Right; }
  int Height() const { return FContentHeight + FInsets.Top + FInsets.Bottom; }

  // What lies at P: a part of the frame, or fpNone over the content. Sizing edges are offered
  // on a sizeable window only; the caption's corners belong to the edges there.
  int PartAt(TPoint P) const;
  static bool IsEdge(int Part) { return Part > fpNone && Part < fpCaption; }
  // The cursor's name in the theme over Part: the sizing arrows over the edges, null for the
  // arrow itself.
  static const char* CursorFor(int Part);
  // The box of a caption button in surface pixels, empty when the window has none.
  TRect BoxOf(int Part) const;

  // The pointer: Hot is the part under it, Pressed the caption button held down (fpNone: none).
  // Both return whether the look changed.
  bool SetHot(int Part);
  bool SetPressed(int Part);
  int Hot() const { return FHot; }
  int Pressed() const { return FPressed; }
  // The window is the one the model has active: its caption is drawn active.
  bool SetActive(bool Active);

  // The four strips of the frame around the content (those not empty), in surface pixels.
  std::vector<TRect> Strips() const;
  // Paints the frame into Target, a bitmap of device pixels whose top-left corner is the logical
  // point TargetAt of the framed surface, at Factor device pixels a logical one. Target lies
  // within one of the Strips: what falls outside it is not drawn.
  void Paint(TBitmap& Target, TPoint TargetAt, double Factor) const;

 private:
  TRect CaptionBar() const;

  TRect FInsets;
  int FContentWidth = 0, FContentHeight = 0;
  std::string FCaption;
  bool FTool = false;       // a tool window: the small caption, a close box only
  bool FSizeable = false;   // sizing edges, and a maximise box on a top-level
  bool FMaximizable = false;
  bool FMaximized = false;
  bool FActive = false;
  int FHot = fpNone;
  int FPressed = fpNone;
};
