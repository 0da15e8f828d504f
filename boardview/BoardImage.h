// TBoardImage: shows the photograph of the board and is the parent of the highlight rings over
// it. It keeps itself centred on its window, remembers before its first paint where the window's
// description placed it (the popups are placed from that), holds the main menu the rings list
// themselves in and the ring the guided tour starts with, and answers WM_STARTTOUR.
#pragma once
#include <memory>

#include "boardview/BoardTypes.h"
#include "boardview/HintSettings.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/graphics/Picture.h"

class TBoardHighlight;
class TMainMenu;
class TPopupMenu;

class TBoardImage : public TCustomPanel {
 public:
  T_CLASS(TBoardImage, TCustomPanel)
  explicit TBoardImage(TComponent* AOwner);
  ~TBoardImage() override;

  TPicture& Picture() { return *FPicture; }
  // Copies Value into the owned picture; the argument stays the caller's.
  void SetPicture(const TPicture& Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Scale() const { return FScale; }
  void SetScale(bool Value);
  // Plain references, not owned; a free notification clears them when what they name goes.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  TBoardHighlight* First() const { return FFirst; }
  void SetFirst(TBoardHighlight* Value);
  bool CenterOnForm() const { return FCenterOnForm; }
  void SetCenterOnForm(bool Value) { FCenterOnForm = Value; }

  THintSettings& Hints() { return FHints; }
  const THintSettings& Hints() const { return FHints; }
  // The menu a right click opens at the cursor (when its AutoPopup is set). Not owned; a menu
  // that goes away first is simply no longer there.
  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* Value);
  // A second left press within the double-click time and distance of the first: OnDblClick,
  // then OnMouseDown with ssDouble, and its release makes no second click.
  TNotifyEvent OnDblClick;
  static constexpr int64_t DoubleClickTime = 500;  // ms, the platform's default
  static constexpr int DoubleClickSlop = 2;        // pixels either way (a 4 x 4 box)

  // Where the control was at its first paint: its place in the window's description.
  int DesignLeft() const { return FDesignLeft; }
  int DesignTop() const { return FDesignTop; }
  bool Placed() const { return FPlaced; }
  double Aspect() const { return FAspect; }
  bool Drawing() const { return FDrawing; }

  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  // Auto-size here means the picture's size (CanAutoSize), never a fit around the rings: the
  // rings stay where they are.
  void SetAutoSize(bool Value) override;
  // The palette of the picture's graphic, or none.
  const TPalette* GetPalette() const;
  // The rectangle the picture is drawn into.
  TRect DrawingRect() const;
  void WndProc(TMessage& Message) override;
  // Presses and releases as the class library handles them, and besides: two quick left presses
  // make a double click, and a right click opens the popup menu.
  void MouseInput(TMouseInput& Input) override;

 protected:
  // Records the described place once, then centres the control on its window, before every paint.
  void LayOut() override;
  void Paint() override;
  void Notification(TComponent* Component, bool Inserting) override;

 private:
  void PictureUpdated(TObject* Sender);
  bool AnnouncePalette();
  // True when the press at P (client coordinates) completes a double click.
  bool SecondPress(TPoint P);

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
  bool FDrawing = false;
  double FAspect = 1.0;
  bool FScale = false;
  TMainMenu* FMenu = nullptr;
  bool FCenterOnForm = false;
  bool FPlaced = false;
  TBoardHighlight* FFirst = nullptr;
  int FDesignLeft = 0;
  int FDesignTop = 0;
  THintSettings FHints;
  TWeakRef<TPopupMenu> FPopupMenu;
  bool FFirstPressKept = false;  // a first press waits for its double
  int64_t FFirstPressAt = 0;
  TPoint FFirstPressPos;
};
