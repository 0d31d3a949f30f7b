/*
 * Keeps a code page and a charset name consistent as either one changes.
 */
#include "text/TextEncoding.h"

EncodingSpec::EncodingSpec(int32_t codePageValue) : codePage(codePageValue) {}

EncodingSpec::EncodingSpec(const EncodingSpec &other)
    : codePage(other.codePage), fallbackCodePage(other.fallbackCodePage),
      charsetName(static_cast<const StrStoreBase &>(other.charsetName))
{}

// Unlike the copy constructor, assignment carries the flags over.
EncodingSpec &EncodingSpec::operator=(const EncodingSpec &other)
{
    if (&other == this)
        return *this;
    codePage = other.codePage;
    fallbackCodePage = other.fallbackCodePage;
    charsetName.assign(other.charsetName);
    flags = other.flags;
    return *this;
}

void EncodingSpec::setCodePage(int32_t newCodePage)
{
    // Setting the same code page again keeps the name and flags.
    if (newCodePage == codePage)
        return;
    codePage = newCodePage;
    flags = 0;
    charsetName.clear();
}

bool EncodingSpec::set(int32_t newCodePage, const StrStore &name)
{
    if (newCodePage < 0) {
        if (name.isEmpty())
            return false;
        // The name is stored directly, so the flags and the fallback code page stay as they were.
        charsetName.assign(name);
        codePage = -1;
        return true;
    }
    setCodePage(newCodePage);
    return true;
}
