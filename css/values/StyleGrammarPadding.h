#pragma once
// The padding, page, paint-order, pause, rest and perspective grammars. Each follows the
// primitives' contract: on success the tokens stay consumed; on failure the cursor is back where
// it was. Messages only while reporting.
class StyleObject;

// <length-percentage [0,∞]>
bool matchPaddingValue(StyleObject &object);

// ---- Property grammars ----
// One to four padding values.
bool checkPadding(StyleObject &object);
// padding-block and padding-inline: one or two.
bool checkPaddingBlock(StyleObject &object);
// auto | <custom-ident>
bool checkPage(StyleObject &object);
// normal | [ fill || stroke || markers ], with the compatibility note before matching.
bool checkPaintOrder(StyleObject &object);
// One or two pause items; a bad second one is left to the runner.
bool checkPause(StyleObject &object);
// A strength keyword or a non-negative <time>: pause-after and pause-before.
bool checkPauseAfter(StyleObject &object);
bool checkRest(StyleObject &object);
bool checkRestAfter(StyleObject &object);
// <position>
bool checkPerspectiveOrigin(StyleObject &object);
