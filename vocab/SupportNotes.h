#pragma once
// The sentence that points a message to the browser-support reference for a feature. The
// display-limit sentence is StrStore::appendDisplayLimitNote (core/StrStore.h).
#include <cstdint>

#include "core/StrStore.h"

// Kinds of feature: a CSS property or other CSS name (0), an HTML attribute, a media feature.
enum : uint32_t { supportNoteAttribute = 0x1, supportNoteMediaFeature = 0x2 };

// Appends, as words, "Visit" with the support site's link for the feature and "for more
// information."; nothing for an empty name and for the CSS names "bleed" and "marks".
void appendBrowserSupportNoteEx(StrStore &target, const StrStore &featureName, uint32_t kind);
StrStore &appendBrowserSupportNote(StrStore &target, const wchar_t *featureName, uint32_t kind);

// The support site's base address, a setting of the build.
const wchar_t *browserSupportBaseAddress();
// The reference site for web technologies that notes link to, a setting of the build.
const wchar_t *webReferenceBaseAddress();
// The vendor's page on its own @-ms-viewport rule (the host a setting of the build).
const wchar_t *msViewportReferenceAddress();
