#pragma once
// The grammars of appearance (with its non-standard widget keywords), app-region and aspect-ratio.
class StyleObject;

// One keyword of the standard, compatible and base tables; outside standards-compliant mode also
// the removed and other non-standard widget keywords, with their warnings.
bool checkAppearance(StyleObject &object);
// auto || <ratio>
bool checkAspectRatio(StyleObject &object);
