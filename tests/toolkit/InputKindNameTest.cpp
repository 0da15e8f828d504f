#include <gtest/gtest.h>

#include <set>
#include <string>

#include "toolkit/display/Display.h"

// Test reports name every input by its kind: each kind has a name of its own, and a value that is
// no kind reads as one, never as what lies past the table.
TEST(InputKindName, EveryKindHasItsOwnNameAndOthersReadAsUnknown) {
  EXPECT_STREQ(InputKindName(ikMouseMove), "MouseMove");
  EXPECT_STREQ(InputKindName(ikScaleChanged), "ScaleChanged");
  EXPECT_STREQ(InputKindName(ikDisplayChange), "DisplayChange");
  std::set<std::string> Names;
  for (int K = ikMouseMove; K <= ikDisplayChange; ++K) Names.insert(InputKindName(TInputKind(K)));
  EXPECT_EQ(Names.size(), size_t(ikDisplayChange + 1));
  EXPECT_EQ(Names.count("?"), 0u);
  EXPECT_STREQ(InputKindName(TInputKind(ikDisplayChange + 1)), "?");
}
