// The CSS token scanner on plain and located texts: what each mode takes into a token and where
// it stops, quoted strings and their marks, escapes, numbers and the small readers.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <map>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "css/syntax/StyleScanner.h"
#include "engine/CheckReport.h"
#include "engine/MessageTable.h"

namespace Info = StyleNumberInfo;

namespace {

// One message or engine error. Both kinds go into the same list in the order they arrive, so
// comparing the list of ids also shows that nothing else was raised.
struct Raised {
    int32_t id;  // engine errors: their number
    std::wstring text;
    size_t begin, end;
};

// Records what the scanner raises, and can act as a reporter that refuses each message. The
// counters are real ones here, so limits that span several scanners sharing one reporter can be
// tested.
class RecordingReporter : public StyleReporter {
public:
    using StyleReporter::engineError;
    using StyleReporter::report;

    void nestedTooDeep(Nesting, size_t, size_t) override {}
    int32_t report(CheckMessage message, int32_t, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        const size_t begin = place.begin, end = place.end;
        // A refused message is not recorded, and the caller is told so by the result. The
        // scanner's use of that result is what the test of the digit warnings checks.
        if (dropAll)
            return notKept;
        // The id is looked up in the message table, as the one passed in is ignored. The text is
        // composed in full, so the tests compare the wording with its arguments filled in.
        raised.push_back({MessageTable::check(message).msgId,
                          composeCheckMessage(message, args, parts, false).getString(), begin, end});
        return 0;
    }
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place) override
    {
        const std::wstring text1 = words.text1 != nullptr ? words.text1 : L"";
        const size_t begin = place.begin, end = place.end;
        raised.push_back({number, text1, begin, end});
    }
    // A name seen for the first time starts at 0, and the new total is returned. That differs from
    // handing back the step alone: the caller can see when a limit is reached.
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override { return counters[name] += delta; }

    std::vector<int32_t> ids() const
    {
        std::vector<int32_t> out;
        for (const Raised &r : raised)
            out.push_back(r.id);
        return out;
    }

    std::vector<Raised> raised;
    std::map<std::wstring, int64_t> counters;
    bool dropAll = false;
};

// A text placed on line 1 from column 1, as the sheet's texts are.
StrStoreEx located(const wchar_t *text)
{
    StrStoreEx out;
    out.setText(text, false);
    // With this base, the character at offset k of the first line stands at column k + 1.
    out.setBaseLoc(LocStore(1, 1));
    return out;
}

// Every token the mode reads, one after the other, until there is none or an empty one ("<>").
// A quoted string shows its quotes as the marks say.
std::vector<std::wstring> scanAll(const wchar_t *text, uint32_t mode, size_t *endPos = nullptr)
{
    RecordingReporter reporter;
    const StrStoreEx source = located(text);
    StyleScanner scanner(source, reporter);
    std::vector<std::wstring> out;
    CssString token;
    // The cap of 100 tokens ends the loop if a mode ever stops moving forward. An empty token must
    // end it too, since it leaves the position alone and the next read would give the same one
    // again.
    while (out.size() < 100 && scanner.getCssString(token, nullptr, mode)) {
        if (token.isEmpty()) {
            out.push_back(L"<>");
            break;
        }
        std::wstring shown = token.getString();
        // Only the opening mark tells the two kinds of quotes apart. The closing one is written as
        // a single quote in both cases, so the text \"a b\" in double quotes is expected as \"a b'
        // in the table below.
        if (token.isQuotedToken())
            shown = ((token.getUserFlags() & cssMarkDoubleQuoted) != 0 ? L"\"" : L"'") + shown + L"'";
        out.push_back(shown);
    }
    if (endPos != nullptr)
        *endPos = scanner.pos;
    return out;
}

using Tokens = std::vector<std::wstring>;

// A scanner over a placed copy of the text, which it keeps alive.
struct Scanned {
    // The source must be declared before the scanner, which is built over it. The scanner reads
    // the copy held here, so the two have to stay together in one object.
    Scanned(const wchar_t *text, StyleReporter &reporter) : source(located(text)), scanner(source, reporter) {}
    StrStoreEx source;
    StyleScanner scanner;
};

TEST(StyleScanner, EachModeEndsItsTokensWhereItsContextDoes)
{
    // Each row gives a text, a mode and the tokens read. An expected list that ends in "<>" means
    // the mode stopped before a character that belongs to another context, and one without it
    // means that the text ran out. For example, the compound mode reads a[x~="1 ]2"] whole,
    // because the ']' inside the string closes nothing, and then stops before the " > "
    // combinator.
    struct Case {
        const wchar_t *text;
        uint32_t mode;
        Tokens expected;
    } cases[] = {
        // Values: a function notation is one token up to its ')'; delimiters are tokens.
        {L"rgb(1,2,3) solid", scanValue, {L"rgb(1,2,3)", L"solid"}},
        {L"rgb (1,2)", scanValue, {L"rgb", L"(", L"1", L",", L"2", L")"}},
        {L"calc(1px + (2px * 3)) x", scanValue, {L"calc(1px + (2px * 3))", L"x"}},
        {L"url(a b", scanValue, {L"url(a", L"b"}},
        {L"10px/2 a,b;c", scanValue, {L"10px", L"/", L"2", L"a", L",", L"b", L";", L"c"}},
        {L"a*b", scanValue, {L"a", L"*", L"b"}},
        {L"a/*c*/b */", scanValue, {L"a", L"b", L"*/"}},
        {L"\"a b\" 'c' x\"y\"", scanValue, {L"\"a b'", L"'c'", L"x\"y\""}},
        {L"#fff !important", scanValue, {L"#fff", L"!important"}},
        {L"a:b[c]<d>e|f{g}",
         scanValue,
         {L"a", L":", L"b", L"[", L"c", L"]", L"<", L"d", L">", L"e", L"|", L"f", L"{", L"g", L"}"}},
        // A '(' that starts a token is a notation only in grouped contexts.
        {L"(a b) c", scanValue, {L"(", L"a", L"b", L")", L"c"}},
        {L"(a b) c", scanValue | scanGroupedValue, {L"(a b)", L"c"}},
        // Without scanStrings a quote is an ordinary character.
        {L"'a'", 0, {L"'a'"}},
        // Selector parts.
        {L"a[x~=\"1 ]2\"] > b", scanCompound, {L"a[x~=\"1 ]2\"]", L"<>"}},
        {L"a:not(b > c)~d", scanCompound, {L"a:not(b > c)", L"<>"}},
        {L"a~=b||c", scanCompound, {L"a~=b", L"<>"}},
        // Inside brackets a '~' is part of the attribute selector, outside a combinator.
        {L"a[b=~c]~d", scanCompound, {L"a[b=~c]", L"<>"}},
        {L"a (b, c), d", scanListItem, {L"a (b, c)", L"<>"}},
        {L"ns|*.cls", scanTypeSelector, {L"ns|*", L"<>"}},
        {L"*.a", scanTypeSelector, {L"*", L"<>"}},
        {L"*|h1#x", scanTypeSelector, {L"*|h1", L"<>"}},
        {L"h1.5x", scanTypeSelector, {L"h1.5x"}},
        // Markup and other characters stay in the name, for the type selector check to see.
        {L"<p.x", scanTypeSelector, {L"<p", L"<>"}},
        {L"<!--", scanTypeSelector, {L"<!--"}},
        {L"a(b)#x", scanTypeSelector, {L"a(b)", L"<>"}},
        {L"~=x", scanAttributeOperator, {L"~="}},
        {L"x", scanAttributeOperator, {}},
        {L"cls.b#c", scanClassName, {L"cls", L"<>"}},
        {L"a\\.b.c", scanClassName, {L"a\\.b", L"<>"}},
        {L"main:hover", scanIdName, {L"main", L"<>"}},
        {L"data-x|=y", scanAttributeName, {L"data-x", L"<>"}},
        {L"ns|a*=b", scanAttributeName, {L"ns|a", L"<>"}},
        {L"abc]", scanAttributeValue, {L"abc", L"<>"}},
        {L"\"q w\"]", scanAttributeValue, {L"\"q w'", L"<>"}},
        {L"not(.a, :b *) .c", scanPseudo, {L"not(.a, :b *)", L"<>"}},
        {L"a b,c", scanUntilComma, {L"a", L"b", L"<>"}},
        {L"a b,c", scanUntilComma | scanKeepSpace, {L"a b", L"<>"}},
        // A prelude keeps its trailing white space and takes ';' and '}' inside parentheses.
        {L"screen and (x: 1;}) {", scanPrelude, {L"screen and (x: 1;}) ", L"<>"}},
        {L"url(\"a;b\") x;", scanPrelude, {L"url(\"a;b\") x", L"<>"}},
        {L"a.b.c d", scanDottedName, {L"a.b.c", L"d"}},
        {L"a.b,c", scanDottedName, {L"a.b", L"<>"}},
        {L"(a) and (b)) x", scanCondition, {L"(a) and (b)", L"<>"}},
        {L"width < 10px", scanCondition | scanComparison, {L"width", L"<>"}},
        {L"width < 10px", scanCondition, {L"width < 10px"}},
        // A balanced mode stops at an unbalanced ')' with an empty token.
        {L")", scanListItem, {L"<>"}},
        {L")", scanValue, {L")"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scanAll(c.text, c.mode), c.expected)
            << "text " << testing::PrintToString(std::wstring(c.text)) << " mode 0x" << std::hex << c.mode;
}

// Two ways of getting nothing are told apart here: true with an empty token means that something
// is there which this mode may not take, and false means that the text is over. A caller that
// looks only at the result would loop forever on the first.
TEST(StyleScanner, AnEmptyTokenLeavesTheReadPositionWhereItWas)
{
    RecordingReporter reporter;
    const StrStoreEx source = located(L"  ) a");
    StyleScanner scanner(source, reporter);
    CssString token(L"old");
    EXPECT_TRUE(scanner.getCssString(token, nullptr, scanCondition));
    EXPECT_TRUE(token.isEmpty());
    // The position is 0 and not 2: the blanks skipped on the way to the ')' are given back as
    // well.
    EXPECT_EQ(scanner.pos, 0u);
    // At the end of the text there is no token, and the token is reset.
    Scanned atEnd(L"  /* c */ ", reporter);
    // Filled again with old text so that the check below proves the token is cleared when nothing
    // is found.
    token = CssString(L"old");
    EXPECT_FALSE(atEnd.scanner.getCssString(token, nullptr, scanValue));
    EXPECT_TRUE(token.isEmpty());
}

// Offsets in this text: the comment ends before 9, "bc" starts at 10, the quote stands at 13 and
// the d at 14. The scan start and the token start differ by the white space between them.
TEST(StyleScanner, TokensKeepTheirPlacesAndWhereTheirScanBegan)
{
    RecordingReporter reporter;
    const StrStoreEx source = located(L"a /* c */ bc \"d\"");
    StyleScanner scanner(source, reporter);
    CssString token;
    ASSERT_TRUE(scanner.getCssString(token, nullptr, scanValue));
    ASSERT_TRUE(scanner.getCssString(token, nullptr, scanValue));
    EXPECT_EQ(std::wstring(token.getString()), L"bc");
    EXPECT_EQ(token.scanstart, 9);  // after the comment, before the white space
    EXPECT_EQ(token.sourceptr, source.getString() + 10);
    LocStore where;
    // Takes a pointer into the token's own text and maps it back to the source. The c is at offset
    // 11, hence column 12.
    token.getLocationOf(where, token.getString() + 1);
    EXPECT_EQ(where.getColumn(), 12);
    ASSERT_TRUE(scanner.getCssString(token, nullptr, scanValue));
    EXPECT_EQ(token.sourceptr, source.getString() + 14);  // after the opening quote
    // The token text of a string starts behind its quote, so the place is that of the d, offset 14
    // and column 15, and not that of the quote.
    token.getLocationOf(where, token.getString());
    EXPECT_EQ(where.getColumn(), 15);
}

TEST(StyleScanner, QuotedStringsCarryTheirMarksAndOtherTokensLoseThem)
{
    struct Case {
        const wchar_t *text;
        bool found;
        uint32_t info;
        uint32_t marks;
        uint32_t tokenFlags;
    } cases[] = {
        {L"\"ab\"", true, scanInfoString | scanInfoDoubleQuoted, cssMarkQuoted | cssMarkDoubleQuoted, 0x280000},
        {L"'f(x)'", true, scanInfoString, cssMarkQuoted, 0x280000},
        {L"ab", true, 0, 0, 0},
        {L"\"ab", false, scanInfoUnterminated, 0, 0},
    };
    for (const Case &c : cases) {
        RecordingReporter reporter;
        Scanned scanned(c.text, reporter);
        StyleScanner &scanner = scanned.scanner;
        CssString token;
        // The marks are set beforehand, so the row with the plain "ab" shows that reading an
        // ordinary token clears what an earlier string left behind.
        token.setUserFlags(cssMarkQuoted | cssMarkDoubleQuoted);
        // Starts with bits set, because the scanner must overwrite the whole word, both for a
        // plain token, where it becomes 0, and when the read fails.
        uint32_t info = 0xFF;
        EXPECT_EQ(scanner.getCssString(token, &info, scanValue), c.found)
            << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(info, c.info);
        if (c.found) {
            EXPECT_EQ(token.getUserFlags() & (cssMarkQuoted | cssMarkDoubleQuoted), c.marks);
            // The token flags are 0x280000 for both kinds of quotes. Which kind it was shows only
            // in the user flags and in the info word.
            EXPECT_EQ(token.getTokenFlags(), c.tokenFlags);
        }
    }
    // A quoted function-like text never passes the function test.
    RecordingReporter reporter;
    Scanned scanned(L"'f(x)'", reporter);
    CssString token;
    ASSERT_TRUE(scanned.scanner.getCssString(token, nullptr, scanValue));
    EXPECT_FALSE(token.isFunctionToken());
}

TEST(StyleScanner, AnUnterminatedStringIsReportedOnceUnlessQuiet)
{
    // The quiet mode drops the report but nothing else: the result, the info word and the position
    // must be the same in both rounds.
    for (const bool quiet : {false, true}) {
        RecordingReporter reporter;
        const StrStoreEx source = located(L"a 'bc");
        StyleScanner scanner(source, reporter);
        CssString token;
        ASSERT_TRUE(scanner.getCssString(token, nullptr, scanValue));
        uint32_t info = 0;
        EXPECT_FALSE(scanner.getCssString(token, &info, scanValue | (quiet ? scanQuiet : 0u)));
        EXPECT_EQ(info, uint32_t{scanInfoUnterminated});
        // The failed read goes back to where it began, right after the a, so neither the blank nor
        // the opening quote is used up.
        EXPECT_EQ(scanner.pos, 1u);
        if (quiet) {
            EXPECT_TRUE(reporter.raised.empty());
        } else {
            ASSERT_EQ(reporter.ids(), std::vector<int32_t>{2014102000});
            // The quote stands at offset 2, and the report starts at 3, the first character inside
            // the string.
            EXPECT_EQ(reporter.raised[0].begin, 3u);
        }
    }
}

TEST(StyleScanner, TheIgnoreMarkersHideWhatIsBetweenThem)
{
    // The hidden part holds a quote that is never closed. Had it been read as a string, the tokens
    // would have ended there, so the d in the result shows that the markers take effect before
    // quotes are looked at.
    EXPECT_EQ(scanAll(L"a /*zeqignore*/ b 'c /*/qorignore*/ d", scanValue), (Tokens{L"a", L"d"}));
    // Without an end marker the start marker is an ordinary comment.
    EXPECT_EQ(scanAll(L"a /*qorignore*/ b", scanValue), (Tokens{L"a", L"b"}));
}

TEST(StyleScanner, ABadEscapeIsReportedOncePerPlace)
{
    RecordingReporter reporter;
    // The backslashes before the newline and the form feed, at offsets 1 and 6, start no valid
    // escape. The one at offset 11 does, with the hexadecimal digits 41.
    const StrStoreEx source = located(L"a\\\nb c\\\fd e\\41 f");
    // A quiet read first: it reports nothing and uses up nothing.
    for (const uint32_t mode : std::vector<uint32_t>{scanValue | scanQuiet, scanValue, scanValue, scanListItem}) {
        // A new scanner in each round reads the same text with the same reporter. Two reports
        // after four rounds show that places already reported are remembered beyond one scanner
        // and across modes.
        StyleScanner scanner(source, reporter);
        CssString token;
        while (scanner.getCssString(token, nullptr, mode) && !token.isEmpty()) {
        }
    }
    ASSERT_EQ(reporter.ids(), (std::vector<int32_t>{2014010201, 2014010201}));
    EXPECT_EQ(reporter.raised[0].begin, 1u);
    // The reported range covers the backslash alone, not the character after it.
    EXPECT_EQ(reporter.raised[0].end, 2u);
    EXPECT_EQ(reporter.raised[1].begin, 6u);
    EXPECT_EQ(reporter.raised[0].text, L"Bad escaped character? An escaped character is usually represented by a "
                                       L"backslash character ('\\') followed by 1 to 6 hexadecimal digits followed "
                                       L"by an optional space character.");
    // The backslash alone is stepped over; a valid escape is part of its token.
    EXPECT_EQ(scanAll(L"a\\\nb e\\41 f", scanValue | scanQuiet), (Tokens{L"a\\", L"b", L"e\\41 f"}));
    // A carriage return and a line feed after the digits count together as the one white space
    // that ends an escape, so the token does not break there.
    EXPECT_EQ(scanAll(L"e\\41\r\nf", scanValue), (Tokens{L"e\\41\r\nf"}));
}

TEST(StyleScanner, BadEscapesInTextsWithoutPlacesAreEachReported)
{
    // No shared key for "no place": each place of each text counts on its own.
    RecordingReporter reporter;
    // Besides the backslash before the newline at offset 1, the one at offset 4 is bad as well,
    // because the text ends right after it.
    const wchar_t text[] = L"x\\\ny\\";
    StyleScanner scanner(text, std::wcslen(text), reporter);
    CssString token;
    while (scanner.getCssString(token, nullptr, scanValue) && !token.isEmpty()) {
    }
    ASSERT_EQ(reporter.ids(), (std::vector<int32_t>{2014010201, 2014010201}));
    EXPECT_EQ(reporter.raised[1].begin, 4u);
    // The same text at the same address is reported in full again to a second reporter, so nothing
    // remembered from the first read holds it back.
    RecordingReporter other;
    StyleScanner again(text, std::wcslen(text), other);
    while (again.getCssString(token, nullptr, scanValue) && !token.isEmpty()) {
    }
    EXPECT_EQ(other.raised.size(), 2u);
}

// A row of input and expected output: the flags go in, the info word comes out. The token is null
// for rows without a number, where it is not read.
struct NumberCase {
    const wchar_t *text;
    uint32_t flags;
    bool found;
    double value;
    uint32_t info;
    const wchar_t *token;
};

// Reads one number from the start of each text and checks every output. It uses only non-fatal
// checks, so it runs through all rows, and its callers carry on after a failed one.
void checkNumbers(const std::vector<NumberCase> &cases)
{
    for (const NumberCase &c : cases) {
        RecordingReporter reporter;
        const StrStoreEx source = located(c.text);
        StyleScanner scanner(source, reporter);
        CssString token;
        double value = -99;
        uint32_t info = 0;
        const std::string name = testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(scanner.scanStyleNumber(&token, &value, &info, c.flags), c.found) << name;
        // The info word is checked even when no number was found, as it must then say so. The
        // failure text prints both words in hexadecimal so that the differing bit can be seen.
        EXPECT_EQ(info, c.info) << name << std::hex << " got 0x" << info << " expected 0x" << c.info;
        if (c.found) {
            // An exact comparison, which also works for infinity. It takes -0.0 and 0 as equal, so
            // the sign of a zero is not tested here.
            EXPECT_EQ(value, c.value) << name;
            EXPECT_EQ(std::wstring(token.getString()), c.token) << name;
            // The position must end right behind the token. For the 7 after a comment that is
            // offset 7 plus length 1, so what was skipped before the number is used up with it.
            EXPECT_EQ(scanner.pos, static_cast<size_t>(token.sourceptr - source.getString()) + token.length()) << name;
        } else {
            // Without a number the position stays at the start, even after a sign that looked like
            // the beginning of one, as in "-x".
            EXPECT_EQ(scanner.pos, 0u) << name;
        }
    }
}

// The limits behind the info bits show in the edge rows. 1 is not outside zero to one, and 100 is
// still within zero to hundred. 761 is above 760 but 760.9 is not, so only the whole part is
// compared.
TEST(StyleScanner, NumbersTellWhatTheyAreAndWhatFollows)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The zero bit tells how the number was written, not its value: "-0.000e5" has it, while
    // "1e-999", whose value also comes out as 0, has not. A minus sign before zero does not set
    // the negative bit. An 'e' sets the exponent letter bit even where no digits follow, but then
    // it stays out of the token: "1em" is read as "1". Following text is noted only when the flag
    // asks for it, as in "1e3px".
    checkNumbers({
        {L"12", 0, true, 12, Info::atEnd | Info::outsideZeroToOne | Info::zeroToHundred, L"12"},
        {L"-0", 0, true, -0.0, Info::zero | Info::atEnd | Info::zeroToHundred, L"-0"},
        {L"-0.000e5", 0, true, -0.0,
         Info::zero | Info::point | Info::exponentLetter | Info::atEnd | Info::zeroToHundred, L"-0.000e5"},
        {L"0.5 x", 0, true, 0.5, Info::point | Info::spaceAfter | Info::zeroToHundred, L"0.5"},
        {L"1e3px", numberFlagTextAfter, true, 1000,
         Info::exponentLetter | Info::above760 | Info::outsideZeroToOne | Info::textAfter, L"1e3"},
        {L"1em", 0, true, 1, Info::exponentLetter | Info::zeroToHundred, L"1"},
        {L"1e+", 0, true, 1, Info::exponentLetter | Info::zeroToHundred, L"1"},
        {L"+.5", 0, true, 0.5, Info::point | Info::atEnd | Info::zeroToHundred, L"+.5"},
        {L" /*x*/ 7", 0, true, 7, Info::skippedBefore | Info::atEnd | Info::outsideZeroToOne | Info::zeroToHundred,
         L"7"},
        {L"-5", 0, true, -5, Info::negative | Info::atEnd | Info::outsideZeroToOne, L"-5"},
        {L"761", 0, true, 761, Info::above760 | Info::atEnd | Info::outsideZeroToOne, L"761"},
        {L"760.9", 0, true, 760.9, Info::point | Info::atEnd | Info::outsideZeroToOne, L"760.9"},
        {L"100", 0, true, 100, Info::atEnd | Info::outsideZeroToOne | Info::zeroToHundred, L"100"},
        {L"1e999", 0, true, inf, Info::exponentLetter | Info::above760 | Info::atEnd | Info::outsideZeroToOne,
         L"1e999"},
        {L"1e-999", 0, true, 0, Info::exponentLetter | Info::atEnd | Info::zeroToHundred, L"1e-999"},
        {L"abc", 0, false, 0, Info::notFound, nullptr},
        {L"-x", 0, false, 0, Info::notFound, nullptr},
        // A '.' before no digit starts no number (and raises no error).
        {L".foo", 0, false, 0, Info::notFound, nullptr},
    });
}

// The number ends behind the point, and the "e5" stays unread: the value is 1 and not 100000, and
// neither the exponent letter bit nor the end bit is set. The error is placed at the point, offset
// 1.
TEST(StyleScanner, APointWithoutDigitsIsError360AndEndsTheNumber)
{
    RecordingReporter reporter;
    Scanned scanned(L"1.e5", reporter);
    CssString token;
    double value = 0;
    uint32_t info = 0;
    ASSERT_TRUE(scanned.scanner.scanStyleNumber(&token, &value, &info, 0));
    EXPECT_EQ(std::wstring(token.getString()), L"1.");
    EXPECT_EQ(value, 1);
    EXPECT_EQ(info, uint32_t{Info::point | Info::zeroToHundred});
    ASSERT_EQ(reporter.ids(), std::vector<int32_t>{360});
    EXPECT_EQ(reporter.raised[0].begin, 1u);
}

// A decimal comma and digit grouping in the process locale.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds the byte 3, not the digit, which stands for groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(StyleScanner, NumbersAreReadTheSameUnderADecimalCommaLocale)
{
    // The new locale takes over the facet and deletes it when it is no longer used, so there is no
    // delete here. The old global locale is kept, because the change holds for the whole process
    // and would reach the other tests.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // A decimal-comma C library locale too, where one is installed.
    const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // A C++ locale built from a single facet has no name, and so making it global leaves the C
    // library's locale as it was. That one is therefore set on its own, to the first of these
    // names that is installed. If none is, the test still covers the C++ side.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
            break;
    // A reader that followed the locale would stop at the point in "1.5" and give 1, or take the
    // point in "1234.25e1" for a digit separator. The right value there is 12342.5.
    checkNumbers({
        {L"1.5", 0, true, 1.5, Info::point | Info::atEnd | Info::outsideZeroToOne | Info::zeroToHundred, L"1.5"},
        {L"1234.25e1", 0, true, 12342.5,
         Info::point | Info::exponentLetter | Info::above760 | Info::atEnd | Info::outsideZeroToOne, L"1234.25e1"},
    });
    // The checks above do not leave the function when they fail, so both locales are put back in
    // that case too.
    std::setlocale(LC_NUMERIC, oldNumeric.c_str());
    std::locale::global(before);
}

TEST(StyleScanner, TooManyDigitsAreWarnedFiveTimesEachInPlacedTexts)
{
    RecordingReporter reporter;
    // Six digits pass on either side of the point, and seven or more are warned about. Only the
    // first two numbers are too long: eight digits before the point, and seven behind it.
    const StrStoreEx source = located(L"12345678 0.1234567 123456 0.123456");
    StyleScanner scanner(source, reporter);
    // All three outputs may be null when only the reading itself or its warnings matter.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(scanner.scanStyleNumber(nullptr, nullptr, nullptr, numberFlagDigitWarnings));
    ASSERT_EQ(reporter.ids(), (std::vector<int32_t>{2022122100, 2022122700}));
    EXPECT_EQ(reporter.raised[0].text, L"Possibly too many digits (8). Ensure that this is correct, necessary, and/or "
                                       L"as desired. This message is displayed up to 5 times.");
    EXPECT_EQ(reporter.raised[0].begin, 0u);
    EXPECT_EQ(reporter.raised[0].end, 8u);
    EXPECT_EQ(reporter.raised[1].text, L"Possibly too many digits (7) after the decimal point. Ensure that this is "
                                       L"correct, necessary, and/or as desired. This message is displayed up to 5 "
                                       L"times.");
    // The second warning covers just the digits behind the point: the number starts at offset 9,
    // so they run from 11 to 18. The first covers its whole number.
    EXPECT_EQ(reporter.raised[1].begin, 11u);
    EXPECT_EQ(reporter.raised[1].end, 18u);

    // Dropped messages use up nothing; after five kept ones there are no more.
    RecordingReporter limited;
    const StrStoreEx many = located(L"1234567 1234567 1234567 1234567 1234567 1234567 1234567 1234567");
    StyleScanner manyScanner(many, limited);
    // Of the eight numbers the first is refused, the next five are reported and the last two are
    // silent. If the refused one had used up a turn, only four would be recorded.
    limited.dropAll = true;
    ASSERT_TRUE(manyScanner.scanStyleNumber(nullptr, nullptr, nullptr, numberFlagDigitWarnings));
    limited.dropAll = false;
    while (manyScanner.scanStyleNumber(nullptr, nullptr, nullptr, numberFlagDigitWarnings)) {
    }
    EXPECT_EQ(limited.raised.size(), 5u);

    // Without the flag, or in a text without places, no warning.
    RecordingReporter quiet;
    // A scanner built from a bare pointer and length has no places, so it gives no warning
    // although the flag is set. The next one has places but lacks the flag.
    StyleScanner plain(L"12345678", 8, quiet);
    ASSERT_TRUE(plain.scanStyleNumber(nullptr, nullptr, nullptr, numberFlagDigitWarnings));
    StyleScanner unflagged(source, quiet);
    ASSERT_TRUE(unflagged.scanStyleNumber(nullptr, nullptr, nullptr, 0));
    EXPECT_TRUE(quiet.raised.empty());
}

TEST(StyleScanner, CombinatorsAndDescendantSpace)
{
    // The end column shows what is used up: white space and comments before the combinator, but
    // not what follows it, so " > a" ends at 2. White space alone is the descendant combinator
    // only if something comes after it; three blanks at the end of the text give none and leave
    // the position at 0. A single '|' is no combinator, while "||" is.
    struct Case {
        const wchar_t *text;
        bool found;
        const wchar_t *token;
        size_t end;
    } cases[] = {
        {L" > a", true, L">", 2}, {L"+b", true, L"+", 1},   {L"~ b", true, L"~", 1},
        {L"||c", true, L"||", 2}, {L"  a", true, L"  ", 2}, {L"/*c*/ ~a", true, L"~", 7},
        {L"a", false, L"", 0},    {L"   ", false, L"", 0},  {L"|a", false, L"", 0},
    };
    for (const Case &c : cases) {
        RecordingReporter reporter;
        Scanned scanned(c.text, reporter);
        StyleScanner &scanner = scanned.scanner;
        CssString token;
        EXPECT_EQ(scanner.readCombinator(token), c.found) << testing::PrintToString(std::wstring(c.text));
        if (c.found) {
            EXPECT_EQ(std::wstring(token.getString()), c.token);
        }
        EXPECT_EQ(scanner.pos, c.end) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(StyleScanner, SimpleTokensUntilTheEnd)
{
    RecordingReporter reporter;
    Scanned scanned(L"a:hover{x:'y'} 1.5.6 ~= *//* c */ < b\\ #", reporter);
    StyleScanner &scanner = scanned.scanner;
    std::vector<std::wstring> got;
    while (auto token = scanner.getSimpleToken()) {
        got.push_back(token->getString());
        if (token->isQuotedToken())
            got.back() = L"'" + got.back() + L"'";
        // Stops the test if the scanner no longer moves forward, since the loop would otherwise
        // never end.
        ASSERT_LT(got.size(), 50u);
    }
    EXPECT_EQ(got, (Tokens{L"a", L":", L"hover", L"{", L"x", L":", L"'y'", L"}", L"1.5.6", L"~=", L"*/", L"<", L"b",
                           L"\\", L"#"}));
    EXPECT_TRUE(reporter.raised.empty());
    // An unterminated string ends the tokens.
    Scanned open(L"'a", reporter);
    // Null is the answer both at the end of the text and for a string that is never closed, so the
    // result alone does not tell a caller which of the two it was.
    EXPECT_EQ(open.scanner.getSimpleToken(), nullptr);
}

TEST(StyleScanner, KeywordsPreludesAndFunctionNamesLeaveThePositionAlone)
{
    RecordingReporter reporter;
    CssString token;
    Scanned scannedKeyword(L" AUTO x", reporter);
    StyleScanner &keyword = scannedKeyword.scanner;
    // The comparison ignores case. A match moves the position behind the word, from 0 to 5, with
    // the blank before it included; the next try meets the x and leaves the position at 5.
    EXPECT_TRUE(keyword.scanKeyword(token, L"auto", nullptr, scanValue));
    EXPECT_EQ(keyword.pos, 5u);
    EXPECT_FALSE(keyword.scanKeyword(token, L"auto", nullptr, scanValue));
    EXPECT_EQ(keyword.pos, 5u);
    Scanned scannedQuoted(L"'auto'", reporter);
    StyleScanner &quoted = scannedQuoted.scanner;
    // A string is never a keyword, even when its content is the same word, and the position goes
    // back to before the quote.
    EXPECT_FALSE(quoted.scanKeyword(token, L"auto", nullptr, scanValue));
    EXPECT_EQ(quoted.pos, 0u);

    EXPECT_TRUE(Scanned(L"  /* a */ \n", reporter).scanner.isPreludeEmpty());
    // An unclosed comment reaches to the end of the text, so nothing is left that could count as a
    // prelude.
    EXPECT_TRUE(Scanned(L"/* never closed", reporter).scanner.isPreludeEmpty());
    EXPECT_TRUE(Scanned(L"", reporter).scanner.isPreludeEmpty());
    EXPECT_FALSE(Scanned(L" /**/ x", reporter).scanner.isPreludeEmpty());

    struct Case {
        const wchar_t *text;
        bool yes;
    } functions[] = {
        {L" calc (1px)", true}, {L"CALC(", true}, {L"calculate(", false}, {L"calc", false}, {L"cal(", false}};
    // White space may stand before the name and also between it and the '(', unlike in the value
    // mode, where "rgb (1,2)" falls apart into single tokens. The whole name has to match, so
    // neither "calculate(" nor "cal(" will do. The question only looks ahead and never moves the
    // position.
    for (const Case &c : functions) {
        Scanned scanned(c.text, reporter);
        StyleScanner &scanner = scanned.scanner;
        EXPECT_EQ(scanner.isFunctionAtPos(L"calc"), c.yes) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(scanner.pos, 0u);
    }
}

TEST(StyleScanner, QuotedStringReaderOnItsOwn)
{
    RecordingReporter reporter;
    // The quote at offset 4 has a backslash before it and does not close the string; the one at 6
    // does. The position then is 7, and the backslash stays in the token, as escapes are not
    // resolved here.
    Scanned scanned(L" 'a\\'b' x", reporter);
    StyleScanner &scanner = scanned.scanner;
    CssString token;
    uint32_t info = 0;
    ASSERT_TRUE(scanner.c_str(&token, &info, quotedMayBeAbsent));
    EXPECT_EQ(std::wstring(token.getString()), L"a\\'b");
    EXPECT_TRUE(token.isQuotedToken());
    EXPECT_EQ(scanner.pos, 7u);
    // The next character is an x and no quote. With the flag that is an ordinary no; without it,
    // in the next line, the same spot throws.
    EXPECT_FALSE(scanner.c_str(&token, &info, quotedMayBeAbsent));
    EXPECT_THROW(scanner.c_str(&token, &info, 0), Exception);
    Scanned single(L"\"x\"", reporter);
    // The token may be null when only the info word is wanted, which here tells of a single
    // character inside the quotes and that the text ends after them.
    ASSERT_TRUE(single.scanner.c_str(nullptr, &info, quotedMayBeAbsent));
    EXPECT_EQ(info, uint32_t{styleReadSingleChar | styleReadAtEnd});
}

TEST(StyleScanner, UrlArgumentsSplitIntoTokensAreJoined)
{
    // Makes a token list by hand, with the token at the given index marked as a quoted string. The
    // default of -1 matches no index, so no token is marked.
    auto tokens = [](std::initializer_list<const wchar_t *> texts, int quotedAt = -1) {
        std::vector<CssString> out;
        int k = 0;
        for (const wchar_t *text : texts) {
            out.emplace_back(text);
            if (k++ == quotedAt)
                StyleScanner::markStringToken(out.back(), scanInfoString);
        }
        return out;
    };
    StrStoreEx joined;
    size_t index = 0;
    const std::vector<CssString> plain = tokens({L"a", L":", L"b", L")", L"x"});
    EXPECT_TRUE(readUrlTokens(joined, plain, index));
    EXPECT_EQ(std::wstring(joined.getString()), L"a:b");
    // The index ends on the ')' and not behind it, so the caller has to step over the parenthesis
    // itself. The x after it is left alone.
    EXPECT_EQ(index, 3u);

    const std::vector<CssString> quoted = tokens({L"q r", L")"}, 0);
    index = 0;
    EXPECT_TRUE(readUrlTokens(joined, quoted, index));
    EXPECT_EQ(std::wstring(joined.getString()), L"q r");
    EXPECT_EQ(index, 1u);

    // Neither list has a closing ')', and the first also has a string after a plain piece. On
    // failure the index goes back to where it was, and the output is emptied: it still held "q r"
    // from the read above.
    for (const std::vector<CssString> &broken : {tokens({L"a", L"q"}, 1), tokens({L"a", L"b"})}) {
        index = 0;
        EXPECT_FALSE(readUrlTokens(joined, broken, index));
        EXPECT_TRUE(joined.isEmpty());
        EXPECT_EQ(index, 0u);
    }
}

TEST(StyleScanner, TheNotationReaderFindsEachMatchingParenthesisInOnePass)
{
    // Many '(' and one ')': only the innermost closes; strings and comments hide parentheses.
    const wchar_t text[] = L"((((a) \")\" /*)*/ b";
    FunctionNotationMemo memo;
    const StyleText t{text, std::wcslen(text)};
    // Zero means that no matching ')' was found, while a match gives the offset behind it. The '('
    // at 3 is closed by the ')' at 5 and gives 6; the three before it stay open, because the later
    // parentheses are inside a string and a comment.
    EXPECT_EQ(readFunctionNotation(t, 0, notationValueOptions, memo), 0u);
    EXPECT_EQ(readFunctionNotation(t, 3, notationValueOptions, memo), 6u);
    EXPECT_EQ(readFunctionNotation(t, 1, notationValueOptions, memo), 0u);
    EXPECT_EQ(readFunctionNotation(t, 4, notationValueOptions, memo), 0u);  // not a '('
    // The unmatched '(' signs do not end the token or make the read fail. They stay in it, the
    // inner "(b)" closes, and the blank after that ends the token.
    EXPECT_EQ(scanAll(L"a(((b) c", scanValue), (Tokens{L"a(((b)", L"c"}));
}

}  // namespace
