/*
 * Plays a random person at the board: each Step draws one weighted action, carries it out through
 * the headless display, lets the program settle and adds a line to the trail. Target supplies the
 * mouse actions with places, favouring rings and window edges. FCursor, FPressed and FButton
 * mirror the simulated mouse, so an action that moves it or uses its buttons must keep them up to
 * date. Actions that would choose File, Exit or close the main window are skipped or left out,
 * since they would end the program in the middle of a walk.
 */
#include "BoardWalker.h"

#include <sstream>

#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/MenuBar.h"
#include "toolkit/widgets/Menus.h"

namespace {

std::string At(TPoint P) { return "(" + std::to_string(P.X) + ", " + std::to_string(P.Y) + ")"; }

// Walks the whole control tree below Parent, descending into hidden or disabled containers as
// well; only buttons that are showing and enabled are collected.
void CollectButtons(TWinControl* Parent, std::vector<TButton*>& Out) {
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    TControl* C = Parent->Controls(I);
    if (auto* B = dynamic_cast<TButton*>(C); B && B->Showing() && B->Enabled()) Out.push_back(B);
    if (auto* W = dynamic_cast<TWinControl*>(C)) CollectButtons(W, Out);
  }
}

}  // namespace

TBoardWalker::TBoardWalker(TWalkSession& Session, uint32_t Seed) : FSession(Session), FRandom(Seed) {}

// The weights add up to 100, so each reads as a percentage. A new action shifts the ranges of
// those after it, and with them what a given seed plays.
const std::vector<TBoardWalker::TAction>& TBoardWalker::Actions() {
  static const std::vector<TAction> Table{
      {"move", 34, &TBoardWalker::Move},         {"click", 16, &TBoardWalker::Click},
      {"press", 4, &TBoardWalker::Press},        {"release", 4, &TBoardWalker::Release},
      {"key", 14, &TBoardWalker::Key},           {"menu", 8, &TBoardWalker::MenuCommand},
      {"close box", 4, &TBoardWalker::CloseBox}, {"activate", 2, &TBoardWalker::Activate},
      {"time", 6, &TBoardWalker::PassTime},      {"button", 8, &TBoardWalker::FormButton},
  };
  return Table;
}

std::string TBoardWalker::Step() {
  int Total = 0;
  for (const TAction& A : Actions()) Total += A.Weight;
  int R = Roll(Total);
  const TAction* Chosen = &Actions().front();
  // Takes each weight off the roll until it falls inside one: a roll of 52 loses 34 for move and
  // 16 for click, and the 2 left is below 4, which chooses press.
  for (const TAction& A : Actions()) {
    if (R < A.Weight) {
      Chosen = &A;
      break;
    }
    R -= A.Weight;
  }
  std::string What = (this->*Chosen->Do)();
  FTrail.push_back(What);
  return What;
}

std::string TBoardWalker::TrailText() const {
  std::ostringstream S;
  for (size_t I = 0; I < FTrail.size(); ++I) S << "  " << I << ": " << FTrail[I] << "\n";
  return S.str();
}

// A drop-down menu is a form of its own and would turn up here; callers that want only ordinary
// windows pass false.
std::vector<TForm*> TBoardWalker::OtherForms(bool WithDropDown) const {
  std::vector<TForm*> Out;
  for (TForm* F : Screen->ZOrder())
    if (F != FSession.Main && F->Visible() && (WithDropDown || !F->ClassNameIs("TDropDownMenu"))) Out.push_back(F);
  return Out;
}

std::vector<TButton*> TBoardWalker::ShowingButtons() const {
  std::vector<TButton*> Out;
  for (TForm* F : OtherForms(false)) CollectButtons(F, Out);
  return Out;
}

// True only while a drop-down is visible and P lies on the Exit entry. EntryRect is in the
// drop-down's own coordinates, so it is shifted to the screen before the test.
bool TBoardWalker::ChoosesExit(TPoint P) const {
  TDropDownMenu* Drop = FSession.Main->MainMenu1->Bar().DropDown();
  if (!Drop || !Drop->Visible()) return false;
  TRect R = Drop->EntryRect(FSession.Main->Exit2);
  TPoint O = Drop->ClientToScreen({0, 0});
  return R.Offset(O.X, O.Y).Contains(P);
}

// Returns a screen point and describes it in Where for the trail. A case that finds nothing to aim
// at, such as no open window, breaks out to the fallback near the mouse, which cases 10 and 11 use
// as well.
TPoint TBoardWalker::Target(std::string& Where) {
  TMainForm* Main = FSession.Main;
  switch (Roll(12)) {
    case 0:
    case 1: {
      Where = "anywhere";
      // Reaches two pixels past each side of the screen, so the mouse also leaves it.
      return {Between(-2, TWalkSession::ScreenWidth + 1), Between(-2, TWalkSession::ScreenHeight + 1)};
    }
    case 2:
    case 3:
    case 4: {
      TBoardHighlight* R = Pick(FSession.Rings());
      Where = "ring " + R->Name();
      TPoint O = R->ClientToScreen({0, 0});
      // Now and then the ring's very edge, the one pixel in or out.
      if (Roll(4) == 0) return {O.X + (Roll(2) ? -1 : R->Width()) + Roll(2), O.Y + Between(0, R->Height() - 1)};
      return {O.X + Between(0, R->Width() - 1), O.Y + Between(0, R->Height() - 1)};
    }
    case 5:
    case 6: {
      auto Forms = OtherForms(true);
      if (Forms.empty()) break;
      TForm* F = Pick(Forms);
      Where = "edge of " + F->ClassName() + " \"" + F->Caption() + "\"";
      const int X0 = F->Left(), Y0 = F->Top(), X1 = F->Left() + F->Width(), Y1 = F->Top() + F->Height();
      // Lands on either side of the border: for a window from 100 to 150, the left edge gives 98
      // to 101 and the right edge 148 to 151, where 150 is already outside.
      const int Off = Between(-2, 1);
      switch (Roll(4)) {
        case 0: return {X0 + Off, Between(Y0 - 2, Y1 + 1)};
        case 1: return {X1 + Off, Between(Y0 - 2, Y1 + 1)};
        case 2: return {Between(X0 - 2, X1 + 1), Y0 + Off};
        default: return {Between(X0 - 2, X1 + 1), Y1 + Off};
      }
    }
    case 7: {
      auto Forms = OtherForms(false);
      if (Forms.empty()) break;
      TForm* F = Pick(Forms);
      Where = "inside " + F->ClassName() + " \"" + F->Caption() + "\"";
      return {Between(F->Left(), F->Left() + F->Width() - 1), Between(F->Top(), F->Top() + F->Height() - 1)};
    }
    case 8: {
      auto Headings = Main->MainMenu1->Bar().Headings();
      if (Headings.empty()) break;
      auto& H = Pick(Headings);
      Where = "menu bar " + H.Item->Caption();
      TPoint O = Main->SurfaceScreenOrigin();
      // Heading rectangles are relative to the main window's surface, and their right and bottom
      // are exclusive, hence the - 1.
      return {O.X + Between(H.Rect.Left, H.Rect.Right - 1), O.Y + Between(H.Rect.Top, H.Rect.Bottom - 1)};
    }
    case 9: {
      TDropDownMenu* Drop = Main->MainMenu1->Bar().DropDown();
      if (!Drop || !Drop->Visible()) break;
      auto Entries = Drop->Entries();
      if (Entries.empty()) break;
      auto& E = Pick(Entries);
      Where = "drop-down entry " + E.Item->Caption();
      return Drop->ClientToScreen({Between(E.Rect.Left, E.Rect.Right - 1), Between(E.Rect.Top, E.Rect.Bottom - 1)});
    }
    default:
      break;
  }
  Where = "near the mouse";
  return {FCursor.X + Between(-4, 4), FCursor.Y + Between(-4, 4)};
}

// Leaves a held button held, so a move after a press is a drag.
std::string TBoardWalker::Move() {
  std::string Where;
  TPoint P = Target(Where);
  FSession.Display->MoveMouse(P.X, P.Y);
  FCursor = P;
  FSession.Settle();
  return "move to " + Where + " " + At(P);
}

std::string TBoardWalker::Click() {
  std::string Where;
  TPoint P = Target(Where);
  if (ChoosesExit(P)) return "click skipped (File, Exit)";
  // A button still held from an earlier press is let go first, so that the click is a whole press
  // and release of its own.
  std::string Held = LetGo();
  FSession.Display->MoveMouse(P.X, P.Y);
  FCursor = P;
  FSession.Settle();
  // The move may have opened a drop-down (a heading under the mouse while the menu is open).
  if (ChoosesExit(P)) return "click skipped after the move (File, Exit) at " + At(P);
  FSession.Display->Press();
  FSession.Display->Release();
  FPressed = false;
  FSession.Settle();
  return Held + "click at " + Where + " " + At(P);
}

std::string TBoardWalker::Press() {
  if (ChoosesExit(FCursor)) return "press skipped (File, Exit)";
  // Only one button is held at a time: a press while one is down becomes its release.
  if (FPressed) return Release();
  // Button 3 about one time in five, otherwise 1; remembered so that the release names the same
  // button.
  FButton = Roll(5) == 0 ? 3 : 1;
  FSession.Display->Press(FButton);
  FPressed = true;
  FSession.Settle();
  return "press at " + At(FCursor);
}

std::string TBoardWalker::Release() {
  if (ChoosesExit(FCursor)) return "release skipped (File, Exit)";
  // May run with nothing pressed; FButton is then 0 and button 1 is released without a press
  // before it.
  FSession.Display->Release(FButton ? FButton : 1);
  FButton = 0;
  FPressed = false;
  FSession.Settle();
  return "release at " + At(FCursor);
}

// Called by actions that need the mouse free. Returns the opening words for their trail line, or
// an empty string when no button was held.
std::string TBoardWalker::LetGo() {
  if (!FPressed) return "";
  if (ChoosesExit(FCursor)) {
    // Letting go here would choose Exit: slide off the drop-down first.
    FCursor = {TWalkSession::ScreenWidth / 2, TWalkSession::ScreenHeight - 2};
    FSession.Display->MoveMouse(FCursor.X, FCursor.Y);
  }
  FSession.Display->Release(FButton);
  FPressed = false;
  FButton = 0;
  FSession.Settle();
  return "release at " + At(FCursor) + ", then ";
}

std::string TBoardWalker::Key() {
  struct TKey {
    const char* Name;
    uint32_t Key;
    uint32_t Shift;
    const char* Text;
  };
  static const std::vector<TKey> Keys{
      {"Return", VK_RETURN, 0, "\r"}, {"Escape", VK_ESCAPE, 0, ""},   {"Tab", VK_TAB, 0, ""},
      {"Shift+Tab", VK_TAB, ssShift, ""}, {"Space", VK_SPACE, 0, " "}, {"Down", VK_DOWN, 0, ""},
      {"Up", VK_UP, 0, ""},           {"Left", VK_LEFT, 0, ""},       {"Right", VK_RIGHT, 0, ""},
      {"Alt+O", 'O', ssAlt, ""},      {"Alt+H", 'H', ssAlt, ""},      {"Alt+F", 'F', ssAlt, ""},
      {"F10", VK_F10, 0, ""},         {"Alt", VK_MENU, ssAlt, ""},    {"Alt+F4", VK_F4, ssAlt, ""},
      {"U", 'U', 0, "u"},             {"P", 'P', 0, "p"},             {"L", 'L', 0, "l"},
      {"D", 'D', 0, "d"},             {"F", 'F', 0, "f"},             {"E", 'E', 0, "e"},
      {"O", 'O', 0, "o"},             {"T", 'T', 0, "t"},
  };
  const TKey& K = Keys[Roll(int(Keys.size()))];
  TMainForm* Main = FSession.Main;
  TMenuBar& Bar = Main->MainMenu1->Bar();
  // Alt+F4 is held back only while the main window is active; with another window active it is
  // sent.
  const bool ToMain = FSession.App->ActiveForm() == Main;
  // Keys that would end the program: Alt+F4 on the main window; Return or E with the File
  // menu open (Exit is its only entry).
  if (ToMain && K.Key == VK_F4) return "key Alt+F4 skipped (main window)";
  // Space is held back here along with Return and E.
  if (Bar.Mode() == TMenuBar::mdOpen && Bar.HotHeading() == Main->File1 &&
      (K.Key == VK_RETURN || K.Key == 'E' || K.Key == VK_SPACE))
    return std::string("key ") + K.Name + " skipped (File menu)";
  if (K.Key == VK_MENU) {
    // Alt by itself goes as a separate down and up, the up without ssAlt because the key is no
    // longer held by then.
    FSession.Display->KeyDown(VK_MENU, ssAlt);
    FSession.Display->KeyUp(VK_MENU, 0);
  } else {
    FSession.Display->Key(K.Key, K.Shift, K.Text);
  }
  FSession.Settle();
  return std::string("key ") + K.Name;
}

std::string TBoardWalker::MenuCommand() {
  TMainForm* Main = FSession.Main;
  std::vector<TMenuItem*> Choices;
  for (int I = 0; I < Main->MainMenu1->Items()->Count(); ++I) {
    TMenuItem* H = Main->MainMenu1->Items()->Items(I);
    for (int J = 0; J < H->Count(); ++J)
      if (H->Items(J) != Main->Exit2) Choices.push_back(H->Items(J));
  }
  // Drawn from the entries listed at this moment, Exit left out.
  TMenuItem* Entry = Pick(Choices);
  std::string Held = LetGo();
  TMenuItem* Heading = Entry->Parent();
  // As a person does it: click the heading, then the entry in its drop-down.
  TRect HR = Main->MainMenu1->Bar().HeadingRect(Heading);
  TPoint O = Main->SurfaceScreenOrigin();
  TPoint P{O.X + (HR.Left + HR.Right) / 2, O.Y + (HR.Top + HR.Bottom) / 2};
  FSession.Display->Click(P.X, P.Y);
  FCursor = P;
  FSession.Settle();
  TDropDownMenu* Drop = Main->MainMenu1->Bar().DropDown();
  // The heading click may leave no drop-down, or one for another heading; the entry's rectangle
  // would then mean nothing, so the step ends here.
  if (!Drop || !Drop->Visible() || Drop->Heading() != Heading)
    return "menu: clicked heading " + Heading->Caption() + ", no drop-down";
  TRect ER = Drop->EntryRect(Entry);
  TPoint Q = Drop->ClientToScreen({(ER.Left + ER.Right) / 2, (ER.Top + ER.Bottom) / 2});
  FSession.Display->Click(Q.X, Q.Y);
  FCursor = Q;
  FSession.Settle();
  return Held + "menu " + Heading->Caption() + " > " + Entry->Caption();
}

// The main window is not among the choices, because closing it would end the program.
std::string TBoardWalker::CloseBox() {
  auto Forms = OtherForms(false);
  if (Forms.empty()) return "close box: no window besides the main one";
  TForm* F = Pick(Forms);
  FSession.Display->RequestClose(F->Handle());
  FSession.Settle();
  return "close box of " + F->ClassName() + " \"" + F->Caption() + "\"";
}

std::string TBoardWalker::Activate() {
  auto Forms = OtherForms(false);
  // OtherForms leaves the main window out; adding it also means there is always something to pick.
  Forms.push_back(FSession.Main);
  TForm* F = Pick(Forms);
  FSession.Display->UserActivates(F->Handle());
  FSession.Settle();
  return "activate " + F->ClassName() + " \"" + F->Caption() + "\"";
}

std::string TBoardWalker::PassTime() {
  static const int Ms[] = {5, 60, 250, 1200, 5000};
  const int T = Ms[Roll(5)];
  // Runs the application for a stretch of time instead of settling, from 5 ms up to 5 seconds, so
  // that both short and long waits occur.
  FSession.App->RunFor(T);
  return "let " + std::to_string(T) + " ms pass";
}

std::string TBoardWalker::FormButton() {
  auto Buttons = ShowingButtons();
  if (Buttons.empty()) return "button: none showing";
  TButton* B = Pick(Buttons);
  TPoint P = B->ClientToScreen({B->Width() / 2, B->Height() / 2});
  // Named before LetGo, because releasing a held button can close the window or hide this button.
  std::string Name = B->Caption() + " of \"" + B->GetParentForm()->Caption() + "\"";
  std::string Held = LetGo();
  if (!B->Showing()) return Held + "button " + Name + " went away";
  // Worked out again after the release, which may have moved the button.
  P = B->ClientToScreen({B->Width() / 2, B->Height() / 2});
  FSession.Display->Click(P.X, P.Y);
  FCursor = P;
  FSession.Settle();
  return Held + "button " + Name + " " + At(P);
}
