#pragma once
// The position grammars (position, position-anchor, position-area and the position-try family,
// position-visibility) with the keyword grid of <position-area>, and the notes raised from
// inside other checks that sit with them: positioned content, link text losing its underline and
// the focus and validity pseudo-classes. The grammars follow the primitives' contract: on
// success the tokens stay consumed, on failure the cursor is back where it was.
#include <string_view>

class LocStore;
class StyleObject;
class StyleReporter;
struct StyleValueToken;

// ---- Property grammars ----
// static | relative | absolute | sticky | fixed | -ms-device-fixed | -webkit-sticky | running()
bool checkPosition(StyleObject &object);
// auto | <dashed-ident>
bool checkPositionAnchor(StyleObject &object);
// none | <position-area>
bool checkPositionArea(StyleObject &object);
// <position-try-order>? <position-try-fallbacks>
bool checkPositionTry(StyleObject &object);
// none | [ <position-area> | <dashed-ident> || <try-tactic> ]#
bool checkPositionTryFallbacks(StyleObject &object);
// none | [ inset-area() | <dashed-ident> || <try-tactic> ]#: the older name of the above.
bool checkPositionTryOptions(StyleObject &object);
// normal | most-width | most-height | most-block-size | most-inline-size
bool checkPositionTryOrder(StyleObject &object);
// always | [ anchors-valid || anchors-visible || no-overflow ]
bool checkPositionVisibility(StyleObject &object);

// ---- <position-area> ----
// One or two keywords of one family; two that pair win over one alone, and the families are
// tried in their order (physical, logical, self-logical, start/end, self start/end).
bool matchPositionAreaGrid(StyleObject &object);
// One family: at most two keywords, "center" and "span-all" any number of times, one keyword of
// each axis. They answer whether a keyword was read; the cursor stays after what they read.
bool matchPhysicalAreaPair(StyleObject &object);
bool matchLogicalAreaPair(StyleObject &object);
bool matchSelfLogicalAreaPair(StyleObject &object);
// One or two start/end (self start/end) keywords.
bool matchStartEndArea(StyleObject &object);
bool matchSelfStartEndArea(StyleObject &object);
// flip-block || flip-inline || flip-start
bool matchTryTactic(StyleObject &object);

// ---- Notes raised from other checks ----
// The accessibility notes on the position keyword matched (absolute, fixed, sticky).
void addPositionNote(StyleObject &declaration, const StyleValueToken &keyword);
// text-decoration-line takes the underline away from what may be link text.
void addLinkUnderlineNote(StyleObject &declaration);
// :focus and :focus-visible (name without or with its colon) at the place; nothing for one in an
// @supports selector() test.
void addFocusPseudoClassNotes(StyleReporter &reporter, std::wstring_view name, const LocStore *where,
                              bool inSupportsSelector);
// :valid, :invalid, :user-valid and :user-invalid at the place.
void addValidityPseudoClassNote(StyleReporter &reporter, const LocStore *where, bool inSupportsSelector);
