// TAccessible: how a control (or a menu item, or the application) describes itself to a screen
// reader: its role, name, description, states, where it is on the screen, its place in the tree,
// what it can be asked to do and, for text, TAccessibleText. The description knows nothing of any
// protocol: the accessibility layer above the widgets turns it into AT-SPI objects on D-Bus, and
// hears of changes through the application's TAccessibilityListener. With no listener (nobody
// reads the screen), a change costs one test of a null pointer.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/Types.h"

struct TInputEvent;

enum TAccessibleRole : uint8_t {
  arUnknown,
  arApplication,
  arFrame,        // a top-level window
  arDialog,
  arAlert,        // a message box
  arPanel,
  arFiller,
  arLabel,
  arText,         // a field of text (a memo)
  arDocument,     // a read-only view of formatted text
  arPushButton,
  arToggleButton,
  arMenuBar,
  arMenu,
  arMenuItem,
  arCheckMenuItem,
  arSeparator,
  arStatusBar,
  arImage,
  arScrollBar,
};

// States, as bits of TAccessibleStates.
enum TAccessibleState : uint32_t {
  asEnabled = 1u << 0,       // takes input (AT-SPI's enabled and sensitive)
  asVisible = 1u << 1,       // meant to be seen
  asShowing = 1u << 2,       // visible, and every parent up to a window that is shown
  asFocusable = 1u << 3,
  asFocused = 1u << 4,
  asActive = 1u << 5,        // the active window
  asCheckable = 1u << 6,
  asChecked = 1u << 7,
  asModal = 1u << 8,
  asResizable = 1u << 9,
  asMultiLine = 1u << 10,
  asSingleLine = 1u << 11,
  asReadOnly = 1u << 12,
  asEditable = 1u << 13,
  asSelectableText = 1u << 14,
  asDefault = 1u << 15,      // the button Enter clicks
  asPressed = 1u << 16,
  asHasPopup = 1u << 17,
  asArmed = 1u << 18,        // lit by the mouse
  asSelected = 1u << 19,     // a highlighted menu entry
  asExpandable = 1u << 20,
  asExpanded = 1u << 21,
  asOpaque = 1u << 22,
};
using TAccessibleStates = uint32_t;

// What the listener is told of.
enum TAccessibleEvent : uint8_t {
  aeFocused,             // the object took the keyboard focus
  aeWindowActivated,     // a window became the active one
  aeWindowDeactivated,   // ... or stopped being it
  aeShown,               // the object became visible
  aeHidden,              // ... or stopped being so
  aeNameChanged,
  aeDescriptionChanged,
  aeStatesChanged,       // one or more states changed (checked, lit, pressed...)
  aeTextChanged,         // its text (TAccessibleText) changed
  aeCaretMoved,          // its text's caret moved
};

// One named attribute of a run of text ("weight", "700").
using TTextAttributes = std::vector<std::pair<std::string, std::string>>;

// The text of an object, in character offsets (code points), lines joined by "\n".
class TAccessibleText {
 public:
  virtual ~TAccessibleText() = default;
  virtual std::string AccessibleTextContents() const = 0;
  // The caret's offset; -1 when there is no caret.
  virtual int AccessibleCaretOffset() const { return -1; }
  virtual bool SetAccessibleCaretOffset(int /*Offset*/) { return false; }
  // The selection, Start < End; false when nothing is selected.
  virtual bool AccessibleSelection(int& /*Start*/, int& /*End*/) const { return false; }
  virtual bool SetAccessibleSelection(int /*Start*/, int /*End*/) { return false; }
  // The attributes of the run that holds Offset and the run's extent [Start, End); the default is
  // one run without attributes over the whole text.
  virtual TTextAttributes AccessibleAttributesAt(int Offset, int& Start, int& End) const;
  // Where the character at Offset is drawn, on the screen in model pixels: from its pen position
  // as wide as its advance, as high as its line. Empty when the text is not on the screen, for an
  // offset outside the text, and for an object that cannot tell.
  virtual TRect AccessibleCharacterExtents(int /*Offset*/) const { return {}; }
  // The offset of the character drawn at Point (on the screen, model pixels); -1 for none.
  virtual int AccessibleOffsetAtPoint(TPoint /*Point*/) const { return -1; }
};

class TAccessible {
 public:
  TAccessible() = default;
  TAccessible(const TAccessible&) = delete;
  TAccessible& operator=(const TAccessible&) = delete;
  // Tells the listener that the object goes.
  virtual ~TAccessible();

  virtual TAccessibleRole AccessibleRole() const = 0;
  virtual std::string AccessibleName() const = 0;
  virtual std::string AccessibleDescription() const { return {}; }
  virtual TAccessibleStates AccessibleStates() const = 0;
  // Where the object is on the screen, in model pixels; empty when it is not on it.
  virtual TRect AccessibleExtents() const = 0;

  // The tree: the parent (null for the application) and the children.
  virtual TAccessible* AccessibleParent() const = 0;
  virtual int AccessibleChildCount() const { return 0; }
  virtual TAccessible* AccessibleChild(int /*Index*/) const { return nullptr; }
  // Where this object stands among its parent's children; -1 when it is none of them.
  int AccessibleIndexInParent() const;

  // What it can be asked to do ("click"), with the key that does it from the keyboard.
  virtual int AccessibleActionCount() const { return 0; }
  virtual std::string AccessibleActionName(int /*Index*/) const { return {}; }
  virtual std::string AccessibleKeyBinding(int /*Index*/) const { return {}; }
  // Does it, as the user's click or key would; false when it cannot.
  virtual bool DoAccessibleAction(int /*Index*/) { return false; }
  // Asks for the keyboard focus; false when it cannot take it.
  virtual bool GrabAccessibleFocus() { return false; }

  virtual TAccessibleText* AccessibleText() { return nullptr; }
};

// The listener of the application's accessibility: told of every change worth telling.
class TAccessibilityListener {
 public:
  virtual ~TAccessibilityListener() = default;
  virtual void AccessibleChanged(TAccessible& Source, TAccessibleEvent Event) = 0;
  // Source goes away: forget it.
  virtual void AccessibleGone(TAccessible& Source) = 0;
  // A key going down or up, before the model sees it: true when the listener holds it (a screen
  // reader is asked first whether the key is one of its own commands) and gives it back later
  // through TApplication::DeliverHeldKey, or never when the screen reader used it.
  virtual bool HoldKey(const TInputEvent& /*Key*/) { return false; }
};

// Tells the application's listener, if there is one, that Source changed.
void NotifyAccessible(TAccessible* Source, TAccessibleEvent Event);

// The key a caption's mnemonic stands for, as screen readers show it ("<Alt>f" or "f"); empty
// without a mnemonic.
std::string MnemonicKeyBinding(const std::string& Caption, bool WithAlt);
