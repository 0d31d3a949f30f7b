#pragma once
// The items of the pseudo-class and generated-content argument grammars that other checks share:
// a layer name (the @layer and @import preludes) and one language code of :lang().
class StyleObject;

// One layer name: an identifier, or identifiers joined by '.'. A part that is no identifier is
// reported and still taken; an empty part fails the name.
bool matchLayerName(StyleObject &object);
// One item of :lang(): a single token, checked (while reporting) by the run's language-code
// check; a rejected code is reported and still taken, so that the rest of the list is checked.
// False only when no token is there.
bool matchLanguageCode(StyleObject &object);
