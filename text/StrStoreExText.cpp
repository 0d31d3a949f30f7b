// StrStoreEx edits that need the text layer: character references and percent escapes.
#include <cwchar>
#include <utility>

#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "text/CharacterReferences.h"

namespace {

bool isPercentEscapeAt(const wchar_t *p)
{
    return p[0] == L'%' && isHexDigitChar(p[1]) && isHexDigitChar(p[2]);
}

}  // namespace

int64_t StrStoreEx::convert(uint32_t referenceOptions)
{
    clearLocData();
    return decodeCharacterReferences(*this, referenceOptions);
}

void StrStoreEx::decodePercentEscapes()
{
    if (!hasChar(L'%'))
        return;
    StrStoreEx result;
    int64_t copied = 0;  // start of the text not yet carried over
    int64_t runs = 0;
    const int64_t length = static_cast<int64_t>(stringLength);
    int64_t i = 0;
    while (i < length) {
        if (!isPercentEscapeAt(string + i)) {
            ++i;
            continue;
        }
        const int64_t runStart = i;
        while (i < length && isPercentEscapeAt(string + i))
            i += 3;
        if (runStart > copied)
            result.appendRange(*this, copied, runStart - 1, 0);
        StrStore decoded(string + runStart, string + i - 1, allocDefault);
        decoded.urlDecode(0x01);
        LocStore last;
        deriveLocation(last, i - 1, 0);
        if (decoded.isNotEmpty())
            result.appendRangeWithEndLoc(decoded.getString(), decoded.getString() + decoded.length() - 1, last);
        copied = i;
        ++runs;
    }
    if (runs == 0)
        return;
    if (copied < length)
        result.appendRange(*this, copied, length - 1, 0);
    *this = std::move(result);
}
