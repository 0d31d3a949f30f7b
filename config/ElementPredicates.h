#pragma once
// Content-model questions about nodes of a document tree: flow content, interactive content,
// labelable elements and the kind of parent that phrasing content sits in. Names compare
// ignoring case. The predicates that read the engine's custom-element option (phrasing and
// heading content) are in engine/ElementPredicates.h. Every walk is a loop.
#include <cstdint>

class ZrNodeClass;

// A text node with non-blank text, or an element of the flow list ("area" inside a "map",
// "style" with a "scoped" attribute).
bool isFlowContent(const ZrNodeClass *node);

// Out flags of ZrNodeClass::isInteractiveContent.
enum : int32_t { interactiveByTabindex = 0x1 };
// Option of ZrNodeClass::isInteractiveContent.
enum : uint32_t { interactiveIgnoreTabindex = 0x2 };

// An element of the interactive list that meets its condition ("a" with href, "audio" and
// "video" with controls, "img" and "object" with usemap, "input" not hidden); attribute (when
// given) receives the attribute that made it interactive, or null.
bool isInteractiveContentByName(const ZrNodeClass *node, uint32_t options, int32_t *flags, const wchar_t **attribute);
// One of the interactive elements some containers allow ("a", "button", "th", some "input"
// types, a "select" showing several rows, or an element interactive only by its tabindex).
bool isInteractiveContentException(const ZrNodeClass *node);

// Option 1: the caller has checked the name already.
enum : uint32_t { labelableNameChecked = 0x1 };
bool isLabelableElement(const ZrNodeClass *node, uint32_t options);

// Results of getPhrasingParentKind.
enum : int32_t {
    phrasingParentNone = 0,
    phrasingParentTransparent = 1,  // transparent or custom: the content model of its parent
    phrasingParentPhrasing = 2,     // takes phrasing content only
    phrasingParentLegendOrSummary = 10,
};
// Flag 1 looks through transparent and custom elements to their nearest other ancestor.
enum : uint32_t { phrasingParentLookThrough = 0x1 };
// The kind of content model an element gives its children; parent (when given) receives the
// element that decided it, or null.
int32_t getPhrasingParentKind(const ZrNodeClass *node, const ZrNodeClass **parent, uint32_t flags);
