// TTechForm and TPCIForm: the technical-support window and the installed-cards window, two memo
// windows under their own names and field names, each built in its own order.
#pragma once
#include <string>

#include "assistant/MemoWindow.h"

class TTechForm : public TMemoWindow {
 public:
  T_CLASS(TTechForm, TMemoWindow)
  explicit TTechForm(TComponent* AOwner) : TMemoWindow(AOwner) {}
  TMemo* TechMemo = nullptr;
  TMemo* Memo() const override { return TechMemo; }

  // The support text in the memo; the Close button is centred once the window is fitted.
  void Build(const std::string& SupportText, TNotifyEvent OnClose);
};

class TPCIForm : public TMemoWindow {
 public:
  T_CLASS(TPCIForm, TMemoWindow)
  explicit TPCIForm(TComponent* AOwner) : TMemoWindow(AOwner) {}
  TMemo* PCIMemo = nullptr;
  TMemo* Memo() const override { return PCIMemo; }

  // Opens before it has any controls; the memo lists the cards in a face of its own. The
  // memo is left empty for the caller to fill.
  void Build(const std::string& CardName, TNotifyEvent OnClose);
};
