// What the run calls of engine areas that do not exist yet; each area replaces its part here
// when it is built.
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "rules/interp/InterpreterW.h"

// Embedded documents are queued and validated by the interpreter's checkDocument, which comes
// with the validator built-ins; until then the user is told that this document went unchecked.
void ValEngine::checkDataUrlDocument(const AddLinkArgsClass &args)
{
    if (interpreter == nullptr)
        return;
    const StrStore text(L"checkDocument(): checking the document of a data: URL is not available yet, so this "
                        L"document was not checked.");
    interpreter->addErrorEx(1, -1, 0, text, args.locationIfPresent());
}
