// TBoardImage: shows the photograph of the board and is the parent of the highlight rings over
// it. It keeps itself centred on its window, remembers at its first paint where the window's
// description placed it (the popups are placed from that), holds the main menu the rings list
// themselves in and the ring the guided tour starts with, and answers WM_STARTTOUR.
#pragma once
#include <memory>

#include "boardview/BoardTypes.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/graphics/Picture.h"

class TBoardHighlight;
class TMainMenu;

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
  // Plain references, not owned: they must live as long as the control.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value) { FMenu = Value; }
  TBoardHighlight* First() const { return FFirst; }
  void SetFirst(TBoardHighlight* Value) { FFirst = Value; }
  bool CenterOnForm() const { return FCenterOnForm; }
  void SetCenterOnForm(bool Value) { FCenterOnForm = Value; }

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

 protected:
  void Paint() override;

 private:
  void PictureUpdated(TObject* Sender);
  bool AnnouncePalette();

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
};
