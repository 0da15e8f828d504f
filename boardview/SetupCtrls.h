// The controls of the interactive board picture: the board picture control, the highlight rings
// that sit over it, the explanation panels and the popup windows that show them.
#pragma once
#include "boardview/BoardHighlight.h"
#include "boardview/BoardImage.h"
#include "boardview/BoardTypes.h"
#include "boardview/PopupForm.h"
#include "boardview/RadioPanel.h"
