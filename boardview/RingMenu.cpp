// TBoardHighlight's entry in the main menu: the heading of its kind (Settings, Calibration,
// Options, made where missing, before Help), one entry a group in the order of the groups on
// the board, the entry's check mark while the group's popup is up, and the popup's Previous and
// Next, which go round the heading's entries.
#include <algorithm>

#include "boardview/BoardHighlight.h"
#include "boardview/ExactClass.h"
#include "boardview/PopupForm.h"
#include "toolkit/controls/Accessible.h"
#include "toolkit/core/Component.h"
#include "toolkit/widgets/Menus.h"

namespace {

struct THeading {
  const char* Caption;
  const char* NamePrefix;
  std::vector<std::string> InsertBefore;
};

// The headings stand Settings, Calibration, Options, directly before "&Help", whatever the
// order in which they are made.
const THeading& HeadingOf(THighlightType Type) {
  static const THeading Options{"&Options", "Options", {"&Help"}};
  static const THeading Settings{"&Settings", "Settings", {"&Calibration", "&Options", "&Help"}};
  static const THeading Calibration{"&Calibration", "Calibration", {"&Options", "&Help"}};
  switch (Type) {
    case htOptions: return Options;
    case htCalibration: return Calibration;
    default: return Settings;
  }
}

}  // namespace

std::string TBoardHighlight::HeadingCaption() const { return HeadingOf(FHighlightType).Caption; }

TMenuItem* TBoardHighlight::FindMenuEntry(TMenuItem** Heading) const {
  if (!FMainMenu) return nullptr;
  const std::string HC = HeadingCaption();
  TMenuItem* Root = FMainMenu->Items();
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem* H = Root->Items(I);
    if (H->Caption() != HC) continue;
    for (int J = 0; J < H->Count(); ++J)
      if (H->Items(J)->Caption() == FTitle) {
        if (Heading) *Heading = H;
        return H->Items(J);
      }
  }
  return nullptr;
}

int TBoardHighlight::GroupPlace(const std::string& Title) const {
  if (!Parent()) return -1;
  const std::string Heading = HeadingOf(FHighlightType).Caption;
  for (int I = 0; I < Parent()->ControlCount(); ++I) {
    const TBoardHighlight* R = AsExactBoardHighlight(Parent()->Controls(I));
    if (R && R->FTitle == Title && R->HeadingCaption() == Heading) return I;
  }
  return -1;
}

void TBoardHighlight::AddMenuEntries() {
  if (!FMainMenu) return;
  const THeading& Kind = HeadingOf(FHighlightType);
  TComponent* Owner = FMainMenu->Owner();
  TMenuItem* Root = FMainMenu->Items();
  auto MakeEntry = [&](TMenuItem* Heading) {
    auto* Entry = new TMenuItem(Owner);
    Entry->SetCaption(FTitle);
    // A Title without letters gives no identifier; such an entry is named as the platform names
    // items without one, "N" and a number.
    Entry->SetName(UniqueComponentName(Owner, FTitleIdent.empty() ? std::string("N") : FTitleIdent));
    Entry->OnClick = [this](TObject* Sender) { MenuEntryClick(Sender); };
    // Checked while the group's popup is pinned: a toggle, to a screen reader.
    Entry->SetAccessibleCheckable(true);
    FMenuEntry = Entry;
    // Entries stand in the order of their groups' first rings on the board, which is the order
    // one paint of the whole board makes them in, even when the board is painted a band at a
    // time and a ring lower on the list comes first. Entries of other origins keep their places.
    const int Mine = GroupPlace(FTitle);
    int Place = Heading->Count();
    for (int J = 0; J < Heading->Count(); ++J)
      if (const int Theirs = GroupPlace(Heading->Items(J)->Caption()); Theirs >= 0 && Theirs > Mine) {
        Place = J;
        break;
      }
    Heading->Insert(Place, Entry);
  };
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem* Heading = Root->Items(I);
    if (Heading->Caption() != Kind.Caption) continue;
    for (int J = 0; J < Heading->Count(); ++J)
      if (Heading->Items(J)->Caption() == FTitle) return;  // the group lists this Title already
    if (!FTitle.empty()) MakeEntry(Heading);
    return;
  }
  auto* Heading = new TMenuItem(Owner);
  Heading->SetCaption(Kind.Caption);
  Heading->SetName(UniqueComponentName(Owner, Kind.NamePrefix));
  int Place = Root->Count();
  for (int I = 0; I < Root->Count(); ++I) {
    const std::string& C = Root->Items(I)->Caption();
    if (std::find(Kind.InsertBefore.begin(), Kind.InsertBefore.end(), C) != Kind.InsertBefore.end()) {
      Place = I;
      break;
    }
  }
  Root->Insert(Place, Heading);
  if (!FTitle.empty()) MakeEntry(Heading);
}

void TBoardHighlight::SetMenuCheck(bool Value) {
  if (!FMainMenu) return;
  if (TMenuItem* Entry = FindMenuEntry()) Entry->SetChecked(Value);
  // The check mark is the group's checked state.
  NotifyAccessible(this, aeStatesChanged);
  ForEachLinked([this](TBoardHighlight* H) {
    if (H != this) NotifyAccessible(H, aeStatesChanged);
  });
}

void TBoardHighlight::MenuEntryClick(TObject* Sender) {
  auto Token = AliveToken();
  if (Sender && Sender->ClassNameIs("TMenuItem") && static_cast<TMenuItem*>(Sender)->Checked()) {
    if (FPopup) {
      FPopup->Close();
      return;
    }
    // The group's popup was built by another ring of the group: close it through that ring.
    TWinControl* Board = BoardParent();
    if (!Board) return;
    const int N = Board->ControlCount();
    for (int I = 0; I < N; ++I) {
      TControl* C = Board->Controls(I);
      if (C && IsLinkedTo(C) && static_cast<TBoardHighlight*>(C)->FPopup)
        static_cast<TBoardHighlight*>(C)->MenuEntryClick(Sender);
      if (Token.expired()) return;
    }
    return;
  }
  Perform(CM_MOUSEENTER, 0, 0);
  if (Token.expired()) return;
  PinLinked();
  if (Token.expired()) return;
  Perform(CM_MOUSELEAVE, 0, 0);
}

static void Navigate(TBoardHighlight* Ring, int Step) {
  if (!Ring->MainMenu()) return;
  TMenuItem* Heading = nullptr;
  TMenuItem* Entry = Ring->FindMenuEntry(&Heading);
  if (!Entry) return;  // no entry: the popup stays open
  const int N = Heading->Count();
  const int J = Heading->IndexOf(Entry);
  const int K = Step < 0 ? (J == 0 ? N - 1 : J - 1) : (J == N - 1 ? 0 : J + 1);
  TMenuItem* Target = Heading->Items(K);
  // An item not made by a ring (it has no click handler) leads nowhere: nothing changes.
  if (!Target->OnClick) return;
  TWeakRef<TMenuItem> TargetRef(Target);
  auto Token = Ring->AliveToken();
  if (Ring->Popup()) Ring->Popup()->Close();
  if (Token.expired() || !TargetRef.Get()) return;
  // Handing the ring, not the menu item, makes the target always take its open path.
  TNotifyEvent Handler = TargetRef->OnClick;
  Handler(Ring);
}

void TBoardHighlight::PreviousButtonClick(TObject*) { Navigate(this, -1); }
void TBoardHighlight::NextButtonClick(TObject*) { Navigate(this, +1); }
