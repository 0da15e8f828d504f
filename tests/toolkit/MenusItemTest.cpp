// The menu tree: items listed under items, ownership apart from the tree, and the errors of
// building it wrongly.
#include <gtest/gtest.h>

#include <functional>

#include "HeadlessFixture.h"
#include "toolkit/widgets/Menus.h"

namespace {

class MenuItemTest : public HeadlessTest {
 protected:
  // The owner frees the item; listing it under a parent is a separate step and gives that parent
  // no ownership.
  TMenuItem* Item(TComponent* Owner, const std::string& Caption) {
    auto* I = new TMenuItem(Owner);
    I->SetCaption(Caption);
    return I;
  }
};

TEST_F(MenuItemTest, ClassNamesAreThoseTheProgramRecognisesSendersBy) {
  TMainMenu Menu(nullptr);
  TMenuItem I(nullptr);
  EXPECT_TRUE(Menu.ClassNameIs("TMainMenu"));
  EXPECT_TRUE(I.ClassNameIs("TMenuItem"));
  // The root that holds the headings is itself a menu item, which is why headings and entries are
  // added with the same calls.
  EXPECT_TRUE(Menu.Items()->ClassNameIs("TMenuItem"));
}

TEST_F(MenuItemTest, AddInsertDeleteAndRemoveKeepTheOrderAndTheParent) {
  TMainMenu Menu(nullptr);
  TMenuItem* Root = Menu.Items();
  TMenuItem* File = Item(&Menu, "&File");
  TMenuItem* Help = Item(&Menu, "&Help");
  TMenuItem* View = Item(&Menu, "&View");
  Root->Add(File);
  Root->Add(Help);
  // Inserting at 1 moves Help from 1 to 2.
  Root->Insert(1, View);
  ASSERT_EQ(Root->Count(), 3);
  EXPECT_EQ(Root->Items(0), File);
  EXPECT_EQ(Root->Items(1), View);
  EXPECT_EQ(Root->Items(2), Help);
  EXPECT_EQ(Root->IndexOf(Help), 2);
  EXPECT_EQ(View->Parent(), Root);
  EXPECT_EQ(Root->Parent(), nullptr);

  TMenuItem* Exit = Item(&Menu, "E&xit");
  File->Add(Exit);
  // The menu is found by climbing from Exit through File to the root, so it is right even though
  // Exit was added after File.
  EXPECT_EQ(Exit->GetParentMenu(), &Menu);
  EXPECT_EQ(Exit->Parent(), File);

  // Delete takes an index and Remove an item. Both take the item out of the list without freeing
  // it; Menu still owns View here.
  Root->Delete(1);  // View leaves the tree but lives on
  EXPECT_EQ(Root->Count(), 2);
  EXPECT_EQ(View->Parent(), nullptr);
  EXPECT_EQ(View->GetParentMenu(), nullptr);
  EXPECT_EQ(Root->IndexOf(View), -1);
  Root->Remove(File);
  EXPECT_EQ(Root->Count(), 1);
  EXPECT_EQ(Exit->GetParentMenu(), nullptr);  // its branch left the menu with File
  EXPECT_EQ(Exit->Parent(), File);
  Root->Remove(File);  // not there any more: nothing happens
  EXPECT_EQ(Root->Count(), 1);
}

TEST_F(MenuItemTest, BuildingTheTreeWronglyIsRefusedWithAMessage) {
  TMainMenu Menu(nullptr);
  TMenuItem* A = Item(&Menu, "&A");
  TMenuItem* B = Item(&Menu, "&B");
  Menu.Items()->Add(A);
  A->Add(B);
  // The rows run in order on one tree, so what a row changes is still there for those after it.
  // "under itself" first takes A off the root, since otherwise A would have a parent and be
  // refused as inserted twice.
  struct TCase {
    const char* Name;
    std::function<void()> Build;
    const char* Message;
  } Cases[] = {
      {"no item", [&] { A->Add(nullptr); }, "Cannot insert an empty menu item"},
      {"inserted twice", [&] { Menu.Items()->Add(B); }, "Menu \"&B\" is inserted twice"},
      {"under itself", [&] { Menu.Items()->Remove(A); A->Add(A); }, "A menu item cannot be inserted under itself"},
      {"index past the end", [&] { A->Insert(5, Item(&Menu, "x")); }, "Menu index out of range"},
      {"negative index", [&] { A->Delete(-1); }, "Menu index out of range"},
      {"item past the end", [&] { A->Items(A->Count()); }, "Menu index out of range"},
      {"another menu's root", [&] {
         // A menu of its own for this row; it goes out of scope as the exception leaves the
         // function.
         TMainMenu Other(nullptr);
         A->Add(Other.Items());
       }, "The items of a menu cannot be inserted into another menu"},
  };
  // Each row must throw EMenuError with exactly its text. Another exception type is not caught
  // here and fails the whole test.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    try {
      C.Build();
      ADD_FAILURE() << "no error";
    } catch (const EMenuError& E) {
      EXPECT_STREQ(E.what(), C.Message);
    }
  }
}

TEST_F(MenuItemTest, AnItemCannotGoUnderOneOfItsOwnDescendants) {
  TMenuItem Top(nullptr), Middle(nullptr), Bottom(nullptr);
  Top.Add(&Middle);
  Middle.Add(&Bottom);
  // Top already holds Bottom by way of Middle, so this would close a ring, and a climb towards the
  // root would not end. The check has to look at all ancestors, not just the direct parent.
  EXPECT_THROW(Bottom.Add(&Top), EMenuError);
  // The refusal comes before anything is linked, so neither side is left half changed.
  EXPECT_EQ(Top.Parent(), nullptr);
  EXPECT_EQ(Bottom.Count(), 0);
}

TEST_F(MenuItemTest, FreeingAnItemTakesItOutOfItsParent) {
  TMainMenu Menu(nullptr);
  TMenuItem* File = Item(&Menu, "&File");
  TMenuItem* Help = Item(&Menu, "&Help");
  Menu.Items()->Add(File);
  Menu.Items()->Add(Help);
  // Menu owns File as well as listing it under its root. Both links must be undone here, or Menu
  // would free it a second time at the end of the test.
  delete File;
  ASSERT_EQ(Menu.Items()->Count(), 1);
  EXPECT_EQ(Menu.Items()->Items(0), Help);
}

TEST_F(MenuItemTest, FreeingAParentFreesWhatItOwnsAndDetachesTheRest) {
  auto* Heading = new TMenuItem(nullptr);
  // Lives on the stack, so a parent that freed its entries regardless of owner would delete memory
  // it may not delete.
  TMenuItem Borrowed(nullptr);           // owned by nobody: must survive
  auto* Owned = new TMenuItem(Heading);  // owned by the heading: freed with it
  Heading->Add(&Borrowed);
  Heading->Add(Owned);
  // Taken before the delete, because afterwards Owned may not be touched; the token can still be
  // asked whether the object lives.
  auto OwnedAlive = Owned->AliveToken();
  delete Heading;
  EXPECT_TRUE(OwnedAlive.expired());
  EXPECT_EQ(Borrowed.Parent(), nullptr);
}

TEST_F(MenuItemTest, ClickRunsOnClickWithTheItemAsSenderUnlessDisabled) {
  TMenuItem I(nullptr);
  std::vector<TObject*> Senders;
  I.OnClick = [&](TObject* Sender) { Senders.push_back(Sender); };
  I.Click();
  I.SetEnabled(false);
  // A disabled item swallows the call silently: no handler and no error, so the count stays at 1.
  I.Click();
  ASSERT_EQ(Senders.size(), 1u);
  EXPECT_EQ(Senders[0], &I);
}

TEST_F(MenuItemTest, FreeingTheMenuLeavesItsHeadingsAndTakesItOffTheForm) {
  auto* Form = App->CreateForm<TForm>();
  auto* Menu = new TMainMenu(Form);
  // Owned by the form and not by the menu, so the heading outlives the menu deleted below.
  TMenuItem* File = Item(Form, "&File");
  Menu->Items()->Add(File);
  Form->SetMenu(Menu);
  ASSERT_EQ(Form->MenuBarHeight(), 19);
  // The form must forget the menu and give back the 19 rows of its bar, and the heading must lose
  // its link to the freed root.
  delete Menu;
  EXPECT_EQ(Form->Menu(), nullptr);
  EXPECT_EQ(Form->MenuBarHeight(), 0);
  EXPECT_EQ(File->Parent(), nullptr);
  EXPECT_EQ(File->GetParentMenu(), nullptr);
  // A heading left over reaches the form no more: renaming it brings back no bar and no paint.
  Form->Show();
  Settle();
  // Cleared after the first painting, so whatever is listed later comes from the new caption
  // alone.
  Display->ClearPresented();
  File->SetCaption("&Other");
  Settle();
  EXPECT_EQ(File->Caption(), "&Other");
  EXPECT_EQ(Form->MenuBarHeight(), 0);
  EXPECT_TRUE(Display->Presented().empty());
}

}  // namespace
