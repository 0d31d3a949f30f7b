// StrStoreEx edits that need the text layer: character references and percent escapes.
#include <cwchar>
#include <utility>

#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "text/CharacterReferences.h"
#include "text/Escapes.h"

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
    const bool placed = hasLocData();
    // The located copy of a range needs places; a text without them is copied plainly.
    auto keep = [&](int64_t first, int64_t last) {
        if (placed)
            result.appendRange(*this, first, last, 0);
        else
            result.StrStore::appendRange(string + first, string + last);
    };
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
            keep(copied, runStart - 1);
        StrStore decoded(string + runStart, string + i - 1, allocDefault);
        urlDecode(decoded, 0x01);
        // A text without places gets none: one derived from nothing would be stored as valid.
        if (decoded.isNotEmpty() && placed) {
            LocStore last;
            deriveLocation(last, i - 1, 0);
            result.appendRangeWithEndLoc(decoded.getString(), decoded.getString() + decoded.length() - 1, last);
        } else if (decoded.isNotEmpty()) {
            result.StrStore::appendRange(decoded.getString(), decoded.getString() + decoded.length() - 1);
        }
        copied = i;
        ++runs;
    }
    if (runs == 0)
        return;
    if (copied < length)
        keep(copied, length - 1);
    *this = std::move(result);
}
