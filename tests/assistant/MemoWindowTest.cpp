// A memo window built from its shared steps, under a memo name of its own: the window is fitted
// to a read-only memo over a Cancel button, the memo grows with the window, the button stays at
// the bottom, either where it was put or centred after the fit, and clicking it runs the window's
// handler.
#include <gtest/gtest.h>

#include "../toolkit/HeadlessFixture.h"
#include "assistant/MemoWindow.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"

namespace {

class TNotesWindow : public TMemoWindow {
 public:
  T_CLASS(TNotesWindow, TMemoWindow)
  explicit TNotesWindow(TComponent* AOwner) : TMemoWindow(AOwner) {}
  using TMemoWindow::TClosePlacement;
  TMemo* NotesMemo = nullptr;
  TMemo* Memo() const override { return NotesMemo; }

  void Build(int CloseLeft, TClosePlacement Placement, const TMemoFace* Face, TNotifyEvent OnClose) {
    SetUpWindow("NotesForm", "Notes");
    NotesMemo = AddMemo("NotesMemo", Face);
    AddCloseButton(CloseLeft, std::move(OnClose));
    FitAndAnchor(Placement);
  }
  static const TMemoFace* BoldFace() {
    static const TMemoFace Face{"Tahoma", 10, {fsBold}};
    return &Face;
  }
};

class MemoWindowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    Main->SetBounds(100, 100, 640, 480);
    Main->Show();
    Settle();
  }
  TForm* Main = nullptr;
};

TEST_F(MemoWindowTest, AsBuiltTheWindowIsFittedToAReadOnlyMemoOverACancelButton) {
  int Clicks = 0;
  auto* W = new TNotesWindow(Main);
  // The fit moves both controls to the window's edge: 8 pixels left and up.
  W->Build(123, TNotesWindow::TClosePlacement::AsBuilt, nullptr, [&Clicks](TObject*) { ++Clicks; });
  EXPECT_EQ(W->Name(), "NotesForm");
  EXPECT_EQ(W->Caption(), "Notes");
  EXPECT_EQ(W->FormStyle(), fsStayOnTop);
  EXPECT_EQ(W->Position(), poDefaultPosOnly);
  EXPECT_FALSE(W->AutoSize());
  EXPECT_EQ(W->ClientWidth(), 305);
  EXPECT_EQ(W->ClientHeight(), 122);

  ASSERT_NE(W->Memo(), nullptr);
  EXPECT_EQ(W->Memo(), W->NotesMemo);
  EXPECT_EQ(W->Memo()->Name(), "NotesMemo");
  EXPECT_EQ(W->Memo()->Parent(), W);
  EXPECT_EQ(W->Memo()->BoundsRect(), Rect(0, 0, 305, 89));
  EXPECT_TRUE(W->Memo()->ReadOnly());
  EXPECT_EQ(W->Memo()->ScrollBars(), ssVertical);
  EXPECT_EQ(W->Memo()->Anchors(), TAnchors({akLeft, akTop, akRight, akBottom}));
  EXPECT_EQ(W->Memo()->Font().Name(), TMemo(nullptr).Font().Name());

  ASSERT_NE(W->CloseButton, nullptr);
  EXPECT_EQ(W->CloseButton->Name(), "CloseButton");
  EXPECT_EQ(W->CloseButton->Parent(), W);
  EXPECT_EQ(W->CloseButton->BoundsRect(), Rect(115, 97, 115 + 73, 122));
  EXPECT_TRUE(W->CloseButton->Cancel());
  EXPECT_EQ(W->CloseButton->Caption(), "Close");
  EXPECT_EQ(W->CloseButton->TabOrder(), 0);
  EXPECT_EQ(W->CloseButton->Anchors(), TAnchors({akBottom}));
  W->CloseButton->Click();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(MemoWindowTest, CentredAfterFitTheButtonIsCentredOnTheFittedWindow) {
  auto* W = new TNotesWindow(Main);
  W->Build(165, TNotesWindow::TClosePlacement::CentredAfterFit, nullptr, nullptr);
  EXPECT_EQ(W->CloseButton->Left(), (305 - 73) / 2);
}

TEST_F(MemoWindowTest, AFaceOfItsOwnIsTheMemos) {
  auto* W = new TNotesWindow(Main);
  W->Build(115, TNotesWindow::TClosePlacement::AsBuilt, TNotesWindow::BoldFace(), nullptr);
  EXPECT_EQ(W->Memo()->Font().Name(), "Tahoma");
  EXPECT_EQ(W->Memo()->Font().Size(), 10);
  EXPECT_EQ(W->Memo()->Font().Style(), TFontStyles{fsBold});
}

TEST_F(MemoWindowTest, TheMemoGrowsWithTheWindowAndTheButtonStaysAtTheBottom) {
  auto* W = new TNotesWindow(Main);
  W->Build(116, TNotesWindow::TClosePlacement::AsBuilt, nullptr, nullptr);
  W->SetClientSize(405, 222);
  EXPECT_EQ(W->Memo()->BoundsRect(), Rect(0, 0, 405, 189));
  EXPECT_EQ(W->CloseButton->Top(), 197);
  EXPECT_EQ(W->CloseButton->Height(), 25);
}

}  // namespace
