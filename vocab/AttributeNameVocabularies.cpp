/*
 * Tests attribute names against fixed word lists that end with an empty string.
 */
#include "vocab/AttributeNameVocabularies.h"

#include "core/AsciiCase.h"
#include "vocab/VocabularyLists.h"

namespace {

bool isInListNoCase(const wchar_t *name, const wchar_t *const *list)
{
    for (; **list; ++list) {
        if (equalsAsciiNoCase(name, *list))
            return true;
    }
    return false;
}

}  // namespace

bool isHtmxAttributeName(const wchar_t *name)
{
    if (name == nullptr)
        return false;
    // The prefix comes off once, so "data-hx-on:click" is tested as "hx-on:click", while a second
    // "data-" would stay in the name.
    if (beginsWithAsciiNoCase(name, L"data-"))
        name += 5;
    return isInListNoCase(name, htmxCoreAttributeList) || isInListNoCase(name, htmxAdditionalAttributeList) ||
           beginsWithAsciiNoCase(name, L"hx-on:");
}

bool isAriaAttributeName(const wchar_t *name)
{
    return name != nullptr && isInListNoCase(name, ariaAttributeList);
}
