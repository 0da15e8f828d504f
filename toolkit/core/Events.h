// Events: closures bound to an object's method. An event counts as assigned when it holds one.
#pragma once
#include <functional>
#include <string>

class TObject;

template <class Signature>
using TEvent = std::function<Signature>;

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// Binds a member function to its object: Bind(this, &TMainForm::Exit2Click).
template <class C, class R, class... Args>
std::function<R(Args...)> Bind(C* Object, R (C::*Method)(Args...)) {
  return [Object, Method](Args... A) -> R { return (Object->*Method)(std::forward<Args>(A)...); };
}
