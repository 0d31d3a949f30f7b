#include "api/ReportText.h"

namespace {

bool isUnreportable(wchar_t c)
{
    if (c < 0x20)
        return c != L'\t' && c != L'\n' && c != L'\r';
    return c == 0xFFFE || c == 0xFFFF;
}

}  // namespace

StrStore &replaceReportControls(StrStore &text)
{
    wchar_t *chars = text.data();
    for (size_t i = 0; chars && i < text.length(); ++i)
        if (isUnreportable(chars[i]))
            chars[i] = 0xFFFD;
    return text;
}

StrStore reportSafeText(const StrStoreBase &text)
{
    StrStore copy;
    copy.setStringAndStringLength(text.getString(), static_cast<int64_t>(text.length()));
    return replaceReportControls(copy);
}
