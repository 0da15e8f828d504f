// Reading a window from its description: the tree built in order, settings, references set
// once everything exists, events bound to the root's methods, the loading state, the values the
// text can hold, and the faults it can have.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "HeadlessFixture.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/FormMenu.h"
#include "toolkit/controls/RegisterControls.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/Description.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Picture.h"

namespace {

using TLog = std::vector<std::string>;

// Gives a suffix for the log: nothing when neither flag is set, " loading", " reading", or both in
// that order. The expected logs match this text exactly, so its spacing and order are part of what
// the tests compare.
std::string StateOf(const TComponent* C) {
  std::string Result;
  if (C->InState(csLoading)) Result += " loading";
  if (C->InState(csReading)) Result += " reading";
  return Result;
}

// Writes entries such as "Ring1.Title=USB loading reading". The name and the state are taken at
// the moment of the call, so one string shows who was set, to what, and in which phase of reading.
void Note(TLog* Log, const TComponent* C, const std::string& What) { Log->push_back(C->Name() + "." + What + StateOf(C)); }

// The log shows a kind by its number, so rkOptions appears as "Kind=1" and rkRadio as "Kind=2".
// Reordering these values would change the expected log.
enum TRingKind { rkPlain, rkOptions, rkRadio };
enum TRingOption { roBlink, roSound, roGlow };

// A ring over the board: a non-windowed control with settings of every kind.
class TTestRing : public TGraphicControl {
 public:
  T_CLASS(TTestRing, TGraphicControl)
  TTestRing(TComponent* Owner, TLog* Log) : TGraphicControl(Owner), FLog(Log) {}
  void SetTitle(const std::string& Value) { Title = Value; Note(FLog, this, "Title=" + Value); }
  void SetKind(TRingKind Value) { Kind = Value; Note(FLog, this, "Kind=" + std::to_string(Value)); }
  void SetOptions(const std::set<TRingOption>& Value) { Options = Value; }
  void SetRatio(double Value) { Ratio = Value; }
  void SetLines(const TStrings& Value) { Lines.Assign(Value); }
  // A null reference is logged as "nil", because the name may only be asked of a ring that exists.
  void SetNext(TTestRing* Value) { Next = Value; Note(FLog, this, "Next=" + (Value ? Value->Name() : std::string("nil"))); }
  void Loaded() override { Note(FLog, this, "Loaded"); }

  std::string Title;
  TRingKind Kind = rkPlain;
  std::set<TRingOption> Options;
  double Ratio = 0;
  TStringList Lines;
  TTestRing* Next = nullptr;

 private:
  // Borrowed from the fixture. The log must outlive the component, which holds because the forms
  // are locals of the tests or of Read and are gone before the fixture's members.
  TLog* FLog;
};

// The picture the rings sit on: a windowed control that refers to its first ring.
class TTestBoard : public TCustomPanel {
 public:
  T_CLASS(TTestBoard, TCustomPanel)
  TTestBoard(TComponent* Owner, TLog* Log) : TCustomPanel(Owner), FLog(Log) {}
  // The writer shows what the referenced ring holds when it runs.
  void SetFirst(TTestRing* Value) {
    First = Value;
    // The title is added because it proves the timing: "First=Ring2 'USB'" can only be logged once
    // Ring2 has been given its own Title, although First is written above Ring2 in the text.
    Note(FLog, this, "First=" + (Value ? Value->Name() + " '" + Value->Title + "'" : std::string("nil")));
  }
  void SetBlob(const uint8_t* Data, size_t Size) {
    // Copies the bytes, so the board does not depend on how long the resource's buffer lives.
    Blob.assign(Data, Data + Size);
    Note(FLog, this, "Blob=" + std::to_string(Size) + " bytes");
  }
  void Loaded() override { Note(FLog, this, "Loaded"); }

  TTestRing* First = nullptr;
  std::vector<uint8_t> Blob;
  TPicture Picture;

 private:
  TLog* FLog;
};

class TTestPanel : public TCustomPanel {
 public:
  T_CLASS(TTestPanel, TCustomPanel)
  TTestPanel(TComponent* Owner, TLog* Log) : TCustomPanel(Owner), FLog(Log) {}
  void Loaded() override { Note(FLog, this, "Loaded"); }

 private:
  TLog* FLog;
};

// A non-visual list of items, nested like menu items: its own rule takes them.
class TTestItem : public TComponent {
 public:
  // An item can hold further items, which gives the tests a tree that does not rest on control
  // parents. It is a plain component, so only the child rules in RegisterTestClasses decide what
  // may go into it.
  T_CLASS(TTestItem, TComponent)
  TTestItem(TComponent* Owner, TLog* Log) : TComponent(Owner), FLog(Log) {}
  void SetCaption(const std::string& Value) { Caption = Value; Note(FLog, this, "Caption=" + Value); }
  void SetTarget(TComponent* Value) { Target = Value; }
  void Loaded() override { Note(FLog, this, "Loaded"); }
  std::string Caption;
  TComponent* Target = nullptr;
  // Plain pointers without ownership. The root form owns the items, however deeply they are
  // nested, so this list must not delete them.
  std::vector<TTestItem*> Items;
  TStringList Hints;
  TNotifyEvent OnClick;

 private:
  TLog* FLog;
};

class TTestList : public TComponent {
 public:
  T_CLASS(TTestList, TComponent)
  TTestList(TComponent* Owner, TLog* Log) : TComponent(Owner), FLog(Log) {}
  void Loaded() override { Note(FLog, this, "Loaded"); }
  std::vector<TTestItem*> Items;

 private:
  TLog* FLog;
};

// Takes no log, so it can be registered without a factory of its own. For the same reason no entry
// for Bar1 appears in the expected log.
class TTestMenuBar : public TFormMenu {
 public:
  T_CLASS(TTestMenuBar, TFormMenu)
  explicit TTestMenuBar(TComponent* Owner) : TFormMenu(Owner) {}
};

class TTestForm : public TForm {
 public:
  T_CLASS(TTestForm, TForm)
  TTestForm(TComponent* Owner, TLog* Log) : TForm(Owner), FLog(Log) {}
  void Loaded() override { Note(FLog, this, "Loaded"); }
  void FormCreate(TObject* Sender) { FLog->push_back("FormCreate " + Named(Sender)); }
  void RingClick(TObject* Sender) { FLog->push_back("RingClick " + Named(Sender)); }
  void ItemClick(TObject* Sender) { FLog->push_back("ItemClick " + Named(Sender)); }
  // Its second parameter makes it fit OnClose but not a notify event. The fault "method of another
  // signature" relies on that by binding it to OnClick.
  void FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

  // The reader fills these by component name through RegisterField. They stay null when the
  // description has no component of that name, as in the tests that read a lone ring.
  TTestBoard* Board1 = nullptr;
  TTestRing* Ring1 = nullptr;
  TTestList* List1 = nullptr;

 private:
  // The cast is unchecked, so the sender passed to a handler must be a component. The tests pass
  // the form, a ring and an item.
  static std::string Named(TObject* O) { return static_cast<TComponent*>(O)->Name(); }
  TLog* FLog;
};

template <class T>
TComponentFactory Factory(TLog* Log) {
  // Captures the pointer by value, since the function is kept by the registry and called long
  // after Factory has returned. It gives every created component the same log, which is what makes
  // the order across components visible.
  return [Log](TComponent* Owner) -> TComponent* { return new T(Owner, Log); };
}

// Registers what the descriptions may name. TTestForm gets only fields and methods and no factory,
// because the reader is handed an existing form and never creates the root. Inherited settings
// such as Left or Align are not registered here; they come from RegisterToolkitClasses.
void RegisterTestClasses(TClassRegistry& R, TLog* Log) {
  R.RegisterClass<TTestRing>("TTestRing", Factory<TTestRing>(Log));
  R.RegisterClass<TTestBoard>("TTestBoard", Factory<TTestBoard>(Log));
  R.RegisterClass<TTestPanel>("TTestPanel", Factory<TTestPanel>(Log));
  R.RegisterClass<TTestItem>("TTestItem", Factory<TTestItem>(Log));
  R.RegisterClass<TTestList>("TTestList", Factory<TTestList>(Log));
  R.RegisterClass<TTestMenuBar>();

  R.Prop<TTestRing>("Title", &TTestRing::SetTitle);
  // The names are what the text may write, and the message for an unknown value lists them in this
  // order: "(rkPlain, rkOptions, rkRadio)".
  R.EnumProp<TTestRing, TRingKind>("Kind", &TTestRing::SetKind, {{"rkPlain", rkPlain}, {"rkOptions", rkOptions}, {"rkRadio", rkRadio}});
  R.SetProp<TTestRing, TRingOption>("Options", &TTestRing::SetOptions, {{"roBlink", roBlink}, {"roSound", roSound}, {"roGlow", roGlow}});
  R.Prop<TTestRing>("Ratio", &TTestRing::SetRatio);
  R.StringsProp<TTestRing>("Lines", &TTestRing::SetLines);
  R.RefProp<TTestRing>("Next", &TTestRing::SetNext);

  // The second class restricts the reference: naming a TTestPanel here is a read error rather than
  // a bad cast inside the writer.
  R.RefProp<TTestBoard, TTestRing>("First", &TTestBoard::SetFirst);
  R.ResourceProp<TTestBoard>("Blob", &TTestBoard::SetBlob);
  // Decodes the bytes while the description is read. A failure to decode comes out as a read error
  // that starts with "Picture of Board1: " and carries the line of the setting.
  R.ResourceProp<TTestBoard>("Picture", [](TTestBoard* B, const uint8_t* Data, size_t Size) { B->Picture.LoadFromBytes(Data, Size); });

  R.Prop<TTestItem>("Caption", &TTestItem::SetCaption);
  // Hands out the item's own list instead of a setter, the other form of registration beside the
  // one used for Lines.
  R.StringsProp<TTestItem>("Hints", [](TTestItem* I) -> TStrings& { return I->Hints; });
  R.EventProp<TTestItem>("OnClick", &TTestItem::OnClick);
  R.RefProp<TTestItem>("Target", &TTestItem::SetTarget);
  // Shared by both rules below, as the list and the item keep their children alike. A child that
  // is not an item is not added and the result is false, which the reader reports as "L: TTestList
  // cannot hold P: TTestPanel".
  auto TakeItem = [](std::vector<TTestItem*>& Items, TComponent* Child) {
    auto* Item = dynamic_cast<TTestItem*>(Child);
    if (Item) Items.push_back(Item);
    return Item != nullptr;
  };
  // TakeItem is captured by value because the rule stays in the registry after this function has
  // returned.
  R.ChildRule<TTestList>([TakeItem](TTestList* P, TComponent* C) { return TakeItem(P->Items, C); });
  R.ChildRule<TTestItem>([TakeItem](TTestItem* P, TComponent* C) { return TakeItem(P->Items, C); });

  // The type of the member counts too: a component named Board1 that is not a TTestBoard is
  // refused instead of being stored in the field.
  R.RegisterField<TTestForm>("Board1", &TTestForm::Board1);
  R.RegisterField<TTestForm>("Ring1", &TTestForm::Ring1);
  R.RegisterField<TTestForm>("List1", &TTestForm::List1);
  R.RegisterMethod<TTestForm>("FormCreate", &TTestForm::FormCreate);
  R.RegisterMethod<TTestForm>("RingClick", &TTestForm::RingClick);
  R.RegisterMethod<TTestForm>("ItemClick", &TTestForm::ItemClick);
  R.RegisterMethod<TTestForm>("FormClose", &TTestForm::FormClose);
}

// Written so that order matters: Menu and First name components that come later, Next names a
// later sibling, and the items nest two levels deep. The tests compare names, order and values
// with this text, so a change here has to be carried into their expectations, above all the full
// log.
const char* const MainDescription = R"(object MainForm: TTestForm
  Left = 304
  Caption = 'Setup'
  Color = clWhite
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Menu = Bar1
  OnCreate = FormCreate
  OnClose = FormClose
  object Board1: TTestBoard
    Left = 150
    First = Ring2  // declared further down
    Blob = resource 'board.jpg'
    object Ring1: TTestRing
      Title = 'DC &Power'
      Kind = rkOptions
      Next = Ring2
      OnClick = RingClick
    end
    object Ring2: TTestRing
      Title = 'USB'
      Kind = rkRadio
    end
  end
  object Panel1: TTestPanel
    Align = alBottom
    BevelOuter = bvNone
  end
  object Bar1: TTestMenuBar
  end
  object List1: TTestList
    object Item1: TTestItem
      Caption = '&File'
      object Item2: TTestItem
        Caption = '&Exit'
        OnClick = ItemClick
      end
    end
  end
end
)";

// Each test gets a new fixture and so its own registry, log and resources. Within one test the log
// keeps growing over several reads unless it is cleared.
class DescriptionTest : public HeadlessTest {
 protected:
  DescriptionTest() {
    RegisterToolkitClasses(Registry);
    RegisterTestClasses(Registry, &Log);
    ResourceBytes["board.jpg"] = {1, 2, 3};
    ResourceBytes["broken.jpg"] = {0xFF, 0xD8, 0xFF, 0x00};
    // Returns a pointer into ResourceBytes, so that map must not change while a description is
    // being read. A null pointer stands for a name that does not exist, which the reader turns
    // into "resource ... not found".
    Resources = [this](const std::string& Name) -> std::pair<const uint8_t*, size_t> {
      auto It = ResourceBytes.find(Name);
      if (It == ResourceBytes.end()) return {nullptr, 0};
      return {It->second.data(), It->second.size()};
    };
  }

  std::unique_ptr<TTestForm> Read(std::string_view Text) {
    // The root has no owner, so the unique_ptr alone holds it. When ReadDescription throws, the
    // form is destroyed on the way out, together with the components it already owns.
    auto Form = std::make_unique<TTestForm>(nullptr, &Log);
    ReadDescription(Registry, Form.get(), Text, Resources);
    return Form;
  }

  // A form holding one ring with the given settings, one a line from line 3.
  std::unique_ptr<TTestForm> ReadRing(const std::string& Settings) {
    return Read("object F: TTestForm\n  object Ring1: TTestRing\n" + Settings + "\n  end\nend\n");
  }

  // The message of the EReadError that reading Text gives, or "" when it reads.
  std::string ReadError(std::string_view Text) {
    // Only EReadError is caught. An exception of another kind leaves this function and fails the
    // test, and the test with damaged texts depends on that.
    try {
      Read(Text);
    } catch (const EReadError& E) {
      return E.what();
    }
    return "";
  }

  TClassRegistry Registry;
  TLog Log;
  std::map<std::string, std::vector<uint8_t>> ResourceBytes;
  TResourceLookup Resources;
};

// Lists the components by index, which lets a test compare the order of creation as well as the
// set of names.
std::vector<std::string> ComponentNames(const TComponent* Owner) {
  std::vector<std::string> Names;
  for (int I = 0; I < Owner->ComponentCount(); ++I) Names.push_back(Owner->Components(I)->Name());
  return Names;
}

// The expected list is flat: Ring1 is owned by the form and not by the board, and Item2 not by
// Item1. Nesting decides only the parent or the list a component goes into.
TEST_F(DescriptionTest, BuildsTheComponentsInTheOrderWrittenOwnedByTheRoot) {
  auto Form = Read(MainDescription);
  EXPECT_EQ(Form->Name(), "MainForm");
  EXPECT_EQ(ComponentNames(Form.get()),
            (std::vector<std::string>{"Board1", "Ring1", "Ring2", "Panel1", "Bar1", "List1", "Item1", "Item2"}));
  // The fields start as null, so these comparisons would also hold if both sides were null. The
  // list of names above rules that out.
  EXPECT_EQ(Form->Board1, Form->FindComponent("Board1"));
  EXPECT_EQ(Form->Ring1, Form->FindComponent("Ring1"));
  EXPECT_EQ(Form->List1, Form->FindComponent("List1"));
}

TEST_F(DescriptionTest, NestingFollowsEachParentsRule) {
  auto Form = Read(MainDescription);
  auto* Board = Form->Board1;
  auto* Ring2 = dynamic_cast<TTestRing*>(Form->FindComponent("Ring2"));
  auto* Panel = dynamic_cast<TControl*>(Form->FindComponent("Panel1"));
  auto* Item1 = dynamic_cast<TTestItem*>(Form->FindComponent("Item1"));
  auto* Item2 = dynamic_cast<TTestItem*>(Form->FindComponent("Item2"));
  // Stops here if a lookup or cast gave null, since the checks below dereference these pointers.
  ASSERT_TRUE(Board && Ring2 && Panel && Item1 && Item2);
  // Controls get the windowed control they are nested in as their parent.
  EXPECT_EQ(Board->Parent(), Form.get());
  EXPECT_EQ(Form->Ring1->Parent(), Board);
  EXPECT_EQ(Ring2->Parent(), Board);
  EXPECT_EQ(Panel->Parent(), Form.get());
  EXPECT_EQ(Board->ControlCount(), 2);
  // Items go into their list and their parent item; the menu bar is only owned.
  EXPECT_EQ(Form->List1->Items, std::vector<TTestItem*>{Item1});
  EXPECT_EQ(Item1->Items, std::vector<TTestItem*>{Item2});
  EXPECT_EQ(Form->FindComponent("Bar1")->Owner(), Form.get());
}

// The suffixes show three phases. Plain settings run with " loading reading", references with "
// loading" once the text has been read, and Loaded runs with neither flag. First stands above Blob
// in the text but is logged after the caption of Item2, the last plain setting.
TEST_F(DescriptionTest, SettingsDuringReadingFixUpsAfterAllExistAndLoadedLastInCreationOrder) {
  auto Form = Read(MainDescription);
  // The whole log is compared, so an extra or repeated call fails as well. The form's own settings
  // and the panel's are missing from it because those setters belong to the toolkit and write no
  // entries.
  EXPECT_EQ(Log, (TLog{
                     "Board1.Blob=3 bytes loading reading",
                     "Ring1.Title=DC &Power loading reading",
                     "Ring1.Kind=1 loading reading",
                     "Ring2.Title=USB loading reading",
                     "Ring2.Kind=2 loading reading",
                     "Item1.Caption=&File loading reading",
                     "Item2.Caption=&Exit loading reading",
                     // References, in the order written, through their writers, once Ring2 is complete.
                     "Board1.First=Ring2 'USB' loading",
                     "Ring1.Next=Ring2 loading",
                     "MainForm.Loaded",
                     "Board1.Loaded",
                     "Ring1.Loaded",
                     "Ring2.Loaded",
                     "Panel1.Loaded",
                     "List1.Loaded",
                     "Item1.Loaded",
                     "Item2.Loaded",
                 }));
  // No flag may stay behind on any component, including Bar1, whose state the log cannot show.
  for (int I = 0; I < Form->ComponentCount(); ++I) EXPECT_TRUE(Form->Components(I)->ComponentState().empty());
  EXPECT_TRUE(Form->ComponentState().empty());
  EXPECT_EQ(Form->Board1->First, Form->FindComponent("Ring2"));
  EXPECT_EQ(static_cast<TFormMenu*>(Form->Menu()), Form->FindComponent("Bar1"));
}

TEST_F(DescriptionTest, ToolkitPropertiesReachTheirSetters) {
  auto Form = Read(MainDescription);
  EXPECT_EQ(Form->Left(), 304);
  EXPECT_EQ(Form->Caption(), "Setup");
  EXPECT_EQ(Form->Color(), clWhite);
  // Font is an object inside the form, and the dotted names Font.Name and Font.Height reach
  // through it to its own settings.
  EXPECT_EQ(Form->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(Form->Font().Height(), -11);
  EXPECT_EQ(Form->Board1->Left(), 150);
  EXPECT_EQ(Form->Board1->Blob, (std::vector<uint8_t>{1, 2, 3}));
  auto* Panel = dynamic_cast<TCustomPanel*>(Form->FindComponent("Panel1"));
  EXPECT_EQ(Panel->Align(), alBottom);
  EXPECT_EQ(Panel->BevelOuter(), bvNone);
}

TEST_F(DescriptionTest, EventsCallTheRootsMethods) {
  auto Form = Read(MainDescription);
  // Drops the entries made while reading, so that the comparison below sees only what the handlers
  // add.
  Log.clear();
  ASSERT_TRUE(Form->OnCreate && Form->Ring1->OnClick && Form->OnClose);
  Form->OnCreate(Form.get());
  Form->Ring1->OnClick(Form->Ring1);
  auto* Item2 = dynamic_cast<TTestItem*>(Form->FindComponent("Item2"));
  Item2->OnClick(Item2);
  EXPECT_EQ(Log, (TLog{"FormCreate MainForm", "RingClick Ring1", "ItemClick Item2"}));
  // Starts with a value other than the one FormClose sets. Finding caFree afterwards shows that
  // the handler ran and that its change came back through the reference.
  TCloseAction Action = caHide;
  Form->OnClose(Form.get(), Action);
  EXPECT_EQ(Action, caFree);
  // Item1 has no OnClick in the text, so the handler bound to its nested Item2 must not have
  // reached it.
  EXPECT_FALSE(dynamic_cast<TTestItem*>(Form->FindComponent("Item1"))->OnClick);
}

TEST_F(DescriptionTest, NilClearsReferencesAndEvents) {
  // Both settings are given a value before nil, since a ring starts with neither and a lone nil
  // would change nothing that could be checked.
  auto Form = ReadRing("    OnClick = RingClick\n    OnClick = nil\n    Next = Ring1\n    Next = nil");
  EXPECT_FALSE(Form->Ring1->OnClick);
  EXPECT_EQ(Form->Ring1->Next, nullptr);
  // Shows that nil goes through the writer like a named reference, and in the same phase: the
  // suffix is " loading" without " reading".
  EXPECT_NE(std::find(Log.begin(), Log.end(), "Ring1.Next=nil loading"), Log.end());
}

// The first target is written "f" while the root is called F, so this also covers names that
// differ in case. The second names the list that encloses the item.
TEST_F(DescriptionTest, ReferencesMayNameTheRootOrAnyComponentOfIt) {
  auto Form = Read(
      "object F: TTestForm\n  object L: TTestList\n    object I: TTestItem\n      Target = f\n    end\n"
      "    object J: TTestItem\n      Target = L\n    end\n  end\nend\n");
  EXPECT_EQ(dynamic_cast<TTestItem*>(Form->FindComponent("I"))->Target, Form.get());
  EXPECT_EQ(dynamic_cast<TTestItem*>(Form->FindComponent("J"))->Target, Form->FindComponent("L"));
}

TEST_F(DescriptionTest, TheRootMayBeOfADerivedClassAndKeepsItsOwnName) {
  auto Form = std::make_unique<TTestForm>(nullptr, &Log);
  // The name is set before reading, so the "Dialog" in the text must not replace it. In the other
  // tests the form has no name yet and takes the one written. The text says TForm, a base class of
  // the real root, and that is accepted.
  Form->SetName("Already");
  ReadDescription(Registry, Form.get(), "object Dialog: TForm\n  Caption = 'Hi'\nend", Resources);
  EXPECT_EQ(Form->Name(), "Already");
  EXPECT_EQ(Form->Caption(), "Hi");
}

struct TStringCase {
  const char* Written;
  std::string Expected;
};

TEST_F(DescriptionTest, StringsJoinQuotesCharacterCodesAndContinuations) {
  // Written is the source as it stands in the description. In "#$41#66'c'" the first code is
  // hexadecimal, 65 or A, and the second decimal, 66 or B, giving "ABc". The pair #55357#56832
  // gives 65536 + 61 * 1024 + 512 = 128512, one character of four UTF-8 bytes. The C++ literal
  // with "\x9F" is split before the e because e is a hex digit and would be read into the escape.
  const TStringCase Cases[] = {
      {"'It''s'", "It's"},
      {"''", ""},
      {"'a'#13#10'b'", "a\r\nb"},
      {"#$41#66'c'", "ABc"},
      {"#8364", "\xE2\x82\xAC"},
      {"#55357#56832", "\xF0\x9F\x98\x80"},  // a UTF-16 pair makes one character
      {"'Gr\xC3\xBC\xC3\x9F" "e'", "Gr\xC3\xBC\xC3\x9F" "e"},
      {"'first ' +\n      'second' + // a comment between\n      ' third'", "first second third"},
      {"'// not a comment'", "// not a comment"},
      {"'tab\there'", "tab\there"},
  };
  for (const TStringCase& Case : Cases) {
    // Each case is read into a form of its own, so no title is left over from the case before.
    auto Form = ReadRing(std::string("    Title = ") + Case.Written);
    EXPECT_EQ(Form->Ring1->Title, Case.Expected) << Case.Written;
  }
}

TEST_F(DescriptionTest, ListsSetsEnumerationsAndNumbers) {
  // Strings in a list are separated by white space alone. The "+" joins 'two' and ' halves' into
  // one line, while 'x''y' with nothing before it starts the next, so four literals give three
  // lines. A repeated set element such as roGlow counts once.
  auto Form = ReadRing(
      "    Lines = (\n      'one'\n      'two' +\n      ' halves' 'x''y')\n"
      "    Options = [roGlow, roBlink, roGlow]\n"
      "    Kind = RKRADIO\n"  // identifiers without regard to case
      "    Ratio = 1.5e1\n"
      "    Left = -12\n"
      "    Tag = $7F\n"
      "    Visible = false");
  TTestRing* Ring = Form->Ring1;
  EXPECT_EQ(Ring->Lines.Lines(), (std::vector<std::string>{"one", "two halves", "x'y"}));
  EXPECT_EQ(Ring->Options, (std::set<TRingOption>{roBlink, roGlow}));
  EXPECT_EQ(Ring->Kind, rkRadio);
  EXPECT_DOUBLE_EQ(Ring->Ratio, 15.0);
  EXPECT_EQ(Ring->Left(), -12);
  EXPECT_EQ(Ring->Tag(), 127);
  EXPECT_FALSE(Ring->Visible());

  // Also checks that a whole number is accepted where a float is expected. The reverse is refused:
  // 1.5 for Left is among the faults.
  auto Empty = ReadRing("    Lines = ()\n    Options = []\n    Ratio = 2");
  EXPECT_EQ(Empty->Ring1->Lines.Count(), 0);
  EXPECT_TRUE(Empty->Ring1->Options.empty());
  EXPECT_DOUBLE_EQ(Empty->Ring1->Ratio, 2.0);
}

TEST_F(DescriptionTest, AStringListPropertyMayAssignTheComponentsOwnList) {
  auto Form = Read("object F: TTestForm\n  object L: TTestList\n    object I: TTestItem\n      Hints = ('a' 'b')\n    end\n  end\nend");
  auto* Item = dynamic_cast<TTestItem*>(Form->FindComponent("I"));
  EXPECT_EQ(Item->Hints.Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(DescriptionTest, ToolkitControlSettings) {
  auto Form = Read(R"(object F: TTestForm
  BorderStyle = bsToolWindow
  Position = poScreenCenter
  ClientWidth = 300
  ClientHeight = 200
  ActiveControl = Panel1
  object Panel1: TTestPanel
    Left = 8
    Top = 9
    Width = 100
    Height = 50
    Anchors = [akLeft, akBottom]
    Constraints.MinWidth = 40
    Constraints.MaxHeight = 60
    Color = $00FF8000
    Font.Style = [fsBold, fsItalic]
    Font.Color = clRed
    Font.Size = 12
    TabStop = True
    Enabled = False
    Tag = -7
    BevelInner = bvLowered
    BevelWidth = 2
    Alignment = taLeftJustify
    Caption = 'Panel'
  end
end)");
  EXPECT_EQ(Form->BorderStyle(), bsToolWindow);
  EXPECT_EQ(Form->Position(), poScreenCenter);
  EXPECT_EQ(Form->ClientWidth(), 300);
  EXPECT_EQ(Form->ClientHeight(), 200);
  EXPECT_EQ(Form->ActiveControl(), Form->FindComponent("Panel1"));
  auto* P = dynamic_cast<TTestPanel*>(Form->FindComponent("Panel1"));
  ASSERT_NE(P, nullptr);
  // The size written, 100 by 50, lies within the constraints of the same panel, at least 40 wide
  // and at most 60 high, so the limits and the bounds do not conflict.
  EXPECT_EQ(P->BoundsRect(), Bounds(8, 9, 100, 50));
  EXPECT_EQ(P->Anchors(), (TAnchors{akLeft, akBottom}));
  // The members are the minimum width and height, then the maximum width and height. The two that
  // the text does not mention stay 0.
  EXPECT_EQ(P->Constraints(), (TSizeConstraints{40, 0, 0, 60}));
  // A colour number holds blue, green and red from the high byte to the low one, so $00FF8000 is
  // blue $FF, green $80 and red $00, the reverse of the order of RGB's arguments.
  EXPECT_EQ(P->Color(), RGB(0x00, 0x80, 0xFF));
  EXPECT_EQ(P->Font().Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(P->Font().Color(), clRed);
  EXPECT_EQ(P->Font().Size(), 12);
  EXPECT_TRUE(P->TabStop());
  EXPECT_FALSE(P->Enabled());
  EXPECT_EQ(P->Tag(), -7);
  EXPECT_EQ(P->BevelInner(), bvLowered);
  EXPECT_EQ(P->BevelWidth(), 2);
  EXPECT_EQ(P->Alignment(), taLeftJustify);
  EXPECT_EQ(P->Caption(), "Panel");
}

// The order inside the brackets has no meaning, so "[akBottom, akTop]" equals the set written the
// other way round, and "[]" must leave no anchor at all.
TEST_F(DescriptionTest, AnchorsTakeEverySubsetOfSides) {
  const std::pair<const char*, TAnchors> Cases[] = {
      {"[]", TAnchors{}},
      {"[akRight]", TAnchors{akRight}},
      {"[akBottom, akTop]", TAnchors{akTop, akBottom}},
      {"[akLeft, akTop, akRight, akBottom]", TAnchors{akLeft, akTop, akRight, akBottom}},
  };
  for (const auto& [Written, Expected] : Cases) {
    auto Form = ReadRing(std::string("    Anchors = ") + Written);
    EXPECT_EQ(Form->Ring1->Anchors(), Expected) << Written;
  }
}

struct TFaultCase {
  const char* Name;
  const char* Text;
  int Line;
  // Only a part of the message. Some cases give just its beginning, such as "Picture of Board1: ",
  // where the rest comes from decoding the picture.
  const char* Problem;
};

// Each faulty description, the line the message must name and what it must say.
const TFaultCase Faults[] = {
    {"empty text", "", 1, "expected \"object\", found the end of the text"},
    {"missing equals", "object F: TTestForm\n  Left 5\nend", 2, "expected \"=\" after Left, found 5"},
    {"missing colon", "object F: TTestForm\n  object R TTestRing\n  end\nend", 2, "expected \":\" after the component name, found \"TTestRing\""},
    {"missing value", "object F: TTestForm\n  Left = ]\nend", 2, "expected a value for Left, found \"]\""},
    {"unknown class", "object F: TTestForm\n  object X: TNoSuch\n  end\nend", 2, "unknown class TNoSuch"},
    {"root of another class", "object F: TTestPanel\nend", 1, "the description is of a TTestPanel, but it is read into a TTestForm"},
    {"unknown property",
     "object F: TTestForm\n  object Ring1: TTestRing\n    Widht = 5\n  end\nend", 3, "unknown property \"Widht\" of TTestRing"},
    {"unknown sub-object property",
     "object F: TTestForm\n  object Ring1: TTestRing\n    Font.Nme = 'x'\n  end\nend", 3, "unknown property \"Font.Nme\" of TTestRing"},
    {"sub-object set whole",
     "object F: TTestForm\n  object Ring1: TTestRing\n    Font = 3\n  end\nend", 3, "Font of Ring1 is an object"},
    {"string for an integer",
     "object F: TTestForm\n  object Ring1: TTestRing\n    Left = 'abc'\n  end\nend", 3, "Left of Ring1 expects an integer, not the string 'abc'"},
    {"float for an integer", "object F: TTestForm\n  Left = 1.5\nend", 2, "Left of F expects an integer, not 1.5"},
    {"integer out of range", "object F: TTestForm\n  Left = 3000000000\nend", 2, "Left of F expects an integer from -2147483648 to 2147483647, not 3000000000"},
    {"number too large", "object F: TTestForm\n  Left = 99999999999999999999\nend", 2, "number too large"},
    {"identifier for a boolean", "object F: TTestForm\n  Visible = Yes\nend", 2, "Visible of F expects True or False, not the identifier Yes"},
    {"unknown enumeration value",
     "object F: TTestForm\n  object Ring1: TTestRing\n\n    Kind = rkMiddle\n  end\nend", 4,
     "Kind of Ring1 has no value \"rkMiddle\" (rkPlain, rkOptions, rkRadio)"},
    {"unknown set element", "object F: TTestForm\n  Anchors = [akLeft, akMiddle]\nend", 2, "Anchors of F has no element \"akMiddle\""},
    {"unknown colour", "object F: TTestForm\n  Color = clPuce\nend", 2, "Color of F has no colour \"clPuce\""},
    {"set without a closing bracket", "object F: TTestForm\n  Anchors = [akLeft akTop]\nend", 2, "expected \",\" or \"]\" in the set, found \"akTop\""},
    {"number in a list",
     "object F: TTestForm\n  object Ring1: TTestRing\n    Lines = (\n      'a'\n      5)\n  end\nend", 5, "expected a string or \")\" in the list, found 5"},
    {"nothing after a plus",
     "object F: TTestForm\n  Caption = 'a' +\nend", 3, "expected a string after \"+\", found \"end\""},
    {"resource for a string",
     "object F: TTestForm\n  Caption = resource 'board.jpg'\nend", 2, "Caption of F expects a string, not the resource 'board.jpg'"},
    {"duplicate component name",
     "object F: TTestForm\n  object P: TTestPanel\n  end\n  object p: TTestPanel\n  end\nend", 4, "a component named p already exists"},
    {"component named like the root", "object F: TTestForm\n  object F: TTestPanel\n  end\nend", 2, "a component named F already exists"},
    {"field of another class",
     "object F: TTestForm\n  object Board1: TTestPanel\n  end\nend", 2, "field Board1 of TTestForm is a TTestBoard, not a TTestPanel"},
    {"dangling reference",
     "object F: TTestForm\n  object Board1: TTestBoard\n    First = Ring9\n  end\nend", 3, "First of Board1 refers to Ring9, which does not exist"},
    {"reference of the wrong class",
     "object F: TTestForm\n  object Board1: TTestBoard\n    First = P\n  end\n  object P: TTestPanel\n  end\nend", 3,
     "First of Board1 must name a TTestRing, but P is a TTestPanel"},
    {"reference written as a string",
     "object F: TTestForm\n  object Board1: TTestBoard\n    First = 'Ring1'\n  end\nend", 3,
     "First of Board1 expects a component name, not the string 'Ring1'"},
    {"unknown method",
     "object F: TTestForm\n  object Ring1: TTestRing\n    OnClick = RingClik\n  end\nend", 3, "unknown method \"RingClik\" of TTestForm"},
    {"method of another signature",
     "object F: TTestForm\n  object Ring1: TTestRing\n    OnClick = FormClose\n  end\nend", 3,
     "method FormClose of TTestForm does not fit the event OnClick of Ring1"},
    {"missing resource",
     "object F: TTestForm\n  object Board1: TTestBoard\n    Blob = resource 'nothing.jpg'\n  end\nend", 3, "resource \"nothing.jpg\" not found"},
    {"resource that does not decode",
     "object F: TTestForm\n  object Board1: TTestBoard\n    Picture = resource 'broken.jpg'\n  end\nend", 3, "Picture of Board1: "},
    {"control in a non-windowed control",
     "object F: TTestForm\n  object Ring1: TTestRing\n    object Ring2: TTestRing\n    end\n  end\nend", 3,
     "Ring1: TTestRing cannot hold Ring2: TTestRing"},
    {"control in a list",
     "object F: TTestForm\n  object L: TTestList\n    object P: TTestPanel\n    end\n  end\nend", 3, "L: TTestList cannot hold P: TTestPanel"},
    {"non-visual component in a panel",
     "object F: TTestForm\n  object P: TTestPanel\n    object L: TTestList\n    end\n  end\nend", 3, "P: TTestPanel cannot hold L: TTestList"},
    {"missing end",
     "object F: TTestForm\n  object Ring1: TTestRing\n    Left = 1\nend", 4, "the text ends before the \"end\" of F (line 1)"},
    {"text after the end", "object F: TTestForm\nend\nobject G: TTestForm\nend", 3, "expected the end of the text after the \"end\" of F, found \"object\""},
    {"unterminated string", "object F: TTestForm\n  Caption = 'Setup\nend", 2, "unterminated string"},
    {"character code out of range", "object F: TTestForm\n  Caption = #1114112\nend", 2, "character code out of range"},
    {"half of a pair", "object F: TTestForm\n  Caption = #55357'x'\nend", 2, "character code #55357 is half of a pair"},
    {"bytes that are not UTF-8", "object F: TTestForm\n  Caption = 'a\xC3('\nend", 2, "not UTF-8"},
    {"control character in a string", "object F: TTestForm\n  Caption = 'a\x01'\nend", 2, "control character in a string"},
    {"unexpected character", "object F: TTestForm\n  Left = 1;\nend", 2, "unexpected character \";\""},
    {"unexpected byte", "object F: TTestForm\n  \xFF\nend", 2, "unexpected character (byte 255)"},
    {"malformed number", "object F: TTestForm\n  Left = 12px\nend", 2, "malformed number \"12p\""},
};

TEST_F(DescriptionTest, FaultyDescriptionsNameTheLineAndTheProblem) {
  for (const TFaultCase& Case : Faults) {
    std::string Message = ReadError(Case.Text);
    std::string Prefix = "Description line " + std::to_string(Case.Line) + ": ";
    // A text that reads without error gives an empty message. Taking the start of it is still
    // valid and yields "", which differs from the prefix, so a fault that goes unnoticed fails
    // here.
    EXPECT_EQ(Message.substr(0, Prefix.size()), Prefix) << Case.Name << ": " << Message;
    EXPECT_NE(Message.find(Case.Problem), std::string::npos) << Case.Name << ": " << Message;
  }
}

std::string NestedPanels(int Count) {
  std::string Text = "object F: TTestForm\n";
  for (int I = 0; I < Count; ++I) Text += "object P" + std::to_string(I) + ": TTestPanel\n";
  for (int I = 0; I < Count; ++I) Text += "end\n";
  return Text + "end\n";
}

TEST_F(DescriptionTest, NestingDepthIsBounded) {
  // The root is the first level.
  auto Deepest = Read(NestedPanels(MaxDescriptionDepth - 1));
  EXPECT_EQ(Deepest->ComponentCount(), MaxDescriptionDepth - 1);
  // One panel more makes one level too many. The last panel has the number MaxDescriptionDepth - 1
  // and so stands on line MaxDescriptionDepth + 1, the line the message must name.
  EXPECT_EQ(ReadError(NestedPanels(MaxDescriptionDepth)),
            "Description line " + std::to_string(MaxDescriptionDepth + 1) + ": objects are nested more than " +
                std::to_string(MaxDescriptionDepth) + " deep");
}

TEST_F(DescriptionTest, ATruncatedOrDamagedDescriptionGivesAReadErrorNeverAnotherFault) {
  const std::string Text = MainDescription;
  // An empty message is accepted, because some variants are still valid: cutting off only the
  // final newline, or a bracket put inside a quoted caption. What is checked is that any failure
  // is a read error that names a line.
  auto Check = [&](const std::string& Variant) {
    std::string Message = ReadError(Variant);
    if (!Message.empty()) {
      EXPECT_EQ(Message.rfind("Description line ", 0), 0u) << Message;
    }
  };
  // Tries every prefix, from the empty text up to the one that lacks only the last character, so
  // the text ends once inside each name, string and number.
  for (size_t Length = 0; Length < Text.size(); ++Length) Check(Text.substr(0, Length));
  // One damaged byte a place, taking turns: a quote opens a string where none was, a bracket
  // starts a set, and a lone UTF-8 lead byte breaks a string or a name.
  const char Damage[] = {'\'', '[', '\xC3'};
  for (size_t Pos = 0; Pos < Text.size(); ++Pos) {
    std::string Variant = Text;
    // The position picks the damage: 0 gets the quote, 1 the bracket, 2 the lead byte, 3 the quote
    // again. Each variant starts from the undamaged text and differs from it in at most one byte.
    Variant[Pos] = Damage[Pos % 3];
    Check(Variant);
  }
}

TEST_F(DescriptionTest, ATooLargeTextIsRefusedBeforeReading) {
  // One character over the limit, and all blanks. If the size were not checked first, this text
  // would give the error for a missing "object" instead of the one expected here.
  std::string Huge(MaxDescriptionSize + 1, ' ');
  EXPECT_NE(ReadError(Huge).find("more than the"), std::string::npos);
}

}  // namespace
