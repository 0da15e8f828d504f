// The real main window's menu from the keyboard: every command is reached by its underlined
// letter, whatever the letter's case in the caption ("H&ow to use this program" is underlined at
// a small o) and whether Shift or Alt is held with it, as keys report letters without case.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "../toolkit/HeadlessFixture.h"
#include "app/MainForm.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "boardview/SetupCtrls.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/widgets/MenuBar.h"
#include "toolkit/widgets/Menus.h"

namespace {

enum TCommand { cmNone, cmHowToUse, cmTechnicalSupport, cmExit, cmDCPowerPopup };

struct TMnemonicCase {
  const char* Keys;
  TCommand Chosen;
};
void PrintTo(const TMnemonicCase& K, std::ostream* Os) { *Os << '"' << K.Keys << '"'; }

class MenuMnemonicTest : public HeadlessTest, public ::testing::WithParamInterface<TMnemonicCase> {
 protected:
  MenuMnemonicTest() : HeadlessTest(1280, 800) {}
  void SetUp() override {
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();
    Settle();  // the first paint, and the assistant's set-up at the first idle moment
    ASSERT_NE(Main->SetSup->HelpForm(), nullptr);
    ASSERT_FALSE(Main->SetSup->HelpForm()->Visible());  // its timer has not run
    App->ActivateForm(Main);
    Settle();
  }

  // Types words such as "Alt+H o", "Alt+H Shift+O", "Alt H Alt+O": Alt alone taps Alt; a
  // modifier joined with + is held round the key; a lower-case letter is typed without Shift.
  void Type(const std::string& Keys) {
    std::istringstream In(Keys);
    std::string Word;
    while (In >> Word) {
      uint32_t Shift = 0;
      for (;;) {
        if (Word.rfind("Alt+", 0) == 0) Shift |= ssAlt, Word.erase(0, 4);
        else if (Word.rfind("Shift+", 0) == 0) Shift |= ssShift, Word.erase(0, 6);
        else break;
      }
      if (Word == "Alt" && !Shift) {
        Display->KeyDown(VK_MENU, ssAlt);
        Display->KeyUp(VK_MENU, 0);
        continue;
      }
      ASSERT_EQ(Word.size(), 1u) << Word;
      const char Letter = Word[0];
      if (std::isupper((unsigned char)Letter) && !(Shift & ssAlt)) Shift |= ssShift;  // "O" is Shift+o
      if (Shift & ssAlt) Display->KeyDown(VK_MENU, ssAlt);
      if (Shift & ssShift) Display->KeyDown(VK_SHIFT, Shift);
      // Keys report the letter's key, upper case; the text follows Shift.
      const char Text = (Shift & ssShift) ? char(std::toupper(Letter)) : char(std::tolower(Letter));
      Display->Key(uint32_t(std::toupper(Letter)), Shift, Shift & ssAlt ? "" : std::string(1, Text));
      if (Shift & ssShift) Display->KeyUp(VK_SHIFT, Shift & ~ssShift);
      if (Shift & ssAlt) Display->KeyUp(VK_MENU, 0);
    }
    Settle();
  }

  TClassRegistry Registry;
  TMainForm* Main = nullptr;
};

TEST_P(MenuMnemonicTest, TheUnderlinedLetterChoosesItsCommandInEitherCase) {
  const TMnemonicCase& K = GetParam();
  Type(K.Keys);
  TSetupSupporter* Sup = Main->SetSup;
  EXPECT_EQ(Sup->HelpForm()->Visible(), K.Chosen == cmHowToUse) << "How to use this program";
  EXPECT_EQ(Sup->TechForm() && Sup->TechForm()->Visible(), K.Chosen == cmTechnicalSupport) << "Technical Support";
  EXPECT_EQ(App->Terminated(), K.Chosen == cmExit) << "Exit";
  TPopupForm* Popup = Main->DCINHighlight->Popup();
  EXPECT_EQ(Popup && Popup->Visible(), K.Chosen == cmDCPowerPopup) << "DC Power";
  // A chosen command leaves the menu closed.
  if (K.Chosen != cmNone) {
    EXPECT_EQ(Main->MainMenu1->Bar().Mode(), TMenuBar::mdIdle);
  }
}

// "Alt+H o" reads AltH_o: the letters as typed, so the case shows in the name.
std::string MnemonicCaseName(const ::testing::TestParamInfo<TMnemonicCase>& Info) {
  std::string Name;
  for (const char* P = Info.param.Keys; *P; ++P)
    if (*P == ' ') Name += '_';
    else if (std::isalnum((unsigned char)*P)) Name += *P;
  return Name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuMnemonicTest,
    ::testing::Values(
        // "H&ow to use this program": a small o, typed as o, as Shift+O, and with Alt still held.
        TMnemonicCase{"Alt+H o", cmHowToUse}, TMnemonicCase{"Alt+H O", cmHowToUse},
        TMnemonicCase{"Alt+H Alt+o", cmHowToUse}, TMnemonicCase{"Alt+Shift+h o", cmHowToUse},
        TMnemonicCase{"Alt h o", cmHowToUse}, TMnemonicCase{"Alt H O", cmHowToUse},
        // Capital mnemonics the same way.
        TMnemonicCase{"Alt+H t", cmTechnicalSupport}, TMnemonicCase{"Alt+H T", cmTechnicalSupport},
        TMnemonicCase{"Alt+F e", cmExit}, TMnemonicCase{"Alt+F E", cmExit}, TMnemonicCase{"Alt+Shift+f e", cmExit},
        // The rings' entries: Options, "DC &Power".
        TMnemonicCase{"Alt+O p", cmDCPowerPopup}, TMnemonicCase{"Alt+O P", cmDCPowerPopup},
        // The o of "H&ow" belongs to the Help menu only: on the bar it opens Options.
        TMnemonicCase{"Alt+H x", cmNone}, TMnemonicCase{"Alt o", cmNone}),
    MnemonicCaseName);

}  // namespace
