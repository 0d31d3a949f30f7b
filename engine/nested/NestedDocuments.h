#pragma once
// Nested and embedded documents (engine/nested).
#include "engine/ValEngine.h"

// Options of queueEmbeddedDocument.
enum EmbeddedDocumentFlag : uint32_t {
    embeddedDataUrl = 0x1,     // decode a copy as a data: URL first; queue nothing when it is none
    embeddedStyleSheet = 0x2,  // the document is CSS
    embeddedDecoded = 0x4,     // the text is a decoded or extracted copy
};

void validateNestedDocuments(ValEngine &engine);
// Decodes a data: URL holding an HTML, CSS or SVG document in place (places kept); false,
// with the text unchanged, when it is none this can decode. Kind out: 0x2 CSS, 0x4 SVG.
bool decodeDataUrl(StrStoreEx &text, uint32_t &kind);
// Queues the text as a nested document (an empty or blank one is not); true when queued.
bool queueEmbeddedDocument(ValEngine &engine, const StrStoreEx &text, const StrStore *title, uint32_t flags);
// The document in the value of an attribute of the current tag; with embeddedDataUrl only
// when the value is a data: URL holding one.
bool queueAttributeDocument(ValEngine &engine, TagDisAtt &attribute, uint32_t flags);
// Hands a data: URL holding an HTML, CSS or SVG document to the check of embedded documents.
void checkDataUrlDocument(ValEngine &engine, const AddLinkArgsClass &args);
