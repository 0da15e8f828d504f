// BindDriver against a stand-in NEXDRV.dll that exports every name but GetNumCards, and depends
// on a helper library that does export GetNumCards. Only what the driver itself exports is
// bound: the helper's GetNumCards is none of the driver's business.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "DriverVariant.h"
#include "driver/LLNEXDRV.h"

namespace {

TEST(DriverDependingOnAGetNumCardsLibrary, LeavesGetNumCardsUnboundAndTheBindingIncomplete) {
  REQUIRE_VARIANT("borrowed");
  // The set-up holds: through the driver's handle the helper's GetNumCards is visible.
  void* Library = dlopen("NEXDRV.dll", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(Library, nullptr) << dlerror();
  ASSERT_NE(dlsym(Library, "GetNumCards"), nullptr);

  BindDriver();
  EXPECT_EQ(GetNumCards, nullptr);
  EXPECT_FALSE(DriverLoaded);
  // The driver's own exports are bound as usual.
  EXPECT_EQ(reinterpret_cast<void*>(QueryCardInfo), dlsym(Library, "QueryCardInfo"));
  EXPECT_EQ(reinterpret_cast<void*>(RelOutPortDWord), dlsym(Library, "RelOutPortDWord"));
  EXPECT_NE(RelOutPortDWord, nullptr);
  dlclose(Library);
}

}  // namespace
