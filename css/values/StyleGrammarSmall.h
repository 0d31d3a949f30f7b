#pragma once
// Grammars of one keyword table or one value type, and the grammar that takes nothing.
class StyleObject;

// true | false
bool checkAccelerator(StyleObject &object);
// Takes nothing: the property takes only the CSS-wide keywords, which the runner accepts itself.
bool checkNothing(StyleObject &object);
