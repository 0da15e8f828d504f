// TStatusBar: the strip along the bottom of a window that shows short texts in panels, each in
// its own lowered (or raised, or no) bevel; or, with SimplePanel, one text over the whole width.
// On a sizeable form it ends in the diagonal size grip. It aligns to the bottom by default.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/WinControl.h"

class TStatusBar;

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

// One panel: its text, width in pixels (the last panel takes the rest of the bar), bevel and
// alignment. Changes repaint the bar.
class TStatusPanel : public TObject {
 public:
  T_CLASS(TStatusPanel, TObject)
  explicit TStatusPanel(TStatusBar* Bar) : FBar(Bar) {}

  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 private:
  void Changed();
  TStatusBar* FBar;  // the bar that owns the panel
  std::string FText;
  int FWidth = 50;
  TStatusPanelBevel FBevel = pbLowered;
  TAlignment FAlignment = taLeftJustify;
};

// The bar's panels, in order from the left; the bar owns them.
class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* Bar) : FBar(Bar) {}
  int Count() const { return (int)FItems.size(); }
  TStatusPanel* Items(int Index) const;
  TStatusPanel* operator[](int Index) const { return Items(Index); }
  // A new panel at the right end.
  TStatusPanel* Add();
  void Delete(int Index);
  void Clear();

 private:
  TStatusBar* FBar;
  std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

class TStatusBar : public TWinControl {
 public:
  T_CLASS(TStatusBar, TWinControl)
  // A bar 19 pixels high, aligned to the bottom of its parent.
  explicit TStatusBar(TComponent* AOwner);

  // A status bar named by what it shows.
  TAccessibleRole AccessibleRole() const override { return arStatusBar; }
  std::string AccessibleName() const override;

  TStatusPanels& Panels() { return FPanels; }
  const TStatusPanels& Panels() const { return FPanels; }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool Value);
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& Value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value);
  // The grip shows when asked for and the form can be sized by it.
  bool ShowsSizeGrip() const;

  // Where panel Index lies (client coordinates), for drawing and for callers.
  TRect PanelRect(int Index) const;

  // Where the size grip lies (client coordinates); empty when it does not show.
  TRect SizeGripRect() const;

  // The grip sizes the window: the window manager does it where there is one; otherwise the bar
  // follows the mouse itself while the button is down.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 protected:
  void Paint() override;

 private:
  friend class TStatusPanel;
  // While the bar sizes the window itself: where the drag began (screen) and the form's size then.
  bool FSizing = false;
  TPoint FSizingFrom;
  int FSizingWidth = 0, FSizingHeight = 0;
  friend class TStatusPanels;
  TStatusPanels FPanels{this};
  bool FSimplePanel = false;
  std::string FSimpleText;
  bool FSizeGrip = true;
};
