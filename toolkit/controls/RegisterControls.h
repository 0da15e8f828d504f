// RegisterToolkitClasses: publishes the toolkit's own classes to a class registry: the common
// properties of components, controls, windowed controls, panels and forms, the font as a
// sub-object, the named colours, and the nesting rules (a control nested in a windowed control
// gets it as its parent; the root holds any component that is not a control).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "toolkit/controls/ControlTypes.h"

class TClassRegistry;

void RegisterToolkitClasses(TClassRegistry& Registry);

// The names of the text alignments, for every class that publishes an Alignment.
const std::vector<std::pair<std::string, TAlignment>>& AlignmentNames();
