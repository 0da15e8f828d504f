/*
 * Ties the names used in a window's description to the widgets' setters, event fields and child
 * rules. Each class is registered before its properties, and values go in through the setters, so
 * loading has the same effects as setting them in code. Menus differ from the other widgets in
 * that they also take children, through rules that sort out what may be added. Nothing is kept
 * here; all results go into the registry passed in.
 */
#include "toolkit/widgets/RegisterWidgets.h"

#include "toolkit/controls/RegisterControls.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/PopupMenu.h"
#include "toolkit/widgets/StatusBar.h"

namespace {

void RegisterLabelAndButton(TClassRegistry& R) {
  R.RegisterClass<TLabel>();
  // The label and the memo take their alignment words from the same table, so both accept the same
  // spellings.
  R.EnumProp<TLabel, TAlignment>("Alignment", &TLabel::SetAlignment, AlignmentNames());
  R.EnumProp<TLabel, TTextLayout>("Layout", &TLabel::SetLayout, {{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}});
  R.Prop<TLabel>("WordWrap", &TLabel::SetWordWrap);
  R.Prop<TLabel>("Transparent", &TLabel::SetTransparent);
  R.Prop<TLabel>("ParentColor", &TLabel::SetParentColor);
  R.Prop<TLabel>("ShowAccelChar", &TLabel::SetShowAccelChar);
  // The label's own colour setter also ends ParentColor, so it hides the control's.
  R.ColorProp<TLabel>("Color", &TLabel::SetColor);

  R.RegisterClass<TButton>();
  // The button's Default repaints its frame; the base class's only stores the flag.
  R.Prop<TButton>("Default", &TButton::SetDefault);
}

void RegisterMemoImageAndStatusBar(TClassRegistry& R) {
  R.RegisterClass<TMemo>();
  // The accessor returns the memo's own list by reference, so the described lines go into that
  // object and no setter is involved.
  R.StringsProp<TMemo>("Lines", [](TMemo* M) -> TStrings& { return M->Lines(); });
  R.Prop<TMemo>("ReadOnly", &TMemo::SetReadOnly);
  R.Prop<TMemo>("WordWrap", &TMemo::SetWordWrap);
  R.EnumProp<TMemo, TAlignment>("Alignment", &TMemo::SetAlignment, AlignmentNames());
  R.EnumProp<TMemo, TScrollStyle>("ScrollBars", &TMemo::SetScrollBars,
                                  {{"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical}, {"ssBoth", ssBoth}});
  R.EventProp<TMemo>("OnChange", &TMemo::OnChange);

  R.RegisterClass<TImage>();
  // The raw bytes and their length go straight to the picture the image already holds, so telling
  // the format is left to LoadFromBytes.
  R.ResourceProp<TImage>("Picture", [](TImage* I, const uint8_t* Data, size_t Size) { I->Picture().LoadFromBytes(Data, Size); });
  R.Prop<TImage>("Stretch", &TImage::SetStretch);
  R.Prop<TImage>("Center", &TImage::SetCenter);
  R.Prop<TImage>("Transparent", &TImage::SetTransparent);

  R.RegisterClass<TStatusBar>();
  R.Prop<TStatusBar>("SimplePanel", &TStatusBar::SetSimplePanel);
  R.Prop<TStatusBar>("SimpleText", &TStatusBar::SetSimpleText);
  R.Prop<TStatusBar>("SizeGrip", &TStatusBar::SetSizeGrip);
}

void RegisterMenus(TClassRegistry& R) {
  R.RegisterClass<TMainMenu>();
  // The cast yields null for a child that is not a menu item; then nothing is added and the rule
  // answers false. A true answer means the child has joined the root item's list.
  R.ChildRule<TMainMenu>([](TMainMenu* Menu, TComponent* Child) {
    auto* Item = dynamic_cast<TMenuItem*>(Child);
    if (Item) Menu->Items()->Add(Item);
    return Item != nullptr;
  });

  R.RegisterClass<TPopupMenu>();
  R.Prop<TPopupMenu>("AutoPopup", &TPopupMenu::SetAutoPopup);
  R.EventProp<TPopupMenu>("OnPopup", &TPopupMenu::OnPopup);
  R.ChildRule<TPopupMenu>([](TPopupMenu* Menu, TComponent* Child) {
    auto* Item = dynamic_cast<TMenuItem*>(Child);
    if (Item) Menu->Items()->Add(Item);
    return Item != nullptr;
  });

  // Items serve both kinds of menu, and their own child rule lets them nest to any depth: an item
  // inside an item joins the outer one's list, not the menu's.
  R.RegisterClass<TMenuItem>();
  R.Prop<TMenuItem>("Caption", &TMenuItem::SetCaption);
  R.Prop<TMenuItem>("Checked", &TMenuItem::SetChecked);
  R.Prop<TMenuItem>("Enabled", &TMenuItem::SetEnabled);
  R.Prop<TMenuItem>("Visible", &TMenuItem::SetVisible);
  R.EventProp<TMenuItem>("OnClick", &TMenuItem::OnClick);
  R.ChildRule<TMenuItem>([](TMenuItem* Parent, TComponent* Child) {
    auto* Item = dynamic_cast<TMenuItem*>(Child);
    if (Item) Parent->Add(Item);
    return Item != nullptr;
  });
}

}  // namespace

void RegisterWidgetClasses(TClassRegistry& Registry) {
  RegisterLabelAndButton(Registry);
  RegisterMemoImageAndStatusBar(Registry);
  RegisterMenus(Registry);
}
