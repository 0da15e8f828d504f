// Letter and word spacing of text on a high-density screen. Layout stays logical (MS Sans Serif's
// 96-dpi advances) while the glyphs come from another face at the scaled size, whose letters
// have other widths: read back from real painting, words keep a visible space between them,
// the letters of a word never run into each other, a word's ink stays in its logical room, and
// carets, highlights and mnemonic underlines stand where the letters are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/Utf8.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/MnemonicText.h"

namespace {

const double Factors[] = {1.25, 1.5, 2.0, 3.0};

struct TFace {
  const char* Name;
  int Height;
  bool Bold;
};
// The form font, its bold (buttons' default, a header), the stand-in face itself and a large
// bold heading.
const TFace Faces[] = {{"MS Sans Serif", -11, false}, {"MS Sans Serif", -11, true}, {"Tahoma", -11, false},
                       {"Arial", -24, true}};

// Sentences from the program's help and popups, and letter pairs that crowd first.
const char* const Texts[] = {"First and skim the memo", "it. This is used for the", "Power is brought in via the",
                             "terminal that optionally replaces", "QX-4410 Settings Program",
                             "illumination wwmm iiil", "Options Settings Help Calibration",
                             "USB Upstream, DC Power LED"};

const int X0 = 5, Y0 = 2;

std::string Named(const TFace& Face, double F, const std::string& Text) {
  return std::string(Face.Name) + (Face.Bold ? " bold " : " ") + std::to_string(Face.Height) + " at " +
         std::to_string(F) + ": \"" + Text + "\"";
}

// Columns [Left, Right) of a surface that hold ink three quarters dark or more (the faint edges
// of neighbouring letters may meet, as the face sets them itself); empty when none.
struct TSpan {
  int Left = 0, Right = 0;
  bool Empty() const { return Left >= Right; }
};
TSpan DarkColumns(const TBitmap& B, TColor Ink) {
  TSpan S{B.Width(), 0};
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) {
      const TColor C = B.GetPixel(X, Y);
      const bool Dark = Ink == clBlack ? GetRValue(C) < 64 : (C == Ink);
      if (Dark) {
        S.Left = std::min(S.Left, X);
        S.Right = std::max(S.Right, X + 1);
      }
    }
  return S.Empty() ? TSpan{} : S;
}

// One text painted at a factor, character by character on surfaces of their own, each where
// it stands in the whole text.
struct TPaintedText {
  TPaintedText(const TFace& Face, double F, const std::string& Text) : Scale{F}, Text(Text) {
    Font.SetName(Face.Name);
    Font.SetHeight(Face.Height);
    if (Face.Bold) Font.SetStyle({fsBold});
    Instance = TFontEngine::Instance().Resolve(Font);
    Width = Instance->TextWidth(Text);
    for (size_t I = 0; I < Text.size();) {
      const size_t Start = I;
      const uint32_t Code = NextCodePoint(Text, I);
      TBitmap B;
      Clear(B);
      TCanvas C(&B);
      C.SetScale(Scale);
      C.DrawFontTextPart(*Instance, X0, Y0, Text, Start, I, clBlack, false, false);
      std::vector<bool> Dark(size_t(B.Width()) * B.Height());
      for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) Dark[size_t(Y) * B.Width() + X] = GetRValue(B.GetPixel(X, Y)) < 64;
      Letters.push_back({Start, I, Code, DarkColumns(B, clBlack), std::move(Dark)});
    }
  }
  // A white surface with room for the text.
  void Clear(TBitmap& B) const {
    B.SetSize(Scale.Edge(X0 + Width + 10), Scale.Edge(Y0 + Instance->Height() + 2));
    TCanvas C(&B);
    C.SetScale(Scale);
    C.Brush().Color = clWhite;
    C.FillRect({0, 0, X0 + Width + 10, Y0 + Instance->Height() + 2});
  }
  // Device edge of the logical pen before byte Offset.
  int LogicalEdge(size_t Offset) const { return Scale.Edge(X0 + Instance->TextWidth(Text.substr(0, Offset))); }

  struct TLetter {
    size_t Start, End;
    uint32_t Code;
    TSpan Ink;
    std::vector<bool> Dark;  // its pixels three quarters inked or more
  };
  TDeviceScale Scale;
  std::string Text;
  TFont Font;
  std::shared_ptr<TFontInstance> Instance;
  int Width = 0;
  std::vector<TLetter> Letters;
};

template <typename Check>
void ForEveryText(Check C) {
  for (const TFace& Face : Faces)
    for (double F : Factors)
      for (const char* Text : Texts) C(TPaintedText(Face, F, Text), Named(Face, F, Text));
}

TEST(TextSpacingAtScale, WordsKeepTheirSpaceAndLettersNeverRunTogether) {
  ForEveryText([](const TPaintedText& P, const std::string& Name) {
    const auto& L = P.Letters;
    for (size_t K = 0; K + 1 < L.size(); ++K) {
      if (L[K].Code == ' ' || L[K + 1].Code == ' ') continue;
      if (L[K].Ink.Empty() || L[K + 1].Ink.Empty()) continue;
      // Letters may reach over one another's columns (a "t" under an "e"'s bowl), but their dark
      // ink meets in one pixel at most (the corners of two simulated-bold "w"s).
      int Shared = 0;
      for (size_t I = 0; I < L[K].Dark.size(); ++I) Shared += L[K].Dark[I] && L[K + 1].Dark[I];
      EXPECT_LE(Shared, 1) << Name << ": '" << char(L[K].Code) << "' and '" << char(L[K + 1].Code)
                           << "' ink the same pixels";
    }
    // Across a space: the last ink of the word before and the first of the word after are apart
    // by most of the space's device width, and by a pixel at the least.
    for (size_t K = 1; K + 1 < L.size(); ++K) {
      if (L[K].Code != ' ' || L[K - 1].Ink.Empty() || L[K + 1].Ink.Empty()) continue;
      const int Space = P.LogicalEdge(L[K].End) - P.LogicalEdge(L[K].Start);
      const int Gap = L[K + 1].Ink.Left - L[K - 1].Ink.Right;
      EXPECT_GE(Gap, std::max(1, (Space * 3 + 3) / 4)) << Name << ": the space after '" << char(L[K - 1].Code)
                                                        << "' is " << Space << " device pixels, the ink gap " << Gap;
    }
  });
}

// Inside a word the letters keep the spacing the face at the scaled size gives them itself: the
// ink gap between two letters is that face's own, widened by a little at most where the word has
// room to spare (a word of capitals, whose 96-dpi letters are the wider, is not letter-spaced).
// Where it is short of room the gaps narrow, never so far that letters run together (above).
TEST(TextSpacingAtScale, LettersOfAWordStandAsTheScaledFaceSetsThem) {
  ForEveryText([](const TPaintedText& P, const std::string& Name) {
    TFontInstance& Device = P.Instance->Scaled(P.Scale.Factor);
    const auto& L = P.Letters;
    for (size_t K = 0; K + 1 < L.size(); ++K) {
      if (L[K].Code == ' ' || L[K + 1].Code == ' ' || L[K].Ink.Empty() || L[K + 1].Ink.Empty()) continue;
      // The pair as the scaled face sets it, on a canvas of device pixels.
      const std::string Pair = P.Text.substr(L[K].Start, L[K + 1].End - L[K].Start);
      TSpan Natural[2];
      for (int I = 0; I < 2; ++I) {
        TBitmap B;
        B.SetSize(200, 100);
        TCanvas C(&B);
        C.Brush().Color = clWhite;
        C.FillRect({0, 0, 200, 100});
        const size_t Split = L[K].End - L[K].Start;
        C.DrawFontTextPart(Device, 10, 5, Pair, I == 0 ? 0 : Split, I == 0 ? Split : Pair.size(), clBlack, false, false);
        Natural[I] = DarkColumns(B, clBlack);
      }
      const int Own = Natural[1].Left - Natural[0].Right, Drawn = L[K + 1].Ink.Left - L[K].Ink.Right;
      EXPECT_LE(Drawn, Own + int(P.Scale.Factor / 2) + 1) << Name << ": \"" << Pair << "\"";
    }
  });
}

TEST(TextSpacingAtScale, AWordsInkStaysInItsLogicalRoom) {
  ForEveryText([](const TPaintedText& P, const std::string& Name) {
    const auto& L = P.Letters;
    const int Margin = int(P.Scale.Factor + 0.5);  // a logical pixel: the scaled face's bearings
    for (size_t K = 0; K < L.size();) {
      if (L[K].Code == ' ') {
        ++K;
        continue;
      }
      size_t End = K;
      TSpan Ink{1 << 20, 0};
      for (; End < L.size() && L[End].Code != ' '; ++End)
        if (!L[End].Ink.Empty()) Ink = {std::min(Ink.Left, L[End].Ink.Left), std::max(Ink.Right, L[End].Ink.Right)};
      const int Left = P.LogicalEdge(L[K].Start), Right = P.LogicalEdge(L[End - 1].End);
      EXPECT_GE(Ink.Left, Left - Margin) << Name << ": word at byte " << L[K].Start;
      EXPECT_LE(Ink.Right, Right + Margin) << Name << ": word at byte " << L[K].Start;
      K = End;
    }
  });
}

// Carets and highlights take a character boundary from the canvas; painted, every boundary
// inside a word falls between the ink of the letters on either side.
TEST(TextSpacingAtScale, CaretsAndHighlightsStandBetweenTheLetters) {
  ForEveryText([](const TPaintedText& P, const std::string& Name) {
    const auto& L = P.Letters;
    for (size_t K = 1; K < L.size(); ++K) {
      if (L[K - 1].Ink.Empty() || L[K].Ink.Empty()) continue;
      TBitmap Caret;
      P.Clear(Caret);
      {
        TCanvas C(&Caret);
        C.SetScale(P.Scale);
        C.Brush().Color = clRed;
        C.FillTextCaret(*P.Instance, X0, Y0, P.Instance->Height(), P.Text, L[K].Start);
      }
      const TSpan At = DarkColumns(Caret, clRed);
      ASSERT_FALSE(At.Empty()) << Name;
      EXPECT_EQ(At.Right - At.Left, P.Scale.LineWidth()) << Name;
      // A "t"'s bar may reach a little past its advance, as the face sets it.
      EXPECT_GE(At.Left, L[K - 1].Ink.Right - int(P.Scale.Factor + 0.5)) << Name << ": caret before byte " << L[K].Start;
      EXPECT_LE(At.Left, L[K].Ink.Left) << Name << ": caret before byte " << L[K].Start;

      // A highlight from here to the end starts at the caret's column and covers the letters.
      TBitmap Span;
      P.Clear(Span);
      {
        TCanvas C(&Span);
        C.SetScale(P.Scale);
        C.Brush().Color = clRed;
        C.FillTextSpan(*P.Instance, X0, Y0, P.Instance->Height(), P.Text, L[K].Start, P.Text.size());
      }
      const TSpan Lit = DarkColumns(Span, clRed);
      EXPECT_EQ(Lit.Left, At.Left) << Name;
      EXPECT_GE(Lit.Right, L.back().Ink.Right - 1) << Name;
    }
  });
}

// The whole text drawn at once is the sum of its characters drawn one by one: a selection
// recoloured part by part moves no letter.
TEST(TextSpacingAtScale, APartIsDrawnWhereItStandsInTheWhole) {
  for (double F : Factors) {
    const TPaintedText P(Faces[0], F, "it. This is used for the");
    TBitmap Whole, Parts;
    P.Clear(Whole);
    P.Clear(Parts);
    {
      TCanvas C(&Whole);
      C.SetScale(P.Scale);
      C.DrawFontText(*P.Instance, X0, Y0, P.Text, clBlack, false, false);
      TCanvas D(&Parts);
      D.SetScale(P.Scale);
      D.DrawFontTextPart(*P.Instance, X0, Y0, P.Text, 0, 6, clBlack, false, false);
      D.DrawFontTextPart(*P.Instance, X0, Y0, P.Text, 6, 13, clBlack, false, false);
      D.DrawFontTextPart(*P.Instance, X0, Y0, P.Text, 13, P.Text.size(), clBlack, false, false);
    }
    int Differ = 0;
    for (int Y = 0; Y < Whole.Height(); ++Y)
      for (int X = 0; X < Whole.Width(); ++X) Differ += Whole.GetPixel(X, Y) != Parts.GetPixel(X, Y);
    EXPECT_EQ(Differ, 0) << F;
  }
}

TEST(TextSpacingAtScale, TheMnemonicUnderlineLiesUnderItsLetter) {
  const char* const Captions[] = {"&Calibration", "Op&tions", "E&xit", "USB &Upstream", "Port &Fault LEDs",
                                  "Sett&ings", "Help &with this"};
  for (const TFace& Face : Faces)
    for (double F : Factors)
      for (const char* Caption : Captions) {
        const TMnemonicCaption M = ParseMnemonic(Caption);
        const TPaintedText P(Face, F, M.Text);
        const std::string Name = Named(Face, F, Caption);
        // The underline alone: what drawing the caption with it adds to drawing it without.
        TBitmap With, Without;
        P.Clear(With);
        P.Clear(Without);
        for (TBitmap* B : {&With, &Without}) {
          TCanvas C(B);
          C.SetScale(P.Scale);
          C.Brush().Style = bsClear;
          C.Font().Assign(P.Font);
          C.Font().SetColor(clRed);
          DrawMnemonicText(C, X0, Y0, Caption, B == &With);
        }
        const int Row = P.Scale.Edge(Y0 + P.Instance->UnderlineTop());
        TSpan Line{With.Width(), 0};
        for (int X = 0; X < With.Width(); ++X)
          if (With.GetPixel(X, Row) == clRed && Without.GetPixel(X, Row) != clRed)
            Line = {std::min(Line.Left, X), std::max(Line.Right, X + 1)};
        ASSERT_LT(Line.Left, Line.Right) << Name;
        const TSpan Letter = std::find_if(P.Letters.begin(), P.Letters.end(), [&](const auto& L) {
                               return L.Start == M.UnderlineStart;
                             })->Ink;
        // It spans the letter's ink, and runs under no more than the letter's own room.
        EXPECT_LE(Line.Left, Letter.Left + 1) << Name;
        EXPECT_GE(Line.Right, Letter.Right - 1) << Name;
        const int Room = P.Instance->Glyph(uint32_t(M.Text[M.UnderlineStart])).Advance;
        EXPECT_LE(Line.Right - Line.Left, int(Room * F) + 2 + int(F)) << Name;
      }
}

}  // namespace
