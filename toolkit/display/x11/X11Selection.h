// TX11Selection: holds one X selection (CLIPBOARD for copying, PRIMARY for what the user has
// just selected) with text for other programs to paste. A hidden window of ours owns the
// selection and answers requests for the text as UTF8_STRING or STRING (Latin-1), and for the
// list of TARGETS, until another program takes the selection over.
#pragma once
#include <X11/Xlib.h>

#include <string>

class TX11Connection;

class TX11Selection {
 public:
  TX11Selection(TX11Connection& Connection, Atom Selection);
  ~TX11Selection();
  TX11Selection(const TX11Selection&) = delete;
  TX11Selection& operator=(const TX11Selection&) = delete;

  // Takes the selection with Text, or keeps it with Text in place of what it held.
  void SetText(const std::string& Text);
  // The window that owns the selection (0 before the first SetText): its events come here.
  Window Owner() const { return FOwner; }
  // Whether the selection is ours: from SetText until another program takes it.
  bool Owned() const { return FOwned; }
  void Requested(const XSelectionRequestEvent& Request);
  void Cleared();

 private:
  // Writes the text in the target's form onto the requestor's property; false when refused.
  bool Answer(const XSelectionRequestEvent& Request, Atom Property);

  TX11Connection& FConnection;
  const Atom FSelection;
  Window FOwner = 0;
  std::string FText;
  bool FOwned = false;
};
