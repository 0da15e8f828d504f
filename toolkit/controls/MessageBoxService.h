// TMessageBoxService: who shows the application's modal message boxes. The controls know the
// boxes only through this interface, so nothing below the widgets builds one: the widgets give
// the real boxes (TMessageBoxes), and tests put in boxes answered by script.
#pragma once
#include <cstdint>
#include <string>

class TMessageBoxService {
 public:
  virtual ~TMessageBoxService() = default;
  // Shows a modal box (Flags: the platform's MB_... bits for buttons, icon and default button)
  // and returns the answer once it is given: IDOK, IDCANCEL, IDYES, IDNO, IDRETRY...
  virtual int Show(const std::string& Text, const std::string& Caption, uint32_t Flags) = 0;
};
