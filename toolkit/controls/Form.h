// TForm: a top-level window. Its bounds are the outer frame in screen coordinates; the client
// area lies inside the fixed non-client metrics. Its surface is its menu band and client area in
// 32-bit pixels; the control in the menu band (the menu's bar) is a non-client control, painted,
// hit and offered keys with the surface but none of the form's children. The form keeps no copy
// of its surface: it paints its damage a band at a time through one small buffer and presents
// each band, and the display keeps the window's picture (the X server on a real screen, memory
// on the headless display).
// Form.cpp holds the window's state, focus and keys; FormPaint.cpp its damage and painting;
// FormScroll.cpp the view that scrolls over its children.
#pragma once
#include <memory>
#include <vector>

#include "toolkit/controls/DamageRegion.h"
#include "toolkit/controls/KeyInput.h"
#include "toolkit/controls/ScrollBarPair.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"

class TFormMenu;
class TButtonBase;
class TGraphicControl;

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TWinControl {
 public:
  T_CLASS(TForm, TWinControl)
  // A new, empty form: 320 by 240 at 0,0, sizeable, hidden.
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  // With AutoScroll, controls that reach beyond the client area bring scroll bars along its
  // right and bottom edges, which move the view over them. The controls keep their places; the
  // view moves (so a control that keeps itself centred stays so while scrolled).
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool Value);
  TPoint ScrollOffset() const override { return FScrollOffset; }
  bool OwnPartAt(TPoint P) const override;
  TRect ChildArea() const override;
  const TScrollBarPart& HorzScrollBar() const { return FScrollBars.Horz(); }
  const TScrollBarPart& VertScrollBar() const { return FScrollBars.Vert(); }
  bool HorzScrollBarShown() const { return FScrollBars.HorzShown(); }
  bool VertScrollBarShown() const { return FScrollBars.VertShown(); }
  // Scrolls so that the children's point Offset shows at the client's top-left, within range.
  void ScrollTo(TPoint Offset);
  // Works out the bars from where the children are now; painting does it before each round.
  void UpdateScrollBars();
  TFormMenu* Menu() const { return FMenu; }
  // Reserves the menu band for Value and holds Value's bar control there, across the client
  // width; null takes the band away.
  void SetMenu(TFormMenu* Value);
  bool HasMenuBar() const { return FMenu != nullptr; }

  // The non-client controls: the controls of the window's own parts above the client area (the
  // menu's bar). They paint with the surface before the client area, the mouse reaches the one
  // under it, and each key is offered to them before the client area; they are not children, so
  // the controls, tab order, alignment and scroll extents know nothing of them. Not owned.
  int NonClientControlCount() const { return int(FNonClientControls.size()); }
  TGraphicControl* NonClientControls(int Index) const { return FNonClientControls.at(Index); }
  void AddNonClientControl(TGraphicControl* Control);
  void RemoveNonClientControl(TControl* Control);
  // The topmost visible non-client control at P (surface coordinates), or null.
  TControl* NonClientControlAt(TPoint P, bool AllowDisabled) const;
  // The outer bounds the form takes when it is not maximised.
  TRect NormalBounds() const { return FNormalBounds; }

  // Non-client metrics of this form.
  int FrameWidth() const;
  int CaptionHeight() const;
  int MenuBarHeight() const;
  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  void SetClientSize(int AWidth, int AHeight) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  void SetCaption(const std::string& Value) override;
  void SetVisible(bool Value) override;
  // Shows the form and brings it to the front; a hidden form shown is also activated.
  void ShowForm();
  void Close();
  int ShowModal();
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value) { FModalResult = Value; }
  bool IsModal() const { return FModal; }
  // A form that never takes activation (drop-down menus): showing or clicking it leaves the
  // active form as it is.
  bool NoActivate() const { return FNoActivate; }
  void SetNoActivate(bool Value) { FNoActivate = Value; }

  bool Active() const;
  TWinControl* ActiveControl() const { return FActiveControl.Get(); }
  void SetActiveControl(TWinControl* Control);
  // Makes the form the active window and focuses its active control (or itself); nothing when
  // it is active already. A hidden or disabled form cannot take the focus.
  void SetFocus() override;
  // Makes Control the focused control: activates the form when needed and focuses it.
  void FocusControl(TWinControl* Control);
  // Focus moved inside this form to Control (or away, with null).
  void SetFocusedControl(TWinControl* Control);
  void SelectNext(bool Forward);

  // The buttons that Enter and Escape click: the first showing, enabled button of the form
  // marked Default (Cancel), in the order of the controls.
  TButtonBase* DefaultButton() const;
  TButtonBase* CancelButton() const;

  // Keys reach the form when it is active.
  // A key on this window, from the dispatch: the non-client controls (the menu's bar), then the
  // focused control or the window's dialog keys.
  void KeyInput(TKeyInput& Input) override;

  // Surface and damage.
  // The form's picture as the display shows it, where the display keeps one in memory (the
  // headless display does); null on a real screen. The form itself keeps none.
  TBitmap* PresentedPicture() const;
  // What controls paint into right now, and the surface point of its top-left pixel: during a
  // paint the band buffer at the band's top-left; null outside a paint.
  TBitmap* PaintTarget() const { return FPaintTarget; }
  // How the window's logical pixels map to the device pixels it paints: the display's factor.
  TDeviceScale DeviceScale() const;
  TPoint PaintTargetOrigin() const { return FPaintTarget ? FPaintTargetOrigin : TPoint{}; }
  // True while controls paint what lies beneath another control into its own bitmap: then each
  // paints the whole of its area, also where a parent or the window's edge cuts it off, so that
  // what the other control keeps is whole wherever the window later shows it.
  bool PaintsUnclipped() const { return FPaintTarget && FPaintUnclipped; }
  // Aims painting at Target, whose top-left pixel is the surface point Origin, until the scope
  // ends; the target before it is restored then, also when painting throws.
  class TPaintTargetScope {
   public:
    TPaintTargetScope(TForm& Form, TBitmap& Target, TPoint Origin, bool Unclipped);
    ~TPaintTargetScope();
    TPaintTargetScope(const TPaintTargetScope&) = delete;
    TPaintTargetScope& operator=(const TPaintTargetScope&) = delete;

   private:
    TForm& FForm;
    TBitmap* FBefore;
    TPoint FBeforeOrigin;
    bool FBeforeUnclipped;
  };
  void InvalidateSurface(const TRect& R);  // surface coordinates
  bool HasDamage() const { return !FDamage.IsEmpty(); }
  // Paints the damaged area and hands it to the display. A window that could not show it yet
  // keeps its damage.
  void PaintDamage();
  // Whether a painted frame of this form has reached the screen since it was last shown.
  bool FrameShown() const { return FFrameShown; }
  // The whole surface as it looks now, laid out and painted afresh into a bitmap of its own.
  std::unique_ptr<TBitmap> PaintedSurface();
  // Where the client area starts on the surface (below the menu band).
  TPoint ClientOnSurface() const { return {0, MenuBarHeight()}; }
  // The whole surface, menu band and client area, in surface coordinates.
  TRect SurfaceRect() const { return {0, 0, ClientWidth(), ClientHeight() + MenuBarHeight()}; }
  // Screen position of the surface's top-left corner.
  TPoint SurfaceScreenOrigin() const;

  // Tells the display back end about the window's present state.
  void SyncNative();
  // The display moved or sized the window (content area in screen coordinates).
  void NativeMovedTo(const TRect& ContentBounds);
  // The desktop set another scale factor: the window is laid out and painted again whole, its
  // bounds and state kept. A maximised one fills the work area, which may be another in model
  // pixels now.
  void ScaleChanged();

  // A window: a frame (a dialog with a dialog's border) named by its caption, its surface where
  // it is on the screen, its menu's bar as its first child; a top-level object, whose parent
  // is the application.
  TAccessibleRole AccessibleRole() const override;
  std::string AccessibleName() const override { return Caption(); }
  TAccessibleStates AccessibleStates() const override;
  TRect AccessibleExtents() const override;
  TAccessible* AccessibleParent() const override { return nullptr; }
  int AccessibleChildCount() const override;
  TAccessible* AccessibleChild(int Index) const override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;

  // Runs OnCreate: the creation handler, after the form and its components are built.
  virtual void DoCreate() { if (OnCreate) OnCreate(this); }
  virtual void DoClose(TCloseAction& Action) { if (OnClose) OnClose(this, Action); }

 void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // A wheel turned over the form or a control that does not use it scrolls the view.
  bool MouseWheel(TShiftState Shift, int Delta, TPoint ScreenPos) override;
  // Places the form as its Position says, when it is shown.
  void ApplyPosition();
  // Lays the menu band across the surface and, when the surface's size changed, damages all of
  // it: the form keeps no picture that could be resized, the next paint draws it at its size.
  void FollowSurfaceSize();
  // Lays the menu's bar control across the menu band.
  void PlaceMenuBand();
  // Paints Area (surface coordinates) into Target, whose top-left pixel is the surface's point
  // Origin.
  void PaintArea(TBitmap& Target, TPoint Origin, const TRect& Area);
  // Paints Area a band at a time through the band buffer, presenting each band.
  void PaintBands(const TRect& Area);
  // The layout step before a paint: every control's LayOut, then the scroll bars.
  void LayOutForPaint();

 private:
  friend class TApplication;
  friend class TScreen;
  TBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  bool FAutoScroll = true;
  TScrollBarPair FScrollBars;
  TPoint FScrollOffset;
  // The children's extent the bars were last worked out for (children coordinates).
  TRect FScrollContent;
  TFormMenu* FMenu = nullptr;
  std::vector<TGraphicControl*> FNonClientControls;  // not owned
  TRect FNormalBounds;
  TWeakRef<TWinControl> FActiveControl;
  TWeakRef<TWinControl> FFocusedControl;
  int FSurfaceWidth = -1, FSurfaceHeight = -1;
  TBitmap* FPaintTarget = nullptr;
  TPoint FPaintTargetOrigin;
  bool FPaintUnclipped = false;
  TDamageRegion FDamage;
  bool FModal = false;
  int FModalResult = mrNone;
  bool FNativeKnown = false;
  bool FPositionApplied = false;
  bool FClosing = false;
  bool FNoActivate = false;
  bool FFrameShown = false;
};
