// Screenshots of the window model, for the tests and the pictures they leave for people to look
// at (the program itself never takes one): a form's surface alone or inside a drawn classic window
// frame (the frame a window manager would add, in the classic look and the model's own
// metrics), one control's area, or the whole desktop with every visible form in stacking order.
// Damage is painted first, so what is captured is what the user would see. Save the result with
// SavePng (toolkit/graphics/PngWriter.h).
//
// The captures come back as std::unique_ptr because a TBitmap can be neither copied nor moved.
#pragma once
#include <memory>

#include "toolkit/graphics/Bitmap.h"

class TControl;
class TForm;

// The form's surface (menu bar and client area); WithFrame puts it inside a frame and caption
// bar, the result then being exactly the form's outer Width x Height. Throws EInvalidOperation
// for a form that is not showing: it has no surface to capture.
std::unique_ptr<TBitmap> CaptureForm(TForm& Form, bool WithFrame);
// The control's area of its form's surface: Width x Height, the control's top-left corner at
// (0, 0); what its parents clip away stays black. Throws EInvalidOperation when the control is
// not on a showing form.
std::unique_ptr<TBitmap> CaptureControl(TControl& Control);
// The screen: the classic teal desktop, then every visible form with its frame, the bottom-most
// first, at its outer bounds.
std::unique_ptr<TBitmap> CaptureScreen();

// The classic frame and caption bar alone, drawn over the whole of Target (the form's outer
// size): border edges, the caption's gradient (active or inactive), the caption text and the
// caption buttons. The client area is left as it was.
void DrawWindowFrame(TBitmap& Target, const TForm& Form, bool Active);
