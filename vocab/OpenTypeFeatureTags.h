#pragma once
// OpenType feature tags of font-feature-settings. Both tests take the tag without its quotes
// and compare exactly; the character variants "cv01" to "cv99" count by rule.

class StrStore;

// A registered feature tag.
bool isKnownOpenTypeFeatureTag(const StrStore &tag);
// A feature that font-kerning or a font-variant-* property already controls.
bool isFontVariantFeatureTag(const StrStore &tag);
