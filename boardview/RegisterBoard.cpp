#include "boardview/RegisterBoard.h"

#include "boardview/SetupCtrls.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/PopupMenu.h"

namespace {

// ShowHint and ParentShowHint, which every control of the board publishes.
template <class C>
void HintProps(TClassRegistry& R) {
  R.Prop<C, bool>("ParentShowHint", [](C* Control, bool Value) { Control->Hints().SetParentShowHint(Value); });
  R.Prop<C, bool>("ShowHint", [](C* Control, bool Value) { Control->Hints().SetShowHint(Value); });
}

}  // namespace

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
  HintProps<TBoardImage>(R);
  R.RefProp<TBoardImage>("PopupMenu", &TBoardImage::SetPopupMenu);
  R.EventProp<TBoardImage>("OnDblClick", &TBoardImage::OnDblClick);
  // Of what a panel publishes, the board picture keeps these; its face (bevels, caption, colour,
  // font) is never drawn, and it takes no part in tabbing. Left, Top, Width, Height and Tag are
  // published by every control.
  R.Entry(TBoardImage::StaticClass())
      .PublishInherited({"Left", "Top", "Width", "Height", "Tag", "Align", "Anchors", "AutoSize", "Constraints",
                         "Enabled", "Visible", "OnClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});

  R.RegisterClass<TBoardHighlight>();
  R.Prop<TBoardHighlight>("CreatePopup", &TBoardHighlight::SetCreatePopup);
  R.EnumProp<TBoardHighlight, THighlightType>(
      "HighlightType", &TBoardHighlight::SetHighlightType,
      {{"htOptions", htOptions}, {"htSettings", htSettings}, {"htCalibration", htCalibration}});
  R.RefProp<TBoardHighlight>("RadioPanel", &TBoardHighlight::SetRadioPanel);
  R.Prop<TBoardHighlight>("Title", &TBoardHighlight::SetTitle);
  HintProps<TBoardHighlight>(R);
  // A ring has no caption of its own: its Title is what it shows in menus and popups.
  R.Entry(TBoardHighlight::StaticClass())
      .PublishInherited({"Left", "Top", "Width", "Height", "Tag", "Align", "Anchors", "Enabled", "Constraints",
                         "ParentShowHint", "ShowHint", "Visible", "OnClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});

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
  HintProps<TRadioPanel>(R);
  // An explanation panel has no caption, and its anchors are given only as FinalAnchors, which
  // it takes inside its popup window.
  R.Entry(TRadioPanel::StaticClass())
      .PublishInherited({"Left", "Top", "Width", "Height", "Tag", "Align", "BevelInner", "BevelOuter", "BevelWidth",
                         "BiDiMode", "BorderWidth", "BorderStyle", "Color", "Constraints", "Ctl3D", "Enabled",
                         "FullRepaint", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
                         "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "OnCanResize", "OnClick",
                         "OnConstrainedResize", "OnDblClick", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
                         "OnMouseUp", "OnResize"});
}
