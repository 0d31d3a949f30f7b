#pragma once
// Where a link's content ends in the page a browser builds: an <a> start tag while a link is
// open closes that link, so its text ends where a link inside it begins (one inside svg or math
// is a foreign element and closes nothing). Reading a link only up to there keeps nested
// unclosed links linear: each node is read by the nearest link around it alone.

#include "config/ZrNodeClass.h"

namespace linkcontent {

// The first link below the element in document order, outside svg and math; null without one.
const ZrNodeClass *firstNestedLink(const ZrNodeClass &element);
// Whether the element is a link whose content ends at a nested one: null for anything else.
const ZrNodeClass *contentEnd(const ZrNodeClass &element);

}  // namespace linkcontent
