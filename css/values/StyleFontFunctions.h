#pragma once
// The font function notations: format() and local() of an @font-face src, font-format() and
// font-tech() of @supports, tech() with its font technology items, and annotation() and
// character-variant() of font-variant-alternates. The argument grammars themselves are declared
// with the function table's (StyleFunctionGrammars.h).
class StyleObject;
struct StyleValueToken;

// Once a document: SVG fonts are deprecated (a format or a url() of an @font-face src).
void noteSvgFont(StyleObject &arguments, const StyleValueToken &token);
// One item of tech() and font-tech(): a known font technology; any other token is reported (a
// warning inside @supports, else an error) and taken.
bool matchFontTech(StyleObject &arguments);
