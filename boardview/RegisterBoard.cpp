#include "boardview/RegisterBoard.h"

#include "boardview/SetupCtrls.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/widgets/Menus.h"

void RegisterBoardClasses(TClassRegistry& R) {
  R.RegisterClass<TBoardImage>();
  R.RefProp<TBoardImage>("First", &TBoardImage::SetFirst);
  R.RefProp<TBoardImage>("Menu", &TBoardImage::SetMenu);
  R.Prop<TBoardImage>("CenterOnForm", &TBoardImage::SetCenterOnForm);
  R.Prop<TBoardImage>("Scale", &TBoardImage::SetScale);
  R.Prop<TBoardImage>("Center", &TBoardImage::SetCenter);
  R.Prop<TBoardImage>("Stretch", &TBoardImage::SetStretch);
  R.Prop<TBoardImage>("Transparent", &TBoardImage::SetTransparent);
  R.ResourceProp<TBoardImage>("Picture", [](TBoardImage* Board, const uint8_t* Data, size_t Size) {
    Board->Picture().LoadFromBytes(Data, Size);
  });

  R.RegisterClass<TBoardHighlight>();
  R.Prop<TBoardHighlight>("CreatePopup", &TBoardHighlight::SetCreatePopup);
  R.EnumProp<TBoardHighlight, THighlightType>(
      "HighlightType", &TBoardHighlight::SetHighlightType,
      {{"htOptions", htOptions}, {"htSettings", htSettings}, {"htCalibration", htCalibration}});
  R.RefProp<TBoardHighlight>("RadioPanel", &TBoardHighlight::SetRadioPanel);
  R.Prop<TBoardHighlight>("Title", &TBoardHighlight::SetTitle);

  R.RegisterClass<TRadioPanel>();
  R.Prop<TRadioPanel>("RadioEnabled", &TRadioPanel::SetRadioEnabled);
  R.StringsProp<TRadioPanel>("Lines", &TRadioPanel::SetLines);
  R.Prop<TRadioPanel>("MemoHeight", &TRadioPanel::SetMemoHeight);
  R.SetProp<TRadioPanel, TAnchorKind>(
      "FinalAnchors",
      [](TRadioPanel* Panel, const std::vector<TAnchorKind>& Kinds) {
        TAnchors A;
        for (TAnchorKind K : Kinds) A = A.With(K);
        Panel->SetFinalAnchors(A);
      },
      {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}});
  R.EventProp<TRadioPanel>("OnRadioChange", &TRadioPanel::OnRadioChange);
  R.EventProp<TRadioPanel>("OnActivate", &TRadioPanel::OnActivate);
  R.EventProp<TRadioPanel>("OnDeactivate", &TRadioPanel::OnDeactivate);
}
