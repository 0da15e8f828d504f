/*
 * Passes controls' changes and destruction to the application's accessibility listener, if there
 * is one, and supplies the shared defaults for tree position, text attributes and key names.
 */
#include "toolkit/controls/Accessible.h"

#include <cctype>

#include "toolkit/controls/Application.h"
#include "toolkit/core/Utf8.h"
#include "toolkit/graphics/MnemonicText.h"

TTextAttributes TAccessibleText::AccessibleAttributesAt(int, int& Start, int& End) const {
  Start = 0;
  End = int(Utf8Length(AccessibleTextContents()));
  return {};
}

TAccessible::~TAccessible() {
  // The derived object is already destroyed here, so the listener may only forget the address, not
  // ask for name or role.
  if (Application)
    if (TAccessibilityListener* L = Application->AccessibilityListener()) L->AccessibleGone(*this);
}

int TAccessible::AccessibleIndexInParent() const {
  const TAccessible* Parent = AccessibleParent();
  if (!Parent) return -1;
  const int N = Parent->AccessibleChildCount();
  for (int I = 0; I < N; ++I)
    if (Parent->AccessibleChild(I) == this) return I;
  return -1;
}

void NotifyAccessible(TAccessible* Source, TAccessibleEvent Event) {
  if (!Source || !Application) return;
  if (TAccessibilityListener* L = Application->AccessibilityListener()) L->AccessibleChanged(*Source, Event);
}

std::string MnemonicKeyBinding(const std::string& Caption, bool WithAlt) {
  const uint32_t Key = MnemonicKey(Caption);
  if (!Key) return {};
  std::string Text = WithAlt ? "<Alt>" : "";
  // Only ASCII is lowered, since tolower is undefined for large values: 70 ('F') with WithAlt
  // gives "<Alt>f".
  AppendUtf8(Text, Key < 128 ? uint32_t(std::tolower(int(Key))) : Key);
  return Text;
}
