#include "boardview/RadioPanel.h"

TRadioPanel::TRadioPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetAnchors({akLeft, akTop});
  // The panel never shows its name: naming it does not set its caption.
  ExcludeStyle(csSetCaption);
  SetBevelOuter(bvNone);
  SetHeight(100);
  SetWidth(194);
  SetVisible(false);
}

TRadioPanel::~TRadioPanel() { FLines.reset(); }

void TRadioPanel::SetFinalAnchors(TAnchors Value) {
  if (FInPopup) SetAnchors(Value);
  FFinalAnchors = Value;
}

void TRadioPanel::MoveIntoPopup(TWinControl& Popup) {
  SetParent(&Popup);
  SetLeft(0);
  SetTop(0);
  SetVisible(true);
}

void TRadioPanel::AnchorInPopup() {
  SetAnchors(FFinalAnchors);
  FInPopup = true;
}
