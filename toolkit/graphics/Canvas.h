// TCanvas: draws on a 32-bit TBitmap. A canvas has an origin (where its (0,0) lies on the
// bitmap) and a clip rectangle, with a save/restore stack, so that a control's canvas can draw
// on its form's surface at the control's place and nowhere else.
//
// Coordinates given to a canvas are logical (96-dpi) pixels; the bitmap holds device pixels, the
// canvas's Scale() of them to a logical pixel (see TDeviceScale). Every primitive draws at device
// resolution: rectangles cover the device pixels between their rounded edges, lines are
// LineWidth() device pixels thick, text is rasterised at the scaled size. At factor 1 the two
// kinds of pixel are one.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/Object.h"
#include "toolkit/core/Types.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/DeviceScale.h"
#include "toolkit/graphics/Font.h"

class TBitmap;
class TFontInstance;
class TGraphic;

// Dashes of one-pixel pens, in pixels along the stroke: dash 18 on 6 off, dot 3 on 3 off,
// dash-dot 9 on 6 off 3 on 6 off. Wider pens draw every style solid, as the platform's do.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TSize {
  int cx = 0;
  int cy = 0;
};

constexpr uint32_t SRCCOPY = 0x00CC0020;

class TCanvas : public TObject {
 public:
  T_CLASS(TCanvas, TObject)
  explicit TCanvas(TBitmap* Target = nullptr);

  TBitmap* Target() const { return FTarget; }
  void SetTarget(TBitmap* Value);

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }

  // The device scale, and where the target lies among the device pixels it is rounded in: the
  // target's pixel (0,0) is the device edge of the logical point TargetAt. A target that holds
  // a band of a window gives the band's place, so that edges round alike in every band.
  const TDeviceScale& Scale() const { return FScale; }
  void SetScale(const TDeviceScale& Value, TPoint TargetAt = {});
  TPoint TargetAt() const { return FTargetAt; }
  // Canvas coordinates to target (device) pixels, and back: the device edge of a logical edge,
  // the device pixels a logical rectangle covers, the logical pixel a device pixel lies in.
  int DeviceX(int X) const { return FScale.Edge(X + FOrigin.X + FTargetAt.X) - FTargetDevice.X; }
  int DeviceY(int Y) const { return FScale.Edge(Y + FOrigin.Y + FTargetAt.Y) - FTargetDevice.Y; }
  TPoint DevicePoint(TPoint P) const { return {DeviceX(P.X), DeviceY(P.Y)}; }
  TRect DeviceRect(const TRect& R) const { return {DeviceX(R.Left), DeviceY(R.Top), DeviceX(R.Right), DeviceY(R.Bottom)}; }
  TPoint LogicalPoint(TPoint Device) const;
  // The same mapping for whoever draws into the target directly.
  TDeviceMapping Mapping() const {
    return {FScale, {FOrigin.X + FTargetAt.X, FOrigin.Y + FTargetAt.Y}, FTargetDevice};
  }
  // The clip in target (device) pixels.
  TRect DeviceClip() const { return TargetClip(); }
  // Device pixels of a line of the pen's width (or Width logical pixels).
  int LineWidth() const { return FScale.LineWidth(FPen.Width); }
  // Fills a rectangle of target (device) pixels with the brush's colour, within the clip.
  void FillDeviceRect(const TRect& DeviceR);
  // A shape drawn at device resolution: ColourAt is asked for the middle of every device pixel
  // of Box, in logical coordinates from Box's top-left ((0.5, 0.5) is the middle of its first
  // pixel at factor 1), and gives the pixel's colour, or clNone to leave it.
  void PaintShape(const TRect& Box, const std::function<TColor(double X, double Y)>& ColourAt);
  // One target (device) pixel, within the clip.
  void SetDevicePixel(int X, int Y, TColor Color);

  // Where canvas (0,0) lies on the target in logical pixels, and the clip rectangle in canvas
  // coordinates (the logical pixels that cover the device clip).
  TPoint Origin() const { return FOrigin; }
  void SetOrigin(TPoint Value) { FOrigin = Value; }
  TRect ClipRect() const;
  // Where patterns (a checkered fill) start, in target coordinates: the window's top-left when
  // the target holds only a band of a window, so that a pattern lines up across bands as it
  // does in one whole paint.
  TPoint BrushOrigin() const { return FBrushOrigin; }
  void SetBrushOrigin(TPoint Value) { FBrushOrigin = Value; }
  // Restricts drawing further to R (canvas coordinates).
  void IntersectClip(const TRect& R);
  void ResetClip();
  // Save pushes the pen, brush, font, origin and clip; Restore brings back the last pushed.
  // TCanvasSave does the pair for a scope.
  void Save();
  void Restore();

  void FillRect(const TRect& R);
  // A rectangle one pixel wide (or high) filled as a line: a line width across at the start of
  // its device cell, its whole device length along (a caret, a rule). Other rectangles as
  // FillRect.
  void FillLine(const TRect& R);
  void FrameRect(const TRect& R);
  // Outline with the pen along the inside of the rectangle, the inside filled with the brush
  // unless the brush is clear. With a clear pen the filled area is one pixel narrower and
  // lower, as the platform's.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Draw(int X, int Y, const TGraphic* Graphic);
  void StretchDraw(const TRect& Dest, const TGraphic* Graphic);
  void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& Src);
  TColor GetPixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);

  void TextOut(int X, int Y, const std::string& Text);
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  TSize TextExtent(const std::string& Text);
  // Text laid out with a font instance the caller holds (its widths are logical), in Color,
  // within the clip and within ClipTo (canvas coordinates) when given; at a factor other than 1
  // the instance's face at the scaled size draws it (see TFontInstance::DeviceBoundaries for
  // where its letters stand). The brush plays no part.
  void DrawFontText(TFontInstance& Font, int X, int Y, const std::string& Text, TColor Color, bool Underline,
                    bool StrikeOut, const TRect* ClipTo = nullptr);
  // Only the characters in [From, To) (byte offsets) of Text laid out at (X, Y), each where it
  // stands when the whole text is drawn: a selection drawn in another colour moves no letter.
  void DrawFontTextPart(TFontInstance& Font, int X, int Y, const std::string& Text, size_t From, size_t To,
                        TColor Color, bool Underline, bool StrikeOut, const TRect* ClipTo = nullptr);
  // The font's underline alone under the characters [From, To) of Text laid out at (X, Y).
  void DrawFontUnderline(TFontInstance& Font, int X, int Y, const std::string& Text, size_t From, size_t To,
                         TColor Color, const TRect* ClipTo = nullptr);
  // Where the character at byte Offset of Text laid out at X begins, in target (device)
  // columns: the one place glyphs, highlights and carets take a character boundary from.
  int TextBoundaryDeviceX(TFontInstance& Font, int X, const std::string& Text, size_t Offset);
  // The brush's colour behind the characters [From, To) of Text laid out at X, Height rows from
  // Y: a selection's highlight, edge to edge with the letters drawn over it.
  void FillTextSpan(TFontInstance& Font, int X, int Y, int Height, const std::string& Text, size_t From, size_t To);
  // A caret in the brush's colour, a line width wide and Height high, at the boundary before
  // byte Offset of Text laid out at X: between two letters as they are drawn.
  void FillTextCaret(TFontInstance& Font, int X, int Y, int Height, const std::string& Text, size_t Offset);
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

 private:
  struct TState {
    TPen Pen;
    TBrush Brush;
    std::unique_ptr<TFont> Font;  // a font is no value to copy: it tells of its changes
    TPoint Origin;
    TRect Clip;
    bool HasClip;
  };
  TBitmap* FTarget = nullptr;
  TDeviceScale FScale;
  TPoint FTargetAt;      // logical
  TPoint FTargetDevice;  // its device edge
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FOrigin;
  TPoint FBrushOrigin;
  TRect FClip;  // in target (device) pixels
  bool FHasClip = false;
  TPoint FPenPos;
  std::vector<TState> FStack;

  friend void BitBlt(TCanvas&, int, int, int, int, TCanvas&, int, int, uint32_t);
  friend void MaskedCopy(TCanvas&, int, int, const TBitmap&, const std::vector<bool>&);
  TRect TargetClip() const;
  // One pen stroke from From to To, leaving out To; Step is the position in the dash pattern,
  // carried on by strokes that belong to one figure.
  void Stroke(TPoint From, TPoint To, int& Step);
  void FillSquare(int X, int Y);  // a pen-wide square in the pen's colour
  // The same at device resolution: a stroke between target pixels with a square LineWidth()
  // wide, its dashes counted in logical pixels along the stroke.
  void DeviceStroke(TPoint From, TPoint To, int& Step);
  // A pen stroke at a factor other than 1, between canvas points (see LineTo).
  void ScaledStroke(TPoint From, TPoint To, int& Step);
};

// Saves a canvas's pen, brush, font, origin and clip for a scope, and restores them at its end,
// whatever way the scope is left.
class TCanvasSave {
 public:
  explicit TCanvasSave(TCanvas& Canvas) : FCanvas(Canvas) { FCanvas.Save(); }
  ~TCanvasSave() { FCanvas.Restore(); }
  TCanvasSave(const TCanvasSave&) = delete;
  TCanvasSave& operator=(const TCanvasSave&) = delete;

 private:
  TCanvas& FCanvas;
};

// Block transfer of a W x H rectangle from Src at (XSrc, YSrc) to Dest at (X, Y). Only SRCCOPY.
// Both canvases are to have one scale: the device pixels Dest's rectangle covers are copied from
// the device pixels that start at Src's point.
void BitBlt(TCanvas& Dest, int X, int Y, int W, int H, TCanvas& Src, int XSrc, int YSrc, uint32_t Rop = SRCCOPY);
// Copies Src to Dest at (X, Y) where Mask (a bit a pixel, Src's size, row by row) is set, and
// leaves Dest as it is elsewhere: one pass over the clipped rectangle. Src holds device pixels:
// its top-left pixel goes to the device edge of (X, Y).
void MaskedCopy(TCanvas& Dest, int X, int Y, const TBitmap& Src, const std::vector<bool>& Mask);
