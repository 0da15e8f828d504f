/*
 * Keeps messages in the order they are recorded and takes each entry's nesting from FActive, the
 * stack of receivers now handling one. Record has to run before Enter for the same message: the
 * other way round, a message from the loop would get depth 1 and look reentered. Enter and Leave
 * ignore Filter, so receivers of messages left out still count in Depth.
 */
#include "toolkit/controls/MessageLog.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/core/Component.h"

void TMessageLog::Record(const TObject* Receiver, const TMessage& M, TDelivery How) {
  if (!Filter.empty() && std::find(Filter.begin(), Filter.end(), M.Msg) == Filter.end()) return;
  TLoggedMessage E;
  E.Receiver = Receiver;
  // The name is copied as text; a null receiver leaves it empty.
  if (auto* C = dynamic_cast<const TComponent*>(Receiver); C && !C->Name().empty()) E.ReceiverName = C->Name();
  else if (Receiver) E.ReceiverName = Receiver->ClassName();
  E.Msg = M.Msg;
  E.WParam = M.WParam;
  E.LParam = M.LParam;
  E.How = How;
  E.Depth = (int)FActive.size();
  E.Reentered = std::find(FActive.begin(), FActive.end(), Receiver) != FActive.end();
  FEntries.push_back(E);
}

void TMessageLog::Enter(const TObject* Receiver) { FActive.push_back(Receiver); }

void TMessageLog::Leave(const TObject* Receiver) {
  // Searched from the back: with A, B, A active, leaving A removes the last one and keeps A, B.
  auto It = std::find(FActive.rbegin(), FActive.rend(), Receiver);
  if (It != FActive.rend()) FActive.erase(std::next(It).base());
}

std::string MessageName(uint32_t Msg) {
  switch (Msg) {
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_CANCELMODE: return "WM_CANCELMODE";
    case WM_TIMER: return "WM_TIMER";
    case WM_QUERYNEWPALETTE: return "WM_QUERYNEWPALETTE";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case CM_ACTIVATE: return "CM_ACTIVATE";
    case CM_DEACTIVATE: return "CM_DEACTIVATE";
    case CM_ENABLEDCHANGED: return "CM_ENABLEDCHANGED";
    case CM_MOUSEENTER: return "CM_MOUSEENTER";
    case CM_MOUSELEAVE: return "CM_MOUSELEAVE";
    default: {
      // An unlisted 0x1F comes out as $001F.
      char Buf[16];
      std::snprintf(Buf, sizeof Buf, "$%04X", Msg);
      return Buf;
    }
  }
}
