// TObject: the root of every class of the toolkit. Each class knows its own class name and its
// ancestors, because the program recognises parents, siblings and senders by the name of their
// exact class ("TBoardImage"), and in one place by class including descendants.
#pragma once
#include <memory>
#include <string>

struct TClassInfo {
  const char* Name;
  const TClassInfo* Parent;
  bool InheritsFrom(const TClassInfo* Other) const {
    for (const TClassInfo* C = this; C; C = C->Parent)
      if (C == Other) return true;
    return false;
  }
};

// Declares the class information of a class derived from TObject. Place it in the public part.
#define T_CLASS(ClassName_, Parent_)                                              \
  static const TClassInfo* StaticClass() {                                       \
    static const TClassInfo Info{#ClassName_, Parent_::StaticClass()};           \
    return &Info;                                                                \
  }                                                                              \
  const TClassInfo* ClassType() const override { return StaticClass(); }

// Compares two names as the platform compares identifiers: ASCII letters without regard to case.
bool SameText(const std::string& A, const std::string& B);

class TObject {
 public:
  TObject();
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  static const TClassInfo* StaticClass() {
    static const TClassInfo Info{"TObject", nullptr};
    return &Info;
  }
  virtual const TClassInfo* ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType()->Name; }
  // True when the exact class of this object is called Name (letter case ignored);
  // a class derived from it does not count.
  bool ClassNameIs(const std::string& Name) const { return SameText(ClassType()->Name, Name); }
  bool InheritsFrom(const TClassInfo* Class) const { return ClassType()->InheritsFrom(Class); }
  template <class T> bool Is() const { return InheritsFrom(T::StaticClass()); }

  // A token that expires when the object is destroyed: lets code that runs callbacks notice
  // that the object it is working on went away inside one of them.
  std::weak_ptr<void> AliveToken() const { return FAlive; }

 private:
  std::shared_ptr<void> FAlive;
};

// A reference that turns null once its object is destroyed.
template <class T>
class TWeakRef {
 public:
  TWeakRef() = default;
  TWeakRef(T* Object) { Assign(Object); }
  TWeakRef& operator=(T* Object) { Assign(Object); return *this; }
  T* Get() const { return FToken.expired() ? nullptr : FObject; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }

 private:
  void Assign(T* Object) {
    FObject = Object;
    FToken = Object ? Object->AliveToken() : std::weak_ptr<void>();
  }
  T* FObject = nullptr;
  std::weak_ptr<void> FToken;
};

template <class T, class U> T* dynamic_as(U* Object) { return dynamic_cast<T*>(Object); }
