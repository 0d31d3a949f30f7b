/*
 * Starts, counts and ends the skipping of an element's content. start zeroes flags and depth
 * before setElement adds a level, so depth is then 1; clear resets everything except
 * spellingDepth, whose comments stay open independently.
 */
#include "engine/html/IgnoreState.h"

void IgnoreState::start(const StrStoreBase &element, int64_t begin, int64_t startTag)
{
    flags = 0;
    depth = 0;
    setElement(element);
    setActive(true);
    beginLine = begin;
    startTagLine = startTag;
}

void IgnoreState::clear()
{
    const int64_t spelling = spellingDepth;
    *this = IgnoreState();
    spellingDepth = spelling;
}

void IgnoreState::setElement(const StrStoreBase &element)
{
    name.setString(element.getString());
    depth++;
    if (name.length() > 7 && (name.equals(L"zeqignore") || name.equals(L"qorignore"))) {
        flags |= flagSpecialRegion;
        return;
    }
    if (name.equalsNoCase(L"template"))
        flags |= flagNesting;
    flags &= ~uint32_t{flagSpecialRegion};
}
