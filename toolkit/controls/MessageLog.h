// TMessageLog: records every message delivered while it is installed, in order, so that tests can
// compare what a scenario sent with a table of expected entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/Messages.h"

class TObject;

enum TDelivery { dkSent, dkPosted, dkDirect };

struct TLoggedMessage {
  const TObject* Receiver = nullptr;
  std::string ReceiverName;  // the component's name, or its class name
  uint32_t Msg = 0;
  uint32_t WParam = 0;
  int32_t LParam = 0;
  TDelivery How = dkSent;
  int Depth = 0;  // nesting: 0 for a message delivered from the loop, 1 for one sent inside it...
  bool Reentered = false;  // the receiver was already handling a message
};

class TMessageLog {
 public:
  void Record(const TObject* Receiver, const TMessage& M, TDelivery How);
  void Enter(const TObject* Receiver);
  void Leave(const TObject* Receiver);
  void Clear() { FEntries.clear(); }
  const std::vector<TLoggedMessage>& Entries() const { return FEntries; }
  // Only these messages are kept (all when empty).
  std::vector<uint32_t> Filter;

 private:
  std::vector<TLoggedMessage> FEntries;
  std::vector<const TObject*> FActive;
};

// A readable name for a message number ("CM_MOUSEENTER"), for logs and failure output.
std::string MessageName(uint32_t Msg);
