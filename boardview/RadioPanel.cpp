#include "boardview/RadioPanel.h"

#include "toolkit/widgets/Memo.h"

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
  // ShowPopup applies the stored anchors only once, so a later change must take effect here.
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

void TRadioPanel::SetStatusMemo(TMemo* Memo) {
  FStatusMemo = Memo;
  NotifyAccessible(this, aeNameChanged);
  // The popup it is in is described by what the memo shows.
  NotifyAccessible(Parent(), aeDescriptionChanged);
}

std::string TRadioPanel::AccessibleName() const {
  return FStatusMemo && Parent() ? Parent()->AccessibleName() : std::string();
}

std::string TRadioPanel::StatusText() const {
  if (!FStatusMemo) return {};
  std::string Text;
  for (const std::string& Line : FStatusMemo->Lines().Lines()) {
    if (Line.empty()) continue;
    if (!Text.empty()) Text += ' ';
    Text += Line;
  }
  return Text;
}
