#pragma once
// The flexbox advice: the compatibility note on flexible box layout (once a document, at a flex
// keyword of display or at a flexbox property) and the advice to use the flex shorthand for
// flex-basis, flex-grow and flex-shrink. Rows of css-property-support.msgsrc.

class StyleObject;
struct StyleValueToken;

// token: the display keyword that asked, or null for a flexbox property's declaration.
void addFlexboxNote(StyleObject &object, const StyleValueToken *token);
