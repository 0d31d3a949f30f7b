// Percent escapes decoded in a located text, which keeps the places of what it keeps.
#include <cwchar>
#include <utility>

#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "text/Escapes.h"

void decodePercentEscapes(StrStoreEx &text)
{
    if (!text.hasChar(L'%'))
        return;
    StrStoreEx result;
    const bool placed = text.hasLocData();
    const wchar_t *const chars = text.getString();
    // The located copy of a range needs places; a text without them is copied plainly.
    auto keep = [&](int64_t first, int64_t last) {
        if (placed)
            result.appendRange(text, first, last, 0);
        else
            result.StrStore::appendRange(chars + first, chars + last);
    };
    int64_t copied = 0;  // start of the text not yet carried over
    int64_t runs = 0;
    const int64_t length = static_cast<int64_t>(text.length());
    int64_t i = 0;
    while (i < length) {
        if (!isPercentEscapeAt(chars + i)) {
            ++i;
            continue;
        }
        const int64_t runStart = i;
        while (i < length && isPercentEscapeAt(chars + i))
            i += 3;
        if (runStart > copied)
            keep(copied, runStart - 1);
        StrStore decoded(chars + runStart, chars + i - 1, StrStore::allocDefault);
        urlDecode(decoded, 0x01);
        // A text without places gets none: one derived from nothing would be stored as valid.
        if (decoded.isNotEmpty() && placed) {
            LocStore last;
            text.getLocation(last, i - 1, 0);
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
    text = std::move(result);
}
