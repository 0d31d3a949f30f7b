/*
 * Checks the word lists of font feature tags, htmx and ARIA attributes, and the lookups for these
 * and for obsolete and global HTML attributes. One helper counts the words of a list, which pins
 * its size and rules out repeats at once. The lookups then get names that belong and near misses,
 * such as a letter too many or a missing part. Font tags are compared with their case, attribute
 * names without it.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "core/StrStore.h"
#include "vocab/AttributeNameVocabularies.h"
#include "vocab/ObsoleteAttributes.h"
#include "vocab/OpenTypeFeatureTags.h"
#include "vocab/VocabularyLists.h"

namespace {

// Returns the number of words, or 0 when a word occurs twice, so one comparison with the expected
// size covers both. The lists end with an empty string and not with a null pointer, which is why
// the loop tests the first character of the current word.
size_t countDistinct(const wchar_t *const *list)
{
    std::set<std::wstring> words;
    size_t count = 0;
    for (; **list; ++list, ++count)
        words.insert(*list);
    return count == words.size() ? count : 0;
}

TEST(OpenTypeFeatureTags, ListsHoldTheirDistinctTags)
{
    EXPECT_EQ(countDistinct(openTypeFeatureTagList), 142u);
    EXPECT_EQ(countDistinct(fontVariantFeatureTagList), 38u);
    // The smaller list has to stay a part of the known tags: a tag added to it alone fails here.
    for (const wchar_t *const *tag = fontVariantFeatureTagList; **tag; ++tag)
        EXPECT_TRUE(isKnownOpenTypeFeatureTag(StrStore(*tag))) << *tag;
}

TEST(OpenTypeFeatureTags, RegisteredTags)
{
    for (const wchar_t *tag : {L"liga", L"kern", L"smcp", L"ss01", L"ss20", L"cv42", L"cv99", L"cv01", L"zero"})
        EXPECT_TRUE(isKnownOpenTypeFeatureTag(StrStore(tag))) << tag;
    // The ss tags end at 20 and the cv tags run from 01 to 99, so ss21, cv00 and cv100 fall just
    // outside.
    for (const wchar_t *tag :
         {L"LIGA", L"ss21", L"cv00", L"CV01", L"cv1a", L"cv", L"", L"ligat", L"liga ", L"ss1", L"cv100"})
        EXPECT_FALSE(isKnownOpenTypeFeatureTag(StrStore(tag))) << tag;
    EXPECT_FALSE(isKnownOpenTypeFeatureTag(StrStore(0, 0, 0)));
}

TEST(OpenTypeFeatureTags, TagsAFontPropertyControls)
{
    for (const wchar_t *tag : {L"liga", L"kern", L"cv05", L"salt", L"zero", L"ruby"})
        EXPECT_TRUE(isFontVariantFeatureTag(StrStore(tag))) << tag;
    // Being a known tag is not enough: ss01 passes the lookup above and is refused here.
    for (const wchar_t *tag : {L"ss01", L"aalt", L"cv00", L"", L"kern1", L"KERN"})
        EXPECT_FALSE(isFontVariantFeatureTag(StrStore(tag))) << tag;
}

TEST(HtmxAttributeNames, ListedNamesWithOrWithoutDataPrefix)
{
    EXPECT_EQ(countDistinct(htmxCoreAttributeList), 12u);
    EXPECT_EQ(countDistinct(htmxAdditionalAttributeList), 23u);
    // After "hx-on:" an event name or nothing at all may follow, but "hx-on-click" with a hyphen
    // is refused. The data- prefix is taken off once, so "data-data-hx-get" fails.
    for (const wchar_t *name : {L"hx-get", L"HX-GET", L"data-hx-get", L"DATA-hx-swap-oob", L"hx-on", L"hx-on:",
                                L"hx-on:click", L"data-hx-on:htmx:after-request", L"hx-ws", L"hx-history-elt"})
        EXPECT_TRUE(isHtmxAttributeName(name)) << name;
    for (const wchar_t *name :
         {L"data-", L"hx-", L"data-data-hx-get", L"hx-on-click", L"hx-foo", L"", L"hx-get ", L"x-hx-get"})
        EXPECT_FALSE(isHtmxAttributeName(name)) << name;
    EXPECT_FALSE(isHtmxAttributeName(nullptr));
}

TEST(AriaAttributeNames, ListedNamesInAnyCase)
{
    EXPECT_EQ(countDistinct(ariaAttributeList), 49u);
    for (const wchar_t *name : {L"aria-label", L"ARIA-LABEL", L"aria-keyshortcuts", L"aria-activedescendant"})
        EXPECT_TRUE(isAriaAttributeName(name)) << name;
    for (const wchar_t *name : {L"aria-description", L"aria-braillelabel", L"role", L"aria-", L""})
        EXPECT_FALSE(isAriaAttributeName(name)) << name;
    EXPECT_FALSE(isAriaAttributeName(nullptr));
}

}  // namespace

TEST(ObsoleteAttributes, AnElementFindsTheObsoleteAttributesOfItsFirstRowIgnoringCase)
{
    struct Case {
        const wchar_t *element, *attribute;
        bool obsolete;
    } cases[] = {
        {L"td", L"nowrap", true}, {L"TD", L"NoWrap", true},     {L"th", L"abbr", false},  // abbr is obsolete on td only
        {L"h4", L"align", true},  {L"span", L"datasrc", true},  {L"span", L"align", false}, {L"ul", L"type", true},
        {L"ol", L"type", false},  {L"tablex", L"align", false}, {L"a", L"char", false},     {L"td", L"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isInWordList(obsoleteAttributesOf(c.element), c.attribute), c.obsolete)
            << c.element << ' ' << c.attribute;
    // An element without a row gives null, not an empty list.
    EXPECT_EQ(obsoleteAttributesOf(L"section"), nullptr);
    EXPECT_EQ(obsoleteAttributesOf(L""), nullptr);
    EXPECT_EQ(obsoleteAttributesOf(nullptr), nullptr);
}

TEST(ObsoleteAttributes, GlobalAttributesAreKnownIgnoringCaseAndOnlyWhole)
{
    for (const wchar_t *name : {L"class", L"TABINDEX", L"writingsuggestions", L"is"})
        EXPECT_TRUE(isGlobalAttributeName(name));
    // The near misses include a part of a listed name, "i" of "is", and a listed name with one
    // letter more.
    const std::wstring longName(100, L'a');
    // Only ASCII letters fold: a dotted capital I is no "i".
    for (const wchar_t *name :
         {L"classes", L"i", L"", L"onclick", L"writingsuggestionsx", L"\u0130s", longName.c_str()})
        EXPECT_FALSE(isGlobalAttributeName(name));
    EXPECT_FALSE(isGlobalAttributeName(nullptr));
}
