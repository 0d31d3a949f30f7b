#pragma once
// Small grammars of their own: the -ms- content-zoom family, the corner shapes, cue, d, and the
// items other grammars share (the dash-array list, a colour stop, a family name, an integer list,
// an identifier and the "select" keyword).
class StyleObject;

// A grammar of the -ms- form only: the unprefixed name is marked like a value with var() (nothing
// reported) and its value taken.
bool checkMsOnly(StyleObject &object, bool (*grammar)(StyleObject &));

// The content-zoom family: checked only under the -ms- prefix; written without it the value is
// taken unchecked (as a value with var() is).
bool checkContentZoomChaining(StyleObject &object);
bool checkContentZooming(StyleObject &object);
bool checkContentZoomLimit(StyleObject &object);
bool checkContentZoomLimitMax(StyleObject &object);
bool checkContentZoomLimitMin(StyleObject &object);
bool checkContentZoomSnap(StyleObject &object);
bool checkContentZoomSnapPoints(StyleObject &object);
bool checkContentZoomSnapType(StyleObject &object);

// <corner-shape-value>: one keyword or superellipse().
bool matchCornerShapeValue(StyleObject &object);
// A single corner: one value.
bool checkCornerShapeValue(StyleObject &object);
// A side: one or two values.
bool checkCornerSideShape(StyleObject &object);
// corner-shape: one to four values.
bool checkCornerShape(StyleObject &object);

// cue-before and cue-after: none | <url> <decibel>?
bool checkCueItem(StyleObject &object);
// <'cue-before'> <'cue-after'>?
bool checkCue(StyleObject &object);
// none | path()
bool checkD(StyleObject &object);

// [ <length-percentage [0,inf]> | <number [0,inf]> ]#, spaces also separating the items.
bool matchDashArrayList(StyleObject &object);
// <color> <length-percentage>?
bool matchColorStopItem(StyleObject &object);
// <string> | <custom-ident>+
bool matchFamilyNameItem(StyleObject &object);
// <integer>+
bool matchIntegerList(StyleObject &object);
// Any identifier token.
bool matchIdentifierItem(StyleObject &object);
// select
bool matchSelectKeyword(StyleObject &object);
