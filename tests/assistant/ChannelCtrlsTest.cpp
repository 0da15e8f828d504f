// The assistant's list of channel control sets: its entries in order (lines, button, control to
// hide), at most 256 of them, and a walk that survives a handler adding sets during a pass.
#include <cstddef>
#include <memory>

#include "../toolkit/HeadlessFixture.h"
#include "assistant/SetupSupporter.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

static_assert(offsetof(TChannelCtrl, LinesCtrl) < offsetof(TChannelCtrl, ButtonCtrl) &&
                  offsetof(TChannelCtrl, ButtonCtrl) < offsetof(TChannelCtrl, HideCtrl),
              "a set lists its lines control, its button and the control to hide, in that order");

// One set of controls on the owner's window, kept where the set's fields point.
struct TSet {
  TMemo* Lines = nullptr;
  TButton* Button = nullptr;
  TControl* Hide = nullptr;
};

class ChannelCtrlsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    Main->SetBounds(0, 0, 600, 400);
    Sup = new TSetupSupporter(Main);
    Sup->Channels = 2;
    Main->Show();
    Settle();
  }

  TSet& MakeSet(TControl* Hide = nullptr) {
    auto& S = *Sets.emplace_back(std::make_unique<TSet>());
    S.Lines = new TMemo(Main);
    S.Lines->SetParent(Main);
    S.Lines->Lines().Add("");
    S.Lines->Lines().Add("");
    S.Button = new TButton(Main);
    S.Button->SetParent(Main);
    S.Hide = Hide;
    if (!S.Hide) {
      auto* Note = new TLabel(Main);
      Note->SetParent(Main);
      S.Hide = Note;
    }
    // Positional, as an owner writes it: lines, button, the control to hide.
    Sup->AddChannelCtrls({&S.Lines, &S.Button, &S.Hide});
    return S;
  }

  TForm* Main = nullptr;
  TSetupSupporter* Sup = nullptr;
  std::vector<std::unique_ptr<TSet>> Sets;
};

TEST_F(ChannelCtrlsTest, TheListTakes256SetsAndRefusesThe257th) {
  for (size_t I = 0; I < TSetupSupporter::MaxChannelCtrls; ++I) Sup->AddChannelCtrls({});
  EXPECT_EQ(Sup->ChannelCtrls().size(), 256u);
  try {
    Sup->AddChannelCtrls({});
    FAIL() << "a 257th set was taken";
  } catch (const EListError& E) {
    EXPECT_STREQ(E.what(), "Too many channel control sets: at most 256");
  }
  EXPECT_EQ(Sup->ChannelCtrls().size(), 256u);
}

// The control to hide is a window of the owner; its OnHide handler adds sets, more than the
// list has room for without moving. The pass goes on over the moved list and reaches the new sets
// as well.
TEST_F(ChannelCtrlsTest, AHandlerAddingSetsDuringAPassIsSafeAndTheNewSetsTakePart) {
  auto* Window = new TForm(Main);
  Window->SetBounds(0, 0, 200, 100);
  Window->Show();
  bool Added = false;
  Window->OnHide = [&](TObject*) {
    if (Added) return;
    Added = true;
    for (int I = 0; I < 40; ++I) MakeSet();
  };
  MakeSet(Window);
  MakeSet();
  Sup->OnGetCalibString = [](TObject*, uint8_t Channel, bool& AllBad) {
    AllBad = false;
    return "reading " + std::to_string(Channel);
  };
  Sup->SetCalibrating(true);
  App->RunFor(100);
  ASSERT_TRUE(Added);
  ASSERT_EQ(Sup->ChannelCtrls().size(), 42u);
  EXPECT_FALSE(Window->Visible());
  for (size_t I = 0; I < Sets.size(); ++I) {
    EXPECT_FALSE(Sets[I]->Hide->Visible()) << "set " << I;
    EXPECT_EQ(Sets[I]->Lines->Lines().Strings(1), "Channel 1\treading 1") << "set " << I;
  }
  EXPECT_TRUE(ScriptedBoxes().Shown().empty());
}

}  // namespace
