// The assistant's hidden window and timer come from the application object: without one,
// creating the assistant is a clear error, and its owner is left as it was.
#include <gtest/gtest.h>

#include "assistant/SetupSupporter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Control.h"
#include "toolkit/core/Exceptions.h"

namespace {

TEST(SupporterWithoutApplication, CreatingItRaisesAndLeavesTheOwnerEmpty) {
  ASSERT_EQ(Application, nullptr);
  TComponent Owner(nullptr);
  for (TComponent* AOwner : {&Owner, static_cast<TComponent*>(nullptr)}) {
    try {
      new TSetupSupporter(AOwner);
      FAIL() << "an assistant was made without an application";
    } catch (const EComponentError& E) {
      EXPECT_STREQ(E.what(), "TSetupSupporter needs the application object: create it first");
    }
  }
  EXPECT_EQ(Owner.ComponentCount(), 0);
}

}  // namespace
