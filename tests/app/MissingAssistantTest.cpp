// A main window whose description lacks the setup assistant SetSup: its creation handler says so
// at once, instead of leaving an idle handler that would run a missing assistant.
#include <gtest/gtest.h>

#include "../toolkit/HeadlessFixture.h"
#include "app/MainForm.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/Exceptions.h"

namespace {

class MissingAssistantTest : public HeadlessTest {
 protected:
  void SetUp() override { RegisterProgramClasses(Registry); }
  TClassRegistry Registry;
};

TEST_F(MissingAssistantTest, CreatingTheMainWindowRaisesAClearErrorAndNoIdleHandlerIsLeft) {
  const std::string_view Text =
      "object MainForm: TMainForm\n"
      "  Caption = 'Setup'\n"
      "  OnCreate = FormCreate\n"
      "end\n";
  try {
    App->CreateForm<TMainForm>(Registry, Text, TResourceLookup{});
    FAIL() << "a main window without SetSup was created";
  } catch (const EComponentError& E) {
    EXPECT_STREQ(E.what(), "The main window's description has no setup assistant SetSup");
  }
  EXPECT_FALSE(App->OnIdle);
  EXPECT_EQ(App->MainForm(), nullptr);
  Settle();  // the first idle moment passes without harm
}

TEST_F(MissingAssistantTest, WithTheAssistantTheIdleHandlerIsInstalled) {
  const std::string_view Text =
      "object MainForm: TMainForm\n"
      "  OnCreate = FormCreate\n"
      "  object SetSup: TSetupSupporter\n"
      "  end\n"
      "end\n";
  TMainForm* Main = App->CreateForm<TMainForm>(Registry, Text, TResourceLookup{});
  ASSERT_NE(Main->SetSup, nullptr);
  EXPECT_TRUE(App->OnIdle);
}

}  // namespace
