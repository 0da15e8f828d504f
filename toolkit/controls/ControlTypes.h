// Small value types of the controls layer: alignment, anchors, constraints, styles, mouse buttons.
#pragma once
#include <cstdint>
#include <initializer_list>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Each side has a bit of its own, so the sides can be or-ed into the one byte of TAnchors: akLeft
// and akTop give 1 | 2 = 3.
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// A set of anchor sides.
class TAnchors {
 public:
  constexpr TAnchors() = default;
  constexpr TAnchors(std::initializer_list<TAnchorKind> Kinds) {
    for (TAnchorKind K : Kinds) FBits |= K;
  }
  constexpr bool Has(TAnchorKind K) const { return (FBits & K) != 0; }
  // Works on a copy and leaves this set unchanged, so the result must be used: the set {akLeft}
  // with akRight returns bits 5.
  constexpr TAnchors With(TAnchorKind K) const {
    TAnchors R = *this;
    R.FBits |= K;
    return R;
  }
  constexpr bool operator==(const TAnchors& O) const { return FBits == O.FBits; }
  constexpr uint8_t Bits() const { return FBits; }

 private:
  uint8_t FBits = 0;
};

struct TSizeConstraints {
  // For a form the minimums are outer sizes; TForm::SyncNative takes off frame, caption and menu
  // bar before the display gets them.
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;  // 0: no limit
  bool operator==(const TSizeConstraints&) const = default;
};

// Control style flags, as a bit set.
enum TControlStyleFlag : uint32_t {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csClickEvents = 1u << 2,
  csOpaque = 1u << 3,
  csSetCaption = 1u << 4,
  csReplicatable = 1u << 5,
  csDoubleClicks = 1u << 6,
};

// mbNone is what a move or a wheel turn carries: no button changed.
enum TMouseButton { mbLeft, mbRight, mbMiddle, mbNone };
using TShiftState = uint32_t;  // ssShift, ssAlt, ssCtrl from Messages.h

// In TCustomPanel::Paint, bvNone takes no room, while bvSpace takes the bevel's width in the
// panel's own colour.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poMainFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Modal results.
constexpr int mrNone = 0;
// A result other than mrNone ends the loop in TForm::ShowModal, so 0 cannot serve as an answer.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
