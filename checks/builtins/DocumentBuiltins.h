#pragma once
// The document-level steps the check programs and the engine share with the built-ins.
#include <cstdint>

class InterpreterW;
class StrStoreEx;

// Queues the document held by the current tag's attribute at the index (below 1: the current
// attribute) in attribute programs, or the current element's content in end-tag programs.
// Flag 0x40000: the attribute holds a data: URL to decode first.
void checkEmbeddedDocument(InterpreterW &interpreter, int64_t index, uint32_t flags);
// Checks the text as JSON; with bit 0x1 a valid text is also checked as structured data.
void checkJsonText(InterpreterW &interpreter, const StrStoreEx &text, uint32_t flags);
