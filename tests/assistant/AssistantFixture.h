// A main window with a small board and the setup assistant, on a headless screen of a chosen
// size. The assistant is hooked into the idle processing as the main window's creation handler
// does it.
#pragma once
#include <gtest/gtest.h>

#include "../boardview/BoardFixture.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/RichEdit.h"

class AssistantBoardTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Sup = new TSetupSupporter(Main);
    Sup->SetName("SetSup");
    Sup->CompanyName = "Ostrelo";
    Sup->CardNameA = "QX-4410";
    Sup->CardNameB = "QX-4410";
    Sup->CallHow = "at (555) 014-4410";
    Sup->Channels = 4;
    Sup->bSeries = false;
  }
  // What the main window's creation handler does.
  void HookIdle() {
    App->OnIdle = [this](TObject* Sender, bool& Done) { Sup->AppIdle(Sender, Done); };
  }
  TSetupSupporter* Sup = nullptr;
};
