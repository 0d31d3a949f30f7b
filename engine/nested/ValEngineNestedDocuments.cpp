// Documents found inside this one (an iframe's srcdoc, a data: URL holding a document) run as
// child jobs after the token loop; their messages come back at the places the texts stand.
#include <algorithm>

#include "api/NestedDocument.h"
#include "core/MessageIds.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/nested/NestedDocuments.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

namespace {

constexpr int32_t kTooDeepMessageId = MessageId::kTooDeepMessageIdId;

}  // namespace

void validateNestedDocuments(ValEngine &engine)
{
    if (!engine.nestedDocuments)
        return;
    // The token records keep the room of the largest tag read, such as the one that held these
    // documents: in a chain of documents every level would keep it while the next one runs.
    if (engine.tagCursor().tag != nullptr) {
        engine.tagCursor().tag->text.shrinkToFit();
        TagDis &entries = engine.tagCursor().tag->tagDis;
        entries.item.shrinkToFit();
        const uint64_t used = std::max<uint64_t>({entries.count, entries.entryCount, 1});
        for (uint64_t i = used; i < entries.slotCount(); i++)
            if (entries.getEntry(i) != nullptr)
                entries.getOrCreateAtt(i);  // a fresh entry in place of the stale one
    }
    // Each level is a run on the stack: past the limit a document is named, not run.
    const bool tooDeep = nestingLevel(engine.run().context.job) + 1 > kMaximumNestingLevel;
    for (uint64_t i = 0; i < engine.nestedDocuments->getCount() && canContinue(engine); i++) {
        NestedDocument *record = engine.nestedDocuments->get(i);
        if (record == nullptr)
            continue;
        if (record->engine == nullptr)
            record->engine = &engine;
        if (!tooDeep) {
            validateNestedDocument(*record);
            continue;
        }
        LocStore start;
        if (record->text.isNotEmpty())
            record->text.getLocation(start, 0, 0);
        const StrStore text(MessageTable::sentence(L"nested-too-deep"));
        addMessage(*engine.getInterpreter(), 1, kTooDeepMessageId, InterpreterW::msgWarning, 0, text,
                   start.getLine() > 0 ? &start : nullptr);
    }
}
