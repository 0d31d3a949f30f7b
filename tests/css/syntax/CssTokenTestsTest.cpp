// The small questions the value checks ask of a token: single characters, keywords, numbers,
// function notations, prefixes, types, marks and places. A quoted string passes no text test
// unless the test says so.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/StringArrayStore.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleScanner.h"

namespace {

// The text is passed without its quotes; quoting exists purely as marks set by the scanner helper.
// Quoted and plain tokens in these tests therefore hold the same characters, and a differing
// answer comes from the marks.
CssString token(const wchar_t *text, bool quoted = false)
{
    CssString out(text);
    if (quoted)
        StyleScanner::markStringToken(out, scanInfoString | scanInfoDoubleQuoted);
    return out;
}

// PrintToString shows wide characters in readable form, and the suffix tells the two variants of a
// case apart in a failure message.
std::string name(const wchar_t *text, bool quoted)
{
    return testing::PrintToString(std::wstring(text)) + (quoted ? " quoted" : "");
}

TEST(CssTokenTests, SingleCharactersWithAndWithoutQuotes)
{
    using Test = bool (CssString::*)() const;
    // Both members are pointers to member functions. The anyForm test looks at the character
    // alone, while plainForm also demands that the token is not quoted.
    struct Case {
        wchar_t c;
        Test anyForm;
        Test plainForm;
    } cases[] = {
        {L':', &CssString::isColonChar, &CssString::isColon},
        {L'{', &CssString::isLeftBraceChar, &CssString::isLeftBrace},
        {L'(', &CssString::isLeftParenChar, &CssString::isLeftParen},
        {L'[', &CssString::isLeftBracketChar, &CssString::isLeftBracket},
        {L'-', &CssString::isMinusChar, &CssString::isMinus},
        {L'+', &CssString::isPlusChar, &CssString::isPlus},
        {L'}', &CssString::isRightBraceChar, &CssString::isRightBrace},
        {L')', &CssString::isRightParenChar, &CssString::isRightParen},
        {L']', &CssString::isRightBracketChar, &CssString::isRightBracket},
        {L';', &CssString::isSemicolonChar, &CssString::isSemicolon},
        {L'/', &CssString::isSlashChar, &CssString::isSlash},
        {L'*', &CssString::isAsteriskChar, &CssString::isAsterisk},
        {L',', &CssString::isCommaChar, &CssString::isComma},
    };
    for (const Case &c : cases) {
        const wchar_t one[2] = {c.c, 0};
        // The doubled character proves that a test wants the whole token to be that one character,
        // not merely to begin with it.
        const wchar_t two[3] = {c.c, c.c, 0};
        const std::string shown = name(one, false);
        EXPECT_TRUE((token(one).*c.anyForm)()) << shown;
        EXPECT_TRUE((token(one).*c.plainForm)()) << shown;
        EXPECT_TRUE(token(one).isChar(c.c)) << shown;
        EXPECT_TRUE((token(one, true).*c.anyForm)()) << shown;
        EXPECT_FALSE((token(one, true).*c.plainForm)()) << shown;
        // isChar sides with the plain form: a quoted character is refused even though the text
        // matches.
        EXPECT_FALSE(token(one, true).isChar(c.c)) << shown;
        EXPECT_FALSE((token(two).*c.anyForm)()) << shown;
        EXPECT_FALSE((token(L"").*c.plainForm)()) << shown;
    }
}

TEST(CssTokenTests, KeywordsFoldAsciiCaseAndRefuseQuotedStrings)
{
    EXPECT_TRUE(token(L"AUTO").isAuto());
    EXPECT_FALSE(token(L"auto", true).isAuto());
    EXPECT_FALSE(token(L"auto", true).isKeyword(L"auto"));
    // isKeywordCase is the exact variant: it takes the keyword with its length, 4 for "auto", and
    // does not fold case.
    EXPECT_FALSE(token(L"AUTO").isKeywordCase(L"auto", 4));
    EXPECT_TRUE(token(L"auto").isKeywordCase(L"auto", 4));
    // The length belongs to the keyword and does not ask for a prefix match, so the extra "s"
    // makes the token fail.
    EXPECT_FALSE(token(L"autos").isKeywordN(L"auto", 4));
    EXPECT_TRUE(token(L"Center").isKeywordText(StrStore(L"CENTER")));
    // The dotless capital I folds to nothing under ASCII rules, whatever the locale says.
    EXPECT_FALSE(token(L"\u0130NHERIT").isKeyword(L"inherit"));
    // U+212A is the Kelvin sign, which full Unicode folding turns into "k". Under ASCII folding it
    // stays different, so the token must not match "nonek".
    EXPECT_FALSE(token(L"none\u212A").isKeyword(L"nonek"));

    // These tests have their keyword built in, so the table pairs each with the word it must
    // accept in some mixture of cases; the loop then repeats the word quoted and expects a
    // refusal.
    struct Fixed {
        bool (CssString::*test)() const;
        const wchar_t *word;
    } fixed[] = {{&CssString::isAll, L"ALL"},        {&CssString::isAnd, L"And"},   {&CssString::isAuto, L"auto"},
                 {&CssString::isCenter, L"center"},  {&CssString::isNone, L"NONE"}, {&CssString::isNormal, L"normal"},
                 {&CssString::isNotKeyword, L"not"}, {&CssString::isOr, L"oR"}};
    for (const Fixed &f : fixed) {
        EXPECT_TRUE((token(f.word).*f.test)()) << name(f.word, false);
        EXPECT_FALSE((token(f.word, true).*f.test)()) << name(f.word, true);
    }

    // The empty string ends the table. "center" stands behind it on purpose, to show that the
    // search stops there.
    static const wchar_t *const table[] = {L"left", L"right", L"", L"center"};
    const wchar_t *entry = nullptr;
    EXPECT_TRUE(token(L"RIGHT").findKeywordInTable(table, &entry));
    // The entry handed back is the table's own spelling, "right", not the token's "RIGHT".
    EXPECT_EQ(std::wstring(entry), L"right");
    EXPECT_FALSE(token(L"center").isKeywordInTable(table));  // after the end entry
    EXPECT_FALSE(token(L"left", true).isKeywordInTable(table));

    StringArrayStore names;
    names.addString(L"Foo");
    // Name lists are the exception to the quoting rule: "foo" in quotes still finds "Foo", with
    // case folded. A null list is allowed and holds no name.
    EXPECT_TRUE(token(L"foo", true).isInNameList(&names));  // quoted or not
    EXPECT_FALSE(token(L"bar").isInNameList(&names));
    EXPECT_FALSE(token(L"foo").isInNameList(nullptr));

    EXPECT_TRUE(token(L"Abc").equalsToken(token(L"aBC")));
    // Two tokens are equal when their texts match without regard to case and both are quoted or
    // both are not.
    EXPECT_FALSE(token(L"abc").equalsToken(token(L"abc", true)));
    EXPECT_TRUE(token(L"abc", true).equalsToken(token(L"ABC", true)));
}

TEST(CssTokenTests, NumberShapes)
{
    // A plain number is whole and may have a leading space and plus sign, which the number test
    // refuses in " +12"; "1.5" is the other way round. The two zero columns part at "0px" alone:
    // the masks 0x50 and 0x10 differ by the bit 0x40, and with it a zero carrying a unit still
    // counts as zero.
    struct Case {
        const wchar_t *text;
        bool plain, number, percentage, zero0x50, zero0x10;
        // clang-format off
    } cases[] = {
        {L" +12", true, false, false, false, false},
        {L"-3", true, true, false, false, false},
        {L"1.5", false, true, false, false, false},
        {L"-1.5e3", false, true, false, false, false},
        {L"12px", false, false, false, false, false},
        {L"", false, false, false, false, false},
        {L"0", true, true, false, true, true},
        {L"-0.000", false, true, false, true, true},
        {L"00", true, true, false, true, true},
        {L"0px", false, false, false, true, false},
        {L"0.5", false, true, false, false, false},
        {L"50%", false, false, true, false, false},
        {L"-2.5%", false, false, true, false, false},
        {L"+5%", false, false, false, false, false},
        {L"%", false, false, false, false, false},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Every shape is tried a second time as a quoted string, where the "&& !quoted" below
        // turns each expected answer into false.
        for (const bool quoted : {false, true}) {
            const CssString t = token(c.text, quoted);
            const std::string shown = name(c.text, quoted);
            EXPECT_EQ(t.isPlainNumber(), c.plain && !quoted) << shown;
            EXPECT_EQ(t.isNumberToken(), c.number && !quoted) << shown;
            EXPECT_EQ(t.isPercentageText(), c.percentage && !quoted) << shown;
            EXPECT_EQ(t.isZero(0x50), c.zero0x50 && !quoted) << shown;
            EXPECT_EQ(t.isZero(0x10), c.zero0x10 && !quoted) << shown;
        }
    }
    // Starting at -1 shows that the successful call really writes the number.
    int64_t value = -1;
    EXPECT_TRUE(token(L"42").isPositiveInteger(&value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(token(L"0").isPositiveInteger(&value));
    EXPECT_FALSE(token(L"42", true).isPositiveInteger(&value));
    // The two refused calls do not leave the earlier 42 behind; the value reads 0 afterwards, so a
    // caller must go by the returned bool.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(isDigitOrPoint(L'.'));
    EXPECT_TRUE(isDigitOrPoint(L'7'));
    EXPECT_FALSE(isDigitOrPoint(L','));
}

TEST(CssTokenTests, FunctionNotationsNamesAndKinds)
{
    // The function name is the text before the first bracket, whether or not the token is a
    // function: "1calc(x)" gives "1calc" and "calc (1px)" keeps its space. varLike holds for var,
    // env and dashed functions, with case folded, but not for a prefixed "-webkit-var". "--(1)"
    // counts as dashed although nothing follows the dashes; "--1(1)" does not.
    struct Case {
        const wchar_t *text;
        bool quoted, function, custom, varLike;
        const wchar_t *functionName;
    } cases[] = {
        {L"calc(1px)", false, true, false, false, L"calc"},
        {L"calc (1px)", false, false, false, false, L"calc "},
        {L"calc", false, false, false, false, L""},
        {L"1calc(x)", false, false, false, false, L"1calc"},
        {L"calc(1px", false, false, false, false, L"calc"},
        {L"calc(1px)", true, false, false, false, L"calc"},
        {L"--x(1)", false, true, true, true, L"--x"},
        {L"--(1)", false, true, true, true, L"--"},
        {L"--1(1)", false, true, false, false, L"--1"},
        {L"VAR(--a)", false, true, false, true, L"VAR"},
        {L"env(safe-area-inset-top)", false, true, false, true, L"env"},
        {L"-webkit-var(x)", false, true, false, false, L"-webkit-var"},
    };
    for (const Case &c : cases) {
        CssString t = token(c.text, c.quoted);
        const std::string shown = name(c.text, c.quoted);
        EXPECT_EQ(t.isFunctionToken(), c.function) << shown;
        EXPECT_EQ(t.isDashedFunction(), c.custom) << shown;
        EXPECT_EQ(t.isVarLike(), c.varLike) << shown;
        // The old text proves that getFunctionName replaces its target; for "calc", which has no
        // bracket, the result must be empty and not "old".
        StrStore functionName(L"old");
        t.getFunctionName(functionName);
        EXPECT_EQ(std::wstring(functionName.getString()), c.functionName) << shown;
    }

    CssPrefixMatch prefixes;
    // allowPrefix makes the match accept a vendor prefix and report its kind, 8 for -webkit-.
    // Without a match object the same token is refused.
    prefixes.allowPrefix();
    const CssString prefixed = token(L"-webkit-calc(1px)");
    EXPECT_TRUE(prefixed.isFunctionNamed(nullptr, L"calc", 0, &prefixes));
    EXPECT_EQ(prefixes.prefixKind, 8);
    EXPECT_FALSE(prefixed.isFunctionNamed(nullptr, L"calc", 0, nullptr));
    CssPrefixMatch open;
    // With an open end allowed, the missing closing bracket of "calc(1px" is forgiven;
    // isFunctionToken refuses the same text in the table above.
    open.allowOpenEnd();
    EXPECT_TRUE(token(L"calc(1px").isFunctionNamed(nullptr, L"calc", 0, &open));
    // A cached "no" wins.
    CssString cached = token(L"calc(1px)");
    cached.addTokenFlags(cssTokenNotFunction);
    EXPECT_FALSE(cached.isFunctionNamed(nullptr, L"calc", 0, nullptr));

    CssString kinds = token(L"calc(1px)");
    EXPECT_FALSE(kinds.hasFunctionKind());
    // Report marks are set first to show that hasFunctionKind ignores them; the answer changes
    // once a real kind is set.
    kinds.setUnknownReported();
    kinds.setCheckedWithMessages();
    EXPECT_FALSE(kinds.hasFunctionKind());  // report marks are no function kind
    kinds.setCalcKind();
    EXPECT_TRUE(kinds.hasFunctionKind());
    EXPECT_TRUE(kinds.hasFunctionKind(cssKindCalc));
    EXPECT_FALSE(kinds.hasFunctionKind(cssKindMin));
    // The argument mixes a kind with a status bit. setFunctionKind takes over the kind and drops
    // the status, so the arguments do not count as checked.
    kinds.setFunctionKind(cssKindExponential | cssStatusArgumentsChecked);
    EXPECT_TRUE(kinds.hasFunctionKind(cssKindExponential));
    EXPECT_FALSE(kinds.isArgumentsChecked());

    EXPECT_TRUE(isCustomPropertyName(StrStore(L"--a")));
    // Two dashes alone are no custom property name; at least one character has to follow them.
    EXPECT_FALSE(isCustomPropertyName(StrStore(L"--")));
    EXPECT_FALSE(isCustomPropertyName(StrStore(L"-a-b")));
}

TEST(CssTokenTests, VendorPrefixesAreDeterminedOnFirstUse)
{
    struct Case {
        const wchar_t *text;
        int kind;
        const wchar_t *plainName;
    } cases[] = {{L"-moz-box", 4, L"box"},    {L"-MS-grid", 5, L"grid"}, {L"-o-x", 6, L"x"},
                 {L"-webkit-box", 8, L"box"}, {L"box", 0, L"box"},       {L"--x", 10, L"--x"}};
    for (const Case &c : cases) {
        CssString t = token(c.text);
        // getPrefixKind merely reads what is stored, so it has to be checked before
        // resolvePrefixKind, which works the kind out.
        EXPECT_EQ(t.getPrefixKind(), kPrefixUndetermined);
        EXPECT_EQ(t.resolvePrefixKind(), c.kind) << name(c.text, false);
        // The plain name loses a recognised prefix: "-MS-grid" becomes "grid". For kinds 0 and 10
        // it is the whole text, so "--x" stays "--x".
        EXPECT_EQ(std::wstring(t.getPlainName().getString()), c.plainName) << name(c.text, false);
        EXPECT_EQ(t.isMozPrefixed(), c.kind == 4);
        EXPECT_EQ(t.isMsPrefixed(), c.kind == 5);
        EXPECT_EQ(t.isOPrefixed(), c.kind == 6);
        EXPECT_EQ(t.isWebkitPrefixed(), c.kind == 8);
        // The free function works on bare text without a token and must reach the same kind as the
        // member.
        EXPECT_EQ(prefixKindOf(StrStore(c.text)), c.kind);
    }
}

TEST(CssTokenTests, TypesMarksAndTheirReset)
{
    CssString t = token(L"10px");
    EXPECT_FALSE(t.hasValueType());
    t.setValueType(cssTypeLength);
    t.setExpectedType(cssTypeLengthPercentage);
    t.setMarkWord(0x10);
    // addMark adds to the word and does not replace it: 0x10 with 0x1 gives the 0x11 checked
    // below.
    t.addMark(0x1);
    t.setSyntaxReported();
    t.splitVendorPrefix();
    EXPECT_TRUE(t.isDimensionType());
    EXPECT_FALSE(t.isNumberType());
    EXPECT_TRUE(t.hasExpectedType());
    EXPECT_EQ(t.getMarkWord(), 0x11);
    EXPECT_TRUE(t.isSyntaxReported());
    // A value other than the usual start makes it visible that the reset leaves this field alone.
    t.scanstart = 7;
    // The reset forgets what was found out about the token: value type, mark word, syntax report
    // and prefix kind. What was given to it stays: the expected type, scanstart and the text. A
    // caller that wants a new expected type has to set it itself.
    t.clearTokenState();
    EXPECT_FALSE(t.hasValueType());
    EXPECT_EQ(t.getExpectedType(), cssTypeLengthPercentage);
    EXPECT_EQ(t.getMarkWord(), 0);
    EXPECT_FALSE(t.isSyntaxReported());
    EXPECT_EQ(t.getPrefixKind(), kPrefixUndetermined);
    EXPECT_EQ(t.scanstart, 7);
    EXPECT_EQ(std::wstring(t.getString()), L"10px");

    // A marked conflict switches further type checks off for this token.
    t.markTypeConflict();
    EXPECT_TRUE(t.isTypeCheckOff());
    // Codes fall into ranges. 100 and 199 are both dimensions, with 99 just below as a number; 3
    // is a percentage, and 201 belongs to none of the three.
    struct Code {
        int32_t code;
        bool dimension, number, percentage;
    } codes[] = {{99, false, true, false},  {100, true, false, false},  {105, true, false, false},
                 {199, true, false, false}, {201, false, false, false}, {3, false, false, true}};
    for (const Code &c : codes) {
        EXPECT_EQ(isDimensionCode(c.code), c.dimension) << c.code;
        EXPECT_EQ(isNumberCode(c.code), c.number) << c.code;
        EXPECT_EQ(isPercentageCode(c.code), c.percentage) << c.code;
    }
    EXPECT_FALSE(token(L"x").isBadString());
}

TEST(CssTokenTests, AQuotedStringsPlaceCoversItsQuotes)
{
    // "abc" with its quotes from column 9 of line 3: the contents begin at column 10.
    StrStoreEx source;
    source.setText(L"x = 1 ; \"abc\" \\41 b", false);
    // The source starts at column 1, so a column here is the index plus 1: the opening quote at
    // index 8 stands in column 9.
    source.setBaseLoc(LocStore(3, 1));
    CssString quoted;
    // The span covers indexes 9 to 11, since its end pointer is exclusive, and leaves both quotes
    // out.
    CssString::setFromSpan(source, quoted, source.getString() + 9, source.getString() + 12);
    // The string mark makes getLocation widen the place by one character on either side: column 10
    // becomes 9, and length 3 becomes 5.
    StyleScanner::markStringToken(quoted, scanInfoString | scanInfoDoubleQuoted);
    LocStore where;
    quoted.getLocation(where);
    EXPECT_EQ(where.getLine(), 3);
    EXPECT_EQ(where.getColumn(), 9);
    EXPECT_EQ(where.getLength(), 5);
    // An index counts within the contents, not from the opening quote: index 1 is "b", in column
    // 10 + 1 = 11.
    quoted.getLocationAt(where, 1, 0);
    EXPECT_EQ(where.getColumn(), 11);
    LocStore untouched(5, 5);
    // A negative index is ignored, and the caller's place keeps its former value.
    quoted.getLocationAt(untouched, -1, 0);
    EXPECT_EQ(untouched.getLine(), 5);

    CssString plain;
    // The end index is exclusive as well, so 0 to 1 takes the single "x". Being unquoted, its
    // place is not widened.
    CssString::setFromIndexes(plain, source, 0, 1);
    plain.getLocation(where);
    EXPECT_EQ(where.getColumn(), 1);
    EXPECT_EQ(where.getLength(), 1);

    // An unescaped token is placed by its written text.
    CssString escaped;
    // An end of -1 means up to the end of the source, here from index 14, column 15.
    CssString::setFromIndexes(escaped, source, 14, -1);
    EXPECT_EQ(std::wstring(escaped.getString()), L"\\41 b");
    escaped.unescape();
    EXPECT_TRUE(escaped.hasUnescaped());
    EXPECT_EQ(std::wstring(escaped.getUnescaped().getString()), L"Ab");
    escaped.getLocation(where);
    EXPECT_EQ(where.getColumn(), 15);
    // The length 5 is that of the written "\41 b", not of the two characters in "Ab".
    EXPECT_EQ(where.getLength(), 5);
    // Index 1 is the "b" of "Ab". It follows four written characters, so its column is 15 + 4 =
    // 19.
    escaped.getLocationAt(where, 1, 0);
    EXPECT_EQ(where.getColumn(), 19);

    // copySpan appends; setFromSpan starts over.
    CssString joined;
    CssString::copySpan(source, joined, source.getString(), source.getString() + 1);
    // Index 4 holds the "1", which is added behind the "x" already there.
    CssString::copySpan(source, joined, source.getString() + 4, source.getString() + 5);
    EXPECT_EQ(std::wstring(joined.getString()), L"x1");
    CssString::setFromSpan(source, joined, source.getString() + 4, source.getString() + 5);
    EXPECT_EQ(std::wstring(joined.getString()), L"1");
    CssString untouchedText(L"keep");
    // An empty source changes nothing: the target keeps its old text and is not cleared.
    CssString::setFromIndexes(untouchedText, StrStoreEx(), 0, -1);
    EXPECT_EQ(std::wstring(untouchedText.getString()), L"keep");
}

TEST(CssTokenTests, GroupAndPageMarginContexts)
{
    // Group ids are scattered and not one range: 24 and 25 belong, 28 and 52 do not. 30 is refused
    // here although it is a page margin context.
    for (const int id : {6, 8, 24, 25, 49, 53})
        EXPECT_TRUE(isGroupContextId(id)) << id;
    for (const int id : {0, 7, 28, 30, 52})
        EXPECT_FALSE(isGroupContextId(id)) << id;
    // 30 and 45 are the outer accepted ids, and 29 and 46 below lie just outside, so a shifted
    // bound shows up at once.
    for (const int id : {30, 37, 45})
        EXPECT_TRUE(isPageMarginContextId(id)) << id;
    for (const int id : {29, 46, 28})
        EXPECT_FALSE(isPageMarginContextId(id)) << id;
}

}  // namespace
