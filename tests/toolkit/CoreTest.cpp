// Components, names and class names.
#include <gtest/gtest.h>

#include "toolkit/core/Component.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/core/Strings.h"
#include "toolkit/core/Types.h"

namespace {

// Where ~TProbe reports. It is null except while the destruction test runs, so probes in other
// tests leave no record.
std::vector<std::string>* DestroyLog = nullptr;

class TProbe : public TComponent {
 public:
  T_CLASS(TProbe, TComponent)
  TProbe(TComponent* Owner, std::string Label) : TComponent(Owner), FLabel(std::move(Label)) {}
  // Runs before the base class destructor, which frees the owned components, so an owner's label
  // precedes theirs.
  ~TProbe() override { if (DestroyLog) DestroyLog->push_back(FLabel); }
  std::string FLabel;
};

class TDerivedProbe : public TProbe {
 public:
  T_CLASS(TDerivedProbe, TProbe)
  using TProbe::TProbe;
};

// Root logs first, then its components from the last made to the first: "b", then "a", whose own
// "a.1" follows it.
TEST(Component, OwnerFreesOwnedComponentsLastFirstAndChildrenBeforeItself) {
  std::vector<std::string> Log;
  DestroyLog = &Log;
  auto* Root = new TProbe(nullptr, "root");
  auto* A = new TProbe(Root, "a");
  new TProbe(A, "a.1");
  new TProbe(Root, "b");
  delete Root;
  // Log is local to this test, so the pointer must not outlast it.
  DestroyLog = nullptr;
  EXPECT_EQ(Log, (std::vector<std::string>{"root", "b", "a", "a.1"}));
}

TEST(Component, FreeingAnOwnedComponentRemovesItFromItsOwner) {
  TComponent Root(nullptr);
  auto* A = new TComponent(&Root);
  A->SetName("Alpha");
  EXPECT_EQ(Root.FindComponent("ALPHA"), A);
  delete A;
  EXPECT_EQ(Root.ComponentCount(), 0);
  EXPECT_EQ(Root.FindComponent("alpha"), nullptr);
}

TEST(Component, NamesAreUniquePerOwnerIgnoringCase) {
  TComponent Root(nullptr);
  auto* A = new TComponent(&Root);
  A->SetName("Options1");
  auto* B = new TComponent(&Root);
  EXPECT_THROW(B->SetName("OPTIONS1"), EComponentError);
  // Refused for its form, not as a duplicate: a name cannot start with a digit.
  EXPECT_THROW(B->SetName("1Options"), EComponentError);
  // The given spelling is kept while numbers are compared without regard to case: "Options1" takes
  // 1, so "options" gets 2. Without an owner nothing is taken and the number is 1.
  EXPECT_EQ(UniqueComponentName(&Root, "options"), "options2");
  EXPECT_EQ(UniqueComponentName(&Root, "Settings"), "Settings1");
  B->SetName("options2");
  EXPECT_EQ(UniqueComponentName(&Root, "Options"), "Options3");
  EXPECT_EQ(UniqueComponentName(nullptr, "Options"), "Options1");
}

TEST(ClassNames, ExactClassByNameIgnoringCaseAndInheritanceByClass) {
  TProbe P(nullptr, "p");
  TDerivedProbe D(nullptr, "d");
  EXPECT_TRUE(P.ClassNameIs("tprobe"));
  EXPECT_FALSE(D.ClassNameIs("TProbe"));
  EXPECT_EQ(D.ClassName(), "TDerivedProbe");
  EXPECT_TRUE(D.InheritsFrom(TProbe::StaticClass()));
  EXPECT_TRUE(D.Is<TComponent>());
  EXPECT_FALSE(P.InheritsFrom(TDerivedProbe::StaticClass()));
}

TEST(WeakRef, TurnsNullWhenTheObjectGoes) {
  auto* C = new TComponent(nullptr);
  TWeakRef<TComponent> R(C);
  EXPECT_EQ(R.Get(), C);
  delete C;
  EXPECT_EQ(R.Get(), nullptr);
}

TEST(Strings, TextJoinsWithCrLfAndSplitsAnyLineBreak) {
  TStringList L;
  // The two carriage returns in a row are two breaks, hence the empty fourth line.
  L.SetText("one\r\ntwo\nthree\r\rfive");
  EXPECT_EQ(L.Lines(), (std::vector<std::string>{"one", "two", "three", "", "five"}));
  EXPECT_EQ(L.Text(), "one\r\ntwo\r\nthree\r\n\r\nfive\r\n");
  // A break at the end closes the line and starts no new one, so text written by Text() reads back
  // with the same count.
  L.SetText("a\r\n");
  EXPECT_EQ(L.Count(), 1);
  EXPECT_THROW(L.Strings(1), EListError);
}

// 5 * 2 / 4 = 2.5 gives 3, and 10 * 3 / -4 = -7.5 gives -8. Division by zero gives -1 and does not
// fault.
TEST(Arithmetic, MulDivRoundsHalfAwayFromZero) {
  struct Case { int A, B, C, Expected; };
  for (Case K : {Case{152, 390, 305, 194}, Case{1, 1, 2, 1}, Case{-1, 1, 2, -1}, Case{3, 1, 2, 2},
                 Case{5, 2, 4, 3}, Case{7, 1, 0, -1}, Case{10, 3, -4, -8}})
    EXPECT_EQ(MulDiv(K.A, K.B, K.C), K.Expected) << K.A << "*" << K.B << "/" << K.C;
}

}  // namespace
