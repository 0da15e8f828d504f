#include "toolkit/graphics/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <errno.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/FaceFile.h"
#include "toolkit/graphics/GlyphPixels.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/core/Utf8.h"

namespace {

// Where Debian's fonts-wine puts its faces; fontconfig does not look there by itself.
constexpr const char* WineFontDir = "/usr/share/wine/fonts";

// Debian's fontconfig rejects every bitmap-only face. Wine's MS Sans Serif is one, and the
// program's layout is made for its metrics: let that one face (the TrueType file, not the
// many .fon files of the same name) through.
constexpr const char* AcceptMsSansSerif =
    "<?xml version=\"1.0\"?>"
    "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
    "<fontconfig><selectfont><acceptfont><pattern>"
    "<patelt name=\"family\"><string>MS Sans Serif</string></patelt>"
    "<patelt name=\"fontformat\"><string>TrueType</string></patelt>"
    "</pattern></acceptfont></selectfont></fontconfig>";

constexpr int MaxPixelHeight = 512;  // text from files may ask for anything
constexpr int DefaultHeight = -11;   // 8 points, for a height of 0

std::string LowerAscii(std::string S) {
  for (char& C : S)
    if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
  return S;
}

int Round26Dot6(long V) { return int((V + 32) >> 6); }  // FreeType values are 1/64 pixel

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFontInstance

using namespace GlyphPixels;

TFontInstance::~TFontInstance() {
  if (FSize) FT_Done_Size(FSize);
}

const std::shared_ptr<TFontInstance>& TFontInstance::Fallback() {
  if (!FFallbackResolved) {
    FFallbackResolved = true;
    std::shared_ptr<TFontInstance> F =
        TFontEngine::Instance().Resolve("sans-serif", -(Height() - FInternalLeading), FBold, FItalic);
    if (F->FFace && F->FFace != FFace) FFallback = std::move(F);
  }
  return FFallback;
}

const TGlyph& TFontInstance::Glyph(uint32_t CodePoint) {
  if (CodePoint < FAscii.size() && FAscii[CodePoint]) return *FAscii[CodePoint];
  auto It = FGlyphs.find(CodePoint);
  if (It != FGlyphs.end()) return It->second;
  TGlyph G;
  const bool Printable = CodePoint >= 0x20 && CodePoint != 0x7F && !(CodePoint >= 0x80 && CodePoint < 0xA0);
  if (!FFace && Printable) G.Advance = FPlaceholderAdvance;
  if (FFace && Printable) {
    const FT_UInt Index = FT_Get_Char_Index(FFace, CodePoint);
    TFontInstance* F = Index ? nullptr : Fallback().get();
    if (F && FT_Get_Char_Index(F->FFace, CodePoint)) G = F->Glyph(CodePoint);
    else G = Render(Index);  // index 0 is the face's missing-glyph shape
  }
  const TGlyph& Stored = FGlyphs.emplace(CodePoint, std::move(G)).first->second;
  if (CodePoint < FAscii.size()) FAscii[CodePoint] = &Stored;
  return Stored;
}

// A face that calls itself bold yet draws regular strokes (Debian's metric-compatible Tahoma
// Bold is one): how much its outlines must grow, in 26.6 pixels at Ppem, for a bold stroke.
// The stroke is measured on "l", a single stem in every Latin face; a true bold stem is about a
// sixth of the em wide, a regular one a twelfth.
static long MissingBoldStroke(FT_Face Face, int Ppem) {
  const FT_UInt L = FT_Get_Char_Index(Face, 'l');
  if (!L || !Face->units_per_EM || FT_Load_Glyph(Face, L, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP)) return 0;
  if (Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return 0;
  FT_BBox Box;
  FT_Outline_Get_CBox(&Face->glyph->outline, &Box);
  const double Stem = double(Box.xMax - Box.xMin) / Face->units_per_EM;
  constexpr double BoldStem = 0.16, RegularAtMost = 0.11;
  if (Stem <= 0 || Stem >= RegularAtMost) return 0;
  return std::lround((BoldStem - Stem) * Ppem * 64);
}

TGlyph TFontInstance::Render(unsigned GlyphIndex) {
  TGlyph G;
  // Instances of one face share its active size: make ours the active one.
  if (FT_Activate_Size(FSize)) return G;
  FT_Int32 Flags = FT_LOAD_DEFAULT;
  if (FScalable) {
    // Outlines only (Wine's Tahoma carries bitmap strikes too, which would not be smoothed).
    // Light hinting: horizontal edges (baseline, x-height, bars) snap to whole pixels, which
    // is what keeps small text crisp, while advances stay the rounded design widths: full
    // hinting made Tahoma 8 three pixels wider in ten letters than the platform sets it.
    Flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
  }
  // A condensed instance narrows its outlines (and advances) as they load; the face is shared
  // with other instances, so the transform is taken off again at once.
  if (FCondense < 1.0) {
    FT_Matrix Narrow{FT_Fixed(std::lround(FCondense * 0x10000)), 0, 0, 0x10000};
    FT_Set_Transform(FFace, &Narrow, nullptr);
  }
  const FT_Error Loaded = FT_Load_Glyph(FFace, GlyphIndex, Flags);
  if (FCondense < 1.0) FT_Set_Transform(FFace, nullptr, nullptr);
  if (Loaded) return G;
  FT_GlyphSlot Slot = FFace->glyph;
  if (Slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (FOutlineEmbolden > 0) FT_Outline_Embolden(&Slot->outline, FOutlineEmbolden);
    if (FSlant) {
      FT_Matrix Shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
      FT_Outline_Transform(&Slot->outline, &Shear);
    }
    if (FT_Render_Glyph(Slot, FT_RENDER_MODE_NORMAL)) return G;
  }
  const FT_Bitmap& B = Slot->bitmap;
  G.Advance = Round26Dot6(Slot->advance.x);
  G.Left = Slot->bitmap_left;
  G.Top = Slot->bitmap_top;
  G.Width = int(B.width);
  G.Rows = int(B.rows);
  G.Coverage.assign(size_t(G.Width) * G.Rows, 0);
  const int Pitch = B.pitch < 0 ? -B.pitch : B.pitch;
  for (int Y = 0; Y < G.Rows && B.buffer; ++Y) {
    const uint8_t* In = B.buffer + size_t(B.pitch < 0 ? G.Rows - 1 - Y : Y) * Pitch;
    uint8_t* Out = G.Coverage.data() + size_t(Y) * G.Width;
    switch (B.pixel_mode) {
      case FT_PIXEL_MODE_MONO:
        for (int X = 0; X < G.Width; ++X) Out[X] = ((In[X >> 3] >> (7 - (X & 7))) & 1) ? 255 : 0;
        break;
      case FT_PIXEL_MODE_GRAY:
        if (B.num_grays == 256) std::copy_n(In, G.Width, Out);
        else for (int X = 0; X < G.Width; ++X) Out[X] = uint8_t(std::min(255u, In[X] * 255u / std::max(1u, B.num_grays - 1u)));
        break;
      case FT_PIXEL_MODE_BGRA:
        for (int X = 0; X < G.Width; ++X) Out[X] = In[4 * X + 3];
        break;
      default:
        break;
    }
  }
  if (FEmbolden && G.Width > 0) {
    // The platform's simulated bold: every stroke doubled one pixel to the right, one pixel
    // more advance.
    std::vector<uint8_t> Wide(size_t(G.Width + 1) * G.Rows, 0);
    for (int Y = 0; Y < G.Rows; ++Y) {
      const uint8_t* In = G.Coverage.data() + size_t(Y) * G.Width;
      uint8_t* Out = Wide.data() + size_t(Y) * (G.Width + 1);
      for (int X = 0; X <= G.Width; ++X) {
        const uint8_t L = X > 0 ? In[X - 1] : 0, R = X < G.Width ? In[X] : 0;
        Out[X] = std::max(L, R);
      }
    }
    G.Coverage.swap(Wide);
    ++G.Width;
  }
  if (FEmbolden) ++G.Advance;
  return G;
}

int TFontInstance::TextWidth(const std::string& Text) {
  int Width = 0;
  for (size_t I = 0; I < Text.size();) Width += Glyph(NextCodePoint(Text, I)).Advance;
  return Width;
}

void TFontInstance::DrawText(TBitmap& Target, const TRect& Clip, int X, int Y, const std::string& Text, TColor Color,
                             bool Underline, bool StrikeOut) {
  const int Width = TextWidth(Text);
  const TRect Box = Bounds(X, Y, Width, Height()).Intersect(Clip).Intersect({0, 0, Target.Width(), Target.Height()});
  if (Box.IsEmpty()) return;
  const uint32_t Pixel = ToPixel(Color);
  const int Baseline = Y + FAscent;
  int Pen = X;
  for (size_t I = 0; I < Text.size();) {
    const TGlyph& G = Glyph(NextCodePoint(Text, I));
    if (G.Width > 0) BlendGlyph(Target, Box, Pen + G.Left, Baseline - G.Top, G, Pixel);
    Pen += G.Advance;
  }
  if (Underline) FillRows(Target, Box, Bounds(X, Y + FUnderlineTop, Width, FUnderlineThickness), Pixel);
  if (StrikeOut) FillRows(Target, Box, Bounds(X, Y + FStrikeOutTop, Width, FUnderlineThickness), Pixel);
}

void TFontInstance::DrawUnderline(TBitmap& Target, const TRect& Clip, int X, int Y, int Width, TColor Color) {
  const TRect Box = Clip.Intersect({0, 0, Target.Width(), Target.Height()});
  FillRows(Target, Box, Bounds(X, Y + FUnderlineTop, Width, FUnderlineThickness), ToPixel(Color));
}

TFontInstance& TFontInstance::Scaled(double Factor) {
  if (Factor == 1.0) return *this;
  if (FScaled && FScaledFactor == Factor) return *FScaled;
  // Scaled by the character height the face really has (a bitmap face may have fallen short of
  // the size asked for), given as a character height: the em of an outline face.
  const int CharHeight = std::max(1, Height() - FInternalLeading);
  const int Scaled = -std::max(1, int(std::lround(CharHeight * Factor)));
  const bool Bitmaps = FFace && !FScalable;
  const std::string Name = !Bitmaps ? FAskedName : LowerAscii(FFamilyName) == "ms sans serif" ? "Tahoma" : "sans-serif";
  std::shared_ptr<TFontInstance> Plain = TFontEngine::Instance().Resolve(Name, Scaled, FBold, FItalic);
  // The letters of the face at the scaled size are to fill the room this instance's letters
  // take times the factor; where they are wider (Tahoma's letters are some 8 % wider than MS
  // Sans Serif's at one height), the scaled face is condensed across by as much, so that words
  // keep their room without their letters crowding into one another.
  // Measured on small letters, as often as running text has them: capitals are few, and MS Sans
  // Serif's are the wider ones.
  const std::string Letters = "thequickbrownfoxjumpsoverthelazydogetaoinshrdlu";
  // Measured without keeping the glyphs: an instance holds the characters text asked for only.
  auto Width = [&Letters](TFontInstance& I) {
    int W = 0;
    for (char C : Letters) W += I.FFace ? I.Render(FT_Get_Char_Index(I.FFace, FT_ULong(C))).Advance : 0;
    return W;
  };
  const double Wanted = Width(*this) * Factor, Natural = Width(*Plain);
  if (Plain->FScalable && Natural > Wanted * 1.01)
    FScaled = TFontEngine::Instance().Resolve(Name, Scaled, FBold, FItalic, Wanted / Natural);
  else
    FScaled = std::move(Plain);
  FScaledFactor = Factor;
  return *FScaled;
}

// ---------------------------------------------------------------------------------------------
// TFontEngine

TFontEngine& TFontEngine::Instance() {
  static TFontEngine Engine;
  return Engine;
}

TFontEngine::~TFontEngine() {
  GiveScreenFactor(1.0);  // a program that ends before its screen opened
  if (FPreparing.joinable()) FPreparing.join();
  FReadiedLater.clear();
  FInstances.clear();  // their sizes before the faces
  for (auto& Entry : FFaces) FT_Done_Face(Entry.second);
  if (FLibrary) FT_Done_FreeType(FLibrary);
  // Fontconfig keeps its configuration until told: free it, so that leak checks stay quiet.
  if (FFontconfig) FcFini();
}

namespace {
// True on the preparing thread while it readies faces: the engine is its own then, and what it
// asks of the engine (a glyph's fallback face) must not wait for itself.
thread_local bool ReadyingFaces = false;

// How instances and faces are known: a family (case ignored), a height and a style; a font file
// and the face's index in it.
std::string InstanceKey(const std::string& Name, int Height, bool Bold, bool Italic) {
  return LowerAscii(Name) + "|" + std::to_string(Height) + (Bold ? "|b" : "|") + (Italic ? "i" : "");
}

std::string FaceKey(const std::string& File, int Index) { return File + "#" + std::to_string(Index); }

int NormalHeight(int Height) { return std::clamp(Height == 0 ? DefaultHeight : Height, -MaxPixelHeight, MaxPixelHeight); }
}  // namespace

void TFontEngine::PrepareInBackground(std::vector<TFaceToReady> First, std::vector<TFaceToReady> Then, double Factor) {
  std::promise<double> Known;
  Known.set_value(Factor);
  Prepare(std::move(First), std::move(Then), Known.get_future().share());
}

void TFontEngine::PrepareBeforeTheScreen(std::vector<TFaceToReady> First, std::vector<TFaceToReady> Then) {
  if (FFactorPending) return;
  FFactorPromise = std::promise<double>();
  FFactorPending = true;
  if (!Prepare(std::move(First), std::move(Then), FFactorPromise.get_future().share())) FFactorPending = false;
}

void TFontEngine::GiveScreenFactor(double Factor) {
  if (!FFactorPending) return;
  FFactorPending = false;
  FFactorPromise.set_value(Factor);
}

bool TFontEngine::Prepare(std::vector<TFaceToReady> First, std::vector<TFaceToReady> Then, std::shared_future<double> Factor) {
  // A thread that is done may not have been joined yet: text in the first faces does not wait.
  if (FPreparing.joinable() && !FPreparingDone.load(std::memory_order_acquire)) return false;
  if (FPreparing.joinable()) {
    FPreparing.join();
    TakeReadiedLater();
  }
  FPreparingDone = false;
  const bool Load = !FInitialised;
  FInitialised = true;
  FFirstPromise = std::promise<void>();
  FFirstFuture = FFirstPromise.get_future().share();
  auto Work = [this, Load, Factor, First = std::move(First), Then = std::move(Then)] {
    if (Load) Initialise();
    // The faces at their logical size while the screen may still be opening, then at its factor.
    ReadyFaces(First, 1.0);
    if (const double At = Factor.get(); At != 1.0) ReadyFaces(First, At);
    // From here the instances and the faces made so far are the painting thread's.
    std::set<std::string> FirstFaces;
    for (const auto& Entry : FFaces) FirstFaces.insert(Entry.first);
    FFirstPromise.set_value();
    ReadyLater(Then, FirstFaces);
    FPreparingDone.store(true, std::memory_order_release);
  };
  try {
    FPreparing = std::thread(Work);
  } catch (const std::system_error&) {
    // No thread to be had: do it here instead, at the logical size where the factor is still to
    // come (the scaled instances are then made as they are first drawn).
    GiveScreenFactor(1.0);
    Work();
    TakeReadiedLater();
  }
  return true;
}

void TFontEngine::ReadyFaces(const std::vector<TFaceToReady>& Faces, double Factor) {
  ReadyingFaces = true;
  for (const TFaceToReady& Face : Faces) {
    const std::shared_ptr<TFontInstance> Ready = Resolve(Face.Name, Face.Height, Face.Bold, false);
    for (size_t I = 0; I < Face.Characters.size();) Ready->Glyph(NextCodePoint(Face.Characters, I));
    // On a high-density screen the glyphs drawn are the scaled face's: that one is the layout
    // instance's own from now on, and asking for it never waits.
    if (Factor == 1.0) continue;
    TFontInstance& Scaled = Ready->Scaled(Factor);
    for (size_t I = 0; I < Face.Characters.size();) Scaled.Glyph(NextCodePoint(Face.Characters, I));
  }
  ReadyingFaces = false;
}

void TFontEngine::ReadyLater(const std::vector<TFaceToReady>& Faces, const std::set<std::string>& AvoidFaces) {
  for (const TFaceToReady& Face : Faces) {
    const int Height = NormalHeight(Face.Height);
    const std::string Key = InstanceKey(Face.Name, Height, Face.Bold, false);
    bool Made = false;
    for (const auto& Later : FReadiedLater) Made = Made || Later.first == Key;
    if (Made) continue;
    std::shared_ptr<TFontInstance> Ready = Create(Face.Name, Height, Face.Bold, false, &AvoidFaces);
    if (!Ready) continue;  // its face is the painting thread's: made there when first asked for
    // Only what the face has itself: a character from the fallback face would need the engine.
    for (size_t I = 0; I < Face.Characters.size();) {
      const uint32_t CodePoint = NextCodePoint(Face.Characters, I);
      if (Ready->FFace && FT_Get_Char_Index(Ready->FFace, CodePoint)) Ready->Glyph(CodePoint);
    }
    FReadiedLater.emplace_back(Key, std::move(Ready));
  }
}

size_t TFontEngine::InstanceCount() {
  EnsureInitialised();
  return FInstances.size();
}

void TFontEngine::TakeReadiedLater() {
  for (auto& [Key, Instance] : FReadiedLater) FInstances.emplace(Key, TKept{std::move(Instance), ++FAskCount});
  FReadiedLater.clear();
}

void TFontEngine::EnsureInitialised() {
  if (ReadyingFaces) return;
  if (FPreparing.joinable()) {
    FPreparing.join();
    TakeReadiedLater();
  }
  if (!FInitialised) {
    FInitialised = true;
    Initialise();
  }
}

// Done on first use of text (or in the background from start-up): a form without text never
// pays for it.
void TFontEngine::Initialise() {
  if (FT_Init_FreeType(&FLibrary)) FLibrary = nullptr;
  if (!FcInit()) return;
  FFontconfig = true;
  FcConfig* Config = FcConfigGetCurrent();
  FcConfigParseAndLoadFromMemory(Config, reinterpret_cast<const FcChar8*>(AcceptMsSansSerif), FcFalse);
  FcConfigAppFontAddDir(Config, reinterpret_cast<const FcChar8*>(WineFontDir));
}

FT_Face TFontEngine::LoadFace(const std::string& File, int Index) {
  const std::string Key = FaceKey(File, Index);
  auto It = FFaces.find(Key);
  if (It != FFaces.end()) return It->second;
  FT_Face Face = OpenFaceByReads(FLibrary, File, Index);
  if (Face) FT_Select_Charmap(Face, FT_ENCODING_UNICODE);
  FFaces[Key] = Face;  // a face that failed is not tried again
  return Face;
}

std::shared_ptr<TFontInstance> TFontEngine::Resolve(const TFont& Font) {
  return Resolve(Font.Name(), Font.Height(), Font.Bold(), Font.Style().count(fsItalic) != 0);
}

std::shared_ptr<TFontInstance> TFontEngine::Resolve(const std::string& Name, int Height, bool Bold, bool Italic,
                                                    double Condense) {
  Height = NormalHeight(Height);
  Condense = std::clamp(Condense, 0.5, 1.0);
  const std::string Key =
      InstanceKey(Name, Height, Bold, Italic) + (Condense < 1.0 ? "|c" + std::to_string(std::lround(Condense * 4096)) : "");
  // Once the first faces are ready, their instances are this thread's while the preparing
  // thread goes on; anything else may still be that thread's: it goes first.
  auto It = FInstances.end();
  if (!ReadyingFaces && FPreparing.joinable()) {
    FFirstFuture.wait();
    It = FInstances.find(Key);
  }
  if (It == FInstances.end()) {
    EnsureInitialised();
    It = FInstances.find(Key);
  }
  if (It == FInstances.end()) {
    It = FInstances.emplace(Key, TKept{Create(Name, Height, Bold, Italic)}).first;
    It->second.Instance->FCondense = It->second.Instance->FScalable ? Condense : 1.0;
    TellWhatIsMissing(*It->second.Instance, Name);
  }
  It->second.LastAsked = ++FAskCount;
  std::shared_ptr<TFontInstance> Result = It->second.Instance;
  Trim();
  return Result;
}

void TFontEngine::Trim() {
  while (FInstances.size() > KeptInstances) {
    auto Oldest = FInstances.end();
    for (auto It = FInstances.begin(); It != FInstances.end(); ++It)
      if (It->second.Instance.use_count() == 1 &&
          (Oldest == FInstances.end() || It->second.LastAsked < Oldest->second.LastAsked))
        Oldest = It;
    if (Oldest == FInstances.end()) return;  // every one is in use
    FInstances.erase(Oldest);
  }
}

std::unique_ptr<TFontInstance> TFontEngine::Create(const std::string& Name, int Height, bool Bold, bool Italic,
                                                   const std::set<std::string>* AvoidFaces) {
  std::unique_ptr<TFontInstance> I(new TFontInstance);
  I->FAskedName = Name;
  I->FBold = Bold;
  I->FItalic = Italic;
  // Without any face, text has a placeholder width and a line height, so layouts stay sane.
  const int Nominal = Height < 0 ? -Height : Height;
  I->FAscent = Nominal - Nominal / 5;
  I->FDescent = Nominal / 5;
  I->FPlaceholderAdvance = std::max(1, (Nominal + 1) / 2);

  if (!FLibrary) return I;
  FcPattern* Pattern = FcPatternCreate();
  if (!Pattern) return I;
  FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.empty() ? "sans-serif" : Name.c_str()));
  FcPatternAddInteger(Pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(Pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddDouble(Pattern, FC_PIXEL_SIZE, double(Nominal));
  FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
  FcDefaultSubstitute(Pattern);
  FcResult Result;
  FcPattern* Match = FcFontMatch(nullptr, Pattern, &Result);
  FcPatternDestroy(Pattern);
  if (!Match) return I;
  FcChar8* File = nullptr;
  FcChar8* Family = nullptr;
  int Index = 0;
  FcPatternGetString(Match, FC_FILE, 0, &File);
  FcPatternGetString(Match, FC_FAMILY, 0, &Family);
  FcPatternGetInteger(Match, FC_INDEX, 0, &Index);
  const std::string FileName = File ? reinterpret_cast<const char*>(File) : "";
  I->FFamilyName = Family ? reinterpret_cast<const char*>(Family) : "";
  FcPatternDestroy(Match);
  if (AvoidFaces && AvoidFaces->count(FaceKey(FileName, Index))) return nullptr;

  FT_Face Face = FileName.empty() ? nullptr : LoadFace(FileName, Index);
  if (!Face || FT_New_Size(Face, &I->FSize)) return I;
  FT_Activate_Size(I->FSize);
  I->FFace = Face;
  I->FFileName = FileName;
  if (I->FFamilyName.empty() && Face->family_name) I->FFamilyName = Face->family_name;
  I->FScalable = FT_IS_SCALABLE(Face);
  // The face's own style flags say what it is; fontconfig's answer already claims the style
  // that its synthetic rules would add.
  I->FEmbolden = Bold && !(Face->style_flags & FT_STYLE_FLAG_BOLD);
  I->FSlant = Italic && !(Face->style_flags & FT_STYLE_FLAG_ITALIC) && I->FScalable;

  int CharHeight;
  if (I->FScalable) {
    // The platform's metrics of a TrueType face are its Windows ascent and descent.
    const double Em = Face->units_per_EM ? Face->units_per_EM : 2048;
    const auto* Os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
    const bool Win = Os2 && Os2->version != 0xFFFF && Os2->usWinAscent + Os2->usWinDescent > 0;
    double Asc = Win ? Os2->usWinAscent : Face->ascender;
    double Desc = Win ? Os2->usWinDescent : -Face->descender;
    if (Asc + Desc <= 0) { Asc = Em * 0.8; Desc = Em * 0.2; }
    const int Ppem = Height < 0 ? -Height : std::max(1, int(std::lround(Height * Em / (Asc + Desc))));
    FT_Set_Pixel_Sizes(Face, 0, FT_UInt(Ppem));
    I->FPixelSize = Ppem;
    if (Bold && !I->FEmbolden) I->FOutlineEmbolden = MissingBoldStroke(Face, Ppem);
    I->FAscent = int(std::lround(Asc * Ppem / Em));
    I->FDescent = int(std::lround(Desc * Ppem / Em));
    CharHeight = Ppem;
    const int Thickness = std::max(1, int(std::lround(Face->underline_thickness * Ppem / Em)));
    const int Below = std::max(1, int(std::lround(-Face->underline_position * Ppem / Em)) - Thickness / 2);
    I->FUnderlineThickness = Thickness;
    I->FUnderlineTop = I->FAscent + Below;
  } else {
    // A bitmap face: the strike whose character height (a cell without its internal leading)
    // is the largest not above the one asked for, else the smallest. Wine's MS Sans Serif
    // gives its strikes the cell height as size; there the character height is the ascent,
    // as in the platform's own MS Sans Serif.
    struct TStrike { int Index, Cell, Char, Ascent, Descent; };
    std::vector<TStrike> Strikes;
    for (int S = 0; S < Face->num_fixed_sizes; ++S) {
      if (FT_Select_Size(Face, S)) continue;
      const FT_Size_Metrics& M = Face->size->metrics;
      const int Ascent = Round26Dot6(M.ascender), Descent = Round26Dot6(-M.descender);
      const int Cell = Ascent + Descent > 0 ? Ascent + Descent : Face->available_sizes[S].height;
      const int Ppem = Round26Dot6(Face->available_sizes[S].y_ppem);
      Strikes.push_back({S, Cell, Ppem > 0 && Ppem < Cell ? Ppem : Ascent, Ascent, Descent});
    }
    if (Strikes.empty()) {
      I->FFace = nullptr;
      return I;
    }
    auto Measure = [Height](const TStrike& S) { return Height < 0 ? S.Char : S.Cell; };
    const int Wanted = Height < 0 ? -Height : Height;
    const TStrike* Best = nullptr;
    for (const TStrike& S : Strikes)
      if (Measure(S) <= Wanted && (!Best || Measure(S) > Measure(*Best))) Best = &S;
    if (!Best)
      for (const TStrike& S : Strikes)
        if (!Best || Measure(S) < Measure(*Best)) Best = &S;
    FT_Select_Size(Face, Best->Index);
    I->FStrike = Best->Index;
    I->FAscent = Best->Ascent;
    I->FDescent = Best->Descent;
    CharHeight = Best->Char;
    I->FUnderlineThickness = std::max(1, Best->Cell / 20);
    I->FUnderlineTop = I->FAscent + 1;
  }
  const int Cell = I->FAscent + I->FDescent;
  I->FInternalLeading = std::max(0, Cell - CharHeight);
  I->FUnderlineTop = std::min(I->FUnderlineTop, Cell - I->FUnderlineThickness);
  I->FStrikeOutTop = I->FAscent - std::max(1, int(std::lround(CharHeight * 0.3)));
  return I;
}

void TFontEngine::TellWhatIsMissing(const TFontInstance& Made, const std::string& Asked) {
  if (FMissingTold) return;
  FMissingTold = true;
  if (!Made.FFace) {
    std::fprintf(stderr, "%s: no usable font: fontconfig offers no face (install fonts-dejavu-core); text is not drawn\n",
                 program_invocation_short_name);
  } else if (!Asked.empty() && LowerAscii(Made.FFamilyName) != LowerAscii(Asked)) {
    // Wine's faces are the metric-compatible ones this library knows of (WineFontDir).
    std::fprintf(stderr, "%s: the font %s is missing (fonts-wine): %s stands in, in other widths\n",
                 program_invocation_short_name, Asked.c_str(), Made.FFamilyName.c_str());
  }
}

TSize TextExtent(const TFont& Font, const std::string& Text) {
  const std::shared_ptr<TFontInstance> F = TFontEngine::Instance().Resolve(Font);
  return {F->TextWidth(Text), F->Height()};
}

std::string TextFittedWithEllipsis(const TFont& Font, const std::string& Text, int Width) {
  if (TextExtent(Font, Text).cx <= Width) return Text;
  std::string S = Text;
  while (!S.empty()) {
    // One whole UTF-8 character off the end: its continuation bytes, then its first byte.
    while (!S.empty() && (uint8_t(S.back()) & 0xC0) == 0x80) S.pop_back();
    if (!S.empty()) S.pop_back();
    const std::string Candidate = S + "...";
    if (TextExtent(Font, Candidate).cx <= Width) return Candidate;
  }
  return {};
}
