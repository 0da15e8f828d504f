// The text engine: finds the face for a TFont through fontconfig, renders each glyph once with
// FreeType and keeps it, and measures and draws UTF-8 text into 32-bit bitmaps.
//
// Faces: the metric-compatible faces of Debian's fonts-wine ("MS Sans Serif", "Tahoma") are
// added to fontconfig from their folder when text is first used; any other family goes to
// fontconfig's nearest match, which for an unknown name is its default sans face (DejaVu Sans).
// Wine's MS Sans Serif holds bitmaps only (cells of 13, 16 and 20 pixels); it is drawn as the
// platform draws it, without smoothing. Outline faces are drawn anti-aliased.
//
// Sizes follow the platform: a negative TFont::Height is the character height (the em, without
// internal leading), a positive one the cell height (ascent + descent); the line height of text
// is ascent + descent. For a bitmap face the nearest size that is not larger is taken.
// Bold and italic come from the family's own faces when it has them, else they are simulated
// (one pixel wider strokes, a slant for outlines).
//
// The engine is a process-wide cache of faces, and of sized instances with their glyphs, used
// from the thread that paints. Instances are handed out shared: a control may keep the one it
// measures with.
// Nothing here throws: without any usable font, text measures zero wide and draws nothing.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <future>
#include <thread>
#include <unordered_map>
#include <vector>

#include "toolkit/core/Types.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/DeviceScale.h"

struct FT_FaceRec_;
struct FT_SizeRec_;
struct FT_LibraryRec_;
class TBitmap;
class TFont;

// One rendered glyph: Width x Rows coverage values (0 = none, 255 = full) placed with their
// top-left corner at (pen x + Left, baseline - Top).
struct TGlyph {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Rows = 0;
  int Advance = 0;
  std::vector<uint8_t> Coverage;
};

// A face at one pixel size and one simulated style: what a TFont resolves to.
class TFontInstance {
 public:
  ~TFontInstance();
  TFontInstance(const TFontInstance&) = delete;
  TFontInstance& operator=(const TFontInstance&) = delete;

  int Ascent() const { return FAscent; }
  int Descent() const { return FDescent; }
  // The line height: ascent + descent, what TextExtent gives as cy.
  int Height() const { return FAscent + FDescent; }
  int InternalLeading() const { return FInternalLeading; }
  // The underline's first row, counted from the top of the cell, and its thickness.
  int UnderlineTop() const { return FUnderlineTop; }
  int UnderlineThickness() const { return FUnderlineThickness; }
  // How many glyphs this instance has rendered so far.
  size_t RenderedGlyphCount() const { return FGlyphs.size(); }
  int StrikeOutTop() const { return FStrikeOutTop; }
  // The face actually used (after any fallback), e.g. "MS Sans Serif" or "DejaVu Sans".
  const std::string& FamilyName() const { return FFamilyName; }
  const std::string& FileName() const { return FFileName; }
  bool Scalable() const { return FScalable; }

  // The glyph for a code point, rendered on first use. Control characters are empty and take no
  // room; characters the face lacks come from the fallback face, else the face's missing-glyph
  // shape.
  const TGlyph& Glyph(uint32_t CodePoint);
  // Sum of the advances of the UTF-8 text: exactly the width that DrawText covers.
  int TextWidth(const std::string& Text);
  // Draws Text in Color with the top-left of its cell at (X, Y) in target coordinates, nothing
  // outside Clip (target coordinates) nor outside the text's own cell box.
  void DrawText(TBitmap& Target, const TRect& Clip, int X, int Y, const std::string& Text, TColor Color,
                bool Underline, bool StrikeOut);
  // Draws the underline alone under the part [X, X + Width) of a line whose cell starts at Y.
  void DrawUnderline(TBitmap& Target, const TRect& Clip, int X, int Y, int Width, TColor Color);

  // This face at Factor times its character height, for a screen of that factor; a face of
  // bitmaps only (MS Sans Serif) is drawn by its outline stand-in (Tahoma) then, since its few
  // sizes cannot be scaled without enlarging pixels. The instance keeps the last one asked for.
  TFontInstance& Scaled(double Factor);
  // Text at device resolution. X, Y and the widths are logical (this instance lays the text
  // out), Map takes them to the target's device pixels, and the glyphs come from
  // Scaled(factor). The scaled face's letters have other widths than this instance's, so the
  // glyphs cannot each stand at the device place of their logical pen: spaces would vanish and
  // letters crowd. Instead every word (a run between blanks) and every blank keeps its logical
  // place: it starts at the device edge of its logical start and ends at that of its logical
  // end, so a line takes exactly the room it has at factor 1 and a word stays where layout put
  // it. Inside a word the letters stand at the scaled face's own advances: a word short of room
  // has the difference taken evenly from the gaps between its letters; one with room to spare
  // has its gaps widened by a little at most and stands in the middle of its room (the first
  // word of the text at its start, the last at its end).
  //
  // DeviceBoundaries gives that layout: for every byte offset of Text (0 to its size) the
  // device column where the character starting there begins (a byte inside a character takes
  // its character's), Text's first character standing at logical X. Glyphs, underlines,
  // selection highlights and carets all take a character boundary from here, so that a caret
  // never stands inside a letter. At factor 1 it is X plus the logical advances.
  void DeviceBoundaries(const std::string& Text, int X, const TDeviceMapping& Map, std::vector<int>& Boundaries);
  // Draws the characters in [From, To) (byte offsets) of Text laid out at (X, Y), as
  // DeviceBoundaries places them. Clip is in device pixels.
  void DrawTextAtScale(TBitmap& Target, const TRect& Clip, const TDeviceMapping& Map, int X, int Y,
                       const std::string& Text, size_t From, size_t To, TColor Color, bool Underline,
                       bool StrikeOut);
  // The underline alone under the characters [From, To) of Text laid out at (X, Y).
  void DrawUnderlineAtScale(TBitmap& Target, const TRect& Clip, const TDeviceMapping& Map, int X, int Y,
                            const std::string& Text, size_t From, size_t To, TColor Color);

 private:
  friend class TFontEngine;
  TFontInstance() = default;
  TGlyph Render(unsigned GlyphIndex);
  const std::shared_ptr<TFontInstance>& Fallback();

  FT_FaceRec_* FFace = nullptr;   // owned by the engine
  FT_SizeRec_* FSize = nullptr;   // owned by this instance
  int FStrike = -1;               // bitmap strike of a non-scalable face
  int FPixelSize = 0;             // em in pixels of a scalable face
  bool FEmbolden = false;
  // Outline strengthening (26.6 pixels) for a face that is called bold but drawn with regular
  // strokes; 0 for a truly bold face.
  long FOutlineEmbolden = 0;
  bool FSlant = false;
  double FCondense = 1.0;  // across, for an outline face (see TFontEngine::Resolve)
  bool FScalable = false;
  bool FBold = false;    // as asked for, whether simulated or not
  bool FItalic = false;
  int FAscent = 0;
  int FDescent = 0;
  int FInternalLeading = 0;
  int FUnderlineTop = 0;
  int FUnderlineThickness = 1;
  int FStrikeOutTop = 0;
  // Without any face: the advance each printable character is given, so that text still
  // takes room (a menu heading stays where a click finds it), though nothing is drawn.
  int FPlaceholderAdvance = 0;
  std::string FFamilyName;
  std::string FFileName;
  std::shared_ptr<TFontInstance> FFallback;  // for characters this face lacks
  std::string FAskedName;                    // what the instance was resolved for
  std::shared_ptr<TFontInstance> FScaled;    // see Scaled
  double FScaledFactor = 0;
  bool FFallbackResolved = false;
  std::array<const TGlyph*, 128> FAscii{};
  std::unordered_map<uint32_t, TGlyph> FGlyphs;
};

class TFontEngine {
 public:
  static TFontEngine& Instance();
  ~TFontEngine();

  // The instance for a font description: the same object for the same name (case ignored),
  // height and bold/italic, for as long as anyone holds it. The engine keeps up to
  // KeptInstances of them besides; beyond that, those nobody holds go, the least recently
  // asked for first, so that a stream of sizes (a document, a zoom) does not grow without end.
  std::shared_ptr<TFontInstance> Resolve(const TFont& Font);
  // Condense below 1 narrows an outline face's letters and advances by that ratio (an instance
  // of its own): the stand-in for another face's widths at a scaled size.
  std::shared_ptr<TFontInstance> Resolve(const std::string& Name, int Height, bool Bold, bool Italic,
                                         double Condense = 1.0);
  static constexpr size_t KeptInstances = 64;
  // How many instances the engine holds now.
  size_t InstanceCount();

  // A face to have ready before it is first used: a family, a height as TFont::Height gives it,
  // bold or not, and the characters to render beforehand (UTF-8).
  struct TFaceToReady {
    std::string Name;
    int Height = 0;
    bool Bold = false;
    std::string Characters;
  };
  // Starts loading the font configuration on a thread of its own, so that a program can do
  // other start-up work meanwhile, then readies First on it: each face is resolved and its
  // characters rendered, so that the first text in them costs no more than a look-up. Then it
  // readies Then, while the painting thread may already draw with First: text in a face of
  // First waits only until First is ready; anything else waits for the thread to finish. A face of Then that shares its font file with one of First is left to be made
  // when it is first asked for. Call early, from the thread that paints; without it the first
  // use of text loads the configuration itself. A second call while the thread runs does
  // nothing.
  // Factor is the screen's scale: besides each face of First its instance at that factor is
  // readied (see TFontInstance::Scaled).
  void PrepareInBackground(std::vector<TFaceToReady> First = {}, std::vector<TFaceToReady> Then = {},
                           double Factor = 1.0);
  // The same, started before the screen is open: the configuration loads and First is readied
  // at its logical size meanwhile; its instances at the screen's factor follow once
  // GiveScreenFactor says what it is. Until then text in First waits, so the factor must be
  // given; the engine gives 1 itself when it ends without one.
  void PrepareBeforeTheScreen(std::vector<TFaceToReady> First, std::vector<TFaceToReady> Then);
  void GiveScreenFactor(double Factor);

 private:
  TFontEngine() = default;
  void Initialise();
  // The engine is the painting thread's again: the preparing thread is done, and what it
  // readied last is among the instances.
  void EnsureInitialised();
  // False when a preparation still runs, which this one then leaves alone.
  bool Prepare(std::vector<TFaceToReady> First, std::vector<TFaceToReady> Then, std::shared_future<double> Factor);
  void ReadyFaces(const std::vector<TFaceToReady>& Faces, double Factor);
  // On the preparing thread, after First: instances kept aside in FReadiedLater, made without
  // touching FInstances or any face in AvoidFaces, which the painting thread may be using.
  void ReadyLater(const std::vector<TFaceToReady>& Faces, const std::set<std::string>& AvoidFaces);
  // Moves what ReadyLater made among the instances, once its thread is done.
  void TakeReadiedLater();
  FT_FaceRec_* LoadFace(const std::string& File, int Index);
  // Null when AvoidFaces is given and holds the face the font matches.
  std::unique_ptr<TFontInstance> Create(const std::string& Name, int Height, bool Bold, bool Italic,
                                        const std::set<std::string>* AvoidFaces = nullptr);

  bool FInitialised = false;
  // Runs Initialise and ReadyFaces, then ReadyLater; joined before anything else reads the
  // engine, but for the instances of First once FFirstFuture is ready.
  std::thread FPreparing;
  std::atomic<bool> FPreparingDone{false};
  std::promise<void> FFirstPromise;  // kept once the instances of First are made
  std::shared_future<void> FFirstFuture;
  // The factor PrepareBeforeTheScreen waits for; pending until GiveScreenFactor.
  std::promise<double> FFactorPromise;
  bool FFactorPending = false;
  std::vector<std::pair<std::string, std::shared_ptr<TFontInstance>>> FReadiedLater;
  bool FFontconfig = false;
  // Whether the first font made has said what is missing, if anything (once a run).
  bool FMissingTold = false;
  // Says on standard error, once, at the first font made, what the text lacks: any face at
  // all, or the family that first font asked for (the one the windows are laid out in).
  void TellWhatIsMissing(const TFontInstance& Made, const std::string& Asked);
  FT_LibraryRec_* FLibrary = nullptr;
  std::map<std::string, FT_FaceRec_*> FFaces;  // by file and face index
  struct TKept {
    std::shared_ptr<TFontInstance> Instance;
    uint64_t LastAsked = 0;
  };
  // Lets go of instances nobody else holds, the least recently asked for first, down to the bound.
  void Trim();
  std::map<std::string, TKept> FInstances;
  uint64_t FAskCount = 0;
};

// What TCanvas::TextExtent gives for Text in Font, without a canvas.
TSize TextExtent(const TFont& Font, const std::string& Text);
// Text as it fits Width in Font: whole, or shortened by whole characters with "..." after it;
// empty where not even the ellipsis fits. (A caption in a frame narrower than its title.)
std::string TextFittedWithEllipsis(const TFont& Font, const std::string& Text, int Width);
