// TTechForm and TPCIForm: how each memo window builds itself, in its own order.
#include "assistant/SupportForms.h"

#include <utility>

#include "toolkit/widgets/Memo.h"

void TTechForm::Build(const std::string& SupportText, TNotifyEvent OnClose) {
  SetUpWindow("TechForm", "Technical Support");
  TechMemo = AddMemo("TechMemo");
  TechMemo->SetText(SupportText);
  AddCloseButton(165, std::move(OnClose));
  FitAndAnchor(TClosePlacement::CentredAfterFit);
}

void TPCIForm::Build(const std::string& CardName, TNotifyEvent OnClose) {
  SetUpWindow("PCIForm", CardName + " Cards installed");
  // The installed-cards window opens on its own, before it has any controls.
  SetVisible(true);
  const TMemoFace CardListFace{"Tahoma", 10, {fsBold}};
  PCIMemo = AddMemo("PCIMemo", &CardListFace);
  // Centred on the new window's outer width, and left where the fit moves it.
  AddCloseButton((Width() - CloseButtonWidth) / 2, std::move(OnClose));
  FitAndAnchor(TClosePlacement::AsBuilt);
}
