// TWinControl: a control with a window of its own: it holds child controls (non-windowed ones
// listed first, as the platform lists them), aligns and anchors them, paints itself and then
// its children, and can take the keyboard focus.
#pragma once
#include <memory>
#include <vector>

#include "toolkit/controls/Control.h"

using TKeyEvent = TEvent<void(TObject* Sender, uint32_t& Key, TShiftState Shift)>;

class TWinControl : public TControl {
 public:
  T_CLASS(TWinControl, TControl)
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  HWND Handle() const { return FHandle; }

  // Children: Controls(i) gives the non-windowed ones first, then the windowed ones.
  int ControlCount() const { return int(FControls.size() + FWinControls.size()); }
  TControl* Controls(int Index) const;
  int ControlIndex(const TControl* Control) const;
  const std::vector<TControl*>& GraphicChildren() const { return FControls; }
  const std::vector<TWinControl*>& WinChildren() const { return FWinControls; }
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  // Moves a child to the end (front) or the start (back) of the list of its kind and repaints it.
  void MoveChild(TControl* Control, bool ToFront);
  // The topmost visible child under P (client coordinates); windowed children first.
  TControl* ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls = true) const;
  // Where the view over the children starts: the client point (0, 0) shows the children's
  // point ScrollOffset. Always 0, 0 but for a scrolled form.
  virtual TPoint ScrollOffset() const { return {}; }
  // Whether the client point P lies on a part of this control's own that no child covers (a
  // form's scroll bars).
  virtual bool OwnPartAt(TPoint /*P*/) const { return false; }
  // The part of the client area (client coordinates) where children show.
  virtual TRect ChildArea() const { return ClientRect(); }

  // Places aligned children and applies anchors after a change of size.
  void AlignControls();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetAutoSize(bool Value) override;

  // Focus.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  int TabOrder() const;
  void SetTabOrder(int Value);
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  // The key reaches this control first when it has the focus; return true to keep the key from
  // the form's dialog keys (Enter, Escape, Tab, arrows).
  virtual bool WantsKey(uint32_t /*Key*/, TShiftState /*Shift*/) const { return false; }
  virtual void KeyDown(uint32_t& Key, TShiftState Shift);
  virtual void KeyUp(uint32_t& /*Key*/, TShiftState /*Shift*/) {}
  virtual void KeyPress(const std::string& /*Text*/) {}
  virtual void DoEnter() { if (OnEnter) OnEnter(this); }
  virtual void DoExit() { if (OnExit) OnExit(this); }
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;

  // The canvas to draw with inside Paint: made for the paint, it draws on the form's paint
  // target at this control's place, clipped to the control and to what is being painted.
  TCanvas& Canvas();
  // The layout step for this control and its children, in paint order: each one's LayOut.
  void LayOutTree();
  // Paints this control and its children on the form's paint target, clipped to Clip (surface
  // coordinates). Painting changes nothing in the model.
  void PaintTree(const TRect& Clip);
  // Paints into Into, at Child's size, what lies beneath Child: this control's background and
  // face, then every child that paints before Child, each as it looks now. This is how a control
  // that blends over its background gets it whole, whatever part of the window is being painted
  // and wherever the window's edge cuts it. Does nothing unless Child is a child of this control
  // on a form.
  void PaintBeneath(const TControl& Child, TBitmap& Into);
  // The visible children are the accessible ones, in the order they are painted; a windowed
  // control can be focused.
  int AccessibleChildCount() const override;
  TAccessible* AccessibleChild(int Index) const override;
  TAccessibleStates AccessibleStates() const override;
  bool GrabAccessibleFocus() override;

  // The tab-ordered list of focusable descendants.
  void CollectTabStops(std::vector<TWinControl*>& Out) const;

 protected:
  // Fills the control with its Color before Paint, unless it is marked csOpaque.
  virtual void EraseBackground();
  // Draws the control's own face over the erased background, on Canvas(). The default draws
  // nothing. Changes nothing else: what the control changes before it is drawn belongs in LayOut.
  virtual void Paint();
  virtual void ResizeChildren(int OldClientWidth, int OldClientHeight);
  // Fits the control to its children: they move together so that the smallest Left and Top
  // become 0, and the client area takes the size of their bounding box.
  virtual void FitToChildren();

 private:
  friend class TControl;
  bool FTabStop = false;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FWinControls;
  std::vector<TWinControl*> FTabList;
  // Erases the background unless the control is opaque, then runs Paint, with a canvas made
  // for this paint.
  void PaintFace(const TRect& Clip);
  std::unique_ptr<TCanvas> FCanvas;
  HWND FHandle = 0;
  bool FAligning = false;
};
