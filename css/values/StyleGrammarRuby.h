#pragma once
// print-color-adjust, progress-appearance, quotes, reading-flow, reading-order, resize, rotate,
// rtl-ordering, ruby-align, ruby-merge, ruby-overhang, ruby-position, scale and speak, with their
// notes (rows of data/messages/css-ruby-quotes-misc.msgsrc).
class StyleObject;

// Checked with the "-ms-" prefix only; the plain name is taken unchecked.
bool checkProgressAppearance(StyleObject &object);
// none | auto | match-parent | [ <string> <string> ]+
bool checkQuotes(StyleObject &object);
bool checkReadingOrder(StyleObject &object);
bool checkResize(StyleObject &object);
// none | <angle> || [ x | y | z | <number>{3} ], the angle required.
bool checkRotate(StyleObject &object);
bool checkRubyAlign(StyleObject &object);
bool checkRubyPosition(StyleObject &object);
// none | [ <number> | <percentage> ]{1,3}
bool checkScale(StyleObject &object);

// Two strings: an opening and a closing quote.
bool matchQuotePair(StyleObject &object);
// x | y | z | <number>{3}
bool matchRotateAxis(StyleObject &object);
