#pragma once
// Anchor positioning: the anchor-name and anchor-scope grammars, the matchers of anchor names,
// sides and size keywords, and the condition grammar inside anchored(). The argument grammars of
// anchor(), anchor-size(), anchored() and inset-area() are declared with the function table's
// (StyleFunctionGrammars.h) and defined in StyleGrammarAnchors.cpp.
class StyleObject;

// none | <dashed-ident>#
bool checkAnchorName(StyleObject &object);
// all | none | <dashed-ident>#
bool checkAnchorScope(StyleObject &object);

// A <dashed-ident>: the name argument of anchor() and anchor-size().
bool matchAnchorName(StyleObject &object);
// An anchor-side keyword or a <percentage>: the side argument of anchor().
bool matchAnchorSide(StyleObject &object);
// width | height | block | inline | self-block | self-inline
bool matchAnchorSizeKeyword(StyleObject &object);
// The whole argument of anchored(): not, and/or chains, parenthesised conditions, "name: value"
// features and the container-query fallback. A missing operand after "not" and a mixed and/or
// chain are reported and accepted while reporting; quietly they fail.
bool matchAnchoredCondition(StyleObject &object);
