#pragma once
// The grammars of content and of the counter properties, and the items they share with the
// counter functions, list-style-type and @counter-style: the counter-name, counter-style-name and
// counter items. Each follows the primitives' contract: on success the tokens stay consumed; on
// failure the cursor is back where it was. Messages only while reporting.
class StyleObject;

bool checkContent(StyleObject &object);
// counter-increment, counter-reset and counter-set; reversed() only for counter-reset.
bool checkCounterList(StyleObject &object);

// A <string>, attr(), contents, a quote keyword, leader(), an <image>, a target function or a
// <counter>.
bool matchContentItem(StyleObject &object);
// counter() or counters(), checked by the function dispatcher.
bool matchCounterItem(StyleObject &object);
// <custom-ident> except "none".
bool matchCounterName(StyleObject &object);
bool matchCounterStyleName(StyleObject &object);
// symbols() | <counter-style-name>
bool matchCounterStyleItem(StyleObject &object);
