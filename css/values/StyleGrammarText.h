#pragma once
// The text grammars: letter-spacing, line-height and line-clamp; text-decoration and its
// longhands, text-emphasis and text-underline-*; tab-size and the text alignment, box, combine,
// indent, justify, orientation, overflow, rendering and security grammars; text-shadow,
// text-size-adjust, text-spacing-trim, text-stroke, text-transform and text-wrap. Each follows
// the primitives' contract: on success the tokens stay consumed; on failure the cursor is back
// where it was. Notes only while reporting, unless a grammar says otherwise.
class StyleObject;

// ---- letter-spacing, line-height, line-clamp ----
bool checkLetterSpacing(StyleObject &object);
// Also the part after "/" of the font shorthand.
bool checkLineHeight(StyleObject &object);
bool checkLineClamp(StyleObject &object);

// ---- text-decoration, text-emphasis, text-underline-* ----
bool checkTextDecoration(StyleObject &object);
bool checkTextDecorationLine(StyleObject &object);
bool checkTextDecorationStyle(StyleObject &object);
bool checkTextDecorationColor(StyleObject &object);
bool checkTextDecorationThickness(StyleObject &object);
bool checkTextDecorationSkip(StyleObject &object);
bool checkTextDecorationSkipInk(StyleObject &object);
bool checkTextDecorationInset(StyleObject &object);
bool checkTextEmphasis(StyleObject &object);
bool checkTextEmphasisStyle(StyleObject &object);
bool checkTextEmphasisColor(StyleObject &object);
bool checkTextEmphasisPosition(StyleObject &object);
bool checkTextUnderlineOffset(StyleObject &object);
bool checkTextUnderlinePosition(StyleObject &object);

// ---- alignment, box, combine, indent, justify, orientation, overflow ----
bool checkTextAlign(StyleObject &object);
bool checkTextAlignLast(StyleObject &object);
bool checkTextBox(StyleObject &object);
bool checkTextBoxEdge(StyleObject &object);
bool checkTextBoxTrim(StyleObject &object);
bool checkTextCombineUpright(StyleObject &object);
bool checkTextIndent(StyleObject &object);
bool checkTextJustify(StyleObject &object);
bool checkTextOrientation(StyleObject &object);
bool checkTextOverflow(StyleObject &object);
// target-counter(), target-counters() or target-text() (a vendor prefix too), checked by the
// function dispatcher and taken whatever it reports; for the content grammar.
bool matchTargetFunction(StyleObject &object);
// <text-edge>: an over edge and optionally an under edge, or an under edge alone.
bool matchTextEdge(StyleObject &object);
// clip | ellipsis | <string>.
bool matchTextOverflowSide(StyleObject &object);

// ---- shadow, size adjust, spacing trim, stroke, transform, wrap ----
bool checkTextShadow(StyleObject &object);
// <color>? && [ <length>{2} <length [0,∞]>? ].
bool matchTextShadowItem(StyleObject &object);
bool checkTextSpacingTrim(StyleObject &object);
// normal | auto | no-autospace | [ ideograph-alpha || ideograph-numeric || punctuation ] || [ insert | replace ]
bool checkTextAutospace(StyleObject &object);
bool checkTextStroke(StyleObject &object);
bool checkTextTransform(StyleObject &object);
bool checkTextWrap(StyleObject &object);
bool checkTextWrapMode(StyleObject &object);
bool checkTextWrapStyle(StyleObject &object);
