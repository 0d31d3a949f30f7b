#pragma once
// The box-alignment grammars (align-content, align-items, align-self), alignment-baseline, and
// the alignment keyword matchers that the place-* and justify-* grammars share. Each matcher
// follows the primitives' contract: on success the tokens stay consumed; on failure the cursor
// is back where it was. Messages only while reporting.
class StyleObject;

// Property grammars.
bool checkAlignContent(StyleObject &object);
bool checkAlignItems(StyleObject &object);
bool checkAlignSelf(StyleObject &object);
bool checkAlignmentBaseline(StyleObject &object);
// [ first | last ] || <'alignment-baseline'> || <'baseline-shift'>; one value of CSS 2 is read
// as the value-type checker always read it. What CSS 2 lacks gets a support note.
bool checkVerticalAlign(StyleObject &object);

// <baseline-position>: [ first | last ]? baseline, in either order (the reversed order gets a
// compatibility warning). "first" or "last" alone is reported and accepted, and fails quietly.
bool matchBaselinePosition(StyleObject &object);
// The keyword anchor-center, with its support note.
bool matchAnchorCenter(StyleObject &object);
// <overflow-position>: unsafe | safe.
bool matchOverflowPosition(StyleObject &object);
// <self-position>; "left" or "right" in align-self and align-items is reported, and fails.
bool matchSelfPosition(StyleObject &object);
// <content-distribution>: space-between | space-around | space-evenly | stretch.
bool matchContentDistribution(StyleObject &object);
// <content-position>; "left" or "right" in align-content and "baseline" in justify-content are
// reported, and fail.
bool matchContentPosition(StyleObject &object);
