// What the controls tell a screen reader, on a headless display: given a window with a menu, a
// label, a memo and two buttons, then these roles, names, states, places and children; when the
// user (or a screen reader) does something, then the listener hears these changes, in order.
#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "toolkit/controls/Accessible.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MessageBoxForm.h"
#include "toolkit/widgets/MenuBar.h"
#include "toolkit/widgets/Menus.h"

namespace {

// Writes down what it is told: "focused OK", "shown Extra"...
class TRecordingListener : public TAccessibilityListener {
 public:
  void AccessibleChanged(TAccessible& Source, TAccessibleEvent Event) override {
    // The event's numeric value is the index into this table, so the names must stand in the order
    // of TAccessibleEvent's enumerators; an event added there needs its name at the same place
    // here.
    static const char* Names[] = {"focused", "activated", "deactivated", "shown", "hidden", "name",
                                  "description", "states", "text", "caret"};
    Log.push_back(std::string(Names[Event]) + " " + Source.AccessibleName());
  }
  // Keeps the address alone and asks the object nothing, since this call comes while the object is
  // being deleted; a test may compare the pointer afterwards but not follow it.
  void AccessibleGone(TAccessible& Source) override { Gone.push_back(&Source); }
  std::vector<std::string> Log;
  std::vector<const TAccessible*> Gone;
};

class AccessibleDescriptionTest : public WidgetTest {
 protected:
  // The order of creation matters: the tests expect the menu bar as child 0 and then the label,
  // memo, OK and Cancel as 1 to 4. The listener is attached last, so the changes made while
  // building the window never reach its log.
  void SetUp() override {
    Form = MakeForm(300, 200);
    Form->SetCaption("Window");
    Menu = new TMainMenu(Form);
    File = Item(Menu->Items(), "&File");
    Exit = Item(File, "E&xit");
    Exit->OnClick = [this](TObject*) { ++Exits; };
    Line = Item(File, "-");
    Form->SetMenu(Menu);
    Label = Put<TLabel>(Form, 10, 10, 0, 0);
    Label->SetCaption("&Port");
    Memo = Put<TMemo>(Form, 10, 40, 200, 60);
    Memo->SetText("first line\r\nsecond");
    Ok = Put<TButton>(Form, 10, 120, 75, 25);
    Ok->SetCaption("OK");
    Ok->SetTabStop(true);
    Ok->OnClick = [this](TObject*) { ++Clicks; };
    Cancel = Put<TButton>(Form, 100, 120, 75, 25);
    Cancel->SetCaption("&Cancel");
    Cancel->SetTabStop(true);
    Settle();
    App->SetAccessibilityListener(&Listener);
  }
  // The listener is a member of this class and so is destroyed before the base class's members;
  // the application has to let go of it first.
  void TearDown() override { App->SetAccessibilityListener(nullptr); }

  // Appends to Parent, so the order of the calls in SetUp gives each entry its index: under File,
  // Exit is 0 and the separator 1.
  TMenuItem* Item(TMenuItem* Parent, const std::string& Caption) {
    auto* I = new TMenuItem(Form);
    I->SetCaption(Caption);
    Parent->Add(I);
    return I;
  }

  TForm* Form = nullptr;
  TMainMenu* Menu = nullptr;
  TMenuItem *File = nullptr, *Exit = nullptr, *Line = nullptr;
  TLabel* Label = nullptr;
  TMemo* Memo = nullptr;
  TButton *Ok = nullptr, *Cancel = nullptr;
  int Clicks = 0, Exits = 0;
  TRecordingListener Listener;
};

TEST_F(AccessibleDescriptionTest, EachObjectTellsItsRoleNameAndPlaceInTheTree) {
  struct TCase {
    TAccessible* Object;
    TAccessibleRole Role;
    std::string Name;
    TAccessible* Parent;
    int Index;
    int Children;
  };
  // The bar is held as a TAccessible pointer like the other objects, so that the table can use it
  // both as an object and as a parent.
  TAccessible* Bar = &Menu->Bar();
  const TCase Cases[] = {
      {Form, arFrame, "Window", nullptr, -1, 5},
      {Bar, arMenuBar, "", Form, 0, 1},
      {File, arMenu, "File", Bar, 0, 2},
      {Exit, arMenuItem, "Exit", File, 0, 0},
      {Line, arSeparator, "", File, 1, 0},
      {Label, arLabel, "Port", Form, 1, 0},
      {Memo, arText, "", Form, 2, 0},
      {Ok, arPushButton, "OK", Form, 3, 0},
      {Cancel, arPushButton, "Cancel", Form, 4, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Object->AccessibleRole(), C.Role);
    EXPECT_EQ(C.Object->AccessibleName(), C.Name);
    EXPECT_EQ(C.Object->AccessibleParent(), C.Parent);
    EXPECT_EQ(C.Object->AccessibleIndexInParent(), C.Index);
    EXPECT_EQ(C.Object->AccessibleChildCount(), C.Children);
    // The window has no parent to ask, hence its index of -1. For the others this is the way back:
    // the parent's child at the index the object gave must be that same object.
    if (C.Parent) {
      EXPECT_EQ(C.Parent->AccessibleChild(C.Index), C.Object);
    }
  }
  // A hidden control is no child: the ones after it move up.
  Label->Hide();
  // Five children less the hidden label leaves four, and the memo moves from index 2 to 1.
  EXPECT_EQ(Form->AccessibleChildCount(), 4);
  EXPECT_EQ(Memo->AccessibleIndexInParent(), 1);
}

TEST_F(AccessibleDescriptionTest, ExtentsAreWhereTheObjectsAreOnTheScreen) {
  // The window: its surface (menu bar and client area), which is ours to draw.
  const TPoint C = Form->ClientOrigin();
  // The surface starts at the menu bar, 19 above the client origin, so the same 19 is taken from
  // the top here and added to the client height below.
  const TPoint S{C.X, C.Y - 19};
  EXPECT_EQ(Form->AccessibleExtents(), Bounds(S.X, S.Y, Form->ClientWidth(), Form->ClientHeight() + 19));
  EXPECT_EQ(Ok->AccessibleExtents(), Bounds(At(Ok, 0, 0).X, At(Ok, 0, 0).Y, 75, 25));
  EXPECT_EQ(Menu->Bar().AccessibleExtents().Top, S.Y);
  // A heading where the bar draws it; the entries only while their menu is open.
  const TRect Heading = File->AccessibleExtents();
  // HeadingRect counts from the bar's own corner, which is the surface's corner, so moving it by S
  // gives screen coordinates.
  EXPECT_EQ(Heading, Menu->Bar().HeadingRect(File).Offset(S.X, S.Y));
  EXPECT_TRUE(Exit->AccessibleExtents().IsEmpty());
  EXPECT_FALSE(Exit->AccessibleStates() & asShowing);
  // Two pixels inside the heading is enough to open its menu. The drop-down is fetched only after
  // the click and asserted, because the checks below dereference it.
  ClickAt(Heading.Left + 2, Heading.Top + 2);
  TDropDownMenu* Drop = Menu->Bar().DropDown();
  ASSERT_TRUE(Drop && Drop->Visible());
  const TPoint D = Drop->ClientToScreen({0, 0});
  // EntryRect is relative to the drop-down, a window with its own place on the screen, so it is
  // moved by that window's origin and not by the form's.
  EXPECT_EQ(Exit->AccessibleExtents(), Drop->EntryRect(Exit).Offset(D.X, D.Y));
  EXPECT_TRUE(Exit->AccessibleStates() & asShowing);
  EXPECT_TRUE(File->AccessibleStates() & asExpanded);
  // Hidden, nothing is on the screen.
  Menu->Bar().CloseAll();
  Form->Hide();
  EXPECT_TRUE(Form->AccessibleExtents().IsEmpty());
  EXPECT_TRUE(Ok->AccessibleExtents().IsEmpty());
}

// States are bits in one mask, so each check picks out a single bit and says nothing about the
// others. Exit's check mark is read with its menu closed: asChecked does not depend on the entry
// showing.
TEST_F(AccessibleDescriptionTest, StatesFollowFocusChecksAndEnabling) {
  Form->FocusControl(Ok);
  EXPECT_TRUE(Ok->AccessibleStates() & asFocused);
  EXPECT_TRUE(Ok->AccessibleStates() & asFocusable);
  EXPECT_FALSE(Cancel->AccessibleStates() & asFocused);
  EXPECT_TRUE(Form->AccessibleStates() & asActive);
  EXPECT_FALSE(Exit->AccessibleStates() & asChecked);
  Exit->SetChecked(true);
  EXPECT_TRUE(Exit->AccessibleStates() & asChecked);
  Cancel->SetEnabled(false);
  EXPECT_FALSE(Cancel->AccessibleStates() & asEnabled);
  EXPECT_TRUE(Memo->AccessibleStates() & asMultiLine);
  EXPECT_TRUE(Memo->AccessibleStates() & asEditable);
}

// The counters raised by the OnClick handlers prove that an action really ran the handler, and
// that a refused one did not. Exit's action works although its menu was never opened.
TEST_F(AccessibleDescriptionTest, ActionsDoWhatTheUserWouldAndKeyBindingsAreTheMnemonics) {
  ASSERT_EQ(Ok->AccessibleActionCount(), 1);
  EXPECT_EQ(Ok->AccessibleActionName(0), "click");
  EXPECT_TRUE(Ok->DoAccessibleAction(0));
  EXPECT_EQ(Clicks, 1);
  // The button has one action, so index 1 is out of range: the call returns false, and Clicks
  // still being 1 at the end shows that it ran nothing.
  EXPECT_FALSE(Ok->DoAccessibleAction(1));
  // A heading has no action, and takes Alt with its letter; an entry takes the letter alone.
  EXPECT_EQ(File->AccessibleActionCount(), 0);
  EXPECT_EQ(File->AccessibleKeyBinding(0), "<Alt>f");
  EXPECT_EQ(Exit->AccessibleKeyBinding(0), "x");
  EXPECT_TRUE(Exit->DoAccessibleAction(0));
  EXPECT_EQ(Exits, 1);
  EXPECT_EQ(Line->AccessibleActionCount(), 0);
  // A disabled button does nothing.
  Ok->SetEnabled(false);
  EXPECT_FALSE(Ok->DoAccessibleAction(0));
  EXPECT_EQ(Clicks, 1);
}

TEST_F(AccessibleDescriptionTest, TextOffsetsCountCharactersAcrossLines) {
  TAccessibleText* T = Memo->AccessibleText();
  ASSERT_TRUE(T);
  EXPECT_EQ(T->AccessibleTextContents(), "first line\nsecond");
  // The line break counts as one character, though the memo's text holds two for it. "first line"
  // takes offsets 0 to 9, the break 10, and "second" starts at 11; 6 to 13, the end excluded, is
  // therefore "line", the break and "se".
  ASSERT_TRUE(T->SetAccessibleSelection(6, 13));
  int Start = 0, End = 0;
  ASSERT_TRUE(T->AccessibleSelection(Start, End));
  EXPECT_EQ(Start, 6);
  EXPECT_EQ(End, 13);
  EXPECT_EQ(Memo->SelText(), "line\r\nse");
  ASSERT_TRUE(T->SetAccessibleCaretOffset(12));
  EXPECT_EQ(T->AccessibleCaretOffset(), 12);
  EXPECT_EQ(Memo->CaretPos(), (TMemoPos{1, 1}));
  // The literal is split before the "e" because that letter is a hex digit and would otherwise be
  // read as part of the escape \x9F.
  Memo->SetText("gr\xC3\xBC\xC3\x9F" "e");
  // Offsets count characters but the memo's column counts UTF-8 bytes: the four characters before
  // the "e" take 1 + 1 + 2 + 2 = 6 bytes, hence column 6.
  ASSERT_TRUE(T->SetAccessibleCaretOffset(4));
  EXPECT_EQ(Memo->CaretPos(), (TMemoPos{0, 6}));
  EXPECT_EQ(Label->AccessibleText()->AccessibleTextContents(), "Port");
}

TEST_F(AccessibleDescriptionTest, AMemoTellsItsTextChangingAndItsCaretMoving) {
  const std::string Name = Memo->AccessibleName();
  TAccessibleText* T = Memo->AccessibleText();
  Listener.Log.clear();
  Memo->Lines().Add("third");
  ASSERT_TRUE(T->SetAccessibleCaretOffset(3));
  ASSERT_TRUE(T->SetAccessibleCaretOffset(3));  // where it is already: nothing to tell
  Memo->KeyPress("x");
  // Adding a line tells of the text alone, the first caret call of the caret, and the key press of
  // the text and then the caret. The "x" goes in at offset 3, giving "firxst" and leaving the
  // caret at 4.
  const std::vector<std::string> Expected = {"text " + Name, "caret " + Name, "text " + Name, "caret " + Name};
  EXPECT_EQ(Listener.Log, Expected);
  EXPECT_EQ(T->AccessibleTextContents(), "firxst line\nsecond\nthird");
  EXPECT_EQ(T->AccessibleCaretOffset(), 4);
}

TEST_F(AccessibleDescriptionTest, TheListenerHearsFocusActivationShowingAndNames) {
  auto* Other = App->CreateForm<TForm>();
  Other->SetCaption("Other");
  Other->SetBounds(500, 100, 200, 100);
  // Cleared after the second form is made and named, so that the log starts with the focus change
  // below.
  Listener.Log.clear();
  Form->FocusControl(Ok);
  Form->SelectNext(true);
  Other->Show();
  Label->SetCaption("Ports");
  Exit->SetChecked(true);
  Other->Hide();
  // Showing Other gives four events, ending with the focus on the form itself, which has no
  // control to take it. A label's caption is both its name and its text, so it is told twice.
  // Hiding Other hands activation back to the first window, and focus to Cancel, which had it
  // before.
  const std::vector<std::string> Expected = {
      "focused OK",         "focused Cancel",     "shown Other",   "deactivated Window",
      "activated Other",    "focused Other",      "name Ports",    "text Ports",
      "states Exit",        "hidden Other",       "deactivated Other", "activated Window",
      "focused Cancel",
  };
  EXPECT_EQ(Listener.Log, Expected);
  // An object that goes says so.
  Listener.Gone.clear();
  delete Cancel;
  // Exactly one object may announce its end; the assertion also keeps the index below from reading
  // an empty list.
  ASSERT_EQ(Listener.Gone.size(), 1u);
  EXPECT_EQ(Listener.Gone[0], static_cast<TAccessible*>(Cancel));
  Cancel = nullptr;
}

TEST_F(AccessibleDescriptionTest, AMessageBoxIsAnAlertWithItsTextAndButtons) {
  TMessageForm Box(App.get(), "The card does not answer.", "Calibration", MB_OKCANCEL | MB_ICONERROR);
  EXPECT_EQ(Box.AccessibleRole(), arAlert);
  EXPECT_EQ(Box.AccessibleName(), "Calibration");
  EXPECT_EQ(Box.AccessibleDescription(), "The card does not answer.");
  std::vector<std::string> Buttons;
  // Children of other roles are skipped, so the box may hold more than buttons; what is checked is
  // which buttons there are and their order.
  for (int I = 0; I < Box.AccessibleChildCount(); ++I)
    if (Box.AccessibleChild(I)->AccessibleRole() == arPushButton) Buttons.push_back(Box.AccessibleChild(I)->AccessibleName());
  EXPECT_EQ(Buttons, (std::vector<std::string>{"OK", "Cancel"}));
}

}  // namespace
