#pragma once
// The colour-scheme, multi-column and containment grammars: color-correction, color-scheme, the
// column-* properties and columns, contain and contain-intrinsic-*, container, container-name,
// container-type and content-visibility. Messages only while reporting.
class StyleObject;

// normal | [ light | dark ]+ && only?
bool checkColorScheme(StyleObject &object);
bool checkColumnCount(StyleObject &object);
bool checkColumnFill(StyleObject &object);
bool checkColumnRule(StyleObject &object);
bool checkColumnWidth(StyleObject &object);
bool checkColumns(StyleObject &object);
bool checkContain(StyleObject &object);
// contain-intrinsic-width, -height, -block-size and -inline-size: auto? [ none | <length [0,∞]> ]
bool checkContainIntrinsicLength(StyleObject &object);
bool checkContainIntrinsicSize(StyleObject &object);
bool checkContainer(StyleObject &object);
bool checkContainerName(StyleObject &object);
bool checkContainerType(StyleObject &object);
bool checkContentVisibility(StyleObject &object);
