// RegisterWidgetClasses: publishes the standard widgets to a class registry so that a window's
// description can create them: labels, buttons, memos, images, status bars and the main menu
// with its items (an item nested in a menu or in another item joins its list).
// RegisterToolkitClasses must have run first: the widgets inherit the controls' properties.
#pragma once

class TClassRegistry;

void RegisterWidgetClasses(TClassRegistry& Registry);
