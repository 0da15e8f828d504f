// TBoardHighlight: the coloured ring that marks one spot of the board photograph. Before its
// first paint it has its parent paint what lies beneath it and keeps that; its three looks
// (idle, hot, hot-active) over it are made when its hover and active flags first choose them,
// the one shown and the one shown before it kept, and painting copies the one chosen.
// Rings with the same Title and kind on one board are linked: they light up, open one shared
// popup and close it together. Each ring lists itself in the main menu under its kind.
#pragma once
#include <memory>
#include <vector>
#include <string>

#include "boardview/BoardTypes.h"
#include "boardview/HintSettings.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"

class TButton;
class TRingProfile;
class TPopupForm;
class TRadioPanel;
class TMainMenu;
class TMenuItem;

class TBoardHighlight : public TGraphicControl {
 public:
  T_CLASS(TBoardHighlight, TGraphicControl)
  explicit TBoardHighlight(TComponent* AOwner);
  ~TBoardHighlight() override;

  // Published properties.
  bool CreatePopup() const { return FCreatePopup; }
  void SetCreatePopup(bool Value) { FCreatePopup = Value; }
  THighlightType HighlightType() const { return FHighlightType; }
  void SetHighlightType(THighlightType Value);
  TRadioPanel* RadioPanel() const { return FRadioPanel; }
  void SetRadioPanel(TRadioPanel* Value);
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);
  THintSettings& Hints() { return FHints; }
  const THintSettings& Hints() const { return FHints; }

  // Behaviour.
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void Click() override;
  void PinLinked();
  void PinPopup();
  void SetActive(bool Active);
  void SetActiveState(bool Active, bool Propagate);
  void ClearHover();

  // The popup.
  void ShowPopup();
  void PopupClose(TObject* Sender, TCloseAction& Action);
  void DoneButtonClick(TObject* Sender);

  // Menu entries and navigation.
  void AddMenuEntries();
  void SetMenuCheck(bool Value);
  void MenuEntryClick(TObject* Sender);
  void PreviousButtonClick(TObject* Sender);
  void NextButtonClick(TObject* Sender);
  // The ring's entry in the main menu and its heading, or null.
  TMenuItem* FindMenuEntry(TMenuItem** Heading = nullptr) const;
  // The caption of the heading of this ring's kind ("&Options", "&Settings", "&Calibration").
  std::string HeadingCaption() const;

  // Linked highlights: rings on the same board picture control, of the exact ring class, with
  // an equal Title and kind (this ring among them).
  bool IsLinkedTo(const TControl* Other) const;
  // The parent when it is a board picture control (by exact class name), else null.
  TWinControl* BoardParent() const;

  // State, for the popup, the menus and tests.
  bool MouseIn() const { return FMouseIn; }
  bool IsActive() const { return FActive; }
  bool Pinned() const { return FPinned; }
  bool Prepared() const { return FPrepared; }
  TPopupForm* Popup() const { return FPopup; }
  const std::string& PlainTitle() const { return FPlainTitle; }
  const std::string& TitleIdent() const { return FTitleIdent; }
  TMainMenu* MainMenu() const { return FMainMenu; }
  TColor RingColor() const { return FRingColor; }
  float IdleStrength() const { return FIdleStrength; }
  float HotStrength() const { return FHotStrength; }
  float HotActiveStrength() const { return FHotActiveStrength; }
  // The looks. The one shown and the one shown before it are kept; another one asked for is
  // made from what lay beneath the ring and kept until the ring shows another look or is
  // prepared again (a reference is good until then).
  const TBitmap& IdleBitmap() const { return Look(lkIdle); }
  const TBitmap& HotBitmap() const { return Look(lkHot); }
  // Whether the ring paints the pixel P (ring coordinates): where none of its looks differs
  // from what lay beneath it, what lies beneath shows through. On a high-density screen, whether
  // it paints a device pixel of P's cell.
  bool OwnsPixel(TPoint P) const;
  const TBitmap& HotActiveBitmap() const { return Look(lkHotActive); }
  // The look the flags choose now.
  const TBitmap& CurrentLook() const { return Look(CurrentKind()); }
  // Renders the three looks afresh from what lies beneath the ring (done before its first paint):
  // the parent paints that into the ring's own bitmap; nothing is read back from a screen. The
  // looks hold the ring's device pixels at the window's factor (its logical size at factor 1),
  // the ring rendered at that size.
  void RenderStateBitmaps();

  void WndProc(TMessage& Message) override;

  // To a screen reader (HighlightAccessible.cpp): a toggle button named by the plain title,
  // described by its explanation panel's text, checked while its group's popup is pinned (its
  // menu entry carries the check mark), armed while lit; its action "click" pins the popup as a
  // click does.
  TAccessibleRole AccessibleRole() const override { return arToggleButton; }
  std::string AccessibleName() const override { return FPlainTitle.empty() ? FTitle : FPlainTitle; }
  std::string AccessibleDescription() const override;
  TAccessibleStates AccessibleStates() const override;
  int AccessibleActionCount() const override { return 1; }
  std::string AccessibleActionName(int Index) const override { return Index == 0 ? "click" : ""; }
  bool DoAccessibleAction(int Index) override;

 protected:
  // Before the first paint: the looks and the menu entry.
  void LayOut() override;
  void Paint() override;
  // The panel, the main menu: plain references that a free notification clears when they go.
  void Notification(TComponent* Component, bool Inserting) override;

 private:
  void Prepare();
  // ShowPopup's steps (RingPopup.cpp), in their order: whether another ring of the group built
  // the group's popup already; the window; its size from the panel it takes in (returning the
  // panel's place on the main window); its place; its status bar, buttons and memo (returning
  // Done); showing it and giving the focus.
  bool GroupHasPopup() const;
  TPopupForm* BuildPopupWindow();
  TPoint SizePopupForPanel(TPopupForm& Popup);
  void PlacePopup(TPopupForm& Popup, TPoint PanelPlace);
  TButton* AddPopupControls(TPopupForm& Popup);
  void ShowNewPopup(TPopupForm& Popup, TButton& Done);
  // The status memo's height: the panel's MemoHeight, or the height a popup without one has.
  int PopupMemoHeight() const;
  // Where the first ring with Title under this ring's heading stands among the parent's
  // controls; -1 when none does.
  int GroupPlace(const std::string& Title) const;
  // Runs Action on every linked highlight, reading the parent's list afresh at each index.
  template <class F> void ForEachLinked(F&& Action);

  enum TLookKind { lkIdle, lkHot, lkHotActive, LookKinds };
  TLookKind CurrentKind() const;
  // The look of Kind, made when it is not at hand.
  const TBitmap& Look(TLookKind Kind) const;
  // Makes the look of Kind into Into from what lay beneath, with the ring's shape Profile.
  void MakeLook(TLookKind Kind, const TRingProfile& Profile, TBitmap& Into) const;
  // Keeps only the look of Kind.
  void KeepOnly(TLookKind Kind) const;
  // The ring shows the look of Kind: it and the one shown before it are kept (a ring that lights
  // up goes out again), the third goes.
  void ShowingLook(TLookKind Kind);

  // What lay beneath the ring when its looks were made, at their device size.
  std::unique_ptr<TBitmap> FBeneath;
  // The looks at hand, by kind: the one shown, the one shown before it, and one a test asked
  // for meanwhile. A look is a copy of what lay beneath with the ring blended in; three of them
  // a ring, at a factor of 2, came to 3.4 MB for the board's fourteen.
  mutable std::unique_ptr<TBitmap> FLooks[LookKinds];
  TLookKind FShownKind = lkIdle, FShownBefore = lkIdle;
  // The colour and strengths the looks are made with, as they were when the ring was prepared.
  TColor FLooksColor = 0;
  float FLooksStrength[LookKinds] = {};
  // The ring's own pixels, a bit each, row by row: where one of its looks differs from what
  // lay beneath it. Only those are painted, so a ring brought to the front leaves the corners of
  // the rings it overlaps as they are.
  std::vector<bool> FOwnMask;
  // The device scale and the surface place the looks were made at: on a high-density screen the
  // looks hold the ring's device pixels, and they are made again when the factor changes.
  TDeviceScale FLooksScale;
  TPoint FLooksAt;
  TDeviceScale CurrentScale() const;
  float FIdleStrength = 0;
  float FHotActiveStrength = 0;
  float FHotStrength = 0;
  TColor FRingColor = 0;
  THighlightType FHighlightType = htOptions;
  bool FMouseIn = false;
  TPopupForm* FPopup = nullptr;  // owned as a component; never cleared once built
  std::string FTitle;
  std::string FPlainTitle;
  std::string FTitleIdent;
  TMainMenu* FMainMenu = nullptr;  // not owned; cleared when it goes
  bool FPrepared = false;
  bool FCreatePopup = true;
  bool FPinned = false;
  TRadioPanel* FRadioPanel = nullptr;  // not owned; cleared when it goes
  // The menu entry this ring made; its click handler calls this ring, so it is handed to a linked
  // ring, or removed, when this ring goes.
  TWeakRef<TMenuItem> FMenuEntry;
  bool FActive = false;
  THintSettings FHints;
};

template <class F>
inline void TBoardHighlight::ForEachLinked(F&& Action) {
  TWinControl* Board = BoardParent();
  if (!Board) return;
  // The count is read once; the list itself afresh at each index, since acting on a ring can
  // reorder it (a ring brought to the front moves to the end).
  const int N = Board->ControlCount();
  for (int I = 0; I < N; ++I) {
    TControl* C = Board->Controls(I);
    if (C && IsLinkedTo(C)) Action(static_cast<TBoardHighlight*>(C));
  }
}
