#include "boardview/RadioPanel.h"

TRadioPanel::TRadioPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetAnchors({akLeft, akTop});
  FFinalAnchors = {akLeft, akTop};
  FInPopup = false;
  // The panel never shows its name: naming it does not set its caption.
  ExcludeStyle(csSetCaption);
  FRadioEnabled = false;
  SetBevelOuter(bvNone);
  SetHeight(100);
  SetWidth(194);
  FLines = std::make_unique<TStringList>();
  FMemoHeight = 58;
  SetVisible(false);
}

TRadioPanel::~TRadioPanel() { FLines.reset(); }

void TRadioPanel::SetFinalAnchors(TAnchors Value) {
  if (FInPopup) SetAnchors(Value);
  FFinalAnchors = Value;
}
