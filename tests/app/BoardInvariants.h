// TBoardInvariants: what must hold on the real board after anything a person does, checked
// between the steps of a random walk. Each check returns the broken rules, one line each:
//   - a linked group never has more than one popup window, and only one ring owns it;
//   - the rings of a group are lit (FMouseIn) exactly while the group's popup is open, and
//     active exactly while that popup is the active window;
//   - an open popup that is not pinned belongs to the ring under the mouse;
//   - a popup closes itself on leaving only while it is open and pinned;
//   - the group's menu entry carries its check mark exactly while the popup is open and pinned;
//   - every ring shows on the main window's surface the look its flags choose;
//   - no exception reaches the application.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WalkSession.h"

class TBoardInvariants {
 public:
  explicit TBoardInvariants(TWalkSession& Session);
  ~TBoardInvariants();

  // Every rule; the ring looks on a few telling pixels of each ring, or on all of them.
  std::vector<std::string> Check(bool EveryPixel = false);

 private:
  struct TGroup {
    std::string Title;
    THighlightType Type;
    std::vector<TBoardHighlight*> Rings;
  };
  void CheckGroup(const TGroup& G, std::vector<std::string>& Out);
  void CheckLooks(bool EveryPixel, std::vector<std::string>& Out);
  // Pixels where the three looks of R all differ: one of them tells which look is shown.
  std::vector<TPoint> TellingPixels(const TBoardHighlight* R) const;

  TWalkSession& FSession;
  std::vector<TGroup> FGroups;
  std::map<const TBoardHighlight*, std::vector<TPoint>> FTelling;
  std::vector<std::string> FExceptions;
};
