// TClassRegistry: what a description may name. It knows the classes a description may create,
// the published properties of every class (a property registered for TControl applies to every
// class derived from it), how a class holds the components nested in it, and the fields and
// methods of the classes a description is read into. The program builds one at start and hands it
// to ReadDescription; nothing here is global.
#pragma once
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/core/Component.h"
#include "toolkit/core/DescriptionValue.h"
#include "toolkit/core/Strings.h"

class TClassRegistry;

enum TPropKind { pkValue, pkReference, pkEvent, pkSubObject };

// One published property. Target is the object the property belongs to: a component, or a
// sub-object of one (a control's Font).
struct TPropInfo {
  std::string Name;
  TPropKind Kind = pkValue;
  // pkValue: converts the value and calls the setter while the description is read.
  std::function<void(TObject* Target, const TDescValue& Value, const TClassRegistry& Registry)> Write;
  // pkReference: the class the named component must be of, and the writer, which runs once every
  // component exists. A null Value clears the reference.
  const TClassInfo* RefClass = nullptr;
  std::function<void(TObject* Target, TComponent* Value)> WriteRef;
  // pkEvent: the closure type the event holds (a std::function), and the writer given a closure
  // of exactly that type in a std::any; an empty std::any clears the event.
  std::type_index EventType = typeid(void);
  std::function<void(TObject* Target, std::any Closure)> WriteEvent;
  // pkSubObject: the class of the sub-object and the way to reach it.
  const TClassInfo* SubClass = nullptr;
  std::function<TObject*(TObject* Target)> SubObject;
};

// A published field of a root class: set to the component of its name once that is created.
struct TFieldInfo {
  std::string Name;
  const TClassInfo* Type = nullptr;
  std::function<void(TObject* Root, TComponent* Value)> Set;
};

// A published method of a root class, which events of the components may name.
struct TMethodInfo {
  std::string Name;
  std::type_index Type = typeid(void);  // the closure type it binds to
  std::function<std::any(TObject* Root)> Bind;
};

using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;
// Takes Child into Parent in the class's own way; false when the rule does not apply, so that
// the rules of the parent's ancestors are asked next.
using TChildRule = std::function<bool(TComponent* Parent, TComponent* Child)>;

// What the registry knows of one class.
class TClassInfoEntry {
 public:
  explicit TClassInfoEntry(const TClassInfo* Class) : FClass(Class) {}
  const TClassInfo* Class() const { return FClass; }

  // How to create the class; empty for classes that only publish properties.
  const TComponentFactory& Factory() const { return FFactory; }
  void SetFactory(TComponentFactory Factory) { FFactory = std::move(Factory); }
  void SetChildRule(TChildRule Rule) { FChildRule = std::move(Rule); }
  // Runs this class's rule for a component nested in Parent; false when it has none or the rule
  // does not take Child.
  bool AddChild(TComponent* Parent, TComponent* Child) const { return FChildRule && FChildRule(Parent, Child); }

  // Lookups in this class alone (names without regard to case).
  const TPropInfo* FindProperty(std::string_view Name) const;
  const TFieldInfo* FindField(std::string_view Name) const;
  const TMethodInfo* FindMethod(std::string_view Name) const;
  void AddProperty(TPropInfo Info);
  void AddField(TFieldInfo Info);
  void AddMethod(TMethodInfo Info);

  // A class that publishes only some of what its ancestors publish names those here; any other
  // inherited property is unknown for it and for classes derived from it. A dotted name
  // ("Constraints.MinWidth", "Font.Name") counts as published when its first part is.
  void PublishInherited(const std::vector<std::string>& Names);
  bool RestrictsInherited() const { return FRestrictsInherited; }
  bool PublishesInherited(std::string_view Name) const;

 private:
  const TClassInfo* FClass;
  TComponentFactory FFactory;
  TChildRule FChildRule;
  std::unordered_map<std::string, TPropInfo> FProperties;  // keys in lower case
  std::unordered_map<std::string, TFieldInfo> FFields;
  std::unordered_map<std::string, TMethodInfo> FMethods;
  bool FRestrictsInherited = false;
  std::set<std::string> FInheritedPublished;  // keys in lower case
};

namespace DescDetail {

template <class>
inline constexpr bool AlwaysFalse = false;

// The object a property was registered for; a mismatch means a class chain that does not follow
// the C++ classes, which is reported instead of trusted.
template <class C>
C* As(TObject* Target) {
  C* Result = dynamic_cast<C*>(Target);
  if (!Result) throw EReadError("a property of " + std::string(C::StaticClass()->Name) + " was given a " + Target->ClassName());
  return Result;
}

template <class V>
V Convert(const TDescValue& Value) {
  if constexpr (std::is_same_v<V, bool>) {
    return DescBoolean(Value);
  } else if constexpr (std::is_integral_v<V>) {
    constexpr int64_t Min = std::is_signed_v<V> ? int64_t(std::numeric_limits<V>::min()) : 0;
    constexpr int64_t Max = uint64_t(std::numeric_limits<V>::max()) > uint64_t(std::numeric_limits<int64_t>::max())
                                ? std::numeric_limits<int64_t>::max()
                                : int64_t(std::numeric_limits<V>::max());
    return V(DescInteger(Value, Min, Max));
  } else if constexpr (std::is_floating_point_v<V>) {
    return V(DescFloat(Value));
  } else if constexpr (std::is_same_v<V, std::string>) {
    return DescString(Value);
  } else {
    static_assert(AlwaysFalse<V>, "Prop takes bool, integer, floating-point and string setters; use the other helpers for the rest");
  }
}

// The argument type of a one-argument setter given as a member function pointer.
template <class F>
struct SetterArg {};
template <class O, class V>
struct SetterArg<void (O::*)(V)> { using Type = V; };

// The value type of a property: given explicitly, or taken from the setter.
template <class V, class F>
struct ValueArg { using Type = V; };
template <class F>
struct ValueArg<void, F> { using Type = std::remove_cvref_t<typename SetterArg<F>::Type>; };

// The class a reference names: given explicitly, or taken from the setter's pointer argument.
template <class R, class F>
struct RefArg { using Type = R; };
template <class F>
struct RefArg<void, F> { using Type = std::remove_pointer_t<typename ValueArg<void, F>::Type>; };

template <class E>
TIdentTable ToIdentTable(const std::vector<std::pair<std::string, E>>& Names) {
  TIdentTable Result;
  Result.reserve(Names.size());
  for (const auto& [Name, Value] : Names) Result.emplace_back(Name, int(Value));
  return Result;
}

}  // namespace DescDetail

class TClassRegistry {
 public:
  TClassRegistry();
  ~TClassRegistry();
  TClassRegistry(const TClassRegistry&) = delete;
  TClassRegistry& operator=(const TClassRegistry&) = delete;

  // Makes the class creatable by Name ("TBoardImage"); the factory is given the owner.
  template <class T>
  TClassInfoEntry& RegisterClass(const std::string& Name, TComponentFactory Factory) {
    static_assert(std::is_base_of_v<TComponent, T>, "only components are created from a description");
    TClassInfoEntry& Result = Entry(T::StaticClass());
    Result.SetFactory(std::move(Factory));
    AddClassName(Name, &Result);
    return Result;
  }
  // The same by the class's own name, created with new T(Owner).
  template <class T>
  TClassInfoEntry& RegisterClass() {
    return RegisterClass<T>(T::StaticClass()->Name, [](TComponent* Owner) -> TComponent* { return new T(Owner); });
  }

  // The entry of a class, added when missing.
  TClassInfoEntry& Entry(const TClassInfo* Class);
  const TClassInfoEntry* FindEntry(const TClassInfo* Class) const;
  // The class registered under Name, or null.
  const TClassInfoEntry* FindClass(std::string_view Name) const;

  // Lookups along the class chain, the class itself first. A property of an ancestor is found
  // only when the classes in between publish it (TClassInfoEntry::PublishInherited).
  const TPropInfo* FindProperty(const TClassInfo* Class, std::string_view Name) const;
  const TFieldInfo* FindField(const TClassInfo* Class, std::string_view Name) const;
  const TMethodInfo* FindMethod(const TClassInfo* Class, std::string_view Name) const;

  // Hands Child, nested in Parent in a description, to the first rule along Parent's class chain
  // that takes it. Throws EReadError "Panel1: TPanel cannot hold Item1: TMenuItem" when none does.
  void AddChild(TComponent* Parent, TComponent* Child) const;

  // Named colours ("clWhite") that colour properties accept besides numbers.
  void AddColor(const std::string& Name, int32_t Value);
  bool FindColor(std::string_view Name, int32_t& Value) const;

  // The nesting rule of class C: Fn(C* Parent, TComponent* Child) -> bool.
  template <class C, class F>
  void ChildRule(F Fn) {
    Entry(C::StaticClass()).SetChildRule([Fn](TComponent* Parent, TComponent* Child) -> bool {
      C* Typed = dynamic_cast<C*>(Parent);
      return Typed && Fn(Typed, Child);
    });
  }

  // A bool, integer, floating-point or string property: Prop<TControl>("Left", &TControl::SetLeft),
  // or with a callable and the value type: Prop<TControl, int>("Constraints.MinWidth", Fn).
  // A name with a dot is a property of its own; it takes precedence over a sub-object's property.
  template <class C, class V = void, class F>
  void Prop(std::string Name, F Setter) {
    using T = typename DescDetail::ValueArg<V, F>::Type;
    AddValue<C>(std::move(Name), [Setter](C* Target, const TDescValue& Value, const TClassRegistry&) {
      std::invoke(Setter, Target, DescDetail::Convert<T>(Value));
    });
  }

  // An enumeration: EnumProp<TControl, TAlign>("Align", &TControl::SetAlign, {{"alNone", alNone}, ...}).
  template <class C, class E, class F>
  void EnumProp(std::string Name, F Setter, const std::vector<std::pair<std::string, E>>& Names) {
    AddValue<C>(std::move(Name), [Setter, Table = DescDetail::ToIdentTable(Names)](C* Target, const TDescValue& Value, const TClassRegistry&) {
      std::invoke(Setter, Target, E(DescEnum(Value, Table)));
    });
  }

  // A set of enumeration values "[akLeft, akTop]". The setter takes a std::set<E>, or a
  // std::vector<E> of the elements in the order written.
  template <class C, class E, class F>
  void SetProp(std::string Name, F Setter, const std::vector<std::pair<std::string, E>>& Names) {
    AddValue<C>(std::move(Name), [Setter, Table = DescDetail::ToIdentTable(Names)](C* Target, const TDescValue& Value, const TClassRegistry&) {
      std::vector<E> Elements;
      for (int Number : DescSet(Value, Table)) Elements.push_back(E(Number));
      if constexpr (std::is_invocable_v<F&, C*, const std::vector<E>&>)
        std::invoke(Setter, Target, Elements);
      else
        std::invoke(Setter, Target, std::set<E>(Elements.begin(), Elements.end()));
    });
  }

  // A colour: a named colour (clWhite) or a number ($00FF8000); the setter takes an int32_t.
  template <class C, class F>
  void ColorProp(std::string Name, F Setter) {
    AddValue<C>(std::move(Name), [Setter](C* Target, const TDescValue& Value, const TClassRegistry& Registry) {
      std::invoke(Setter, Target, Registry.ColorValue(Value));
    });
  }

  // A list of strings "( 'line' 'line' )": a setter taking const TStrings&, or a getter giving
  // the component's own TStrings, which is assigned the lines.
  template <class C, class F>
  void StringsProp(std::string Name, F Access) {
    AddValue<C>(std::move(Name), [Access](C* Target, const TDescValue& Value, const TClassRegistry&) {
      TStringList Lines;
      for (const std::string& Line : DescList(Value)) Lines.Add(Line);
      if constexpr (std::is_invocable_v<F&, C*, const TStrings&>)
        std::invoke(Access, Target, Lines);
      else
        std::invoke(Access, Target).Assign(Lines);
    });
  }

  // Bytes compiled into the program, "resource 'board.jpg'": Fn(C*, const uint8_t*, size_t).
  template <class C, class F>
  void ResourceProp(std::string Name, F Setter) {
    AddValue<C>(std::move(Name), [Setter](C* Target, const TDescValue& Value, const TClassRegistry&) {
      auto [Data, Size] = DescResource(Value);
      std::invoke(Setter, Target, Data, Size);
    });
  }

  // A reference to another component of the root, set once every component exists:
  // RefProp<TBoardImage, TBoardHighlight>("First", &TBoardImage::SetFirst).
  template <class C, class R = void, class F>
  void RefProp(std::string Name, F Setter) {
    using Ref = typename DescDetail::RefArg<R, F>::Type;
    static_assert(std::is_base_of_v<TComponent, Ref>, "a reference names a component");
    TPropInfo Info;
    Info.Name = std::move(Name);
    Info.Kind = pkReference;
    Info.RefClass = Ref::StaticClass();
    Info.WriteRef = [Setter](TObject* Target, TComponent* Value) {
      Ref* Typed = dynamic_cast<Ref*>(Value);
      if (Value && !Typed)
        throw EDescriptionValue("must name a " + std::string(Ref::StaticClass()->Name) + ", not a " + Value->ClassName());
      std::invoke(Setter, DescDetail::As<C>(Target), Typed);
    };
    Entry(C::StaticClass()).AddProperty(std::move(Info));
  }

  // An event bound to a method of the root: EventProp<TControl>("OnClick", &TControl::OnClick).
  template <class C, class Owner, class Sig>
  void EventProp(std::string Name, std::function<Sig> Owner::*Member) {
    static_assert(std::is_base_of_v<Owner, C>);
    TPropInfo Info;
    Info.Name = std::move(Name);
    Info.Kind = pkEvent;
    Info.EventType = typeid(std::function<Sig>);
    Info.WriteEvent = [Member](TObject* Target, std::any Closure) {
      C* Typed = DescDetail::As<C>(Target);
      if (!Closure.has_value()) Typed->*Member = nullptr;
      else Typed->*Member = std::any_cast<std::function<Sig>>(std::move(Closure));
    };
    Entry(C::StaticClass()).AddProperty(std::move(Info));
  }

  // An object inside the component whose properties a dotted name sets ("Font.Name"):
  // Get(C*) gives a reference or a pointer to it.
  template <class C, class F>
  void SubObject(std::string Name, F Get) {
    using Result = std::invoke_result_t<F&, C*>;
    using S = std::remove_cvref_t<std::remove_pointer_t<std::remove_reference_t<Result>>>;
    static_assert(std::is_base_of_v<TObject, S>, "a sub-object is a TObject with its own class");
    TPropInfo Info;
    Info.Name = std::move(Name);
    Info.Kind = pkSubObject;
    Info.SubClass = S::StaticClass();
    Info.SubObject = [Get](TObject* Target) -> TObject* {
      if constexpr (std::is_pointer_v<Result>) return std::invoke(Get, DescDetail::As<C>(Target));
      else return &std::invoke(Get, DescDetail::As<C>(Target));
    };
    Entry(C::StaticClass()).AddProperty(std::move(Info));
  }

  // A field of root class C set to the component of that name:
  // RegisterField<TMainForm>("BoardImage1", &TMainForm::BoardImage1).
  template <class C, class T, class Owner>
  void RegisterField(std::string Name, T* Owner::*Member) {
    static_assert(std::is_base_of_v<Owner, C> && std::is_base_of_v<TComponent, T>);
    TFieldInfo Info;
    Info.Name = std::move(Name);
    Info.Type = T::StaticClass();
    Info.Set = [Member](TObject* Root, TComponent* Value) {
      T* Typed = dynamic_cast<T*>(Value);
      if (Value && !Typed) throw EDescriptionValue("is a " + std::string(T::StaticClass()->Name) + ", not a " + Value->ClassName());
      DescDetail::As<C>(Root)->*Member = Typed;
    };
    Entry(C::StaticClass()).AddField(std::move(Info));
  }

  // A method of root class C that events may name: RegisterMethod<TMainForm>("FormCreate",
  // &TMainForm::FormCreate). It fits the events whose closure has the method's signature.
  template <class C, class Owner, class R, class... A>
  void RegisterMethod(std::string Name, R (Owner::*Method)(A...)) {
    static_assert(std::is_base_of_v<Owner, C>);
    TMethodInfo Info;
    Info.Name = std::move(Name);
    Info.Type = typeid(std::function<R(A...)>);
    Info.Bind = [Method](TObject* Root) -> std::any {
      Owner* Object = DescDetail::As<C>(Root);
      return std::function<R(A...)>([Object, Method](A... Args) -> R { return (Object->*Method)(std::forward<A>(Args)...); });
    };
    Entry(C::StaticClass()).AddMethod(std::move(Info));
  }

  // The number a colour value stands for; throws EDescriptionValue for anything else.
  int32_t ColorValue(const TDescValue& Value) const;

 private:
  template <class C, class W>
  void AddValue(std::string Name, W Write) {
    static_assert(std::is_base_of_v<TObject, C>);
    TPropInfo Info;
    Info.Name = std::move(Name);
    Info.Write = [Write](TObject* Target, const TDescValue& Value, const TClassRegistry& Registry) {
      Write(DescDetail::As<C>(Target), Value, Registry);
    };
    Entry(C::StaticClass()).AddProperty(std::move(Info));
  }
  void AddClassName(const std::string& Name, TClassInfoEntry* Entry);

  std::unordered_map<const TClassInfo*, std::unique_ptr<TClassInfoEntry>> FEntries;
  std::unordered_map<std::string, TClassInfoEntry*> FNames;  // keys in lower case
  std::unordered_map<std::string, int32_t> FColors;          // keys in lower case
};
