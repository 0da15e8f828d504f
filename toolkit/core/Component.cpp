/*
 * Keeps both sides of each link between components in step: an owner's list changes together with
 * the owned component's back pointer, and free-notification partners list each other. Construction
 * with an owner goes through InsertComponent. Destruction tells the partners, deletes the owned
 * components and only then leaves the owner. SetName checks a new name against the owner's list
 * through FindComponent.
 */
#include "toolkit/core/Component.h"

#include <algorithm>

#include "toolkit/core/Exceptions.h"

TComponent::TComponent(TComponent* AOwner) {
  // The derived part is not constructed yet and the name is still empty, so the owner's
  // Notification can treat the newcomer only as a plain TComponent.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Set first, because RemoveComponent looks at it to keep a component that is being destroyed
  // from notifying itself.
  FComponentState.insert(csDestroying);
  // Those that asked hear of it first, while what this component owns is still there.
  while (!FFreeNotifies.empty()) {
    TComponent* Other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    // The partner drops its entry before it is told, so its own destructor will not reach back to
    // this component.
    std::erase(Other->FFreeNotifies, this);
    Other->Notification(this, false);
  }
  // The platform frees owned components from the last to the first.
  while (!FComponents.empty()) {
    TComponent* Last = FComponents.back();
    FComponents.pop_back();
    // With no owner set, the destructor of Last does not call RemoveComponent on the list being
    // emptied here.
    Last->FOwner = nullptr;
    delete Last;
  }
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* Component) {
  // Inserting a component that this one already owns moves it to the end of the list.
  if (Component->FOwner) Component->FOwner->RemoveComponent(Component);
  FComponents.push_back(Component);
  Component->FOwner = this;
  Notification(Component, true);
}

void TComponent::RemoveComponent(TComponent* Component) {
  auto It = std::find(FComponents.begin(), FComponents.end(), Component);
  if (It == FComponents.end()) return;
  FComponents.erase(It);
  Component->FOwner = nullptr;
  if (!InState(csDestroying)) Notification(Component, false);
}

void TComponent::FreeNotification(TComponent* Component) {
  if (!Component || Component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), Component) == FFreeNotifies.end())
    FFreeNotifies.push_back(Component);
  if (std::find(Component->FFreeNotifies.begin(), Component->FFreeNotifies.end(), this) == Component->FFreeNotifies.end())
    Component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* Component) {
  if (!Component) return;
  std::erase(FFreeNotifies, Component);
  std::erase(Component->FFreeNotifies, this);
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  // Components without a name are never found, so several may share one owner.
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == FName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("\"" + NewName + "\" is not a valid component name");
  if (FOwner && !NewName.empty()) {
    // A change of case alone passes: going from ok to OK, the search finds this component itself.
    TComponent* Other = FOwner->FindComponent(NewName);
    if (Other && Other != this)
      throw EComponentError("A component named " + NewName + " already exists");
  }
  FName = NewName;
}

void TComponent::SetState(TComponentStateFlag Flag, bool On) {
  if (On) FComponentState.insert(Flag);
  else FComponentState.erase(Flag);
}

void TComponent::EndLoading() {
  FComponentState.erase(csLoading);
  FComponentState.erase(csReading);
  Loaded();
}

static bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
static bool IsDigit(char C) { return C >= '0' && C <= '9'; }

bool IsValidIdent(const std::string& Name) {
  if (Name.empty() || !(IsLetter(Name[0]) || Name[0] == '_')) return false;
  for (char C : Name)
    if (!(IsLetter(C) || IsDigit(C) || C == '_')) return false;
  return true;
}

std::string UniqueComponentName(const TComponent* Owner, const std::string& Prefix) {
  // With Button1 and Button3 present, the prefix Button gives Button2.
  for (int N = 1;; ++N) {
    std::string Candidate = Prefix + std::to_string(N);
    if (!Owner || !Owner->FindComponent(Candidate)) return Candidate;
  }
}
