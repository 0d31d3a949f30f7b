#pragma once
// The content-model predicates that read the engine's custom-element option; the others are in
// config/ElementPredicates.h.
class ValEngine;
class ZrNodeClass;

// Any text node, an element of the phrasing list ("area" inside a "map", "meta" and "link"
// with itemprop or property), an obsolete phrasing element, or a custom element: with an
// engine a valid custom element name while custom-element checking is on, without one a name
// beginning "amp-".
bool isPhrasingContent(const ZrNodeClass *node, const ValEngine *engine);
// "h1" to "h6", an "hgroup" holding one of them at any depth, or a custom element as above.
bool isHeadingContent(const ZrNodeClass *node, const ValEngine *engine);
