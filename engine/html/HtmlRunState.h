#pragma once
// What the HTML run (scanner, tag parser, run driver and character data) keeps between tokens:
// the engine holds it as one member, so that the run's state has one home.
#include <cstdint>

#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "engine/html/HtmlRunOptions.h"
#include "engine/html/HtmlScanState.h"
#include "engine/html/IgnoreState.h"
#include "engine/html/OpenElementIndex.h"

class ZrNodeClass;

struct HtmlRunState {
    HtmlScanState scan;
    HtmlRunOptions runOptions;
    IgnoreState ignoreState;
    OpenElementIndex openElements;
    // Slots of the engine's tokenLocations: where the last "<![CDATA[" began, the first CDATA
    // section outside foreign content, the first one not preceded by a comment marker.
    // The fourth slot: where the first XML processing instruction began.
    enum : int { cdataStartSlot = 0, firstCdataSlot = 1, firstUncommentedCdataSlot = 2, firstXmlPiSlot = 3 };
    ZrNodeClass *problemNode = nullptr;         // the element an end-of-document message is about
    const ZrNodeClass *nodeWithBody = nullptr;  // the last top-level node found holding "body"
    int64_t commentEventIndex = -2;             // -2 not looked up yet, -1 no such function
    int64_t textEventIndex = -2;
    int64_t cdataEventIndex = -2;
    int64_t qorCommentEventIndex = -2;  // "onCommentHTML_QOR", looked up at the first marked comment
    int64_t zeqCommentEventIndex = -2;  // "onCommentHTML_ZEQ"
    int64_t xmlPiEventIndex = -2;       // "onXMLPI_HTML"
    StrStore quotedAttributeName;       // the name "onAttributeQuotedMessage" is about
    uint64_t quotedAttributeIndex = 0;
    StrStoreEx scratchName;  // names of made-up and end tags, with places
    StrStore markerScratch;  // a tag's text up to its self-closing slash, for a marker test
};
