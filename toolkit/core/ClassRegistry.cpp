/*
 * Keeps what a description may name in one entry per class, and answers lookups by folding the
 * name to lower case and walking from a class up through its Parent links. The first class on that
 * walk that has the name wins, so a derived class overrides its ancestors. Classes on the chain
 * without an entry are skipped. Properties alone are also subject to the restrictions set by
 * PublishInherited. Lookups return null or false when nothing matches, while AddChild and
 * ColorValue throw.
 */
#include "toolkit/core/ClassRegistry.h"

namespace {

// Names are identifiers compared without regard to ASCII case; the maps keep them in lower case.
std::string Key(std::string_view Name) {
  std::string Result(Name);
  for (char& C : Result)
    if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
  return Result;
}

template <class Map>
const typename Map::mapped_type* FindIn(const Map& Items, std::string_view Name) {
  // The pointer returned leads into the map itself; adding the same name again later overwrites
  // what it points to.
  auto It = Items.find(Key(Name));
  return It == Items.end() ? nullptr : &It->second;
}

}  // namespace

const TPropInfo* TClassInfoEntry::FindProperty(std::string_view Name) const { return FindIn(FProperties, Name); }
const TFieldInfo* TClassInfoEntry::FindField(std::string_view Name) const { return FindIn(FFields, Name); }
const TMethodInfo* TClassInfoEntry::FindMethod(std::string_view Name) const { return FindIn(FMethods, Name); }

void TClassInfoEntry::AddProperty(TPropInfo Info) {
  // The key is taken first because the next line moves Info, and its Name with it.
  std::string K = Key(Info.Name);
  FProperties.insert_or_assign(std::move(K), std::move(Info));
}

void TClassInfoEntry::AddField(TFieldInfo Info) {
  std::string K = Key(Info.Name);
  FFields.insert_or_assign(std::move(K), std::move(Info));
}

void TClassInfoEntry::AddMethod(TMethodInfo Info) {
  std::string K = Key(Info.Name);
  FMethods.insert_or_assign(std::move(K), std::move(Info));
}

void TClassInfoEntry::PublishInherited(const std::vector<std::string>& Names) {
  // Set even when Names is empty, which then hides everything inherited. Further calls add to the
  // names already listed.
  FRestrictsInherited = true;
  for (const std::string& Name : Names) FInheritedPublished.insert(Key(Name));
}

bool TClassInfoEntry::PublishesInherited(std::string_view Name) const {
  if (!FRestrictsInherited || FInheritedPublished.count(Key(Name))) return true;
  // With only "Font" listed, "Font.Name" is cut at its first dot and passes. With only "Font.Name"
  // listed, "Font" itself stays hidden.
  const size_t Dot = Name.find('.');
  return Dot != std::string_view::npos && FInheritedPublished.count(Key(Name.substr(0, Dot)));
}

TClassRegistry::TClassRegistry() = default;
TClassRegistry::~TClassRegistry() = default;

TClassInfoEntry& TClassRegistry::Entry(const TClassInfo* Class) {
  // Entries sit behind unique_ptr, so their addresses survive a rehash of the map; FNames keeps
  // plain pointers to them.
  auto& Slot = FEntries[Class];
  if (!Slot) Slot = std::make_unique<TClassInfoEntry>(Class);
  return *Slot;
}

const TClassInfoEntry* TClassRegistry::FindEntry(const TClassInfo* Class) const {
  auto It = FEntries.find(Class);
  return It == FEntries.end() ? nullptr : It->second.get();
}

void TClassRegistry::AddClassName(const std::string& Name, TClassInfoEntry* Entry) { FNames[Key(Name)] = Entry; }

const TClassInfoEntry* TClassRegistry::FindClass(std::string_view Name) const {
  auto It = FNames.find(Key(Name));
  return It == FNames.end() ? nullptr : It->second;
}

const TPropInfo* TClassRegistry::FindProperty(const TClassInfo* Class, std::string_view Name) const {
  // Every class from Class up to the one that has the property must publish it: a restriction
  // anywhere below hides it.
  bool Hidden = false;
  for (const TClassInfo* C = Class; C; C = C->Parent) {
    const TClassInfoEntry* E = FindEntry(C);
    if (!E) continue;
    // The class's own property is tested before its restriction, so a class never hides what it
    // registers itself. If a class lists only "Left" and its parent registers "Top", Hidden is set
    // at the class and the parent's match then gives null.
    if (const TPropInfo* P = E->FindProperty(Name)) return Hidden ? nullptr : P;
    if (!E->PublishesInherited(Name)) Hidden = true;
  }
  return nullptr;
}

const TFieldInfo* TClassRegistry::FindField(const TClassInfo* Class, std::string_view Name) const {
  for (const TClassInfo* C = Class; C; C = C->Parent)
    if (const TClassInfoEntry* E = FindEntry(C))
      if (const TFieldInfo* F = E->FindField(Name)) return F;
  return nullptr;
}

const TMethodInfo* TClassRegistry::FindMethod(const TClassInfo* Class, std::string_view Name) const {
  for (const TClassInfo* C = Class; C; C = C->Parent)
    if (const TClassInfoEntry* E = FindEntry(C))
      if (const TMethodInfo* M = E->FindMethod(Name)) return M;
  return nullptr;
}

void TClassRegistry::AddChild(TComponent* Parent, TComponent* Child) const {
  // A rule that returns false passes Child on to the next ancestor's rule.
  for (const TClassInfo* C = Parent->ClassType(); C; C = C->Parent)
    if (const TClassInfoEntry* E = FindEntry(C))
      if (E->AddChild(Parent, Child)) return;
  throw EReadError(Parent->Name() + ": " + Parent->ClassName() + " cannot hold " + Child->Name() + ": " + Child->ClassName());
}

void TClassRegistry::AddColor(const std::string& Name, int32_t Value) { FColors[Key(Name)] = Value; }

bool TClassRegistry::FindColor(std::string_view Name, int32_t& Value) const {
  auto It = FColors.find(Key(Name));
  if (It == FColors.end()) return false;
  Value = It->second;
  return true;
}

int32_t TClassRegistry::ColorValue(const TDescValue& Value) const {
  if (Value.Kind == dvIdent) {
    int32_t Result = 0;
    if (FindColor(Value.Text, Result)) return Result;
    throw EDescriptionValue("has no colour \"" + DescQuote(Value.Text) + "\"");
  }
  if (Value.Kind == dvInteger) {
    // Colours are written as signed or as unsigned 32-bit numbers ($80000005); both mean the same bits.
    int64_t Number = DescInteger(Value, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max());
    // $80000005 arrives as 2147483653 and becomes -2147483643, the same result as writing that
    // negative number.
    return int32_t(uint32_t(Number));
  }
  throw EDescriptionValue("expects a colour, not " + Value.Describe());
}
