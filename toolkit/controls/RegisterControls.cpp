/*
 * Binds names to setters, event members and nesting rules in the registry it is given, so that
 * objects can be set up and nested by name. One public function runs the registration steps, from
 * colours and the component base through controls and windowed controls to forms; each step adds
 * only what its own classes introduce. Enumerations and sets bring a table of names for their
 * values. Two nesting rules share the work: one takes controls and gives them a parent, the other
 * accepts components that are already owned.
 */
#include "toolkit/controls/RegisterControls.h"

#include <algorithm>

#include "toolkit/controls/ButtonBase.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/FormMenu.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"

namespace {

// TAnchors is built from a fixed list. Naming a side twice changes nothing, so each of the four
// places holds its side when it is wanted and otherwise a repeat of the first side wanted.
TAnchors AnchorsOf(const std::vector<TAnchorKind>& Kinds) {
  // Pick falls back on Kinds[0], so an empty list has to leave before it.
  if (Kinds.empty()) return TAnchors{};
  auto Pick = [&](TAnchorKind Kind) { return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end() ? Kind : Kinds[0]; };
  // For right and top, the four places become right, top, right, right: the set holds just those
  // two sides.
  return TAnchors{Pick(akLeft), Pick(akTop), Pick(akRight), Pick(akBottom)};
}

void RegisterColors(TClassRegistry& R) {
  // Static, so the table is built once, on the first call, however many registries are filled.
  static const std::pair<const char*, TColor> Colors[] = {
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", RGB(128, 128, 0)},
      {"clNavy", clNavy},
      {"clPurple", RGB(128, 0, 128)},
      {"clTeal", RGB(0, 128, 128)},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", RGB(255, 0, 255)},
      {"clAqua", RGB(0, 255, 255)},
      {"clWhite", clWhite},
      {"clNone", clNone},
      {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow},
      {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow},
      {"cl3DLight", cl3DLight},
      {"clWindow", clWindow},
      {"clWindowText", clWindowText},
      {"clBtnText", clBtnText},
      {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText},
      {"clGrayText", clGrayText},
      {"clMenu", clMenu},
      {"clMenuText", clMenuText},
      {"clActiveCaption", clActiveCaption},
      {"clInfoBk", clInfoBk},
  };
  for (const auto& [Name, Value] : Colors) R.AddColor(Name, Value);
}

void RegisterComponentAndFont(TClassRegistry& R) {
  R.Prop<TComponent>("Tag", &TComponent::SetTag);
  // Nested in the root, a component that is not a control is simply owned by it (a main menu, a
  // timer); a control needs a windowed parent, which the rule of TWinControl gives it.
  R.ChildRule<TComponent>([](TComponent* Parent, TComponent* Child) {
    // Changes nothing, since the owner already holds the child. A timer nested in a panel but
    // owned by the form is refused here, because the panel is not its owner.
    return Parent == Child->Owner() && !Child->Is<TControl>();
  });

  // TFont is not a control; its properties are reached through the Font sub-object that
  // RegisterControl publishes.
  R.Prop<TFont>("Name", &TFont::SetName);
  R.Prop<TFont>("Height", &TFont::SetHeight);
  R.Prop<TFont>("Size", &TFont::SetSize);
  R.ColorProp<TFont>("Color", &TFont::SetColor);
  // A set takes any combination of the listed names, where an enumeration takes one.
  R.SetProp<TFont, TFontStyle>("Style", &TFont::SetStyle,
                               {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}});
}

void RegisterControl(TClassRegistry& R) {
  R.Prop<TControl>("Left", &TControl::SetLeft);
  R.Prop<TControl>("Top", &TControl::SetTop);
  R.Prop<TControl>("Width", &TControl::SetWidth);
  R.Prop<TControl>("Height", &TControl::SetHeight);
  R.Prop<TControl>("Visible", &TControl::SetVisible);
  R.Prop<TControl>("Enabled", &TControl::SetEnabled);
  R.Prop<TControl>("AutoSize", &TControl::SetAutoSize);
  R.Prop<TControl>("Caption", &TControl::SetCaption);
  R.ColorProp<TControl>("Color", &TControl::SetColor);
  R.EnumProp<TControl, TAlign>("Align", &TControl::SetAlign,
                               {{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom}, {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}});
  // The names arrive as a list of sides, which AnchorsOf turns into the set that SetAnchors takes.
  R.SetProp<TControl, TAnchorKind>(
      "Anchors", [](TControl* C, const std::vector<TAnchorKind>& Kinds) { C->SetAnchors(AnchorsOf(Kinds)); },
      {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}});
  // Returned by reference, so that the font properties act on the control's own font and not on a
  // copy.
  R.SubObject<TControl>("Font", [](TControl* C) -> TFont& { return C->Font(); });
  // Makes a property of one field of the constraints. The inner function copies Field because it
  // can be called after this helper has returned; R is used only during the call, so a reference
  // will do.
  auto Constraint = [&R](const char* Name, int TSizeConstraints::*Field) {
    R.Prop<TControl, int>(Name, [Field](TControl* C, int Value) {
      // Read, change one field, write back: setting MaxWidth to 300 on a control with MinWidth 100
      // keeps the 100. Going through SetConstraints lets the control see the change, which writing
      // the field directly would not.
      TSizeConstraints K = C->Constraints();
      K.*Field = Value;
      C->SetConstraints(K);
    });
  };
  // The dot is part of the name: these are four flat properties, not a sub-object as Font is.
  Constraint("Constraints.MinWidth", &TSizeConstraints::MinWidth);
  Constraint("Constraints.MinHeight", &TSizeConstraints::MinHeight);
  Constraint("Constraints.MaxWidth", &TSizeConstraints::MaxWidth);
  Constraint("Constraints.MaxHeight", &TSizeConstraints::MaxHeight);
  // Events are bound to the data members themselves, not to setters.
  R.EventProp<TControl>("OnClick", &TControl::OnClick);
  R.EventProp<TControl>("OnMouseDown", &TControl::OnMouseDown);
  R.EventProp<TControl>("OnMouseUp", &TControl::OnMouseUp);
  R.EventProp<TControl>("OnMouseMove", &TControl::OnMouseMove);
  R.EventProp<TControl>("OnResize", &TControl::OnResize);
}

void RegisterWinControl(TClassRegistry& R) {
  R.Prop<TWinControl>("TabOrder", &TWinControl::SetTabOrder);
  R.Prop<TWinControl>("TabStop", &TWinControl::SetTabStop);
  R.EventProp<TWinControl>("OnEnter", &TWinControl::OnEnter);
  R.EventProp<TWinControl>("OnExit", &TWinControl::OnExit);
  R.EventProp<TWinControl>("OnKeyDown", &TWinControl::OnKeyDown);
  // A form is a window of its own and never a child.
  R.ChildRule<TWinControl>([](TWinControl* Parent, TComponent* Child) {
    // A child that is not a control gives null here and is refused, which leaves it to the rule of
    // TComponent. That rule refuses every control, so no child is accepted by both, and a form is
    // accepted by neither.
    TControl* Control = dynamic_cast<TControl*>(Child);
    if (!Control || Control->Is<TForm>()) return false;
    // Accepting has an effect here: the parent is set before the rule answers true. The checks
    // must therefore stay above it.
    Control->SetParent(Parent);
    return true;
  });

  // One table for both bevels, so the outer and inner edge accept the same names.
  const std::vector<std::pair<std::string, TBevelCut>> Bevels{{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};
  R.EnumProp<TCustomPanel, TBevelCut>("BevelOuter", &TCustomPanel::SetBevelOuter, Bevels);
  R.EnumProp<TCustomPanel, TBevelCut>("BevelInner", &TCustomPanel::SetBevelInner, Bevels);
  R.Prop<TCustomPanel>("BevelWidth", &TCustomPanel::SetBevelWidth);
  R.Prop<TCustomPanel>("BorderWidth", &TCustomPanel::SetBorderWidth);
  R.Prop<TCustomPanel>("FullRepaint", &TCustomPanel::SetFullRepaint);
  R.EnumProp<TCustomPanel, TAlignment>("Alignment", &TCustomPanel::SetAlignment, AlignmentNames());

  // The button properties sit on the common base, so classes derived from TButtonBase can share
  // them.
  R.Prop<TButtonBase>("Default", &TButtonBase::SetDefault);
  R.Prop<TButtonBase>("Cancel", &TButtonBase::SetCancel);
  R.Prop<TButtonBase>("ModalResult", &TButtonBase::SetModalResult);
}

void RegisterForm(TClassRegistry& R) {
  R.EnumProp<TForm, TBorderStyle>("BorderStyle", &TForm::SetBorderStyle,
                                  {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}});
  R.EnumProp<TForm, TFormStyle>("FormStyle", &TForm::SetFormStyle, {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}});
  R.EnumProp<TForm, TPosition>("Position", &TForm::SetPosition,
                               {{"poDesigned", poDesigned}, {"poDefault", poDefault}, {"poDefaultPosOnly", poDefaultPosOnly}, {"poDefaultSizeOnly", poDefaultSizeOnly}, {"poScreenCenter", poScreenCenter}, {"poMainFormCenter", poMainFormCenter}});
  R.EnumProp<TForm, TWindowState>("WindowState", &TForm::SetWindowState, {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}});
  // Client size, beside the outer Width and Height that come from TControl. By the window metrics,
  // a sizeable form with a client 300 wide is 308 wide outside, with 4 of frame on each side.
  R.Prop<TForm>("ClientWidth", &TForm::SetClientWidth);
  R.Prop<TForm>("ClientHeight", &TForm::SetClientHeight);
  R.Prop<TForm>("AutoScroll", &TForm::SetAutoScroll);
  // Menu and ActiveControl refer to other objects, so they are registered as references and not as
  // plain values.
  R.RefProp<TForm>("Menu", &TForm::SetMenu);
  R.RefProp<TForm>("ActiveControl", &TForm::SetActiveControl);
  R.EventProp<TForm>("OnCreate", &TForm::OnCreate);
  R.EventProp<TForm>("OnActivate", &TForm::OnActivate);
  R.EventProp<TForm>("OnDeactivate", &TForm::OnDeactivate);
  R.EventProp<TForm>("OnShow", &TForm::OnShow);
  R.EventProp<TForm>("OnHide", &TForm::OnHide);
  R.EventProp<TForm>("OnClose", &TForm::OnClose);
}

}  // namespace

const std::vector<std::pair<std::string, TAlignment>>& AlignmentNames() {
  // Built on the first call and kept until the program ends, so callers may hold the reference,
  // and code that runs during static initialisation still finds the table filled.
  static const std::vector<std::pair<std::string, TAlignment>> Names{
      {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
  return Names;
}

void RegisterToolkitClasses(TClassRegistry& Registry) {
  RegisterColors(Registry);
  RegisterComponentAndFont(Registry);
  RegisterControl(Registry);
  RegisterWinControl(Registry);
  RegisterForm(Registry);
}
