// The stand-in driver library a test run has: ctest runs each driver suite with LD_LIBRARY_PATH
// at one variant's folder (nexdrv-<variant>). A suite that needs another variant, for instance
// when the whole program is run by hand, steps aside instead of failing on the wrong library.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline bool RunsWithVariant(const std::string& Variant) {
  const char* Path = std::getenv("LD_LIBRARY_PATH");
  return Path && std::string(Path).ends_with("/nexdrv-" + Variant);
}

#define REQUIRE_VARIANT(Variant) \
  if (!RunsWithVariant(Variant)) GTEST_SKIP() << "needs ctest's run with LD_LIBRARY_PATH at the '" Variant "' stand-in"
