// The selector check rules that read only names: accepted type selectors, the report an invalid
// type selector gets, operators, pseudo-element pairs, recommended name characters, per-name
// counts and the names kept for the unused-selector report.
#include <gtest/gtest.h>

#include <string>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "csscheck/StyleSelectorChecks.h"
#include "engine/refs/ReferenceState.h"

namespace {

using namespace selectorchecks;

// Calls the selector rules directly on literal names, with no engine, style sheet or
// configuration; where a rule must know which elements exist, the test passes its own predicate.
// Several tests set names that must pass against near misses that must fail, so each pair of lists
// marks out the edge of a rule. The last two tests work on state instead: a counter that grows
// with each add, and reference sets that must be made before a name is kept.
TEST(SelectorCheckRules, ObsoleteAndAsWrittenTypeSelectorsPassWithoutTheConfiguration)
{
    for (const wchar_t *name : {L"blink", L"MARQUEE", L"Acronym", L"xmp", L"rtc", L"multicol"})
        EXPECT_TRUE(isObsoleteElementName(name)) << name;
    // Whole names are compared: "marque" and "strik" stop a letter short, and "blinks" has one too
    // many. The list above shows that letter case is ignored.
    for (const wchar_t *name : {L"blinks", L"foo", L"", L"marque", L"strik"})
        EXPECT_FALSE(isObsoleteElementName(name)) << name;
    for (const wchar_t *name : {L"", L"*", L"&", L"svg:rect", L"a:hover"})
        EXPECT_TRUE(isTypeSelectorAcceptedAsWritten(name)) << name;
    // "&" and "*" pass only when they are the whole name. A plain "div" is not accepted by this
    // rule either, unlike the names with a colon above.
    for (const wchar_t *name : {L"&div", L"div&", L"**", L"div"})
        EXPECT_FALSE(isTypeSelectorAcceptedAsWritten(name)) << name;
}

TEST(SelectorCheckRules, TypeSelectorIdentifiersFollowTheIdentifierRule)
{
    struct Case {
        const wchar_t *name;
        bool identifier;
    };
    // A digit may not start a name, nor follow a single leading hyphen, so "5a" and "-5" fail
    // while "--" and "-x" pass. In "\31 23" the escape stands for the character "1" and the space
    // ends it, so the name is "123" and still valid. A backslash with nothing after it fails.
    const Case cases[] = {
        {L"div", true},    {L"my-widget", true}, {L"--", true},  {L"_x", true},     {L"-x", true},   {L"\\31 23", true},
        {L"é", true},      {L"5a", false},       {L"-5", false}, {L"&div", false},  {L"a.5", false}, {L"p.", false},
        {L"\"p\"", false}, {L"", false},         {L"(", false},  {L"<html", false}, {L"a\\", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isTypeSelectorIdentifier(c.name), c.identifier) << c.name;
}

TEST(SelectorCheckRules, AnInvalidTypeSelectorGetsTheFirstFittingReport)
{
    // Knows only "p" and "div". That is why "<p" is reported as a tag in the selector and "<span"
    // as merely invalid.
    const ElementNameTest known = [](std::wstring_view name) { return name == L"p" || name == L"div"; };
    struct Case {
        const wchar_t *name;
        bool firstLine;
        CheckMessage message;
        const wchar_t *part;
    };
    // Some names fit several reports, and the order of the tests decides. "&.5" has a period
    // before a digit, but the leading "&" wins and it gets the nesting report. "<HTML" is reported
    // as not CSS only with firstLine set; "<html" without it is just invalid. "a.5" and "a.-5"
    // share a message, but only the first names "digit" as the part.
    const Case cases[] = {
        {L"&div", false, CheckMessage::cssTypeSelectorNesting, nullptr},
        {L"&.5", false, CheckMessage::cssTypeSelectorNesting, nullptr},
        {L"<!DOCTYPE", true, CheckMessage::cssTypeSelectorNotCss, nullptr},
        {L"<HTML", true, CheckMessage::cssTypeSelectorNotCss, nullptr},
        {L"<html", false, CheckMessage::cssTypeSelectorInvalid, nullptr},
        {L"(", false, CheckMessage::cssTypeSelectorParenthesis, nullptr},
        {L".", false, CheckMessage::cssTypeSelectorPeriod, nullptr},
        {L"rgb(", false, CheckMessage::cssTypeSelectorFunction, nullptr},
        {L"<!--", false, CheckMessage::cssHtmlCommentInSelector, nullptr},
        {L"<p", false, CheckMessage::cssTagInSelector, nullptr},
        {L"<span", false, CheckMessage::cssTypeSelectorInvalid, nullptr},
        {L"a.5", false, CheckMessage::cssClassNameStart, L"digit"},
        {L"a.$x", false, CheckMessage::cssClassNameStart, nullptr},
        {L"a.-5", false, CheckMessage::cssClassNameStart, nullptr},
        {L"p.", false, CheckMessage::cssClassNameMissing, nullptr},
        {L"\u00a0\u2003", false, CheckMessage::cssTypeSelectorInvalid, L"whitespace"},
        {L"5a", false, CheckMessage::cssTypeSelectorInvalid, nullptr},
    };
    for (const Case &c : cases) {
        const InvalidTypeSelector found = classifyInvalidTypeSelector(c.name, c.firstLine, known);
        EXPECT_EQ(found.message, c.message) << c.name;
        // part may be null, and a std::wstring must not be built from a null pointer, so "-"
        // stands in for it on both sides. Wrapping both in strings also compares the text, not the
        // addresses.
        EXPECT_EQ(std::wstring(found.part != nullptr ? found.part : L"-"),
                  std::wstring(c.part != nullptr ? c.part : L"-"))
            << c.name;
    }
    // Without an element test a '<' name is only invalid.
    EXPECT_EQ(classifyInvalidTypeSelector(L"<p", false, nullptr).message, CheckMessage::cssTypeSelectorInvalid);
}

TEST(SelectorCheckRules, OperatorsPseudoElementPairsAndTheFontFaceSlip)
{
    for (const wchar_t *op : {L"=", L"~=", L"|=", L"^=", L"$=", L"*="})
        EXPECT_TRUE(isAttributeSelectorOperator(op)) << op;
    for (const wchar_t *op : {L"=~", L"==", L"!=", L"", L"~", L"*=="})
        EXPECT_FALSE(isAttributeSelectorOperator(op)) << op;

    // A functional first part may be followed by pseudo-classes, as in "::part(a):is(:focus,
    // :hover)::placeholder"; the colons and comma inside the parentheses do not count as further
    // parts.
    for (const wchar_t *text :
         {L"li::after::marker", L"LI::AFTER::MARKER", L"li::before::marker", L"x::column::scroll-marker",
          L"x-foo::part(label)::before", L"::part(a b):hover::after", L"::PART(a):is(:focus, :hover)::placeholder",
          L"::slotted(p)::marker", L"::slotted(:is(a, b))::before", L"::slotted(input)::file-selector-button",
          L"::slotted(li)::marker:hover"})
        EXPECT_TRUE(allowsTwoPseudoElements(text)) << text;
    // Order matters: "li::after::marker" passes above, while "li::marker::after" fails here. A
    // lone "::part(a)" has no second pseudo-element, "::slotted(p::before" never closes its
    // parenthesis, and "::markers" shows that the second name is compared whole.
    for (const wchar_t *text : {L"p::before::after", L"li::marker::after", L"::after:marker", L"",
                                L"::part(a)::part(b)", L"::slotted(p)::first-line", L"::slotted(p)::selection",
                                L"::slotted(p::before", L"::before::part(a)", L"::part(a)", L"::part(a):hover",
                                L"::slotted(p)::markers", L"::part(a)::slotted(p)", L"::part(a):hover::SLOTTED(p)"})
        EXPECT_FALSE(allowsTwoPseudoElements(text)) << text;

    // Letter case is ignored, but the name must match whole and without its "@".
    EXPECT_TRUE(isFontFaceWithoutAt(L"Font-Face"));
    EXPECT_FALSE(isFontFaceWithoutAt(L"@font-face"));
    EXPECT_FALSE(isFontFaceWithoutAt(L"font-faces"));
}

TEST(SelectorCheckRules, ClassAndIdNamesWithTheRecommendedCharacters)
{
    for (const wchar_t *name : {L"_x", L"a-b", L"A9", L"\\31 23", L"x\\:y"})
        EXPECT_TRUE(hasRecommendedNameCharacters(name)) << name;
    // Stricter than the identifier rule: "-x" and "é" are valid type selectors in the test above
    // but are not recommended here. An escape still lets a name begin with a digit, as "\31 23"
    // does in the first list.
    for (const wchar_t *name : {L"-x", L"\u00e9", L"9a", L"a\u00e9", L"", L"a\\", L"a.b"})
        EXPECT_FALSE(hasRecommendedNameCharacters(name)) << name;
    // A name read in place in its source: what follows the view does not count.
    EXPECT_FALSE(hasRecommendedNameCharacters(std::wstring_view(L"ab\\31 c", 3)));
    // The view ends after "ab", so the period behind it must not be read. In the next case the
    // five characters are "a", the backslash, "3", "1" and the space that ends the escape.
    EXPECT_TRUE(hasRecommendedNameCharacters(std::wstring_view(L"ab.c", 2)));
    EXPECT_TRUE(hasRecommendedNameCharacters(std::wstring_view(L"a\\31 .c", 5)));
}

TEST(SelectorCheckRules, EachNameCountsOnItsOwnAndManyNamesStayCheap)
{
    NameCounts counts;
    EXPECT_EQ(counts.add(L"colour"), 1);
    EXPECT_EQ(counts.add(L"colour"), 2);
    EXPECT_EQ(counts.add(L"Colour"), 1);  // as written
    EXPECT_EQ(counts.add(L"colour"), 3);
    for (int i = 0; i < 10000; ++i)
        EXPECT_EQ(counts.add(L"x-attr-" + std::to_wstring(i)), 1);
    // The 10000 numbered names plus "colour" and "Colour" make 10002; adding a name again raises
    // its count but not the size.
    EXPECT_EQ(counts.size(), 10002u);
}

TEST(SelectorCheckRules, DeclaredNamesGoToTheirSetWithTheirFirstPlace)
{
    ReferenceState references;
    // Nothing is kept until the check pass makes the sets.
    addDeclaredName(references, DeclaredName::className, StrStore(L"a"), LocStore(1, 1));
    EXPECT_TRUE(references.selectorLocations.empty());

    // Must come before the adds below: the call above, made while the sets did not exist, left no
    // place behind.
    for (VarStore *set : {&references.declaredClasses, &references.declaredIds, &references.declaredTypeSelectors})
        set->setToEmptySetCase();
    addDeclaredName(references, DeclaredName::className, StrStore(L"a\\:b"), LocStore(2, 3));
    addDeclaredName(references, DeclaredName::className, StrStore(L"a:b"), LocStore(9, 9));
    addDeclaredName(references, DeclaredName::className, StrStore(L"A:b"), LocStore(4, 1));
    addDeclaredName(references, DeclaredName::id, StrStore(L"main"), LocStore(5, 1));
    // The leading "&" is dropped, so this is kept as "div". A bare "&" then leaves an empty name,
    // which is not recorded.
    addDeclaredName(references, DeclaredName::typeSelector, StrStore(L"&div"), LocStore(6, 1));
    addDeclaredName(references, DeclaredName::typeSelector, StrStore(L"&"), LocStore(7, 1));

    EXPECT_TRUE(references.declaredClasses.contains(StrStore(L"a:b")));
    EXPECT_TRUE(references.declaredClasses.contains(StrStore(L"A:b")));
    EXPECT_FALSE(references.declaredClasses.contains(StrStore(L"a\\:b")));
    EXPECT_TRUE(references.declaredIds.contains(StrStore(L"main")));
    EXPECT_TRUE(references.declaredTypeSelectors.contains(StrStore(L"div")));
    // Classes and type selectors share this one map of places, keyed by the stored name.
    EXPECT_EQ(references.selectorLocations.at(L"a:b").getLine(), 2);
    EXPECT_EQ(references.selectorLocations.at(L"A:b").getLine(), 4);
    EXPECT_EQ(references.selectorLocations.at(L"div").getLine(), 6);
    EXPECT_EQ(references.selectorLocations.count(L""), 0u);
}

}  // namespace
