/*
 * Checks for null first, then the class name, and only then downcasts, so a null or non-matching
 * control comes back as null.
 */
#include "boardview/ExactClass.h"

#include "boardview/BoardHighlight.h"
#include "boardview/BoardImage.h"

TBoardImage* AsExactBoardImage(TControl* Control) {
  return Control && Control->ClassNameIs("TBoardImage") ? static_cast<TBoardImage*>(Control) : nullptr;
}

// The static_cast needs the complete ring class, which the forward declaration in the header does
// not give.
TBoardHighlight* AsExactBoardHighlight(TControl* Control) {
  return Control && Control->ClassNameIs("TBoardHighlight") ? static_cast<TBoardHighlight*>(Control) : nullptr;
}

const TBoardHighlight* AsExactBoardHighlight(const TControl* Control) {
  return Control && Control->ClassNameIs("TBoardHighlight") ? static_cast<const TBoardHighlight*>(Control) : nullptr;
}
