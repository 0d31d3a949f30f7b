// Members of the checker that later work builds, standing in until then: each is quiet.
#include "css/StyleChecker.h"

// The focus and validity advice on pseudo-classes: no note yet.
void StyleChecker::addFocusPseudoClassNotes(checkStyleSelectorSimpleP1ColonArgsClass &) {}
void StyleChecker::addValidityPseudoClassNote(checkStyleSelectorSimpleP1ColonArgsClass &) {}
