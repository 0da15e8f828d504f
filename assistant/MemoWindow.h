// TMemoWindow: a stay-on-top window that the system places, holding a read-only memo over a
// Close button. The steps below build what every such window has in common; each window calls
// them in its own order, because the windows are not built alike (one is shown before it has
// controls, one centres its button only after it is fitted).
#pragma once
#include <string>

#include "toolkit/controls/Form.h"
#include "toolkit/core/Events.h"
#include "toolkit/graphics/Font.h"

class TMemo;
class TButton;

class TMemoWindow : public TForm {
 public:
  T_CLASS(TMemoWindow, TForm)

  // Not owned: both belong to the window as their owner. Each window keeps its memo under a
  // name of its own, so it is reached through Memo().
  virtual TMemo* Memo() const = 0;
  TButton* CloseButton = nullptr;

 protected:
  explicit TMemoWindow(TComponent* AOwner) : TForm(AOwner) {}

  static constexpr int CloseButtonWidth = 73;

  // A face for the memo other than the default one.
  struct TMemoFace {
    const char* Name;
    int Size;
    TFontStyles Style;
  };
  enum class TClosePlacement { AsBuilt, CentredAfterFit };

  // Name and caption; stays on top, and the system chooses where it opens.
  void SetUpWindow(const char* Name, const std::string& Caption);
  // The memo at the top left, read-only with a vertical scroll bar; its face is set before it
  // gets its parent.
  TMemo* AddMemo(const char* Name, const TMemoFace* Face = nullptr);
  // Sets CloseButton: a Cancel button at Left below the memo, first in the tab order.
  void AddCloseButton(int Left, TNotifyEvent OnClick);
  // Fits the window to its two controls (auto-size on and at once off again), then lets the
  // memo grow with the window and keeps the button at the bottom.
  void FitAndAnchor(TClosePlacement Placement);
};
