// CSS strings: classification, vendor prefixes, escapes with their places, value types, and
// the raw-text readers.
#include <gtest/gtest.h>

#include <string>

#include "css/syntax/CssString.h"

namespace {

std::string narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

// Gives the token a starting place, from which getLocation later counts. Without it there would be
// no known column to check after unescaping.
CssString located(const wchar_t *text, int64_t line, int64_t column)
{
    CssString s(text);
    s.setBaseLoc(LocStore(line, column));
    return s;
}

}  // namespace

TEST(CssString, IdentifiersAndCustomIdentifiersFollowTheirRules)
{
    // Custom identifiers are the narrower set: inherit, Default and revert-layer are identifiers
    // but reserved words, matched without regard to case. A digit may not follow a leading hyphen,
    // so -2col fails. An escaped point belongs to the name, while a bare one breaks it.
    struct Case {
        const wchar_t *text;
        bool identifier, custom, dashed;
    } cases[] = {
        {L"banner", true, true, false},   {L"--main", true, true, true},         {L"inherit", true, false, false},
        {L"Default", true, false, false}, {L"revert-layer", true, false, false}, {L"2col", false, false, false},
        {L"-2col", false, false, false},  {L"a\\.b", true, true, false},         {L"a.b", false, false, false},
        {L"", false, false, false},       {L"caf\u00e9", true, true, false},
    };
    for (const Case &c : cases) {
        const CssString s(c.text);
        EXPECT_EQ(s.isIdentifier(), c.identifier) << narrow(c.text);
        EXPECT_EQ(s.isCustomIdent(), c.custom) << narrow(c.text);
        EXPECT_EQ(s.isDashedIdent(), c.dashed) << narrow(c.text);
    }
    // The argument decides whether the word "and" is shut out: 1 refuses it, 0 lets it through as
    // an ordinary identifier.
    EXPECT_FALSE(CssString(L"and").isMediaIdentifier(1));
    EXPECT_TRUE(CssString(L"and").isMediaIdentifier(0));
    CssString quoted(L"banner");
    // The text is the same "banner" that passed above, so the quote mark alone causes the refusal.
    quoted.setUserFlags(cssMarkQuoted);
    EXPECT_FALSE(quoted.isIdentifier());
}

TEST(CssString, FunctionTokensAreTestedOnceAndNeverForQuotedStrings)
{
    // A function token needs its bracket directly after the name and a closing one at the end, so
    // "rgb (1,2,3)" and "rgb(1,2" both fail. An empty name is accepted, as "(x)" shows. "--1(x)"
    // is still a function but not a dashed one, because a digit follows the dashes.
    struct Case {
        const wchar_t *text;
        bool function, dashed;
    } cases[] = {
        {L"rgb(1,2,3)", true, false}, {L"rgb (1,2,3)", false, false}, {L"(x)", true, false},    {L"--f(x)", true, true},
        {L"--1(x)", true, false},     {L"rgb(1,2", false, false},     {L"9a(x)", false, false},
    };
    for (const Case &c : cases) {
        CssString s(c.text);
        EXPECT_EQ(s.isFunctionToken(), c.function) << narrow(c.text);
        EXPECT_EQ(s.isDashedFunction(), c.dashed) << narrow(c.text);
    }
    CssString quoted(L"f(x)");
    quoted.setUserFlags(cssMarkQuoted);
    // These flags are the remembered answer "no" of both function tests; setting them by hand puts
    // the token in the state that an earlier test would leave.
    quoted.addTokenFlags(cssTokenNotFunction | cssTokenNotDashedFunction);
    EXPECT_FALSE(quoted.isFunctionToken());

    CssString named(L"-webkit-Linear-Gradient(red, blue)");
    CssPrefixMatch match;
    // The match object carries options in and the found prefix out. With acceptPrefix the name
    // matches after -webkit- is passed over, case ignored, and prefixKind becomes 8; the same
    // question with a null match is refused.
    match.options = CssPrefixMatch::acceptPrefix;
    EXPECT_TRUE(named.isFunctionNamed(nullptr, L"linear-gradient", 0, &match));
    EXPECT_EQ(match.prefixKind, 8);
    EXPECT_FALSE(named.isFunctionNamed(nullptr, L"linear-gradient", 0, nullptr));
    // The list has no count, so the null entry must stay last.
    const wchar_t *const names[] = {L"calc", L"url", nullptr};
    EXPECT_TRUE(CssString(L"URL(a.png)").isFunctionInList(names));
    EXPECT_FALSE(CssString(L"url (a.png)").isFunctionInList(names));
}

TEST(CssString, VendorPrefixKindsAndTheTextAfterThem)
{
    // Kind 0 means no prefix, as for "-5px", where a digit follows the hyphen. Kind 10 covers both
    // "--x" and the unknown "-foo-bar"; for these the rest is the whole text. "-ms-" is recognised
    // as 5 although nothing follows it, so its rest is empty, not null, and no unprefixed text is
    // kept.
    struct Case {
        const wchar_t *text;
        int32_t kind;
        const wchar_t *rest;
        const wchar_t *unprefixed;  // null: none kept
    } cases[] = {
        {L"-WebKit-box", 8, L"box", L"box"},     {L"-5px", 0, L"-5px", nullptr}, {L"--x", 10, L"--x", nullptr},
        {L"-foo-bar", 10, L"-foo-bar", nullptr}, {L"-ms-", 5, L"", nullptr},     {L"color", 0, L"color", nullptr},
    };
    for (const Case &c : cases) {
        CssString s(c.text);
        const wchar_t *rest = nullptr;
        EXPECT_EQ(s.getVendorPrefixKind(&rest), c.kind) << narrow(c.text);
        EXPECT_EQ(std::wstring(rest), std::wstring(c.rest)) << narrow(c.text);
        // Asking for the kind stores nothing. The token stays undetermined until splitVendorPrefix
        // runs, so this check has to come before that call.
        EXPECT_EQ(s.getPrefixKind(), kPrefixUndetermined);
        s.splitVendorPrefix();
        EXPECT_EQ(s.getPrefixKind(), c.kind);
        if (c.unprefixed == nullptr)
            EXPECT_EQ(s.getUnprefixed(), nullptr) << narrow(c.text);
        else
            EXPECT_EQ(std::wstring(s.getUnprefixed()->getString()), std::wstring(c.unprefixed));
    }
}

TEST(CssString, UnescapeDecodesOnceAndKeepsThePlacesOfTheWrittenText)
{
    // The space after \41 ends the escape and is swallowed with it, so "\41 B" gives two
    // characters. \110000 lies beyond the last Unicode code point, 10FFFF, and becomes U+FFFD. An
    // escape takes at most six hex digits, and a backslash at the very end stays as it is. "\0"
    // counts as one character beforehand but reads as an empty string afterwards.
    struct Case {
        const wchar_t *written;
        const wchar_t *decoded;
        int64_t length;  // unescapedLength before decoding
    } cases[] = {
        {L"\\41 B", L"AB", 2},         {L"a\\\"b", L"a\"b", 3}, {L"\\0", L"", 1},         {L"x\\", L"x\\", 2},
        {L"\\110000z", L"\uFFFDz", 2}, {L"plain", L"plain", 5}, {L"\\000041x", L"Ax", 2},
    };
    for (const Case &c : cases) {
        CssString s = located(c.written, 3, 10);
        EXPECT_EQ(s.unescapedLength(), c.length) << narrow(c.written);
        s.unescape();
        EXPECT_EQ(std::wstring(s.getString()), std::wstring(c.decoded)) << narrow(c.written);
        // Once decoded, the predicted length and the real one agree, since no escape is left to
        // shorten the text.
        EXPECT_EQ(s.unescapedLength(), static_cast<int64_t>(s.length()));
    }

    CssString s = located(L"\\41 B", 3, 10);
    s.unescape();
    // An assertion and not an expectation, because the next line dereferences the pointer.
    ASSERT_NE(s.getWritten(), nullptr);
    EXPECT_EQ(std::wstring(s.getWritten()->getString()), L"\\41 B");
    // "B" was written at column 14: its place comes from the written text.
    LocStore where;
    // Index 1 is counted in the decoded "AB". The escape with its space took four written
    // characters, so the column is 10 + 4 = 14; counting in the decoded text would give 11.
    s.getLocation(where, 1, 0);
    EXPECT_EQ(where.getLine(), 3);
    EXPECT_EQ(where.getColumn(), 14);
    s.unescape();  // a second call changes nothing
    EXPECT_EQ(std::wstring(s.getString()), L"AB");
}

TEST(CssString, ValueTypesCombineOnlyLengthAndPercentage)
{
    CssString a(L"x");
    // Percentage followed by length is no conflict: both calls succeed and the token ends up with
    // the combined type.
    EXPECT_TRUE(a.setValueType(cssTypePercentage));
    EXPECT_TRUE(a.setValueType(cssTypeLength));
    EXPECT_EQ(a.getValueType(), cssTypeLengthPercentage);

    CssString b(L"x");
    b.setValueType(cssTypeColor);
    // On a conflict the call returns false, the first type stays, and cssTokenTypeConflict is
    // raised so that later code can tell.
    EXPECT_FALSE(b.setValueType(cssTypeLength));
    EXPECT_EQ(b.getValueType(), cssTypeColor);
    EXPECT_NE(b.getTokenFlags() & cssTokenTypeConflict, 0u);

    EXPECT_STREQ(getValueTypeName(cssTypeLengthPercentage), L"<length-percentage>");
    EXPECT_STREQ(getValueTypeName(0), L"(not set)");
    EXPECT_STREQ(getValueTypeName(7), L"(not available)");
}

TEST(CssString, ACopyLosesItsCachesAndAnAssignmentKeepsTheTargetsValueType)
{
    CssString source(L"rgb(1,2,3)");
    // This call and the next two fill the function flags, the value type and the prefix kind;
    // without them the checks below would compare empty state.
    source.isFunctionToken();
    source.setValueType(cssTypeColor);
    source.splitVendorPrefix();
    const CssString copy(source);
    // Copy construction drops the token flags and the value type but carries the prefix kind over.
    EXPECT_EQ(copy.getTokenFlags(), 0u);
    EXPECT_EQ(copy.getValueType(), 0u);
    EXPECT_EQ(copy.getPrefixKind(), source.getPrefixKind());

    CssString target(L"x");
    target.setValueType(cssTypeLength);
    // Assignment follows another rule than copying: the token flags come from the source, while
    // the target keeps its own value type, length, instead of taking color.
    target = source;
    EXPECT_EQ(target.getValueType(), cssTypeLength);
    EXPECT_EQ(target.getTokenFlags(), source.getTokenFlags());
    EXPECT_EQ(std::wstring(target.getString()), L"rgb(1,2,3)");
}

TEST(CssString, TextComparisonAndFeatureValueContexts)
{
    EXPECT_TRUE(CssString::equalsText(CssString(L"Color"), L"color"));
    // A null text counts as empty, so it equals an empty token.
    EXPECT_TRUE(CssString::equalsText(CssString(L""), nullptr));
    EXPECT_FALSE(CssString::equalsText(CssString(L"colour"), L"color"));
    // Running from 0 to 59 covers both edges of the range, so 10 and 18 must be refused while 11
    // and 17 pass.
    for (int context = 0; context < 60; ++context)
        EXPECT_EQ(isFontFeatureValuesBlockContext(context), context >= 11 && context <= 17) << context;
}

TEST(CssRawText, ReadersStepOverEscapesQuotesAndComments)
{
    // Readers move the cursor they are given, and "after" is its distance from the start. An
    // unclosed quote or comment stops at the end of the text, never beyond it. On "/x" the comment
    // reader still steps over the slash, so the cursor moves on. In the last row, spaces and
    // comments add up to 1 + 4 + 1 + 5 + 1 = 12.
    struct Case {
        const wchar_t *text;
        void (*skip)(const wchar_t *&);
        size_t after;
    } cases[] = {
        {L"\\41 x", skipCssEscape, 4},    {L"\\41\r\nx", skipCssEscape, 4},
        {L"\\zz", skipCssEscape, 2},      {L"\\", skipCssEscape, 1},
        {L"'a\\'b'c", skipCssQuoted, 6},  {L"\"abc", skipCssQuoted, 4},
        {L"/* a */b", skipCssComment, 7}, {L"/* a", skipCssComment, 4},
        {L"/x", skipCssComment, 1},       {L" /**/ /* */ x", skipCssSpaceAndComments, 12},
    };
    for (const Case &c : cases) {
        const wchar_t *cursor = c.text;
        c.skip(cursor);
        EXPECT_EQ(static_cast<size_t>(cursor - c.text), c.after) << narrow(c.text);
    }
    EXPECT_TRUE(isCssIdentStart(L"-a"));
    EXPECT_FALSE(isCssIdentStart(L"-1"));
    EXPECT_TRUE(isCssIdentStartOrEscape(L"\\41"));
    // A backslash before a line feed does not begin an escape, so it cannot begin an identifier
    // either.
    EXPECT_FALSE(isCssIdentStartOrEscape(L"\\\n"));
    EXPECT_TRUE(isDashedFunctionStart(L"--my-fn(1)"));
    EXPECT_FALSE(isDashedFunctionStart(L"--1(1)"));
    EXPECT_FALSE(isDashedFunctionStart(L"--fn (1)"));
}
