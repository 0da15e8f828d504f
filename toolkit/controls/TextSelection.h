// TTextSelection: the selection of a text view, from the anchor (where it was started) to the
// caret (where it was last moved), and what leaves the view with it: Ctrl+C puts the text on
// the display's clipboard, a selection the user has finished making is offered as the primary
// selection. TPos is the view's place in its text, ordered from the start to the end; the view
// supplies the text between two places, asked for only when something is to be handed out.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "toolkit/controls/Application.h"

template <class TPos>
class TTextSelection {
 public:
  using TTextBetween = std::function<std::string(TPos From, TPos To)>;

  explicit TTextSelection(TTextBetween TextBetween) : FTextBetween(std::move(TextBetween)) {}

  // The two ends; the views move them as their keys and mouse say.
  TPos Anchor{};
  TPos Caret{};

  bool Empty() const { return Anchor == Caret; }
  TPos Start() const { return std::min(Anchor, Caret); }
  TPos End() const { return std::max(Anchor, Caret); }
  std::string Text() const { return Empty() ? std::string() : FTextBetween(Start(), End()); }

  void CopyToClipboard() const {
    if (!Empty() && Application) Application->Display().SetClipboardText(Text());
  }
  // Emptying the selection leaves the primary selection alone, as other programs do.
  void OfferAsPrimary() const {
    if (!Empty() && Application) Application->Display().SetPrimarySelectionText(Text());
  }

 private:
  TTextBetween FTextBetween;
};
