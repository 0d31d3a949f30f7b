#pragma once
// The grid grammars: line placement, track sizes and lists, templates and areas, auto-flow, the
// grid shorthand and the gaps. Each follows the primitives' contract: on success the tokens stay
// consumed; on failure the cursor is back where it was. Messages only while reporting.
#include <cstdint>

class StyleObject;

// ---- Line placement ----
// One <grid-line>; start and end (either may be null) receive the token range it took. A zero or
// negative integer is reported where it may not stand and still matches.
bool matchGridLine(StyleObject &object, uint64_t *start = nullptr, uint64_t *end = nullptr);

// ---- Track sizes and lists ----
bool matchFixedBreadth(StyleObject &object);
bool matchInflexibleBreadth(StyleObject &object);
bool matchTrackBreadth(StyleObject &object);
bool matchTrackSize(StyleObject &object);
bool matchFixedSize(StyleObject &object);
// "[" <custom-ident>* "]"; "[]" too.
bool matchLineNames(StyleObject &object);
// The three kinds of repeat(), told apart by quiet trials of the other kinds.
bool matchTrackRepeat(StyleObject &object);
bool matchFixedRepeat(StyleObject &object);
bool matchAutoRepeat(StyleObject &object);
bool matchTrackList(StyleObject &object);
bool matchAutoTrackList(StyleObject &object);
bool matchExplicitTrackList(StyleObject &object);
bool matchLineNameList(StyleObject &object);

// ---- Property grammars ----
bool checkGridArea(StyleObject &object);
// grid-column and grid-row.
bool checkGridColumn(StyleObject &object);
bool checkGridRow(StyleObject &object);
// grid-column-start, -end, grid-row-start, -end.
bool checkGridColumnStart(StyleObject &object);
// The obsolete properties, checked only with the "-ms-" prefix.
bool checkGridColumns(StyleObject &object);
bool checkGridColumnSpan(StyleObject &object);
bool checkGridColumnAlign(StyleObject &object);
bool checkGridAutoColumns(StyleObject &object);
bool checkGridAutoRows(StyleObject &object);
bool checkGridTemplateColumns(StyleObject &object);
bool checkGridTemplateRows(StyleObject &object);
bool checkGridTemplate(StyleObject &object);
bool checkGridTemplateAreas(StyleObject &object);
bool checkGridAutoFlow(StyleObject &object);
bool checkGrid(StyleObject &object);
// normal | <length-percentage [0,∞]>: column-gap, row-gap and the grid-* gaps.
bool checkColumnGap(StyleObject &object);
// gap and grid-gap: a row gap and an optional column gap.
bool checkGap(StyleObject &object);
