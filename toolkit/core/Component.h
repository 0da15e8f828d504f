// TComponent: ownership and names. An owner frees the components it owns when it goes;
// names are unique among the components of one owner, compared without regard to case.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "toolkit/core/Object.h"

enum TComponentStateFlag { csLoading, csDestroying, csReading };
using TComponentState = std::set<TComponentStateFlag>;

class TComponent : public TObject {
 public:
  T_CLASS(TComponent, TObject)
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  // Renames the component; throws EComponentError when the owner already holds another
  // component of that name (case ignored) or when the name is not a valid identifier.
  virtual void SetName(const std::string& NewName);

  int ComponentCount() const { return (int)FComponents.size(); }
  TComponent* Components(int Index) const { return FComponents.at(Index); }
  TComponent* FindComponent(const std::string& AName) const;
  void InsertComponent(TComponent* Component);
  void RemoveComponent(TComponent* Component);

  const TComponentState& ComponentState() const { return FComponentState; }
  bool InState(TComponentStateFlag Flag) const { return FComponentState.count(Flag) != 0; }
  void SetState(TComponentStateFlag Flag, bool On);
  // Marks the end of loading from a description: clears csLoading and calls Loaded.
  void EndLoading();
  virtual void Loaded() {}

  int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }

  // Free notification: this component is told, through Notification(Component, false), when
  // Component is destroyed, so a plain reference to a component it does not own never dangles.
  // Asking twice is asking once; whichever of the two goes first ends the arrangement.
  void FreeNotification(TComponent* Component);
  void RemoveFreeNotification(TComponent* Component);

 protected:
  // Told when a component of the owner is inserted or removed, and when one it refers to goes.
  virtual void Notification(TComponent*, bool /*Inserting*/) {}

 private:
  TComponent* FOwner = nullptr;
  // The components this one tells when it goes and those that tell it: each side of an
  // arrangement lists the other. Not owned.
  std::vector<TComponent*> FFreeNotifies;
  std::string FName;
  std::vector<TComponent*> FComponents;
  TComponentState FComponentState;
  int32_t FTag = 0;
};

// Is Name a valid component name: a letter or underscore, then letters, digits and underscores.
bool IsValidIdent(const std::string& Name);

// Prefix followed by the smallest whole number from 1 up for which Owner holds no component of
// that name (names compared without regard to case). With no owner the number is 1.
std::string UniqueComponentName(const TComponent* Owner, const std::string& Prefix);
