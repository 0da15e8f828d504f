// The board view tells its controls apart by their exact class name, letter case ignored: a
// class derived from TBoardImage or TBoardHighlight is not taken for one. These say so once,
// where a plain dynamic_cast would let a derived class count.
#pragma once

class TBoardHighlight;
class TBoardImage;
class TControl;

// The control as a board picture when its class is exactly TBoardImage, else null.
TBoardImage* AsExactBoardImage(TControl* Control);
// The control as a ring when its class is exactly TBoardHighlight, else null.
TBoardHighlight* AsExactBoardHighlight(TControl* Control);
const TBoardHighlight* AsExactBoardHighlight(const TControl* Control);
