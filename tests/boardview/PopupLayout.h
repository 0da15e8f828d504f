// A ring's popup as a person sees it: the explanation at the top left, whole; below it the memo
// with the text; under the memo one row of Previous, Next and Done, left to right, none over
// another, Next in the middle and the outer two as far from the edges; the status bar along the
// bottom; all of it inside the window's client area. The board's own tests and the real
// program's tests hold every popup to it, whatever the size of its explanation.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "boardview/SetupCtrls.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/StatusBar.h"

// Panel is the explanation the popup holds, or null for a ring without one.
inline void ExpectPopupLaidOutForAPerson(TPopupForm* P, TControl* Panel) {
  ASSERT_NE(P, nullptr);
  SCOPED_TRACE("the layout of popup " + P->Caption());
  const TRect Client = Bounds(0, 0, P->ClientWidth(), P->ClientHeight());
  auto Inside = [&](const TRect& R) { return R.Left >= 0 && R.Top >= 0 && R.Right <= Client.Right && R.Bottom <= Client.Bottom; };
  auto* Status = dynamic_cast<TStatusBar*>(P->FindComponent("PopupStatus"));
  auto* Memo = dynamic_cast<TMemo*>(P->FindComponent("StatusMemo"));
  auto* Previous = dynamic_cast<TButton*>(P->FindComponent("PreviousButton"));
  auto* Next = dynamic_cast<TButton*>(P->FindComponent("NextButton"));
  auto* Done = dynamic_cast<TButton*>(P->FindComponent("DoneButton"));
  ASSERT_TRUE(Status && Memo && Previous && Next && Done);
  EXPECT_EQ(P->PopupStatus, Status);
  EXPECT_EQ(Previous->Caption(), "Previous");
  EXPECT_EQ(Next->Caption(), "Next");
  EXPECT_EQ(Done->Caption(), "Done");
  for (TControl* C : std::initializer_list<TControl*>{Status, Memo, Previous, Next, Done}) {
    EXPECT_TRUE(C->Visible()) << C->Name();
    EXPECT_TRUE(Inside(C->BoundsRect())) << C->Name() << " reaches outside the popup";
  }
  EXPECT_EQ(Status->BoundsRect(), Rect(0, Client.Bottom - Status->Height(), Client.Right, Client.Bottom));
  // One row of buttons above the status bar, none over another.
  EXPECT_EQ(Next->Top(), Previous->Top());
  EXPECT_EQ(Done->Top(), Previous->Top());
  EXPECT_LE(Previous->BoundsRect().Bottom, Status->Top());
  EXPECT_LE(Previous->BoundsRect().Right, Next->Left());
  EXPECT_LE(Next->BoundsRect().Right, Done->Left());
  EXPECT_EQ(Previous->Left(), Client.Right - Done->BoundsRect().Right);
  EXPECT_NEAR(Next->Left() + Next->Width() / 2.0, Client.Right / 2.0, 1.0);
  // The memo between the explanation and the buttons, as wide as the row of buttons.
  if (Panel) {
    EXPECT_EQ(Panel->Parent(), P);
    EXPECT_EQ(Panel->Left(), 0);
    EXPECT_EQ(Panel->Top(), 0);
    EXPECT_TRUE(Inside(Panel->BoundsRect())) << "the explanation reaches outside the popup";
    EXPECT_GE(Memo->Top(), Panel->BoundsRect().Bottom);
  }
  EXPECT_LT(Memo->BoundsRect().Bottom, Previous->Top());
  EXPECT_EQ(Memo->Left(), Previous->Left());
  EXPECT_EQ(Memo->BoundsRect().Right, Done->BoundsRect().Right);
}
