#pragma once
// Server-side code in documents: collapsing it into markers and testing texts for them
// (engine/ValEngineServerCode.cpp).
#include "engine/EngineOptionTests.h"
#include "engine/ValEngine.h"

// Collapses the sections of server code in the current token into their markers.
void collapseServerCodeMarkers(ValEngine &engine);
// embedded: the token held "<%", "<?" or "<!--#". Without record the document's count,
// counters and notes stay as they are. Answers the number of sections.
int64_t collapseServerCodeIn(ValEngine &engine, StrStoreEx &text, bool embedded, bool record);
// A marker of an enabled kind begins at the position (only once code was collapsed).
bool isServerCodeMarkerAt(const ValEngine &engine, const StrStoreEx &text, int64_t position);
// Checks a text as JSON; PHP source is accepted unchecked. Option 0x1: no link rows.
bool checkJsonText(ValEngine &engine, const StrStoreEx &text, uint32_t options);
bool findServerCodeMarker(const ValEngine &engine, const wchar_t *text, int mode);
void removeServerCodeMarkers(const ValEngine &engine, StrStore &text);
bool containsPhpInSource(const ValEngine &engine, const StrStoreBase &text);
inline bool isLinkExcluded(const ValEngine &engine, const StrStoreBase &text, int mode)
{
    return hasServerCodeMarker(engine, text, mode);
}
