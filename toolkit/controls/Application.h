// TApplication: the message loop. It dispatches sent and posted messages and display input,
// runs the idle work when nothing is pending (mouse tracking, the idle handler, painting), and
// waits for input or the next timer. Also the owner of window handles, timers and hidden
// utility windows, and the place where escaping exceptions are shown.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/MouseInput.h"
#include "toolkit/controls/MessageBoxService.h"
#include "toolkit/controls/MessageLog.h"
#include "toolkit/core/Component.h"
#include "toolkit/core/Events.h"
#include "toolkit/core/Messages.h"
#include "toolkit/display/Display.h"

class TControl;
class TForm;
class TScreen;
class TWinControl;

// What a control holds the mouse capture for (see TApplication::SetCaptureControl).
enum TCaptureKind { ckMouse, ckMenu };

using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;

// Something besides the display that the one loop waits on and serves (the accessibility bus's
// connection): a descriptor, the poll events it waits for now, and a deadline of its own. The
// loop serves it between the other work; it never waits in Serve.
class TLoopSource {
 public:
  virtual ~TLoopSource() = default;
  virtual int Descriptor() const = 0;
  virtual short WaitEvents() const = 0;
  // On the display's clock (Now()); -1 for none.
  virtual int64_t Deadline() const { return -1; }
  // The wait came back with Ready (poll events) for this source's descriptor.
  virtual void Woken(short Ready) = 0;
  // Does one piece of what is ready; false when nothing was.
  virtual bool Serve() = 0;
};

class TAccessibilityListener;
using TWndMethod = std::function<void(TMessage&)>;
using TExceptionHandler = TEvent<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
 public:
  T_CLASS(TApplication, TComponent)
  explicit TApplication(std::unique_ptr<TDisplay> Display);
  ~TApplication() override;

  // Creates a form of class T owned by the application, runs its creation handler, and makes
  // the first form created the main form.
  template <class T, class... Args>
  T* CreateForm(Args&&... A) {
    T* Form = new T(this, std::forward<Args>(A)...);
    FinishCreateForm(Form);
    return Form;
  }
  void FinishCreateForm(TForm* Form);
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* Form) { FMainForm = Form; }

  // Shows the main form and runs the loop until Terminate.
  void Run();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  // Dispatches everything pending and does the idle work once; returns when nothing is left.
  void ProcessMessages();
  // One step of the loop: dispatches one pending item, or idles and waits.
  void HandleMessage();
  // Runs the loop for Ms milliseconds of the display's clock (tests use the headless clock).
  void RunFor(int64_t Ms);

  TIdleEvent OnIdle;
  TExceptionHandler OnException;
  // The program as a whole gains or loses the keyboard to another program on the desktop.
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // False while another program has the keyboard focus.
  bool Active() const { return FActive; }
  std::string Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  // Shows E's text in a message box (or runs OnException), then the loop goes on.
  void HandleException(TObject* Sender, const std::exception& E);
  // A modal message box: the platform's flags (buttons, icon, default button) and answers,
  // shown by the message-box service. Without one nothing can be asked: the text goes to
  // standard error and the answer is IDCANCEL.
  int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags);
  void SetMessageBoxService(std::unique_ptr<TMessageBoxService> Service) { FMessageBoxes = std::move(Service); }
  TMessageBoxService* MessageBoxService() const { return FMessageBoxes.get(); }
  // Shows Form as the topmost modal form and runs the loop, timers included, until the
  // display's clock reaches Time, the form goes, or the application ends; then hides it. This is
  // how a box answered by script stays up for its time.
  void ShowModalUntil(TForm* Form, int64_t Time);

  // The program's icon, for all its windows. Draw makes it; it runs, and the display gets the
  // icon, once the main form's first frame is on its way to the screen: that frame waits for
  // neither the drawing nor the upload.
  void SetIcon(std::function<TIconList()> Draw) { FDrawIcon = std::move(Draw); }
  // Work that the first frame must not wait for: it runs from the loop once the main form's
  // first frame is on the screen, after the idle handler's first run and the icon (at the first
  // idle time where no main form is shown). Work given later than that runs at the next idle.
  void AfterFirstFrame(std::function<void()> Work) { FAfterFirstFrame.push_back(std::move(Work)); }

  TDisplay& Display() { return *FDisplay; }
  int64_t Now() const { return FDisplay->Now(); }

  // Window handles.
  HWND AllocateHandle(TWinControl* Control);
  void ReleaseHandle(HWND Handle);
  HWND AllocateHWnd(TWndMethod Method);
  void DeallocateHWnd(HWND Handle);
  bool IsWindow(HWND Handle) const;
  TWinControl* FindControl(HWND Handle) const;
  int32_t SendMessage(HWND Handle, uint32_t Msg, uint32_t WParam, int32_t LParam);
  bool PostMessage(HWND Handle, uint32_t Msg, uint32_t WParam, int32_t LParam);
  int32_t DefWindowProc(HWND Handle, TMessage& Message);
  // Window timers: WM_TIMER is posted to Handle every Ms milliseconds. SetTimer fails (returns
  // false) when the timer limit is reached.
  bool SetTimer(HWND Handle, uint32_t Id, uint32_t Ms);
  bool KillTimer(HWND Handle, uint32_t Id);
  void SetTimerLimit(int Limit) { FTimerLimit = Limit; }
  int64_t NextTimerDeadline() const;

  // Mouse: the control under the cursor as last tracked, and the capture.
  //
  // A control holds the capture in one of two kinds. An ordinary capture (a button held down on
  // it, a drag) makes it the target of all mouse input. A menu capture is the platform's menu
  // loop: its holder sees every mouse input (every button, the middle one too) and every key
  // first, wherever the mouse is, shown or not; what it leaves unused then takes the usual way,
  // as if no capture were held. While a menu capture is held the mouse notices wait.
  //
  // The holder hears WM_CANCELMODE when the capture is taken from it (another control takes it,
  // or another caller sets none), when another program takes the keyboard, when the desktop
  // activates another of our windows (one that takes activation and is not the holder's own),
  // on a close request, and when the display goes. In the first case the capture is gone by the
  // time the notice comes; in the others it stays with the holder: a menu closes and lets go of
  // it itself, a drag may go on to its release.
  TControl* MouseControl() const { return FMouseControl.Get(); }
  TControl* CaptureControl() const { return FCapture.Get(); }
  TCaptureKind CaptureKind() const { return FCaptureKind; }
  void SetCaptureControl(TControl* Control, TCaptureKind Kind = ckMouse);
  // Control lets go of the capture it holds; nothing is sent. Nothing happens if it holds none.
  void ReleaseCapture(TControl* Control);
  // Forgets every reference to a control that goes away.
  void ControlDestroyed(TControl* Control);
  // Runs the mouse tracking now (the loop does it at idle time).
  void DoMouseIdle();

  // Activation of top-level forms: WM_ACTIVATE to the old form, then to the new one. While
  // another program has the keyboard (Active false) no form of ours is activated.
  void ActivateForm(TForm* Form, uint32_t How = WA_ACTIVE);
  TForm* ActiveForm() const;
  void FormHidden(TForm* Form);
  // Frees Form when the loop next comes back from dispatching.
  void Release(TForm* Form);
  void FormDestroyed(TForm* Form);
  // The form modal loops run for, topmost last.
  const std::vector<TForm*>& ModalForms() const { return FModalStack; }
  void PushModal(TForm* Form) { FModalStack.push_back(Form); }
  void PopModal(TForm* Form);
  bool FormAcceptsInput(const TForm* Form) const;

  TMessageLog* Log() const { return FLog; }
  void SetLog(TMessageLog* Log) { FLog = Log; }

  // Feeds one input event into the model.
  void DispatchInput(const TInputEvent& Event);

  // Sources the loop waits on and serves beside the display; not owned. A source removes itself
  // before it goes.
  void AddLoopSource(TLoopSource* Source);
  void RemoveLoopSource(TLoopSource* Source);

  // Whoever turns the model's changes into a screen reader's events; null (the usual case) when
  // nobody listens. Not owned.
  TAccessibilityListener* AccessibilityListener() const { return FAccessibility; }
  void SetAccessibilityListener(TAccessibilityListener* Listener) { FAccessibility = Listener; }
  // A key the accessibility listener held (HoldKey), given to the model as if it came now.
  void DeliverHeldKey(const TInputEvent& E) { KeyInput(E, E.Kind == ikKeyDown); }

 private:
  struct TPosted { HWND Handle; TMessage M; };
  struct TTimer { HWND Handle; uint32_t Id; uint32_t Period; int64_t Due; };
  struct THandleEntry { TWinControl* Control = nullptr; TWndMethod Method; };

  bool DispatchOne();
  void Idle();
  // Waits for the display's input, the loop's sources or Deadline (-1: none), whichever first;
  // false when nothing can ever come.
  bool WaitForInput(int64_t Deadline);
  // The OnIdle handler runs once the main form's first frame is on the screen: deferred work
  // must find the window shown, however long the window manager takes to map it.
  bool IdleHandlerMayRun() const;
  // The mouse notices start once the main form's first frame is on the screen, where it is.
  bool MouseTrackingMayRun() const;
  // Hands the icon to the display once the main form's first frame has gone out.
  void GiveIcon();
  // Another program took the keyboard: the active form loses activation as it would to one of
  // ours, then the application hears of it.
  void DeactivateByDesktop();
  // One of our windows got the keyboard back from another program.
  void ActivateByDesktop(TForm* Form);
  // The user came back to the program (the desktop's activation, a click on one of ours).
  void RegainKeyboard();
  void PaintDamagedForms();
  void DeliverPosted(const TPosted& P);
  // A press or release of the left, right or middle button, to the dispatch.
  void MouseButton(const TInputEvent& E, bool Down);
  // The one dispatch of mouse input: a menu capture's holder first; then, for what it leaves,
  // a press activates the window it lands on, and the target is the control holding an ordinary
  // capture or the one under the cursor; an unused wheel turn goes on up the parents.
  void DeliverMouse(TMouseInput Input);
  // Keys: a menu capture's holder first, then the active (or topmost modal) window.
  void KeyInput(const TInputEvent& E, bool Down);
  // The control that receives mouse input at P (screen), honouring an ordinary capture and the
  // modal state.
  TControl* MouseTarget(TPoint P) const;
  // The holder of a menu capture, or of an ordinary one, or null.
  TControl* MenuCaptureHolder() const { return FCaptureKind == ckMenu ? FCapture.Get() : nullptr; }
  TControl* OrdinaryCaptureHolder() const { return FCaptureKind == ckMouse ? FCapture.Get() : nullptr; }
  // Tells the capture's holder to end what it holds the capture for (WM_CANCELMODE).
  void CancelCaptureMode();

  std::unique_ptr<TDisplay> FDisplay;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::string FTitle;
  std::deque<TPosted> FPosted;
  std::map<HWND, THandleEntry> FHandles;
  HWND FNextHandle = 1;
  std::vector<TTimer> FTimers;
  int FTimerLimit = 1000;
  TWeakRef<TControl> FMouseControl;
  TWeakRef<TControl> FCapture;
  TCaptureKind FCaptureKind = ckMouse;
  std::vector<TForm*> FModalStack;
  TMessageLog* FLog = nullptr;
  bool FInIdleHandler = false;
  bool FActive = true;
  std::vector<TWeakRef<TForm>> FReleased;
  std::function<TIconList()> FDrawIcon;
  std::vector<std::function<void()>> FAfterFirstFrame;
  std::unique_ptr<TMessageBoxService> FMessageBoxes;
  std::vector<TLoopSource*> FSources;
  std::vector<TWaitDescriptor> FWaitDescriptors;  // kept for the waits, so they allocate nothing
  TAccessibilityListener* FAccessibility = nullptr;
  // The desktop as the program sees it, reached through the global Screen as well.
  std::unique_ptr<TScreen> FScreen;
};

extern TApplication* Application;
