/*
 * Parses a description by recursive descent and builds the components while it reads, looking one
 * token ahead. ReadBody and ReadChild call each other for nested objects; ReadSetting turns the
 * text after a property name into a TDescValue, and Apply finds the property and writes it or puts
 * it off. The parse fills two lists, FFixups and FCreated, which are worked through in that order
 * once the text has ended. Faults leave through DescriptionError, which never returns, so the code
 * after a check may rely on it.
 */
#include "toolkit/core/Description.h"

#include <any>
#include <optional>
#include <vector>

#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/Component.h"
#include "toolkit/core/DescriptionLexer.h"
#include "toolkit/core/Exceptions.h"

namespace {

// Serves one call of Read. It keeps references to the registry and the resource lookup and a view
// of the text, so these must outlive it, and it owns none of the components it lists.
class TDescriptionReader {
 public:
  TDescriptionReader(const TClassRegistry& Registry, TComponent* Root, std::string_view Text, const TResourceLookup& Resources)
      : FRegistry(Registry), FRoot(Root), FResources(Resources), FLex(Text) {}

  void Read();

 private:
  // A property naming a component, set once every component exists.
  struct TFixup {
    int Line;
    // The object that has the property: the component itself, or a sub-object reached through a
    // dotted name.
    TObject* Target;
    const TPropInfo* Prop;
    std::string Where;  // "First of BoardImage1", for messages
    std::string Name;
  };
  struct TCreated {
    TComponent* Component;
    // Where the component's "object" stands, for reporting a failure in its Loaded.
    int Line;
  };

  void ReadBody(TComponent* Instance, int Depth, int StartLine);
  void ReadChild(TComponent* Parent, int Depth);
  void ReadSetting(TComponent* Instance);
  TDescValue ReadValue(const std::string& Path);
  std::string ReadStringExpr();
  std::string ReadQualifiedName(const std::string& What);
  TDescToken ExpectIdent(const std::string& What);
  void Expect(char Symbol, const std::string& Context);

  void SetField(TComponent* Component, int Line);
  void Apply(TComponent* Instance, int Line, const std::string& Path, TDescValue& Value);
  void BindEvent(int Line, const std::string& Where, TObject* Target, const TPropInfo* Prop, const TDescValue& Value);
  void ResolveFixups();
  void EndLoading();
  TComponent* FindByName(const std::string& Name) const;
  // Runs a setter; what it throws becomes a read error naming the line and the property.
  template <class F>
  void Guard(int Line, const std::string& Where, F Fn);

  const TClassRegistry& FRegistry;
  TComponent* FRoot;
  const TResourceLookup& FResources;
  TDescriptionLexer FLex;
  // The root's name as the text gives it. It can differ from the root's own name when the root was
  // named beforehand, and both then stand for the root.
  std::string FRootName;
  std::vector<TCreated> FCreated;
  std::vector<TFixup> FFixups;
};

template <class F>
void TDescriptionReader::Guard(int Line, const std::string& Where, F Fn) {
  // An EDescriptionValue message reads on from Where as one sentence, so only a space joins them;
  // the text of other exceptions stands by itself after a colon. The more specific handler has to
  // come first to be reached.
  try {
    Fn();
  } catch (const EDescriptionValue& E) {
    DescriptionError(Line, Where + " " + E.what());
  } catch (const std::exception& E) {
    DescriptionError(Line, Where + ": " + E.what());
  }
}

void TDescriptionReader::Read() {
  // Both states are set before anything is read. A failure leaves csLoading on, since it is
  // cleared only in EndLoading at the very end.
  FRoot->SetState(csLoading, true);
  FRoot->SetState(csReading, true);
  const int Line = FLex.Peek().Line;
  // The root is entered first, so its Loaded runs before those of the components created below.
  FCreated.push_back({FRoot, Line});
  if (!FLex.Peek().IsWord("object"))
    DescriptionError(Line, "expected \"object\", found " + FLex.Peek().Describe());
  FLex.Take();
  // Kept before the body is read, because ReadChild refuses children of this name.
  FRootName = ExpectIdent("a component name after \"object\"").Text;
  Expect(':', "after the component name");
  TDescToken Class = ExpectIdent("a class name");

  bool Matches = false;
  // Walks from the root's actual class up through its ancestors, so a root of a derived class
  // accepts a description written for its base class.
  for (const TClassInfo* C = FRoot->ClassType(); C && !Matches; C = C->Parent) Matches = SameText(C->Name, Class.Text);
  if (!Matches)
    DescriptionError(Class.Line, "the description is of a " + DescQuote(Class.Text) + ", but it is read into a " + FRoot->ClassName());
  // A root that already has a name keeps it; the name in the text then serves only as a second way
  // to refer to it.
  if (FRoot->Name().empty()) {
    try {
      FRoot->SetName(FRootName);
    } catch (const std::exception& E) {
      DescriptionError(Line, E.what());
    }
  }

  ReadBody(FRoot, 1, Line);
  if (FLex.Peek().Kind != dtEnd)
    DescriptionError(FLex.Peek().Line, "expected the end of the text after the \"end\" of " + FRootName + ", found " + FLex.Peek().Describe());
  // References are set before loading ends, so a Loaded method can already use them.
  ResolveFixups();
  EndLoading();
}

void TDescriptionReader::ReadBody(TComponent* Instance, int Depth, int StartLine) {
  for (;;) {
    // This refers to the lexer's current token and shows the next one after a Take, so it is
    // tested before anything is consumed.
    const TDescToken& Token = FLex.Peek();
    if (Token.Kind == dtEnd)
      DescriptionError(Token.Line, "the text ends before the \"end\" of " + Instance->Name() + " (line " + std::to_string(StartLine) + ")");
    if (Token.IsWord("end")) {
      FLex.Take();
      // Reading ends at the component's own "end", while csLoading stays on until the whole
      // description has been read.
      Instance->SetState(csReading, false);
      return;
    }
    // The words "object" and "end" are tested ahead of plain identifiers, so a setting cannot
    // start with either of them.
    if (Token.IsWord("object")) ReadChild(Instance, Depth + 1);
    else if (Token.Kind == dtIdent) ReadSetting(Instance);
    else DescriptionError(Token.Line, "expected a property name, \"object\" or \"end\", found " + Token.Describe());
  }
}

void TDescriptionReader::ReadChild(TComponent* Parent, int Depth) {
  const int Line = FLex.Take().Line;  // "object"
  // Limits the recursion between ReadBody and ReadChild. The root counts as depth 1, so with a
  // maximum of 64 there can be 63 levels of objects below it.
  if (Depth > MaxDescriptionDepth)
    DescriptionError(Line, "objects are nested more than " + std::to_string(MaxDescriptionDepth) + " deep");
  const std::string Name = ExpectIdent("a component name after \"object\"").Text;
  Expect(':', "after the component name");
  const TDescToken Class = ExpectIdent("a class name");

  const TClassInfoEntry* Entry = FRegistry.FindClass(Class.Text);
  if (!Entry) DescriptionError(Class.Line, "unknown class " + DescQuote(Class.Text));
  if (!Entry->Factory()) DescriptionError(Class.Line, DescQuote(Class.Text) + " cannot be created from a description");
  // The root owns the components at every depth, so a name must be unique in the whole
  // description, not just within its parent.
  if (SameText(Name, FRootName) || SameText(Name, FRoot->Name()) || FRoot->FindComponent(Name))
    DescriptionError(Line, "a component named " + Name + " already exists");

  TComponent* Child = nullptr;
  try {
    // The root is passed as owner; Parent comes in only at AddChild.
    Child = Entry->Factory()(FRoot);
  } catch (const std::exception& E) {
    DescriptionError(Line, "cannot create " + Name + ": " + E.what());
  }
  if (!Child) DescriptionError(Line, "cannot create " + Name + ": the class gave no component");
  // A factory may return a component with another owner or none. Taking it over lets FindComponent
  // see it and makes the root free it.
  if (Child->Owner() != FRoot) FRoot->InsertComponent(Child);
  Child->SetState(csLoading, true);
  Child->SetState(csReading, true);
  FCreated.push_back({Child, Line});
  try {
    Child->SetName(Name);
  } catch (const std::exception& E) {
    DescriptionError(Line, E.what());
  }
  // The root's field is filled before the nesting rule and the child's settings run, so code
  // called by them finds it set.
  SetField(Child, Line);
  try {
    // The child joins its parent before its body is read, so its settings are applied with the
    // nesting already in place.
    FRegistry.AddChild(Parent, Child);
  } catch (const std::exception& E) {
    DescriptionError(Line, E.what());
  }
  ReadBody(Child, Depth, Line);
}

void TDescriptionReader::SetField(TComponent* Component, int Line) {
  const TFieldInfo* Field = FRegistry.FindField(FRoot->ClassType(), Component->Name());
  // A component needs no matching field; it can still be found by name.
  if (!Field) return;
  Guard(Line, "field " + Field->Name + " of " + FRoot->ClassName(), [&] { Field->Set(FRoot, Component); });
}

void TDescriptionReader::ReadSetting(TComponent* Instance) {
  // Taken before the value is read, so a message points at the property name even when the value
  // runs over several lines.
  const int Line = FLex.Peek().Line;
  const std::string Path = ReadQualifiedName("a property name");
  Expect('=', "after " + Path);
  TDescValue Value = ReadValue(Path);
  Apply(Instance, Line, Path, Value);
}

std::string TDescriptionReader::ReadQualifiedName(const std::string& What) {
  std::string Result = ExpectIdent(What).Text;
  // The lexer drops the space between tokens, so "Font . Name" gives the same path as "Font.Name".
  while (FLex.Peek().Is('.')) {
    FLex.Take();
    Result += '.';
    Result += ExpectIdent("a name after \".\"").Text;
  }
  return Result;
}

TDescValue TDescriptionReader::ReadValue(const std::string& Path) {
  TDescValue Value;
  const TDescToken& Token = FLex.Peek();
  switch (Token.Kind) {
    case dtInteger:
      Value.Kind = dvInteger;
      // The number is copied before Take, because Token then already shows what follows.
      Value.Integer = Token.Integer;
      Value.Text = FLex.Take().Text;
      return Value;
    case dtFloat:
      Value.Kind = dvFloat;
      Value.Float = Token.Float;
      Value.Text = FLex.Take().Text;
      return Value;
    case dtString:
      Value.Kind = dvString;
      Value.Text = ReadStringExpr();
      return Value;
    case dtIdent:
      if (Token.IsWord("resource")) {
        FLex.Take();
        if (FLex.Peek().Kind == dtString) {
          Value.Kind = dvResource;
          Value.Text = ReadStringExpr();
        } else {
          // Not followed by a name: an identifier that happens to read "resource".
          Value.Kind = dvIdent;
          Value.Text = "resource";
          while (FLex.Peek().Is('.')) {
            FLex.Take();
            Value.Text += "." + ExpectIdent("a name after \".\"").Text;
          }
        }
        return Value;
      }
      Value.Kind = dvIdent;
      Value.Text = ReadQualifiedName("a value");
      return Value;
    case dtSymbol:
      if (Token.Is('[')) {
        FLex.Take();
        Value.Kind = dvSet;
        // An empty set is accepted, but after a comma an element must follow: [a, b] passes and
        // [a, ] does not.
        if (FLex.Peek().Is(']')) {
          FLex.Take();
          return Value;
        }
        for (;;) {
          Value.Items.push_back(ExpectIdent("an element of the set").Text);
          if (FLex.Peek().Is(']')) {
            FLex.Take();
            return Value;
          }
          if (!FLex.Peek().Is(','))
            DescriptionError(FLex.Peek().Line, "expected \",\" or \"]\" in the set, found " + FLex.Peek().Describe());
          FLex.Take();
        }
      }
      if (Token.Is('(')) {
        FLex.Take();
        Value.Kind = dvList;
        // Items stand side by side without commas: ( 'a' 'b' ) gives two items, while ( 'a' + 'b'
        // ) gives the single item ab.
        for (;;) {
          if (FLex.Peek().Is(')')) {
            FLex.Take();
            return Value;
          }
          if (FLex.Peek().Kind != dtString)
            DescriptionError(FLex.Peek().Line, "expected a string or \")\" in the list, found " + FLex.Peek().Describe());
          Value.Items.push_back(ReadStringExpr());
        }
      }
      break;
    case dtEnd: break;
  }
  // Reached only when nothing has been taken, so Token is still the one that does not fit.
  DescriptionError(Token.Line, "expected a value for " + Path + ", found " + Token.Describe());
}

std::string TDescriptionReader::ReadStringExpr() {
  // The caller has checked that the current token is a string.
  std::string Result = FLex.Take().Text;
  while (FLex.Peek().Is('+')) {
    FLex.Take();
    if (FLex.Peek().Kind != dtString)
      DescriptionError(FLex.Peek().Line, "expected a string after \"+\", found " + FLex.Peek().Describe());
    Result += FLex.Take().Text;
  }
  return Result;
}

TDescToken TDescriptionReader::ExpectIdent(const std::string& What) {
  if (FLex.Peek().Kind != dtIdent)
    DescriptionError(FLex.Peek().Line, "expected " + What + ", found " + FLex.Peek().Describe());
  return FLex.Take();
}

void TDescriptionReader::Expect(char Symbol, const std::string& Context) {
  if (!FLex.Peek().Is(Symbol))
    DescriptionError(FLex.Peek().Line, std::string("expected \"") + Symbol + "\" " + Context + ", found " + FLex.Peek().Describe());
  FLex.Take();
}

void TDescriptionReader::Apply(TComponent* Instance, int Line, const std::string& Path, TDescValue& Value) {
  const std::string Where = Path + " of " + Instance->Name();
  // A dotted name is first looked up whole (a property registered as "Constraints.MinWidth"),
  // then as a sub-object followed by a property of it, as many times as there are dots.
  TObject* Target = Instance;
  std::string_view Rest = Path;
  const TPropInfo* Prop = nullptr;
  for (;;) {
    // For "Font.Name" with no property of that full name, Font is looked up as a sub-object,
    // Target becomes that object and Rest becomes "Name" for the next round. Each lookup goes by
    // the actual class of Target.
    Prop = FRegistry.FindProperty(Target->ClassType(), Rest);
    if (Prop) break;
    size_t Dot = Rest.find('.');
    if (Dot == std::string_view::npos) break;
    const TPropInfo* Sub = FRegistry.FindProperty(Target->ClassType(), Rest.substr(0, Dot));
    // Leaving with no Prop leads to the unknown property error below, which quotes the whole path.
    if (!Sub || Sub->Kind != pkSubObject) break;
    TObject* Next = nullptr;
    Guard(Line, Where, [&] { Next = Sub->SubObject(Target); });
    if (!Next) DescriptionError(Line, Where + ": " + Instance->Name() + " has no " + std::string(Rest.substr(0, Dot)));
    Target = Next;
    Rest = Rest.substr(Dot + 1);
  }
  if (!Prop) DescriptionError(Line, "unknown property \"" + Path + "\" of " + Instance->ClassName());

  switch (Prop->Kind) {
    case pkValue:
      if (Value.Kind == dvResource) {
        std::pair<const uint8_t*, size_t> Bytes{nullptr, 0};
        // The bytes are looked up only for a property that takes a plain value. Without a lookup
        // function the pointer stays null and the resource counts as not found.
        if (FResources) Guard(Line, "resource \"" + DescQuote(Value.Text) + "\"", [&] { Bytes = FResources(Value.Text); });
        if (!Bytes.first) DescriptionError(Line, "resource \"" + DescQuote(Value.Text) + "\" not found");
        Value.Data = Bytes.first;
        Value.Size = Bytes.second;
      }
      Guard(Line, Where, [&] { Prop->Write(Target, Value, FRegistry); });
      return;
    case pkReference:
      if (Value.Kind != dvIdent) DescriptionError(Line, Where + " expects a component name, not " + Value.Describe());
      // The named component may come later in the text, so its existence and class are checked in
      // ResolveFixups. The word nil is an identifier too and passes here.
      FFixups.push_back({Line, Target, Prop, Where, Value.Text});
      return;
    case pkEvent:
      BindEvent(Line, Where, Target, Prop, Value);
      return;
    case pkSubObject:
      DescriptionError(Line, Where + " is an object: set its properties by name (" + Path + ".Name = ...)");
  }
}

void TDescriptionReader::BindEvent(int Line, const std::string& Where, TObject* Target, const TPropInfo* Prop, const TDescValue& Value) {
  if (Value.Kind != dvIdent) DescriptionError(Line, Where + " expects a method name, not " + Value.Describe());
  std::any Closure;  // stays empty for nil, which clears the event
  if (!SameText(Value.Text, "nil")) {
    // Handlers are sought in the root's class and bound to the root, even when the event belongs
    // to a nested component.
    const TMethodInfo* Method = FRegistry.FindMethod(FRoot->ClassType(), Value.Text);
    if (!Method) DescriptionError(Line, "unknown method \"" + DescQuote(Value.Text) + "\" of " + FRoot->ClassName());
    // The closure travels as std::any, so the types are compared here before it reaches
    // WriteEvent.
    if (Method->Type != Prop->EventType)
      DescriptionError(Line, "method " + Method->Name + " of " + FRoot->ClassName() + " does not fit the event " + Where);
    Guard(Line, Where, [&] { Closure = Method->Bind(FRoot); });
  }
  Guard(Line, Where, [&] { Prop->WriteEvent(Target, std::move(Closure)); });
}

TComponent* TDescriptionReader::FindByName(const std::string& Name) const {
  // The root is not in its own component list, so its names are compared separately.
  if (SameText(Name, FRootName) || SameText(Name, FRoot->Name())) return FRoot;
  return FRoot->FindComponent(Name);
}

void TDescriptionReader::ResolveFixups() {
  for (const TFixup& Fixup : FFixups) {
    TComponent* Found = nullptr;
    if (!SameText(Fixup.Name, "nil")) {
      Found = FindByName(Fixup.Name);
      if (!Found) DescriptionError(Fixup.Line, Fixup.Where + " refers to " + DescQuote(Fixup.Name) + ", which does not exist");
      if (!Found->InheritsFrom(Fixup.Prop->RefClass))
        DescriptionError(Fixup.Line, Fixup.Where + " must name a " + Fixup.Prop->RefClass->Name + ", but " + Found->Name() +
                                         " is a " + Found->ClassName());
    }
    // For nil, Found is still null and the reference is written as null, without the class check.
    Guard(Fixup.Line, Fixup.Where, [&] { Fixup.Prop->WriteRef(Fixup.Target, Found); });
  }
}

void TDescriptionReader::EndLoading() {
  // Every component ends loading even when one's Loaded fails; the first failure is reported.
  std::optional<std::pair<int, std::string>> Failure;
  // While one component's Loaded runs, those created after it have not been through EndLoading
  // yet.
  for (const TCreated& Created : FCreated) {
    try {
      Created.Component->EndLoading();
    } catch (const std::exception& E) {
      if (!Failure) Failure.emplace(Created.Line, "Loaded of " + Created.Component->Name() + ": " + E.what());
    }
  }
  if (Failure) DescriptionError(Failure->first, Failure->second);
}

}  // namespace

void ReadDescription(const TClassRegistry& Registry, TComponent* Root, std::string_view Text, const TResourceLookup& Resources) {
  if (!Root) throw EReadError("Description: there is no component to read it into");
  // A text of exactly 1048576 bytes is still accepted.
  if (Text.size() > MaxDescriptionSize)
    throw EReadError("Description: the text is " + std::to_string(Text.size()) + " bytes long, more than the " +
                     std::to_string(MaxDescriptionSize) + " allowed");
  // The lexer reads its first token during construction, so a fault there is thrown before the
  // root is changed.
  TDescriptionReader Reader(Registry, Root, Text, Resources);
  Reader.Read();
}
