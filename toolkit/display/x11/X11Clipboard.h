// TX11Clipboard: puts text on the CLIPBOARD selection for other programs to paste. A hidden
// window of ours owns the selection and answers requests for UTF-8 text until another program
// takes the selection over.
#pragma once
#include <X11/Xlib.h>

#include <string>

class TX11Connection;

class TX11Clipboard {
 public:
  explicit TX11Clipboard(TX11Connection& Connection);
  ~TX11Clipboard();
  TX11Clipboard(const TX11Clipboard&) = delete;
  TX11Clipboard& operator=(const TX11Clipboard&) = delete;

  void SetText(const std::string& Text);
  // The window that owns the selection (0 before the first SetText): its events come here.
  Window Owner() const { return FOwner; }
  void Requested(const XSelectionRequestEvent& Request);
  void Cleared();

 private:
  TX11Connection& FConnection;
  Window FOwner = 0;
  std::string FText;
  bool FOwned = false;
};
