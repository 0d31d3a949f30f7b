/*
 * Tests small look-ups that turn names into numbers and back, for ARIA roles, at-rules, image
 * kinds and vendor prefixes, along with a few tests of a text's shape. What stands for an unknown
 * name or number differs between them: null, an empty text, 0, -1 or 10. Vendor prefix numbers
 * also serve to build at-rule names. Many checks sit at the edges of a range or on null and empty
 * text, where a change of a table or a loop shows first.
 */
#include "vocab/NamePredicates.h"

#include <gtest/gtest.h>

#include <string>

#include "core/StrStore.h"
#include "core/StrStoreInline.h"
#include "vocab/AtRuleNames.h"
#include "vocab/CharsetSuggestions.h"
#include "vocab/ImageKinds.h"
#include "vocab/VendorPrefixes.h"
#include "vocab/VocabularyLists.h"

namespace {

TEST(AriaRoleNames, ThreeNumberedRanges)
{
    // Roles are numbered 1 to 87, 201 to 241 and 301 to 303.
    EXPECT_STREQ(getAriaRoleName(1), L"alert");
    EXPECT_STREQ(getAriaRoleName(83), L"time");
    EXPECT_STREQ(getAriaRoleName(84), L"mark");
    EXPECT_STREQ(getAriaRoleName(87), L"image");
    EXPECT_STREQ(getAriaRoleName(63), L"none");
    EXPECT_STREQ(getAriaRoleName(201), L"doc-abstract");
    EXPECT_STREQ(getAriaRoleName(241), L"doc-pageheader");
    EXPECT_STREQ(getAriaRoleName(301), L"graphics-document");
    EXPECT_STREQ(getAriaRoleName(303), L"graphics-symbol");
    // The numbers next to each range and both ends of int32_t must give null; used as an index
    // without a check, they would read outside a table.
    for (int32_t role : {0, -1, 88, 200, 242, 300, 304, INT32_MIN, INT32_MAX})
        EXPECT_EQ(getAriaRoleName(role), nullptr) << role;
}

TEST(DescribeAttribute, NamesTheAttributeAndTheElementOfALocalOne)
{
    // The result ends in a blank, so more text can follow directly. The element is named for a
    // local attribute and left out for a global one, which is recognised in any case but printed
    // as given.
    EXPECT_STREQ(describeAttribute(L"href", L"a").getString(), L"\"href\" attribute for \"a\" ");
    EXPECT_STREQ(describeAttribute(L"CLASS", L"div").getString(), L"global \"CLASS\" attribute ");
    // Either part may be null: without an attribute only the element is named, and with neither
    // the text is empty.
    EXPECT_STREQ(describeAttribute(nullptr, L"p").getString(), L"for \"p\" ");
    EXPECT_STREQ(describeAttribute(L"href", nullptr).getString(), L"\"href\" attribute ");
    EXPECT_STREQ(describeAttribute(nullptr, nullptr).getString(), L"");
    EXPECT_STREQ(describeAttribute(L"writingsuggestions", nullptr).getString(),
                 L"global \"writingsuggestions\" attribute ");
    // An empty name closes the list at index globalAttributeCount.
    EXPECT_EQ(globalAttributeList[globalAttributeCount][0], L'\0');
}

TEST(AtRuleNames, IdsByNameAndNamesById)
{
    // A name ends at white space or at the end of the text, so the rest of the rule may follow it:
    // "media screen" gives 25. It must match in full, or "top-left-corner" (30) would be taken for
    // "top-left" (31).
    EXPECT_EQ(getAtRuleIdByName(L"media screen"), 25);
    EXPECT_EQ(getAtRuleIdByName(L"MEDIA\tscreen"), 25);
    EXPECT_EQ(getAtRuleIdByName(L"media"), 25);
    EXPECT_EQ(getAtRuleIdByName(L"mediax"), 0);
    EXPECT_EQ(getAtRuleIdByName(L"starting-style"), 51);
    EXPECT_EQ(getAtRuleIdByName(L"top-left-corner"), 30);
    EXPECT_EQ(getAtRuleIdByName(L"top-left"), 31);
    EXPECT_EQ(getAtRuleIdByName(L"top-left-"), 0);
    // Leading white space is not skipped, and an empty or null name gives 0 like an unknown one.
    EXPECT_EQ(getAtRuleIdByName(L" media"), 0);
    EXPECT_EQ(getAtRuleIdByName(L""), 0);
    EXPECT_EQ(getAtRuleIdByName(nullptr), 0);

    // Every pair is found back by its name (the repeated name gives its first id).
    for (const AtRuleName *entry = atRuleNamesById; *entry->name; ++entry) {
        // Ids 51 and 52 share the name "starting-style", so the way from 52 to its name and back
        // ends at 51.
        int32_t expected = entry->id == 52 ? 51 : entry->id;
        EXPECT_EQ(getAtRuleIdByName(entry->name), expected) << entry->name;
        EXPECT_STREQ(getAtRuleNameById(entry->id), entry->name);
    }
    // Numbers without a name give null, and 0, the answer for an unknown name, is one of them.
    EXPECT_EQ(getAtRuleNameById(10), nullptr);
    EXPECT_EQ(getAtRuleNameById(0), nullptr);

    // The '@' is required here, whereas getAtRuleIdByName() takes the name without it.
    EXPECT_TRUE(isAtRuleKeyword(StrStore(L"@media")));
    EXPECT_TRUE(isAtRuleKeyword(StrStore(L"@page")));
    EXPECT_FALSE(isAtRuleKeyword(StrStore(L"@top")));  // four characters
    EXPECT_FALSE(isAtRuleKeyword(StrStore(L"media")));
    EXPECT_FALSE(isAtRuleKeyword(StrStore(L"@mediax")));
}

TEST(AtRuleNames, NamesWithVendorPrefixes)
{
    // Text left from before must be gone after the first call, as the name is written from
    // scratch.
    StrStore name(L"old text");
    EXPECT_STREQ(setAtRuleName(name, VENDOR_PREFIX_WEBKIT, 23).getString(), L"-webkit-keyframes");
    EXPECT_STREQ(setAtRuleName(name, 25).getString(), L"media");
    // An unknown prefix adds nothing. A known prefix with a number that has no name, 10 in the
    // next line, leaves the bare prefix.
    EXPECT_STREQ(setAtRuleName(name, VENDOR_PREFIX_UNKNOWN, 52).getString(), L"starting-style");
    EXPECT_STREQ(setAtRuleName(name, VENDOR_PREFIX_MS, 10).getString(), L"-ms-");
    EXPECT_STREQ(setAtRuleName(name, 99).getString(), L"");
    // The vendor prefix comes first, 4 for "-moz-", then the at-rule, the same order as in
    // setAtRuleName().
    EXPECT_STREQ(makeAtRuleName(4, 8).getString(), L"-moz-document");
    EXPECT_STREQ(makeAtRuleName(55).getString(), L"viewport");
}

TEST(ImageKinds, FormatNamesExtensionsAndMediaTypes)
{
    EXPECT_STREQ(getImageFormatName(4), L"JPG");
    EXPECT_STREQ(getImageFormatName(5), L"WebP");
    EXPECT_STREQ(getImageFormatName(51), L"WAV");
    // Some of these are real kinds, such as 6 for the extension "svg", but have no format name.
    // They give an empty text like the invalid numbers, not null.
    for (int32_t kind : {6, 7, 8, 12, 0, -1, 13})
        EXPECT_STREQ(getImageFormatName(kind), L"") << kind;

    // Extensions are taken without the dot and in any case; ".png" gives -1.
    EXPECT_EQ(getImageKindByExtension(StrStore(L"JPEG")), 4);
    EXPECT_EQ(getImageKindByExtension(StrStore(L"pjp")), 4);
    EXPECT_EQ(getImageKindByExtension(StrStore(L"Svg")), 6);
    EXPECT_EQ(getImageKindByExtension(StrStore(L"webp")), 5);
    EXPECT_EQ(getImageKindByExtension(StrStore(L"tif")), -1);
    EXPECT_EQ(getImageKindByExtension(StrStore(L".png")), -1);
    EXPECT_EQ(getImageKindByExtension(StrStore(L"")), -1);

    // The media type is compared whole, so parameters must be cut off beforehand: "image/png;
    // charset=x" gives -1.
    EXPECT_EQ(getImageKindByMimeType(L"Image/PNG"), 2);
    EXPECT_EQ(getImageKindByMimeType(L"image/jxl"), 12);
    EXPECT_EQ(getImageKindByMimeType(L"image/vnd.microsoft.icon"), 9);
    EXPECT_EQ(getImageKindByMimeType(L"image/tiff-fx"), 7);
    EXPECT_EQ(getImageKindByMimeType(L"image/png; charset=x"), -1);
    EXPECT_EQ(getImageKindByMimeType(L""), -1);
    EXPECT_EQ(getImageKindByMimeType(nullptr), -1);
}

TEST(VendorPrefixes, IdsNamesAndMasks)
{
    // The leading hyphen may be missing, but a hyphen must follow the name: "-wap-x" is 7, "-wapx"
    // is 10. No known prefix gives 10, also for empty text, while null gives 0.
    EXPECT_EQ(getVendorPrefixId(L"WebKit-box"), 8);
    EXPECT_EQ(getVendorPrefixId(L"-webkit-box"), 8);
    EXPECT_EQ(getVendorPrefixId(L"-wapx"), 10);
    EXPECT_EQ(getVendorPrefixId(L"-wap-x"), 7);
    EXPECT_EQ(getVendorPrefixId(L"ms-grid"), 5);
    EXPECT_EQ(getVendorPrefixId(L"-moz-x"), 4);
    EXPECT_EQ(getVendorPrefixId(L"color"), 10);
    EXPECT_EQ(getVendorPrefixId(L""), 10);
    EXPECT_EQ(getVendorPrefixId(nullptr), 0);

    EXPECT_STREQ(getVendorPrefixName(1), L"-apple-");
    EXPECT_STREQ(getVendorPrefixName(9), L"-xv-");
    EXPECT_EQ(getVendorPrefixName(0), nullptr);
    EXPECT_EQ(getVendorPrefixName(10), nullptr);
    // Masks by prefix id, 0 to 10. The bit is not 1 shifted by the id: id 1 has 128 and id 2 has
    // 1024, so a mask must be looked up and not computed. Id 10 has no bit, like the ids out of
    // range.
    const uint32_t masks[] = {1, 128, 1024, 4, 8, 16, 32, 256, 64, 512, 0};
    for (int32_t id = 0; id <= 10; ++id)
        EXPECT_EQ(getVendorPrefixMask(id), masks[id]) << id;
    EXPECT_EQ(getVendorPrefixMask(-1), 0u);
    EXPECT_EQ(getVendorPrefixMask(11), 0u);
}

TEST(VendorPrefixes, SplitAndStrip)
{
    struct Case {
        const wchar_t *text;
        int32_t id;
        const wchar_t *rest;
    };
    // Two results mean that no prefix was split off: 0 where the text does not look prefixed, as
    // with "color" or "-2px", and 10 where a hyphen leads to no known prefix, as with "-mozx" or
    // "--custom". In both the rest is the whole text. "-webkit-" is a prefix with an empty rest.
    const Case cases[] = {
        {L"-ms-grid", 5, L"grid"},
        {L"-MOZ-box", 4, L"box"},
        {L"-webkit-", 8, L""},
        {L"-wap-input-format", 7, L"input-format"},
        {L"-epub-hyphens", 2, L"hyphens"},
        {L"-khtml-x", 3, L"x"},
        {L"-o-x", 6, L"x"},
        {L"-apple-x", 1, L"x"},
        {L"-xv-x", 9, L"x"},
        {L"-2px", 0, L"-2px"},
        {L"color", 0, L"color"},
        {L"--custom", 10, L"--custom"},
        {L"-mozx", 10, L"-mozx"},
        {L"-", 10, L"-"},
        {L"", 0, L""},
    };
    for (const Case &c : cases) {
        const wchar_t *rest = nullptr;
        // Three forms must agree on each row: this one hands back the rest through a pointer, the
        // other two cut the prefix from a store in place.
        EXPECT_EQ(splitVendorPrefix(c.text, &rest), c.id) << c.text;
        EXPECT_STREQ(rest, c.rest) << c.text;
        StrStore text(c.text);
        EXPECT_EQ(stripVendorPrefix(text), c.id) << c.text;
        EXPECT_STREQ(text.getString(), c.rest) << c.text;
        StrStoreInline inlineText(c.text);
        EXPECT_EQ(stripVendorPrefix(inlineText), c.id) << c.text;
        // A null from the inline store is taken as an empty text here.
        EXPECT_STREQ(inlineText.getString() ? inlineText.getString() : L"", c.rest) << c.text;
    }
    // On null text the out pointer is not written, so the caller's value stays in it.
    const wchar_t *untouched = L"x";
    EXPECT_EQ(splitVendorPrefix(nullptr, &untouched), 0);
    EXPECT_STREQ(untouched, L"x");
    StrStoreInline longText(L"-webkit-a-rather-long-property-name");
    // This 8 is the prefix id, and only by chance also the length of "-webkit-".
    EXPECT_EQ(stripVendorPrefix(longText), 8);
    EXPECT_STREQ(longText.getString(), L"a-rather-long-property-name");
}

TEST(TemplatePlaceholders, AreFoundUnlessTheyAreImageRoot)
{
    // A placeholder stands in braces or in guillemets, and its name may be empty. An image-root
    // one is passed over in any case, and the search goes on behind it.
    for (const wchar_t *text :
         {L"{ImageRoot}/{img}.png", L"{name}", L"a{#id}b", L"{}", L"x{a_1}", L"\u00abname\u00bb", L"{imageroot}{x}"})
        EXPECT_TRUE(hasTemplatePlaceholder(text)) << text;
    // Opening and closing marks must be of the same kind. A blank in a name ends the search, so
    // "{c}" is not found in "x{a b}{c}". One '#' may lead a name, two may not.
    for (const wchar_t *text : {L"{ImageRoot}/a.png", L"x{a b}{c}", L"{name\u00bb", L"\u00abname}", L"plain", L"{",
                                L"{##x}", L"", L"{IMAGEROOT}", L"{ImageRootDir}"})
        EXPECT_FALSE(hasTemplatePlaceholder(text)) << text;
    EXPECT_FALSE(hasTemplatePlaceholder(nullptr));

    // Many image-root placeholders in a row are passed over one by one.
    std::wstring many;
    // 20000 placeholders of 11 characters make 220000. A search that called itself for each one
    // would nest 20000 deep here.
    for (int i = 0; i < 20000; ++i)
        many += L"{ImageRoot}";
    EXPECT_FALSE(hasTemplatePlaceholder(many.c_str()));
    EXPECT_TRUE(hasTemplatePlaceholder((many + L"{x}").c_str()));
}

TEST(ShapeTests, UriSchemePrefixesAndDigitStrings)
{
    // An ASCII letter in either case has to come first; '+', '.' and '-' may follow it, and the
    // colon is required.
    for (const wchar_t *text : {L"tel:+1", L"a+b.c-d:", L"HTTP:", L"x:"})
        EXPECT_TRUE(isUriSchemePrefix(text)) << text;
    for (const wchar_t *text : {L"1tel:", L"tel", L":x", L"", L"te l:", L"t\u00e9l:"})
        EXPECT_FALSE(isUriSchemePrefix(text)) << text;
    EXPECT_FALSE(isUriSchemePrefix(nullptr));

    // The second argument is the least length, not the exact one: "203" is too short for 4, while
    // "12345" passes. Empty text fails even with 0, and DIGITS_NOT_ALL_ZERO refuses a text made of
    // zeros only.
    EXPECT_FALSE(isDigitString(L"0000", 4, DIGITS_NOT_ALL_ZERO));
    EXPECT_TRUE(isDigitString(L"0000", 4, 0));
    EXPECT_TRUE(isDigitString(L"2024", 4, DIGITS_NOT_ALL_ZERO));
    EXPECT_FALSE(isDigitString(L"203", 4, 0));
    EXPECT_TRUE(isDigitString(L"12345", 4, 1));
    EXPECT_FALSE(isDigitString(L"20a4", 0, 0));
    EXPECT_FALSE(isDigitString(L"", 0, 0));
    EXPECT_FALSE(isDigitString(nullptr, 0, 0));
    EXPECT_FALSE(isDigitString(L"\u0662\u0660", 1, 0));  // other scripts' digits are not digits
}

TEST(CharsetSuggestions, Utf8WithoutItsHyphen)
{
    EXPECT_STREQ(normalizeUtf8Alias(StrStore(L"UTF8")), L"utf-8");
    EXPECT_STREQ(normalizeUtf8Alias(StrStore(L"utf8")), L"utf-8");
    // Null means that there is nothing to replace. The blank in "utf8 " is not trimmed, so that
    // text is not taken for the alias.
    EXPECT_EQ(normalizeUtf8Alias(StrStore(L"utf-8")), nullptr);
    EXPECT_EQ(normalizeUtf8Alias(StrStore(L"utf8 ")), nullptr);
    EXPECT_EQ(normalizeUtf8Alias(StrStore(0, 0, 0)), nullptr);
}

}  // namespace
