// TControl: anything that sits in a window: bounds within its parent, visibility, alignment,
// anchors, constraints, auto-size, painting through invalidation, mouse and message dispatch.
// Non-windowed controls (TGraphicControl) paint on their parent's surface; windowed controls
// (TWinControl) hold children and can take the keyboard focus.
#pragma once
#include <memory>
#include <string>

#include "toolkit/controls/Accessible.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/KeyInput.h"
#include "toolkit/controls/MouseInput.h"
#include "toolkit/core/Component.h"
#include "toolkit/core/Events.h"
#include "toolkit/core/Messages.h"
#include "toolkit/core/Types.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"

class TWinControl;
class TForm;

using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

class TControl : public TComponent, public TAccessible {
 public:
  T_CLASS(TControl, TComponent)
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Parent and place.
  TWinControl* Parent() const { return FParent; }
  // The form whose non-client area (its menu band) holds this control, or null. Such a control
  // has no parent and is none of the form's children: it sits on the form's surface at its own
  // place (surface coordinates), outside the client area, and does not scroll with it.
  TForm* NonClientForm() const { return FNonClientForm; }
  virtual void SetParent(TWinControl* AParent);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Applies auto-size and constraints to the size first, as the platform does on every change.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientSize(int AWidth, int AHeight) { SetBounds(FLeft, FTop, AWidth, AHeight); }
  void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  virtual void Hide() { SetVisible(false); }
  // Visible, and every parent up to a visible form.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  const TSizeConstraints& Constraints() const { return FConstraints; }
  void SetConstraints(const TSizeConstraints& Value);
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  // Asked on every change of size while AutoSize is set (client alignment excepted);
  // may change the new size. The platform's default keeps it.
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);

  const std::string& Caption() const { return FText; }
  virtual void SetCaption(const std::string& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }

  uint32_t ControlStyle() const { return FControlStyle; }
  void SetControlStyle(uint32_t Value) { FControlStyle = Value; }
  bool HasStyle(TControlStyleFlag F) const { return (FControlStyle & F) != 0; }
  void IncludeStyle(TControlStyleFlag F) { FControlStyle |= F; }
  void ExcludeStyle(TControlStyleFlag F) { FControlStyle &= ~uint32_t(F); }

  // Painting: marks the control's area as needing paint; nothing is drawn until idle time.
  virtual void Invalidate();
  // Paints whatever is damaged in the control's form now, the rest of the form's damage with the
  // control's, as the platform's Update paints the whole window it is asked for.
  void Update();
  void Repaint();
  // Moves the control to the end of its parent's list of controls of its kind: it paints last.
  virtual void BringToFront();
  virtual void SendToBack();

  // Messages: Perform sends a message synchronously through the control's window procedure.
  int32_t Perform(uint32_t Msg, uint32_t WParam, int32_t LParam);
  void Perform(TMessage& Message);
  virtual void WndProc(TMessage& Message);

  // The form the control sits on, or null.
  TForm* GetParentForm() const;
  virtual bool IsWindowed() const { return false; }

  // Whether this control holds the mouse capture; true takes an ordinary capture, false lets go
  // of the one it holds (see TApplication::SetCaptureControl).
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // The one way mouse input reaches a control. The default does what the class library does
  // with a press, a release and a move (mouse capture and click tracking around MouseDown,
  // MouseUp, MouseMove and Click) and hands a wheel turn to MouseWheel; Handled says whether the
  // control used it.
  virtual void MouseInput(TMouseInput& Input);
  // The hooks MouseInput calls (client coordinates).
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // A wheel turned over the control: true when the control used it. The default uses none, and
  // the dispatch hands the turn on to the parent.
  virtual bool MouseWheel(TShiftState /*Shift*/, int /*Delta*/, TPoint /*ScreenPos*/) { return false; }
  virtual void Click();
  // A key offered to the control as a whole, from the dispatch: a form takes every key of its
  // window this way and offers it to its non-client controls before its client area. Set
  // Handled to keep it. The default takes none.
  virtual void KeyInput(TKeyInput& /*Input*/) {}

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;

  void SetName(const std::string& NewName) override;

  // Where the control's client area lies on its form's surface, and the part of the control
  // that is visible there (clipped by every parent). Empty when not on a surface.
  TPoint SurfaceOrigin() const;
  TRect VisibleSurfaceRect() const;
  // Where painting may reach on the surface: the visible part, or the whole control while its
  // form paints unclipped (what lies beneath another control, for its looks).
  TRect PaintableSurfaceRect() const;

  // How the control describes itself to a screen reader (ControlAccessible.cpp): its caption
  // as its name, its place on the screen, its parent, and whether it is enabled and showing.
  TAccessibleRole AccessibleRole() const override { return arPanel; }
  std::string AccessibleName() const override;
  TAccessibleStates AccessibleStates() const override;
  TRect AccessibleExtents() const override;
  TAccessible* AccessibleParent() const override;

  // Anchoring: remembers the control's place relative to the parent's present client size.
  void UpdateAnchorRules();
  // Moves or sizes the control after its parent's client area changed size.
  void ApplyAnchorRules(int ParentClientWidth, int ParentClientHeight);

 protected:
  // Runs the default handling of a message: the mouse notices go on to the parent.
  virtual void DefaultHandler(TMessage& Message);
  virtual void Resize() { if (OnResize) OnResize(this); }
  virtual void BoundsChanged() {}
  virtual void VisibleChanged();
  void InvalidateRect(const TRect& R);  // client coordinates
  // The control's part of the layout step that its form runs before it paints: whatever the
  // control changes in the model before it is drawn (its own place, what it prepares from what
  // lies beneath it) happens here, parents before their children, in paint order. Paint itself
  // only draws. The default changes nothing.
  virtual void LayOut() {}

  // A paint of this control: for its length, Canvas() is a canvas made for it, on the form's
  // paint target, its origin at the control and its clip on the control's paintable part and on
  // Clip (surface coordinates).
  class TPaintScope {
   public:
    TPaintScope(TControl& Control, const TRect& Clip);
    ~TPaintScope();
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;

   private:
    TControl& FControl;
    TCanvas FCanvas;
    TCanvas* FOuter;
  };
  // What Canvas() gives: the paint's canvas during a paint; otherwise Own, pointed at the form's
  // surface with its origin at this control and clipped to the control's visible part (for
  // measuring text, or drawing straight away).
  TCanvas& CurrentCanvas(std::unique_ptr<TCanvas>& Own) const;
  // Tells the parent that the control changed in a way alignment depends on.
  void RequestAlign();
  // The fields as they are, for a constructor's defaults and for a class that replaces a
  // setter: unlike the public setters these do not align, repaint or notify.
  void StoreSize(int AWidth, int AHeight) { FWidth = AWidth; FHeight = AHeight; }
  void StoreVisible(bool Value) { FVisible = Value; }
  void StoreCaption(const std::string& Value) { FText = Value; }
  void StoreColor(TColor Value) { FColor = Value; }
  void StoreAlign(TAlign Value) { FAlign = Value; }
  void StoreAutoSize(bool Value) { FAutoSize = Value; }

 private:
  friend class TWinControl;
  friend class TForm;
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  TSizeConstraints FConstraints;
  bool FAutoSize = false;
  std::string FText;
  TColor FColor = clBtnFace;
  TFont FFont;
  uint32_t FControlStyle = 0;
  bool FClicked = false;  // the left button went down on this control
  // Anchor rules: reference values and the parent client size they were taken at.
  TPoint FAnchorRules;
  TPoint FOriginalParentSize;
  bool FAnchoring = false;
  TCanvas* FPaintCanvas = nullptr;  // the canvas of the paint under way, not owned
  TForm* FNonClientForm = nullptr;  // not owned; the form clears it when either goes
};
