// BindDriver against the stand-in NEXDRV.dll variants. Each suite expects the variant directory
// (nexdrv-<variant>) that ctest puts on LD_LIBRARY_PATH; each test case runs in a fresh process,
// because the binding is process-wide and only program start has it all null.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "DefinedFunctionExports.h"
#include "DriverVariant.h"
#include "driver/LLNEXDRV.h"

// Every dlopen and dlclose of the program goes through these: the binding's own calls land here
// because the executable's definitions come first in symbol lookup. That makes "the library was
// loaded again" and "the library was released" observable without touching the binding.
namespace {

struct TOpenCall {
  std::string File;
  int Flags;
  bool operator==(const TOpenCall&) const = default;
};

std::vector<TOpenCall> OpenCalls;
int CloseCalls = 0;

using TDlopen = void* (*)(const char*, int);
using TDlclose = int (*)(void*);

TDlopen RealDlopen() {
  static TDlopen Real = reinterpret_cast<TDlopen>(dlsym(RTLD_NEXT, "dlopen"));
  return Real;
}

TDlclose RealDlclose() {
  static TDlclose Real = reinterpret_cast<TDlclose>(dlsym(RTLD_NEXT, "dlclose"));
  return Real;
}

}  // namespace

extern "C" void* dlopen(const char* File, int Flags) noexcept {
  OpenCalls.push_back({File ? File : "<null>", Flags});
  return RealDlopen()(File, Flags);
}

extern "C" int dlclose(void* Handle) noexcept {
  ++CloseCalls;
  return RealDlclose()(Handle);
}

namespace {

const TOpenCall ExpectedOpen{"NEXDRV.dll", RTLD_NOW | RTLD_LOCAL};

int32_t FakeGetNumCards() { return 77; }
void FakeRelOutPortDWord(int32_t, uint32_t, uint32_t) {}

// What each variable should hold: the address the loaded library gives for its name, or null.
std::vector<void*> ExportedAddresses() {
  std::vector<void*> Result;
  void* Library = RealDlopen()("NEXDRV.dll", RTLD_NOW | RTLD_NOLOAD);
  for (const TDriverEntryPoint& Entry : DriverEntryPoints)
    Result.push_back(Library ? dlsym(Library, Entry.Name) : nullptr);
  if (Library) RealDlclose()(Library);
  return Result;
}

std::vector<void*> BoundAddresses() {
  std::vector<void*> Result;
  for (const TDriverEntryPoint& Entry : DriverEntryPoints) Result.push_back(Entry.Address());
  return Result;
}

std::vector<std::string> UnboundNames() {
  std::vector<std::string> Result;
  for (const TDriverEntryPoint& Entry : DriverEntryPoints)
    if (!Entry.Address()) Result.push_back(Entry.Name);
  return Result;
}

void ClearAll() {
  for (const TDriverEntryPoint& Entry : DriverEntryPoints) Entry.Assign(nullptr);
}

void ExpectProgramStartState() {
  EXPECT_FALSE(DriverLoaded);
  EXPECT_EQ(UnboundNames().size(), DriverEntryPoints.size()) << "every entry point is null at program start";
}

// The file the loader took for Library, as it found it on its search path; empty if it does not say.
std::string LoadedFile(void* Library) {
  link_map* Map = nullptr;
  if (dlinfo(Library, RTLD_DI_LINKMAP, &Map) != 0 || !Map || !Map->l_name) return {};
  return Map->l_name;
}

std::vector<std::string> NotIn(const std::set<std::string>& Names, const std::set<std::string>& Others) {
  std::vector<std::string> Result;
  std::ranges::set_difference(Names, Others, std::back_inserter(Result));
  return Result;
}

// The complete stand-in defines exactly the driver's exports, so its symbol table is the list the
// binding's table must name: each of its functions once, nothing else. A misspelt, missing,
// repeated or added entry shows here. The lookup order is the table's own and is not compared.
TEST(DriverEntryPointTable, NamesEachFunctionOfTheCompleteStandInOnce) {
  REQUIRE_VARIANT("complete");
  void* Library = RealDlopen()("NEXDRV.dll", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(Library, nullptr) << dlerror();
  const std::string File = LoadedFile(Library);
  RealDlclose()(Library);
  ASSERT_NE(File, "") << "the loader does not say which file it loaded as NEXDRV.dll";
  const TDefinedFunctionExports Exports = ReadDefinedFunctionExports(File);
  ASSERT_EQ(Exports.Error, "");
  const std::set<std::string> Exported(Exports.Names.begin(), Exports.Names.end());

  std::set<std::string> Named;
  std::vector<std::string> NamedAgain;
  for (const TDriverEntryPoint& Entry : DriverEntryPoints)
    if (!Named.insert(Entry.Name).second) NamedAgain.push_back(Entry.Name);
  EXPECT_EQ(NamedAgain, std::vector<std::string>{}) << "names the table looks up more than once";
  EXPECT_EQ(NotIn(Named, Exported), std::vector<std::string>{})
      << "names in the table that the complete stand-in does not export";
  EXPECT_EQ(NotIn(Exported, Named), std::vector<std::string>{})
      << "functions of the complete stand-in that the table does not look up";
  EXPECT_EQ(Named.size(), 33u) << "the driver has 33 exports";
}

TEST(CompleteLibrary, BindsEveryEntryPointToItsExport) {
  REQUIRE_VARIANT("complete");
  ExpectProgramStartState();
  BindDriver();
  EXPECT_TRUE(DriverLoaded);
  EXPECT_EQ(UnboundNames(), std::vector<std::string>{});
  EXPECT_EQ(BoundAddresses(), ExportedAddresses());
  ASSERT_NE(GetNumCards, nullptr);
  EXPECT_EQ(GetNumCards(), 2);
  EXPECT_EQ(OpenCalls, std::vector<TOpenCall>{ExpectedOpen});
  EXPECT_EQ(CloseCalls, 0) << "the library is never released";
}

TEST(CompleteLibrary, BoundPortFunctionsReachTheLibrary) {
  REQUIRE_VARIANT("complete");
  BindDriver();
  ASSERT_TRUE(DriverLoaded);
  OutPortB(0x20, 0xAB);
  EXPECT_EQ(InPortB(0x20), 0xAB);
  OutPort(0x21, 0xBEEF);
  EXPECT_EQ(InPort(0x21), 0xBEEF);
  RelOutPortDWord(1, 2, 0xDEADBEEF);  // card 1's registers start at 16 in the stand-in
  EXPECT_EQ(InPortDWord(18), 0xDEADBEEFu);
  EXPECT_EQ(RelInPortL(1, 2), 0xDEADBEEFu);
  EXPECT_EQ(QueryBARBase(1, 2), 0xE000u + 0x100u + 0x20u);
}

TEST(CompleteLibrary, SecondCallNeitherLoadsNorLooksUp) {
  REQUIRE_VARIANT("complete");
  BindDriver();
  ASSERT_TRUE(DriverLoaded);
  ClearAll();
  OpenCalls.clear();
  BindDriver();
  EXPECT_TRUE(OpenCalls.empty()) << "the library was loaded again";
  EXPECT_EQ(UnboundNames().size(), DriverEntryPoints.size()) << "a bound driver was looked up again";
  EXPECT_TRUE(DriverLoaded);
}

TEST(LibraryWithoutRelOutPortDWord, BindsTheOther32AndIsNotLoaded) {
  REQUIRE_VARIANT("partial");
  ExpectProgramStartState();
  BindDriver();
  EXPECT_FALSE(DriverLoaded);
  EXPECT_EQ(UnboundNames(), std::vector<std::string>{"RelOutPortDWord"});
  EXPECT_EQ(BoundAddresses(), ExportedAddresses());
  ASSERT_NE(GetNumCards, nullptr);
  EXPECT_EQ(GetNumCards(), 3);
}

TEST(LibraryWithoutRelOutPortDWord, EveryCallLoadsAndLooksUpAfresh) {
  REQUIRE_VARIANT("partial");
  for (int Call = 1; Call <= 3; ++Call) {
    SCOPED_TRACE("call " + std::to_string(Call));
    ClearAll();
    // A value left in the missing entry's variable must be overwritten by the failed lookup.
    RelOutPortDWord = &FakeRelOutPortDWord;
    OpenCalls.clear();
    BindDriver();
    EXPECT_EQ(OpenCalls, std::vector<TOpenCall>{ExpectedOpen});
    EXPECT_FALSE(DriverLoaded);
    EXPECT_EQ(UnboundNames(), std::vector<std::string>{"RelOutPortDWord"});
    EXPECT_EQ(BoundAddresses(), ExportedAddresses());
  }
  EXPECT_EQ(CloseCalls, 0) << "the library is never released";
}

TEST(GetNumCardsOnlyLibrary, BindsGetNumCardsAlone) {
  REQUIRE_VARIANT("single");
  ExpectProgramStartState();
  BindDriver();
  EXPECT_FALSE(DriverLoaded);
  ASSERT_NE(GetNumCards, nullptr);
  EXPECT_EQ(GetNumCards(), 4);
  EXPECT_EQ(UnboundNames().size(), DriverEntryPoints.size() - 1);
  EXPECT_EQ(BoundAddresses(), ExportedAddresses());
  EXPECT_EQ(OpenCalls, std::vector<TOpenCall>{ExpectedOpen});
}

TEST(NoLibrary, LeavesEverythingUnbound) {
  REQUIRE_VARIANT("none");
  ExpectProgramStartState();
  BindDriver();
  BindDriver();
  EXPECT_FALSE(DriverLoaded);
  EXPECT_EQ(UnboundNames().size(), DriverEntryPoints.size());
  EXPECT_EQ(OpenCalls, (std::vector<TOpenCall>{ExpectedOpen, ExpectedOpen}))
      << "each call tries to load the library by its bare name";
}

TEST(NoLibrary, FailedLoadKeepsEveryVariableAsItWas) {
  REQUIRE_VARIANT("none");
  GetNumCards = &FakeGetNumCards;
  RelOutPortDWord = &FakeRelOutPortDWord;
  BindDriver();
  EXPECT_FALSE(DriverLoaded);
  EXPECT_EQ(GetNumCards, &FakeGetNumCards);
  EXPECT_EQ(RelOutPortDWord, &FakeRelOutPortDWord);
  EXPECT_EQ(UnboundNames().size(), DriverEntryPoints.size() - 2);
}

}  // namespace
