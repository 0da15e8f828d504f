// The QX-4410 board as its description is meant to lay it out, written down once by hand: where
// each ring sits on the photograph, which explanation it opens and what that explanation says.
// The tests hold the running program to these tables instead of to what the program reports
// about itself, so a ring moved off its part or two explanations swapped in the description
// turn them red.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace DescribedBoard {

// Where the photograph's control stood in the description; explanation panels are placed in the
// same client space, so a popup opens at its panel's place moved by as much as the board moved.
inline constexpr int BoardDesignLeft = 150;
inline constexpr int BoardDesignTop = 98;

struct TRing {
  const char* Name;
  int Left, Top, Width, Height;  // on the photograph
  const char* Panel;
  const char* Title;
};

// In the board's list order, which is also the order in which they first paint.
inline const std::vector<TRing> Rings = {
    {"USBUpstreamHighlight0", 0, 200, 121, 73, "USBUpstreamPanel", "USB &Upstream"},
    {"DCINHighlight", 0, 392, 97, 68, "DCINPanel", "DC &Power"},
    {"LEDUpstreamHighlight", 0, 100, 97, 32, "LEDUpstreamPanel", "Power &LED"},
    {"USBUpstreamHighlight1", 32, 136, 51, 26, "USBUpstreamPanel", "USB &Upstream"},
    {"USBDownstreamHighlight0", 478, 68, 122, 84, "USBDownstreamPanel", "USB &Downstream"},
    {"USBDownstreamHighlight1", 478, 176, 122, 84, "USBDownstreamPanel", "USB &Downstream"},
    {"USBDownstreamHighlight2", 478, 278, 122, 84, "USBDownstreamPanel", "USB &Downstream"},
    {"USBDownstreamHighlight3", 478, 388, 122, 84, "USBDownstreamPanel", "USB &Downstream"},
    {"LEDDownstreamHighlight0", 576, 46, 24, 24, "LEDDownstreamPanel", "Downstream Power LEDs"},
    {"LEDDownstreamHighlight1", 576, 152, 24, 24, "LEDDownstreamPanel", "Downstream Power LEDs"},
    {"LEDDownstreamHighlight2", 576, 258, 24, 24, "LEDDownstreamPanel", "Downstream Power LEDs"},
    {"LEDDownstreamHighlight3", 576, 366, 24, 24, "LEDDownstreamPanel", "Downstream Power LEDs"},
    {"LEDFaultHighlight", 276, 508, 77, 26, "LEDFaultPanel", "Port &Fault LEDs"},
    {"LEDExternalHighlight", 359, 501, 128, 33, "LEDExternalPanel", "&External LEDs"},
};

struct TPanel {
  const char* Name;
  int Left, Top, Width, Height;  // in the main window's described client space
  int TabOrder;
  const char* Text;
};

inline const std::vector<TPanel> Panels = {
    {"USBUpstreamPanel", -120, 304, 242, 9, 1,
     "The \"upstream\" USB port has a USB type B socket, and an alternate connector for embedded applications."},
    {"LEDUpstreamPanel", -56, 136, 177, 9, 2, "This is an overall power LED."},
    {"DCINPanel", -48, 464, 177, 65, 3,
     "Power is brought in via the power jack, or via the screw terminal that optionally replaces it. This is used for "
     "the \"downstream\" side."},
    {"LEDFaultPanel", 296, 664, 177, 9, 4,
     "These are red fault LEDs for each port. (The board can have external LEDs instead, as a factory option.)"},
    {"USBDownstreamPanel", 760, 368, 177, 9, 5,
     "Each \"downstream\" port has a USB type A socket, and an alternate connector for embedded applications."},
    {"LEDExternalPanel", 496, 664, 194, 9, 6,
     "As a factory option, the board can have pins here for external LEDs. This is instead of onboard LEDs for each "
     "\"downstream\" port."},
    {"LEDDownstreamPanel", 760, 144, 177, 9, 7,
     "These are green power LEDs for each port. (The board can have external LEDs instead, as a factory option.)"},
};

// The linked groups as the Options menu lists them: the entry's caption, the popup's caption
// (the title without its mnemonic mark), the explanation it shows, and its rings.
struct TGroup {
  const char* Entry;
  const char* Caption;
  const char* Panel;
  std::vector<const char*> Rings;
};

inline const std::vector<TGroup> Groups = {
    {"USB &Upstream", "USB Upstream", "USBUpstreamPanel", {"USBUpstreamHighlight0", "USBUpstreamHighlight1"}},
    {"DC &Power", "DC Power", "DCINPanel", {"DCINHighlight"}},
    {"Power &LED", "Power LED", "LEDUpstreamPanel", {"LEDUpstreamHighlight"}},
    {"USB &Downstream",
     "USB Downstream",
     "USBDownstreamPanel",
     {"USBDownstreamHighlight0", "USBDownstreamHighlight1", "USBDownstreamHighlight2", "USBDownstreamHighlight3"}},
    {"Downstream Power LEDs",
     "Downstream Power LEDs",
     "LEDDownstreamPanel",
     {"LEDDownstreamHighlight0", "LEDDownstreamHighlight1", "LEDDownstreamHighlight2", "LEDDownstreamHighlight3"}},
    {"Port &Fault LEDs", "Port Fault LEDs", "LEDFaultPanel", {"LEDFaultHighlight"}},
    {"&External LEDs", "External LEDs", "LEDExternalPanel", {"LEDExternalHighlight"}},
};

inline const TPanel& PanelNamed(const std::string& Name) {
  for (const TPanel& P : Panels)
    if (Name == P.Name) return P;
  throw std::logic_error("no described panel " + Name);
}

inline const TGroup& GroupOf(const std::string& RingName) {
  for (const TGroup& G : Groups)
    for (const char* R : G.Rings)
      if (R == RingName) return G;
  throw std::logic_error("no described group holds " + RingName);
}

inline const TGroup& GroupOf(const TRing& Ring) { return GroupOf(std::string(Ring.Name)); }

}  // namespace DescribedBoard
