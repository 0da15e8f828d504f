// The technical-support window and the installed-cards window: a memo and a Close button each.
// The two are the same kind of window under their own names and field names; the assistant
// builds both from the same pieces (SetupSupporter.cpp).
#pragma once
#include "toolkit/controls/Form.h"

class TMemo;
class TButton;

class TTechForm : public TForm {
 public:
  T_CLASS(TTechForm, TForm)
  explicit TTechForm(TComponent* AOwner) : TForm(AOwner) {}
  TMemo* TechMemo = nullptr;
  TButton* CloseButton = nullptr;
};

class TPCIForm : public TForm {
 public:
  T_CLASS(TPCIForm, TForm)
  explicit TPCIForm(TComponent* AOwner) : TForm(AOwner) {}
  TMemo* PCIMemo = nullptr;
  TButton* CloseButton = nullptr;
};
