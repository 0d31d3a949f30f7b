#pragma once
// The transition grammars and the one-token time items that the animation, pause and transition
// grammars share. Each follows the primitives' contract: on success the tokens stay consumed; on
// failure the cursor is back where it was. Messages only while reporting.
class StyleObject;

// ---- Time items ----
// One non-negative <time>; a negative one is not taken (the list matcher and the runner report it).
bool matchTimeValue(StyleObject &object);
// One <time> of either sign.
bool matchDelayTime(StyleObject &object);

// ---- Transition items ----
// normal | allow-discrete
bool matchTransitionBehaviorValue(StyleObject &object);
// all | <custom-ident> (less the words the property reserves)
bool matchTransitionPropertyItem(StyleObject &object);
// One item of the transition shorthand: a property (or none), an easing function, a duration, a
// delay and a behaviour, each at most once in any order, and var() any number of times.
bool matchSingleTransition(StyleObject &object);

// ---- Property grammars ----
// <single-transition>#; "none" in a list of several is an error (the list still matches).
bool checkTransition(StyleObject &object);
bool checkTransitionBehavior(StyleObject &object);
bool checkTransitionDelay(StyleObject &object);
bool checkTransitionDuration(StyleObject &object);
// none (alone) | <single-transition-property>#
bool checkTransitionProperty(StyleObject &object);
bool checkTransitionTimingFunction(StyleObject &object);
