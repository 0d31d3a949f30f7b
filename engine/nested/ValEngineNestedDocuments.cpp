// Documents found inside this one (an iframe's srcdoc, a data: URL holding a document) run as
// child jobs after the token loop; their messages come back at the places the texts stand.
#include "api/NestedDocument.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace {

constexpr int32_t kTooDeepMessageId = 2026121501;

}  // namespace

void ValEngine::validateNestedDocuments()
{
    if (!nestedDocuments)
        return;
    // Each level is a run on the stack: past the limit a document is named, not run.
    const bool tooDeep = nestingLevel(jobContext.job) + 1 > kMaximumNestingLevel;
    for (uint64_t i = 0; i < nestedDocuments->getCount() && canContinue(); i++) {
        NestedDocument *record = nestedDocuments->get(i);
        if (record == nullptr)
            continue;
        if (record->engine == nullptr)
            record->engine = this;
        if (!tooDeep) {
            validateNestedDocument(*record);
            continue;
        }
        LocStore start;
        if (record->text && record->text->isNotEmpty())
            record->text->getLocation(start, 0, 0);
        const StrStore text(L"This nested document was not checked because documents are nested more than 16 "
                            L"levels deep here.");
        interpreter->addMessage(1, kTooDeepMessageId, InterpreterW::msgWarning, 0, text,
                                start.getLine() > 0 ? &start : nullptr);
    }
}
