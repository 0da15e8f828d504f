// The installed-cards list with a stand-in driver library on the loader's path: the complete
// one reports two cards, the one with GetNumCards alone reports four; the faulty ones lack
// GetNumCards, report an error count, or throw. Each run's ctest entry points LD_LIBRARY_PATH at
// its library.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../driver/DriverVariant.h"
#include "../../toolkit/HeadlessFixture.h"
#include "../NoCardFound.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "driver/LLNEXDRV.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

class CardsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    auto* Menu = new TMainMenu(Main);
    auto* File = new TMenuItem(Main);
    File->SetCaption("&File");
    Menu->Items()->Add(File);
    Main->SetMenu(Menu);
    Sup = new TSetupSupporter(Main);
    Sup->CardNameA = "QX-4410";
    Sup->bSeries = false;
    Main->Show();
    Settle();
  }
  std::vector<std::string> Listed() { return Sup->PCIForm()->PCIMemo->Lines().Lines(); }
  // Names every card "card" and counts how often it is asked.
  void CountCardQueries() {
    Sup->OnGetCardString = [this](TObject*, int32_t) {
      ++CardQueries;
      return std::string("card");
    };
  }
  // Starts as the program does: the set-up runs from the idle handler.
  void StartFromIdle() {
    App->OnIdle = [this](TObject* Sender, bool& Done) { Sup->AppIdle(Sender, Done); };
    Settle();
  }
  int CardQueries = 0;
  TForm* Main = nullptr;
  TSetupSupporter* Sup = nullptr;
};

class TwoCards : public CardsTest {};

TEST_F(TwoCards, EachCardWithTextGetsALineInOrder) {
  Sup->OnGetCardString = [](TObject*, int32_t Card) { return "QX-4410 #" + std::to_string(Card); };
  Sup->DeferredSetup();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"QX-4410 #0", "QX-4410 #1"}));
  EXPECT_EQ(Sup->HeaderLabel()->Caption(), "QX-4410 Settings Program");
}

TEST_F(TwoCards, AnExceptionFromTheHandlerLeavesTheSetUpAndIsShown) {
  Sup->OnGetCardString = [](TObject*, int32_t) -> std::string { throw Exception("Card query failed"); };
  StartFromIdle();
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, "Card query failed.");
  // The header text is never set: the label keeps what naming it gave it.
  EXPECT_EQ(Sup->HeaderLabel()->Caption(), "HeaderLabel");
  EXPECT_FALSE(Sup->HelpPending());
  EXPECT_EQ(App->NextTimerDeadline(), -1);       // nor the help timer started
  App->RunFor(500);
  EXPECT_FALSE(Sup->HelpForm()->Visible());
  EXPECT_FALSE(App->Terminated());
}

class FourCards : public CardsTest {};

TEST_F(FourCards, OnlyCardsWithTextAreListedAndOneIsEnough) {
  std::vector<int32_t> Asked;
  Sup->OnGetCardString = [&](TObject*, int32_t Card) {
    Asked.push_back(Card);
    return Card == 1 ? std::string("the second card") : std::string();
  };
  Sup->DeferredSetup();
  EXPECT_EQ(Asked, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"the second card"}));
  EXPECT_EQ(Sup->HeaderLabel()->Caption(), "QX-4410 Settings Program");
}

TEST_F(FourCards, CardsWithoutTextCountAsNoCardFound) {
  Sup->bSeries = true;
  Sup->OnGetCardString = [](TObject*, int32_t) { return std::string(); };
  Sup->DeferredSetup();
  ExpectNoCardFound(*App, *Sup, "No QX-4410 Series Card Found");
}

// A driver that cannot count cards, or reports an error for the count, has no card to list:
// the handler is never asked and the window says so, as without any driver.
class NoCardCount : public CardsTest {
 protected:
  void StartAndExpectNoCardFound() {
    Sup->bSeries = true;
    CountCardQueries();
    StartFromIdle();
    EXPECT_EQ(CardQueries, 0);
    ExpectNoCardFound(*App, *Sup, "No QX-4410 Series Card Found");
  }
};

class DriverWithoutCardCount : public NoCardCount {};
class DriverReportingAnError : public NoCardCount {};

TEST_F(DriverWithoutCardCount, NoCardIsListedAndTheStartGoesOn) {
  REQUIRE_VARIANT("nocount");
  StartAndExpectNoCardFound();
  EXPECT_EQ(GetNumCards, nullptr);
}

TEST_F(DriverReportingAnError, NoCardIsListedAndTheStartGoesOn) {
  REQUIRE_VARIANT("failing");
  StartAndExpectNoCardFound();
  ASSERT_NE(GetNumCards, nullptr);
  EXPECT_LT(GetNumCards(), 0);
}

// A driver that throws is treated like a card-text handler that throws: the set-up ends there,
// the error is shown, and the program goes on.
class DriverThrowing : public CardsTest {};

TEST_F(DriverThrowing, TheErrorIsShownAndTheSetUpEndsThere) {
  REQUIRE_VARIANT("throwing");
  CountCardQueries();
  StartFromIdle();
  EXPECT_EQ(CardQueries, 0);
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, "NEXDRV: the card enumeration failed.");
  ASSERT_NE(Sup->PCIForm(), nullptr);
  EXPECT_EQ(Listed(), std::vector<std::string>{});
  EXPECT_EQ(Sup->HeaderLabel()->Caption(), "HeaderLabel");
  EXPECT_FALSE(Sup->HelpPending());
  App->RunFor(500);
  EXPECT_FALSE(App->Terminated());
  // The window and its menu command still work.
  Sup->PCIForm()->CloseButton->Click();
  EXPECT_FALSE(Sup->PCIForm()->Visible());
  Sup->DisplayPCIClick(nullptr);
  EXPECT_TRUE(Sup->PCIForm()->Visible());
}

}  // namespace
