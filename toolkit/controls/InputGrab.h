// TInputGrab: what holds all of the input for a while, the way an open menu does on the platform
// (its menu loop): while it is the application's grab, every input event goes to it before the
// rest of the dispatch, and the mouse notices wait. Open menus are the grabs of this program.
#pragma once
#include "toolkit/core/Component.h"

struct TInputEvent;

class TInputGrab : public TComponent {
 public:
  T_CLASS(TInputGrab, TComponent)
  explicit TInputGrab(TComponent* AOwner) : TComponent(AOwner) {}

  // An input event while this is the grab; true when it kept the event from the rest of the
  // dispatch.
  virtual bool GrabbedInput(const TInputEvent& Event) = 0;
};
