/*
 * Checks the running board against its rules and reports every breach as a line of text instead of
 * asserting. Construction sorts the session's rings into groups by title and highlight type,
 * samples pixels from each ring and hooks the application's exception handler. Check then reports
 * the exceptions collected since the last call, compares each group's popup, ring and menu state,
 * and finally compares the painted surface with each ring's current bitmap. The session is held by
 * reference and must outlive this object.
 */
#include "BoardInvariants.h"

#include <sstream>

#include "toolkit/widgets/Menus.h"

TBoardInvariants::TBoardInvariants(TWalkSession& Session) : FSession(Session) {
  for (TBoardHighlight* R : Session.Rings()) {
    auto It = std::find_if(FGroups.begin(), FGroups.end(),
                           [&](const TGroup& G) { return G.Title == R->Title() && G.Type == R->HighlightType(); });
    // A group is created together with its first ring, so Rings is never empty and CheckGroup can
    // call front() on it.
    if (It == FGroups.end()) FGroups.push_back({R->Title(), R->HighlightType(), {R}});
    else It->Rings.push_back(R);
    // Sampled only once, so the rings need their bitmaps prepared by now; an unprepared ring gets
    // an empty list.
    FTelling[R] = TellingPixels(R);
  }
  // An exception that escapes a handler would end in a message box; here it is a broken rule.
  Session.App->OnException = [this](TObject*, const std::exception& E) { FExceptions.push_back(E.what()); };
}

TBoardInvariants::~TBoardInvariants() {
  // The handler captures this, so it has to be detached before FExceptions is destroyed.
  if (FSession.App) FSession.App->OnException = nullptr;
}

std::vector<std::string> TBoardInvariants::Check(bool EveryPixel) {
  std::vector<std::string> Out;
  for (const std::string& E : FExceptions) Out.push_back("exception reached the application: " + E);
  // Emptied so that one exception is reported by one Check only.
  FExceptions.clear();
  for (const TGroup& G : FGroups) CheckGroup(G, Out);
  CheckLooks(EveryPixel, Out);
  return Out;
}

void TBoardInvariants::CheckGroup(const TGroup& G, std::vector<std::string>& Out) {
  auto Say = [&](const std::string& What) { Out.push_back("group \"" + G.Title + "\": " + What); };
  const std::string Plain = G.Rings.front()->PlainTitle();

  TBoardHighlight* Owner = nullptr;
  int Owners = 0;
  for (TBoardHighlight* R : G.Rings)
    if (R->Popup()) {
      Owner = R;
      ++Owners;
    }
  if (Owners > 1) Say(std::to_string(Owners) + " rings own a popup");
  int Windows = 0;
  // Counts windows from the screen's own list, hidden ones included, so a popup that no ring owns
  // is found too: 1 window against 0 owners is reported below.
  for (int I = 0; I < Screen->FormCount(); ++I) {
    TForm* F = Screen->Forms(I);
    if (F->ClassNameIs("TPopupForm") && F->Caption() == Plain && F->Tag() == int32_t(G.Type)) ++Windows;
  }
  if (Windows > 1) Say(std::to_string(Windows) + " popup windows");
  if (Windows != (Owner ? 1 : 0)) Say("popup windows and owning rings disagree");

  TPopupForm* P = Owner ? Owner->Popup() : nullptr;
  const bool Open = P && P->Visible();
  const bool Active = Open && FSession.App->ActiveForm() == P;
  // Open implies a popup and therefore an Owner, so the short circuit keeps a null Owner from
  // being dereferenced.
  const bool Pinned = Open && Owner->Pinned();
  for (TBoardHighlight* R : G.Rings) {
    if (R->MouseIn() != Open)
      Say(R->Name() + (Open ? " is not lit while the popup is open" : " is lit while no popup is open"));
    if (R->IsActive() != Active)
      Say(R->Name() + (Active ? " is not active while the popup is the active window"
                              : " is active while the popup is not the active window"));
  }
  if (Open && !Pinned) {
    // Any ring of the group will do, not just the owner; a null or different control fails the
    // cast.
    auto* Under = dynamic_cast<TBoardHighlight*>(FSession.App->MouseControl());
    if (!Under || std::find(G.Rings.begin(), G.Rings.end(), Under) == G.Rings.end())
      Say("the popup is open and not pinned, but the mouse is on none of the group's rings");
  }
  if (P && P->CloseOnLeave() && !Pinned) Say("the popup would close on leaving while not open and pinned");
  if (TMenuItem* Entry = G.Rings.front()->FindMenuEntry(); Entry && Entry->Checked() != Pinned)
    Say(Pinned ? "the menu entry has no check mark while the popup is open and pinned"
               : "the menu entry has a check mark while the popup is not open and pinned");
}

std::vector<TPoint> TBoardInvariants::TellingPixels(const TBoardHighlight* R) const {
  std::vector<TPoint> All;
  if (!R->Prepared()) return All;
  const TBitmap &I = R->IdleBitmap(), &H = R->HotBitmap(), &A = R->HotActiveBitmap();
  for (int Y = 0; Y < R->Height(); ++Y)
    for (int X = 0; X < R->Width(); ++X) {
      TColor CI = I.GetPixel(X, Y), CH = H.GetPixel(X, Y), CA = A.GetPixel(X, Y);
      // All three pairs are compared because idle could equal hot-active while both differ from
      // hot.
      if (CI != CH && CH != CA && CI != CA) All.push_back({X, Y});
    }
  // A few, spread round the ring, are enough to tell the looks apart after every step.
  constexpr size_t Wanted = 24;
  if (All.size() <= Wanted) return All;
  std::vector<TPoint> Some;
  // Scales K over the whole list: with 100 candidates it takes indices 0, 4, 8 and so on up to 95.
  // More than 24 candidates keeps the indices distinct.
  for (size_t K = 0; K < Wanted; ++K) Some.push_back(All[K * All.size() / Wanted]);
  return Some;
}

void TBoardInvariants::CheckLooks(bool EveryPixel, std::vector<std::string>& Out) {
  TBitmap* Surface = FSession.Main->PresentedPicture();
  if (!Surface || !FSession.Main->Visible()) return;
  TBoardImage* Board = FSession.Main->BoardImage1;
  // A ring is drawn over by the rings after it in its board's list, where they paint.
  auto Covered = [&](int Index, TPoint OnBoard) {
    for (int J = Index + 1; J < Board->ControlCount(); ++J) {
      const TControl* C = Board->Controls(J);
      if (!C->BoundsRect().Contains(OnBoard)) continue;
      const auto* Ring = dynamic_cast<const TBoardHighlight*>(C);
      // A prepared ring hides only the pixels it owns; any other control hides its whole
      // rectangle. Board point (500, 100) is (22, 32) in a ring at (478, 68).
      if (!Ring || !Ring->Prepared() || Ring->OwnsPixel({OnBoard.X - C->Left(), OnBoard.Y - C->Top()})) return true;
    }
    return false;
  };
  for (int Index = 0; Index < Board->ControlCount(); ++Index) {
    auto* R = dynamic_cast<TBoardHighlight*>(Board->Controls(Index));
    if (!R || !R->Prepared()) continue;
    const TBitmap& Look = R->CurrentLook();
    const TPoint O = R->SurfaceOrigin();
    std::vector<TPoint> Every;
    if (EveryPixel)
      for (int Y = 0; Y < R->Height(); ++Y)
        for (int X = 0; X < R->Width(); ++X) Every.push_back({X, Y});
    const std::vector<TPoint>& Pixels = EveryPixel ? Every : FTelling[R];
    int Wrong = 0;
    TPoint First{};
    for (TPoint Px : Pixels) {
      if (!R->OwnsPixel(Px) || Covered(Index, {R->Left() + Px.X, R->Top() + Px.Y})) continue;
      // The count rises only on a mismatch, and First keeps the earliest one.
      if (Surface->GetPixel(O.X + Px.X, O.Y + Px.Y) != Look.GetPixel(Px.X, Px.Y) && Wrong++ == 0) First = Px;
    }
    if (Wrong) {
      // The look is identified by the bitmap's address, which is why Look must stay a reference
      // and not a copy.
      const char* Name = &Look == &R->HotActiveBitmap() ? "hot-active" : &Look == &R->HotBitmap() ? "hot" : "idle";
      std::ostringstream S;
      S << R->Name() << " does not show its " << Name << " look: " << Wrong << " pixels differ, the first at ("
        << First.X << ", " << First.Y << ")";
      Out.push_back(S.str());
    }
  }
}
