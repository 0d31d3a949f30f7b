#include "core/AsciiCase.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"

namespace {

// validatorflags3: the Angular prefixes are shortened too.

bool startsWith(const StrStoreBase &text, const wchar_t *prefix)
{
    return beginsWithAsciiNoCase(text.getString(), prefix);
}

}  // namespace

void normaliseAttributeName(ValEngine &engine, TagDisAtt &entry)
{
    const StrStoreEx &written = entry.name();
    // Every prefix below begins with d, x or n: most names are let go at their first letter.
    const wchar_t first = asciiToLower(written.getString()[0]);
    if (first != L'd' && first != L'x' && first != L'n')
        return;
    int64_t cut = 0;
    if (startsWith(written, L"data-hx-") || startsWith(written, L"data-ws-") || startsWith(written, L"data-sse-")) {
        cut = 5;
    } else if (startsWith(written, L"data-ng-") || startsWith(written, L"x-ng-") || written.beginsWith(L"ng:")) {
        // "ng:" only in lower case: "Ng:model" keeps its name.
        if (!engine.isOptionSet(ValidatorFlag3::angularJs))
            return;
        cut = written.beginsWith(L"ng:") ? 0 : startsWith(written, L"x-") ? 2 : 5;
    } else {
        return;
    }
    entry.keepSourceName(written);
    StrStoreEx &name = entry.nameForEdit();
    if (cut > 0 && name.hasLocData())
        name.chopFront(cut);
    else if (cut > 0)
        name.setText(StrStore(name.getString() + cut).getString(), false);
    else
        name.data()[2] = L'-';  // "ng:" becomes "ng-"; the places stay
}
