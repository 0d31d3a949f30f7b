#pragma once
// The support notes on features that every engine has shipped. Such a note serves only readers
// who still serve older browsers, so it is given only with the browser-support notes; every
// check that gives one asks here, and the table says when each engine first shipped the feature.
#include <cstdint>
#include <span>

#include "core/CheckMessage.h"

struct OlderBrowserNote {
    CheckMessage message;
    // The first release of each engine with the feature (Safari as major * 10 + minor).
    uint16_t chrome;
    uint16_t firefox;
    uint16_t safari;
};

std::span<const OlderBrowserNote> olderBrowserNotes();

// Whether the support note is given: a note of the table only with the browser-support notes
// (compatibilityNotes), any other note as its check decides.
bool supportNoteGiven(CheckMessage message, bool compatibilityNotes);
