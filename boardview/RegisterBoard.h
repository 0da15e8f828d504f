// RegisterBoardClasses: publishes the board's controls (board picture, rings, explanation
// panels) to a class registry, so that a window's description can create and set them.
// The toolkit's and the widgets' registrations must have run first.
#pragma once

class TClassRegistry;

void RegisterBoardClasses(TClassRegistry& Registry);
