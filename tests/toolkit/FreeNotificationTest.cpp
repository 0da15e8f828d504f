// Free notification: a component that keeps a plain reference to one it does not own asks to be
// told when that one goes, and hears it once, whichever of the two is destroyed first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/Component.h"

namespace {

// Keeps a reference to a component it does not own and notes every removal it hears of.
class TReferrer : public TComponent {
 public:
  T_CLASS(TReferrer, TComponent)
  using TComponent::TComponent;
  void Refer(TComponent* Target) {
    FTarget = Target;
    if (Target) FreeNotification(Target);
  }
  TComponent* Target() const { return FTarget; }
  std::vector<TComponent*> Removed;

 protected:
  void Notification(TComponent* Component, bool Inserting) override {
    if (Inserting) return;
    Removed.push_back(Component);
    if (Component == FTarget) FTarget = nullptr;
  }

 private:
  TComponent* FTarget = nullptr;
};

TEST(FreeNotification, TheReferenceIsClearedWhenTheTargetGoesAndHeardOfOnce) {
  TReferrer Referrer(nullptr);
  auto* Target = new TComponent(nullptr);
  Referrer.Refer(Target);
  Referrer.FreeNotification(Target);  // asking twice is asking once
  delete Target;
  EXPECT_EQ(Referrer.Target(), nullptr);
  EXPECT_EQ(Referrer.Removed, std::vector<TComponent*>{Target});
}

TEST(FreeNotification, EveryReferrerHearsAndAReferrerThatGoesFirstIsNotToldLater) {
  auto* Target = new TComponent(nullptr);
  TReferrer Stays(nullptr);
  auto Leaves = std::make_unique<TReferrer>(nullptr);
  Stays.Refer(Target);
  Leaves->Refer(Target);
  Leaves.reset();  // Target must forget it, or telling it would touch freed memory
  delete Target;
  EXPECT_EQ(Stays.Target(), nullptr);
  EXPECT_EQ(Stays.Removed.size(), 1u);
}

TEST(FreeNotification, ATargetOwnedElsewhereIsReportedWhenItsOwnerFreesIt) {
  auto* Owner = new TComponent(nullptr);
  auto* Target = new TComponent(Owner);
  TReferrer Referrer(nullptr);
  Referrer.Refer(Target);
  delete Owner;
  EXPECT_EQ(Referrer.Target(), nullptr);
}

TEST(FreeNotification, RemovedArrangementsAreNotHeardOf) {
  auto* Target = new TComponent(nullptr);
  TReferrer Referrer(nullptr);
  Referrer.Refer(Target);
  Referrer.RemoveFreeNotification(Target);
  delete Target;
  EXPECT_TRUE(Referrer.Removed.empty());
  EXPECT_EQ(Referrer.Target(), Target);  // nobody told it: the arrangement was ended
}

}  // namespace
