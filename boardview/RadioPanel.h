// TRadioPanel: an explanation panel. The window's description places it, hidden, on the main
// window with its text in Lines (and perhaps pictures as children); the first popup of a ring
// that names it moves it into the popup window, where it stays for the rest of the run.
#pragma once
#include <memory>

#include "boardview/HintSettings.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/core/Strings.h"

class TMemo;

class TRadioPanel : public TCustomPanel {
 public:
  T_CLASS(TRadioPanel, TCustomPanel)
  explicit TRadioPanel(TComponent* AOwner);
  ~TRadioPanel() override;

  bool RadioEnabled() const { return FRadioEnabled; }
  void SetRadioEnabled(bool Value) { FRadioEnabled = Value; }
  TNotifyEvent OnRadioChange;  // stored with the description; never fired here
  TStrings& Lines() { return *FLines; }
  const TStrings& Lines() const { return *FLines; }
  // Copies the given lines; the argument stays the caller's.
  void SetLines(const TStrings& Value) { FLines->Assign(Value); }
  int MemoHeight() const { return FMemoHeight; }
  void SetMemoHeight(int Value) { FMemoHeight = Value; }
  TNotifyEvent OnActivate;    // becomes the popup window's OnActivate
  TNotifyEvent OnDeactivate;  // becomes the popup window's OnDeactivate
  TAnchors FinalAnchors() const { return FFinalAnchors; }
  // In a popup the anchors change at once; before that the value is only kept.
  void SetFinalAnchors(TAnchors Value);

  THintSettings& Hints() { return FHints; }
  const THintSettings& Hints() const { return FHints; }

  TMemo* StatusMemo() const { return FStatusMemo; }
  bool InPopup() const { return FInPopup; }

  // The ring's popup takes the panel in, in two steps around sizing itself from the panel:
  // first the panel moves into it, to its top-left corner, and shows (moved while still hidden,
  // it damages nothing on the main window); once the popup has its size, the panel takes its
  // final anchors and counts as in the popup from then on.
  void MoveIntoPopup(TWinControl& Popup);
  void AnchorInPopup();
  // The memo of the popup that shows the panel's Lines: not owned, the popup owns it.
  void SetStatusMemo(TMemo* Memo);

  // What the memo shows, its lines as one text (the memo wraps them into one flow); empty
  // before the panel has a memo.
  std::string StatusText() const;

  // In its popup, where it takes the focus, the panel is named by the popup's caption (the popup
  // itself is described by the explanation); hidden on the main window it has no name.
  std::string AccessibleName() const override;

 private:
  bool FRadioEnabled = false;
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
  TMemo* FStatusMemo = nullptr;  // not owned
  int FMemoHeight = 58;
  TAnchors FFinalAnchors{akLeft, akTop};
  bool FInPopup = false;
  THintSettings FHints;
};
