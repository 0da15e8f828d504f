// TMemoWindow: the building steps the memo windows share.
#include "assistant/MemoWindow.h"

#include <utility>

#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"

void TMemoWindow::SetUpWindow(const char* Name, const std::string& Caption) {
  SetName(Name);
  SetCaption(Caption);
  SetFormStyle(fsStayOnTop);
  SetPosition(poDefaultPosOnly);
}

// The caller must store the returned memo where its Memo() finds it, since FitAndAnchor reaches it
// that way.
TMemo* TMemoWindow::AddMemo(const char* Name, const TMemoFace* Face) {
  auto* Memo = new TMemo(this);
  Memo->SetName(Name);
  Memo->SetBounds(8, 8, 305, 89);
  if (Face) {
    Memo->Font().SetName(Face->Name);
    Memo->Font().SetSize(Face->Size);
    Memo->Font().SetStyle(Face->Style);
  }
  Memo->SetReadOnly(true);
  Memo->SetScrollBars(ssVertical);
  Memo->SetParent(this);
  return Memo;
}

void TMemoWindow::AddCloseButton(int Left, TNotifyEvent OnClick) {
  auto* Close = new TButton(this);
  Close->SetName("CloseButton");
  // The memo ends at 8 + 89 = 97, which leaves a gap of 8 above the button.
  Close->SetBounds(Left, 105, CloseButtonWidth, 25);
  Close->SetCancel(true);
  Close->SetCaption("Close");
  Close->OnClick = std::move(OnClick);
  Close->SetParent(this);
  Close->SetTabOrder(0);
  CloseButton = Close;
}

// Needs the memo and CloseButton in place. The anchors come after the fit, so that fitting does
// not stretch the memo.
void TMemoWindow::FitAndAnchor(TClosePlacement Placement) {
  SetAutoSize(true);
  SetAutoSize(false);
  Memo()->SetAnchors({akLeft, akTop, akRight, akBottom});
  // Centring needs the fitted width: 321, say, puts the button at (321 - 73) / 2 = 124.
  if (Placement == TClosePlacement::CentredAfterFit)
    CloseButton->SetLeft((ClientWidth() - CloseButton->Width()) / 2);
  CloseButton->SetAnchors({akBottom});
}
