#pragma once
// The grammar of the minimum and maximum size properties. One callback serves them all and
// decides by the declaration's property id which keywords and functions it takes.
class StyleObject;

// <length-percentage [0,∞]> | the intrinsic keywords | fit-content(); "none" only for max-*,
// "auto" only for min-*, and stretch, contain and anchor-size() only for the physical and
// flow-relative sizes (not the logical-height/-width ones).
bool checkMaxBlockSize(StyleObject &object);
