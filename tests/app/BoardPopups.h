// Reaching the real board's popups the way a person does, and checking what each one shows
// against the described board: its caption, its explanation in the status memo, the panel (with
// the jack symbol for DC Power) at the popup's top-left in its described size, and the memo and
// buttons laid out around it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DescribedBoard.h"
#include "../boardview/PopupLayout.h"
#include "app/MainForm.h"
#include "boardview/SetupCtrls.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Menus.h"

namespace BoardPopups {

// The popup window with this caption among the application's forms, shown or hidden, or null.
inline TPopupForm* PopupCaptioned(const std::string& Caption) {
  for (int I = 0; I < Screen->FormCount(); ++I)
    if (Screen->Forms(I)->Caption() == Caption)
      if (auto* P = dynamic_cast<TPopupForm*>(Screen->Forms(I))) return P;
  return nullptr;
}

// The top-level menu item captioned Caption, or null.
inline TMenuItem* MenuItemCaptioned(TMenuItem* Parent, const std::string& Caption) {
  for (int I = 0; I < Parent->Count(); ++I)
    if (Parent->Items(I)->Caption() == Caption) return Parent->Items(I);
  return nullptr;
}

// The group's entry under the Options heading, found by the captions a person reads.
inline TMenuItem* OptionsEntry(TMainForm& Main, const DescribedBoard::TGroup& Group) {
  TMenuItem* Options = MenuItemCaptioned(Main.MainMenu1->Items(), "&Options");
  return Options ? MenuItemCaptioned(Options, Group.Entry) : nullptr;
}

// The popup is open and explains the group as described.
inline void ExpectShowsGroup(TMainForm& Main, TPopupForm* Popup, const DescribedBoard::TGroup& Group) {
  SCOPED_TRACE(std::string("popup of ") + Group.Caption);
  ASSERT_NE(Popup, nullptr) << "no popup captioned " << Group.Caption;
  EXPECT_TRUE(Popup->Visible());
  EXPECT_EQ(Popup->Caption(), Group.Caption);
  const DescribedBoard::TPanel& Described = DescribedBoard::PanelNamed(Group.Panel);
  auto* Memo = dynamic_cast<TMemo*>(Popup->FindComponent("StatusMemo"));
  ASSERT_NE(Memo, nullptr);
  EXPECT_EQ(Memo->Lines().Lines(), std::vector<std::string>{Described.Text});
  auto* Panel = dynamic_cast<TControl*>(Main.FindComponent(Group.Panel));
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->Parent(), Popup);
  EXPECT_TRUE(Panel->Showing());
  EXPECT_EQ(Panel->BoundsRect(), Bounds(0, 0, Described.Width, Described.Height));
  if (std::string(Group.Panel) == "DCINPanel") {
    EXPECT_EQ(Main.Image1->Parent(), Panel);
    EXPECT_TRUE(Main.Image1->Showing()) << "the jack symbol";
  }
  ExpectPopupLaidOutForAPerson(Popup, Panel);
}

// Opens each group's popup through its Options entry, in menu order, checks what it shows,
// hands it to Then, and chooses the entry again, which closes it.
inline void ForEachGroupFromTheMenu(TApplication& App, TMainForm& Main,
                                    const std::function<void(const DescribedBoard::TGroup&, TPopupForm&)>& Then = {}) {
  for (const DescribedBoard::TGroup& Group : DescribedBoard::Groups) {
    SCOPED_TRACE(std::string("menu entry ") + Group.Entry);
    TMenuItem* Entry = OptionsEntry(Main, Group);
    ASSERT_NE(Entry, nullptr);
    Entry->Click();
    App.ProcessMessages();
    TPopupForm* Popup = PopupCaptioned(Group.Caption);
    ExpectShowsGroup(Main, Popup, Group);
    if (!Popup) continue;
    EXPECT_TRUE(Entry->Checked());
    if (Then) Then(Group, *Popup);
    Entry->Click();  // checked: closes it
    App.ProcessMessages();
    EXPECT_FALSE(Popup->Visible());
    EXPECT_FALSE(Entry->Checked());
  }
}

}  // namespace BoardPopups
