// One run of the real program on a headless screen, for the random walks: a fresh application
// with the main window built from its compiled description, shown and settled, as Run starts it.
// Each walk gets its own, so a seed replays the same way whatever ran before it.
#pragma once
#include <memory>
#include <vector>

#include "app/MainForm.h"
#include "boardview/SetupCtrls.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/display/headless/HeadlessDisplay.h"
#include "toolkit/widgets/MessageBoxes.h"

class TWalkSession {
 public:
  static constexpr int ScreenWidth = 1280;
  static constexpr int ScreenHeight = 800;

  explicit TWalkSession(std::unique_ptr<THeadlessDisplay> D = std::make_unique<THeadlessDisplay>(ScreenWidth, ScreenHeight)) {
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
    App->SetTitle("Setup");
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();
    Settle();
    for (int I = 0; I < Main->BoardImage1->ControlCount(); ++I)
      if (auto* R = dynamic_cast<TBoardHighlight*>(Main->BoardImage1->Controls(I))) FRings.push_back(R);
  }
  ~TWalkSession() { App.reset(); }
  TWalkSession(const TWalkSession&) = delete;
  TWalkSession& operator=(const TWalkSession&) = delete;

  void Settle() { App->ProcessMessages(); }
  // The board's rings in the order the description lists them (not the painting order, which
  // changes as rings come to the front).
  const std::vector<TBoardHighlight*>& Rings() const { return FRings; }

  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
  TClassRegistry Registry;
  TMainForm* Main = nullptr;

 private:
  std::vector<TBoardHighlight*> FRings;
};
