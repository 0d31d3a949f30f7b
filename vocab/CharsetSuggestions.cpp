/*
 * Recognises the UTF-8 name written without its hyphen and supplies the hyphenated one.
 */
#include "vocab/CharsetSuggestions.h"

#include "core/AsciiCase.h"
#include "core/StrStore.h"

const wchar_t *normalizeUtf8Alias(const StrStore &name)
{
    return equalsAsciiNoCase(name.getString(), L"utf8") ? L"utf-8" : nullptr;
}
