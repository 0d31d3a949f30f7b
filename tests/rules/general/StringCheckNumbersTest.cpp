// The numbered string checks without an engine: the table of numbers, the text syntax checks,
// the vocabulary checks and the variables each leaves (or leaves alone).
#include <gtest/gtest.h>

#include <string>

#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "rules/general/StringChecks.h"
#include "tests/rules/interp/RuleRun.h"
#include "vocab/LanguageCodes.h"
#include "vocab/StringCheckVocabularies.h"
#include "vocab/VocabularyLists.h"

namespace {

using Case = StringCheckCase;

// Appends the text the given number of times; zero or a negative count gives an empty string.
std::wstring repeat(const wchar_t *text, int times)
{
    std::wstring out;
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

// Each row reads mode, check number, text, expected answer, the order in which checkString takes
// its arguments. The numbers 0, 200, -3 and 89 pin that a number with no check behind it answers 0
// rather than failing.
TEST(StringCheckNumbers, TextSyntaxChecksAnswerAsTheirRowsSay)
{
    // A hundred letters and then the only quote, at index 100. It tells the modes of check 15
    // apart: mode 0 finds the unpaired quote and answers 1, mode 1 answers 0. This string and the
    // next are named variables because the rows are built from their c_str() pointers, which are
    // good only as long as the strings live.
    const std::wstring long101 = repeat(L"a", 100) + L"'";
    // Sixteen characters after the @, which check 90 refuses although the shorter "@abc_def"
    // passes.
    const std::wstring at16 = L"@" + repeat(L"b", 16);
    // Not every answer is a yes or no. Check 7 counts words, check 18 counts list items and passes
    // over the empty one ("a,b,,c" gives 3), and check 102 counts numbers but gives 0 as soon as
    // one item is malformed. The mode is a set of bits whose meaning belongs to the check: bit 2
    // forbids leading white space in check 60, yet allows trailing white space in check 102, where
    // "1,2 " goes from 0 to 2.
    const Case cases[] = {
        {0, 0, L"anything", 0},
        {0, 200, L"anything", 0},
        {0, -3, L"anything", 0},
        {0, 89, L"x", 0},
        {0, 2, L"a, b,  \t", 1},
        {0, 2, L"a, b", 0},
        {0, 6, L"text --  ", 1},
        {0, 6, L"text --", 0},  // no white space at the end
        {0, 6, L"text - ", 0},
        {0, 7, L"  one two   three ", 3},
        {0, 7, L"", 0},
        {0, 9, L"50%", 1},
        {0, 9, L" 12.5% ", 1},
        {0, 9, L"50", 0},
        {0, 9, L"%", 0},
        {0, 11, L" \t\n", 1},
        {0, 11, L"", 0},
        {0, 11, L" x ", 0},
        {0, 14, L" 12 px", 1},
        {0, 14, L"12EM", 1},
        {0, 14, L"12", 0},
        {0, 14, L"12 qq", 0},
        {0, 15, L"it's", 1},
        {0, 15, L"\"a\\\"b\"", 0},
        {0, 15, L"\\\"a", 1},  // the backslash before the first quote escapes nothing
        {0, 15, L"'a' and \"b\"", 0},
        {1, 15, long101.c_str(), 0},
        {0, 15, long101.c_str(), 1},
        {0, 18, L"a,b,,c", 3},
        {0, 22, L"{name}", 0},  // the option is off without a configuration
        {3, 30, L"a\nb", 1},
        {1, 30, L"a\nb", 0},
        {0, 30, L"a\rb", 1},
        {0, 30, L"a\tb", 0},
        {4, 30, L"a\rb", 1},
        {0, 31, L"  one two", 1},
        {0, 31, L"  one  ", 0},
        {0, 33, L"", 1},
        {0, 33, L" \t", 1},
        {0, 33, L"x", 0},
        {0, 35, L"word", 1},
        {0, 35, L"two words", 0},
        {0, 35, L"", 0},
        {0, 36, L"a-b_c1", 1},
        {0, 36, L"1abc", 0},
        {0, 36, L"ab.c", 0},
        {0, 38, L"document.write('x')", 1},
        {0, 38, L"document.writeln(x)", 1},
        {0, 38, L"document.title", 0},
        {0, 38, L"Document.write(", 0},
        {0, 40, L"10,20%,*,3*", 1},
        {0, 40, L"10,-2", 0},
        {0, 40, L"", 0},
        {0, 40, L"a*", 0},
        {0, 41, L"  alert (1)", 1},
        {0, 41, L"1alert(", 0},
        {0, 41, L"alert", 0},
        {0, 42, L" \u00a0 ", 1},
        {0, 42, L"", 1},
        {0, 42, L"x", 0},
        {0, 60, L"1.5e3", 1},
        {0, 60, L"1.5x", 0},
        {0, 60, L" 2", 1},
        {2, 60, L" 2", 0},  // bit 2: no leading white space
        {0, 61, L"#A0b0C0", 1},
        {0, 61, L"#A0B0C", 0},
        {0, 61, L"A0B0C0", 0},
        {0, 61, L"#A0B0C0D", 0},
        {1, 61, L"#xyz", 0},  // a server-code marker needs an engine
        {0, 90, L"@abc_def", 1},
        {0, 90, L"@", 0},
        {0, 90, at16.c_str(), 0},
        {0, 90, L"@a-b", 0},
        {0, 91, L"0123", 1},
        {0, 91, L"", 0},
        {0, 91, L"12a", 0},
        {0, 102, L"1, 2.5 ,3", 3},
        {0, 102, L"1,,2", 0},
        {0, 102, L"1 2", 0},
        {0, 102, L"1,2 ", 0},
        {2, 102, L"1,2 ", 2},
    };
    RuleRun run;
    expectStringChecks(run, cases);
}

// The expected value comes from parseNumber itself, with the mode passed on as its flags, so the
// test holds whatever codes the parser uses.
TEST(StringCheckNumbers, NumberSyntaxCheckGivesTheTestsAnswerUnchanged)
{
    RuleRun run;
    EXPECT_EQ(run.checkString(0, 10, L"12.5"), StrStore(L"12.5").parseNumber(0));
    EXPECT_EQ(run.checkString(0x100, 10, L"1..2"), StrStore(L"1..2").parseNumber(0x100));
    // The equality above would also hold if both sides gave 0. This pins that a malformed number
    // comes back negative, so callers of check 10 can't treat every nonzero answer as success.
    EXPECT_LT(run.checkString(0x100, 10, L"1..2"), 0);
}

// The answer is the number of different items that occur more than once, not the number of surplus
// occurrences. The two variables carry the detail.
TEST(StringCheckNumbers, CommaListCountsRepeatsOnceAndEmptyItems)
{
    RuleRun run;
    // The items are a, b, a, an empty one, c and another empty one after the last comma. Only "a"
    // repeats, so the answer is 1; the two empty items go to numemptywords and are not taken for a
    // repeat of each other.
    EXPECT_EQ(run.checkString(0, 8, L"a, b, a, , c,"), 1);
    EXPECT_EQ(run.variable(L"repeatedlist"), L"string:\"a\" (2x)");
    EXPECT_EQ(run.variable(L"numemptywords"), L"integer:2");

    // Items are compared without regard to case and with runs of white space reduced to one space.
    // "Big  Red" and "big red" are therefore one item, listed in its first spelling, and x, X, x
    // make a single entry with a count of three.
    EXPECT_EQ(run.checkString(0, 8, L"Big  Red, big red, x, X, x"), 2);
    EXPECT_EQ(run.variable(L"repeatedlist"), L"string:\"Big Red\" (2x), \"x\" (3x)");
    EXPECT_EQ(run.variable(L"numemptywords"), L"integer:0");

    // A new run is needed because variables outlive a call, and the list from the calls above
    // would still be there. Without repeats repeatedlist is not written at all, while
    // numemptywords is written even when it is 0.
    RuleRun fresh;
    EXPECT_EQ(fresh.checkString(0, 8, L"a, b"), 0);
    EXPECT_EQ(fresh.variable(L"repeatedlist"), L"missing");
    EXPECT_EQ(fresh.variable(L"numemptywords"), L"integer:0");
}

// Item i and item i + 50000 have the same name, so each of the 50000 names occurs exactly twice.
// Comparing every pair of items would take about five billion comparisons, so the size also shows
// up a lookup that grows with the square of the list.
TEST(StringCheckNumbers, CommaListOfAHundredThousandItemsFindsItsRepeats)
{
    std::wstring text;
    for (int i = 0; i < 100000; i++)
        text += L"item" + std::to_wstring(i % 50000) + L",";
    RuleRun run;
    EXPECT_EQ(run.checkString(0, 8, text.c_str()), 50000);
    // The loop ends each item with a comma, so one empty item follows the last.
    EXPECT_EQ(run.variable(L"numemptywords"), L"integer:1");
}

// The order of the calls matters here: they share one run, and a variable stays as the last
// writing call left it.
TEST(StringCheckNumbers, ResultVariablesAreWrittenOnlyWhereTheRowSays)
{
    RuleRun run;
    EXPECT_EQ(run.checkString(0, 14, L"12"), 0);
    EXPECT_EQ(run.variable(L"checkstringex14unit"), L"missing");
    EXPECT_EQ(run.checkString(0, 14, L"12 px"), 1);
    EXPECT_EQ(run.variable(L"checkstringex14unit"), L"string:px");
    // A failing check 14 doesn't clear the unit. A caller has to look at the answer first, since
    // after a 0 the variable may still hold the unit of an earlier text.
    EXPECT_EQ(run.checkString(0, 14, L"3"), 0);
    EXPECT_EQ(run.variable(L"checkstringex14unit"), L"string:px");  // kept

    // The name is stored without the white space before it or between it and the parenthesis.
    EXPECT_EQ(run.checkString(0, 41, L" setTimeout  (x)"), 1);
    EXPECT_EQ(run.variable(L"checkstringex41"), L"string:setTimeout");

    EXPECT_EQ(run.checkString(0, 3, L"english"), 0);
    EXPECT_EQ(run.variable(L"checkstringex3append"), L"missing");  // only with mode bit 1

    // Checks 47 and 68 write their variables to explain a refusal, so an accepted text leaves both
    // missing. The refusing side is tested with the vocabularies below.
    EXPECT_EQ(run.checkString(0, 47, L"origin"), 1);
    EXPECT_EQ(run.variable(L"checkstringex47list"), L"missing");
    EXPECT_EQ(run.checkString(0, 68, L"description"), 1);
    EXPECT_EQ(run.variable(L"checkstringex68name"), L"missing");
}

TEST(StringCheckNumbers, MissingTextsAnswerAsTheirRowsSay)
{
    RuleRun run;
    // With neither a text nor a list there is nothing to check. That is an error of the call: it
    // sets a code and a message in the status, and the answer is still 1, so the answer alone
    // doesn't reveal it.
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 7, nullptr, nullptr), 1);
    EXPECT_EQ(run.code(), 2006051203u);
    EXPECT_NE(run.error().find(L"checkStringExRP(): string and auxptr are both nullptr"), std::wstring::npos);
    // Without this the code from the call above would still be set, and the final comparison with
    // 0 could not speak for the calls that follow.
    run.interpreter.getStatus().clear();

    // An empty list is enough to make a null text legal, because only both pointers being null is
    // an error. Check 68 then answers 1, as it has no wrongly cased name to object to, and the
    // others answer 0.
    StringArrayStore list;
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 68, nullptr, &list), 1);
    for (int32_t number : {5, 36, 40, 61, 3, 11, 34})
        EXPECT_EQ(checkStringExRP(run.interpreter, 0, number, nullptr, &list), 0) << number;
    EXPECT_EQ(run.code(), 0u);
}

TEST(StringCheckNumbers, CommentHyphenPairsSkipTheOpeningAndServerSideIncludes)
{
    // The text is a comment without its angle brackets. In "!-- a -- b --" the opening and closing
    // hyphens don't count, which leaves the pair between a and b. A text starting with
    // "!--#include" is let through whatever its hyphens. Four hyphens in a row still answer 1, not
    // 2.
    const Case cases[] = {
        {0, 5, L"!-- a -- b --", 1},
        {0, 5, L"!-- a - b --", 0},
        {0, 5, L"  !-- plain --  ", 0},  // the closing "--" is removed
        {0, 5, L"!--#include virtual=\"a--b\" --", 0},
        {0, 5, L"a ---- b", 1},
    };
    RuleRun run;
    expectStringChecks(run, cases);
}

TEST(StringCheckNumbers, StyleAttributeDeclarationsAnswerZeroUntilCssParsesThem)
{
    RuleRun run;
    EXPECT_EQ(run.checkString(0, 28, L"color: red"), 0);
}

TEST(StringCheckVocabularies, LanguageCodesWithHints)
{
    RuleRun run;
    // The first subtag has to be a listed code, or x or i with something after it, so "x-" fails.
    // Later subtags are tested for form only: "en-abcdefgh" has eight letters and passes, nine
    // fail. Mode bit 2 accepts an empty text. Check 77 takes the two-letter codes alone and
    // refuses the withdrawn "iw", which check 3 accepts.
    const Case cases[] = {
        {0, 3, L"en-US", 1},
        {0, 3, L"x-klingon", 1},
        {0, 3, L"i-navajo", 1},
        {0, 3, L"EN", 1},
        {0, 3, L"en-", 0},
        {0, 3, L"english", 0},
        {0, 3, L"x-", 0},
        {0, 3, L"", 0},
        {2, 3, L"", 1},
        {0, 3, L"zzj", 1},
        {0, 3, L"sh", 1},
        {0, 3, L"iw", 1},
        {0, 3, L"ast-ES", 1},
        {0, 3, L"e", 0},
        {0, 3, L"engl-US", 0},
        {0, 77, L"en", 1},
        {0, 77, L"iw", 0},
        {0, 77, L"eng", 0},
        // The later subtags: one to eight letters and digits each.
        {0, 3, L"zh-Hant-TW", 1},
        {0, 3, L"de-CH-1996", 1},
        {0, 3, L"es-419", 1},
        {0, 3, L"en-a-bbb-x-a1b2c3d4", 1},
        {0, 3, L"en-abcdefgh", 1},
        {0, 3, L"en-abcdefghi", 0},
        {0, 3, L"en--GB", 0},
        {0, 3, L"en-GB ", 0},
        {0, 3, L"en-GB_x", 0},
        {0, 3, L"en-GB-", 0},
    };
    expectStringChecks(run, cases);

    struct Hint {
        const wchar_t *text;
        const wchar_t *hint;
    };
    // A hint comes with a refusal, so each text must fail check 3. Plain "iw" passes; the trailing
    // hyphen in "iw-" spoils the form while leaving the code recognizable.
    const Hint hints[] = {
        {L"US-en", L"Should this be \"en-US\" instead?"},
        {L"jp-JP", L"Should this be \"ja\" for Japanese?"},
        {L"iw-", L"Note: The language code \"iw\" for Hebrew was deprecated in 1989; use \"he\" instead."},
        {L"mo-", L"Note: The language code \"mo\" for Moldovan is deprecated; use \"ro\" for Romanian instead."},
        {L"SH-", L"Note: The language code \"sh\" for Serbo-Croatian is deprecated; use \"sr\" for Serbian, "
                 L"\"hr\" for Croatian, or \"bs\" for Bosnian instead."},
        {L"en US", L"Note that whitespace is not allowed in the language code. Examples of valid language codes: "
                   L"\"en\" (English), \"en-US\" (U.S. version of English), \"fr\" (French), \"i-navajo\", and "
                   L"\"x-klingon\"."},
    };
    // All hints go through one run and are compared whole, which shows that each call replaces the
    // variable's text rather than adding to it.
    for (const Hint &h : hints) {
        EXPECT_EQ(run.checkString(1, 3, h.text), 0) << h.text;
        EXPECT_EQ(run.variable(L"checkstringex3append"), std::wstring(L"string:") + h.hint) << h.text;
    }
}

TEST(StringCheckVocabularies, EveryLanguageCodePasses)
{
    RuleRun run;
    size_t count = 0;
    // The list ends with an empty string, which the count leaves out. The comparisons after the
    // loop then tie the constant and size() to the entries really present, so adding a code means
    // keeping all three in step.
    for (; *languageCodes[count] != 0; ++count)
        ASSERT_EQ(run.checkString(0, 3, languageCodes[count]), 1) << languageCodes[count];
    EXPECT_EQ(count, languageCodeCount);
    EXPECT_EQ(languageCodes.size(), languageCodeCount);
    size_t two = 0;
    for (; *twoLetterLanguageCodes[two] != 0; ++two)
        ASSERT_EQ(run.checkString(0, 77, twoLetterLanguageCodes[two]), 1) << twoLetterLanguageCodes[two];
    EXPECT_EQ(two, twoLetterLanguageCodeCount);
    EXPECT_EQ(twoLetterLanguageCodes.size(), twoLetterLanguageCodeCount);
    // Pins the first four entries and their order: en, es, fr, de.
    EXPECT_EQ(std::wstring(languageCodes[0]) + languageCodes[1] + languageCodes[2] + languageCodes[3], L"enesfrde");
    // Withdrawn codes are still accepted by the general check but not by the two-letter one, so
    // they must not be moved into the two-letter list.
    for (const wchar_t *withdrawn : {L"bh", L"in", L"iw", L"ji", L"jw", L"mo"}) {
        EXPECT_EQ(run.checkString(0, 3, withdrawn), 1) << withdrawn;
        EXPECT_EQ(run.checkString(0, 77, withdrawn), 0) << withdrawn;
    }
}

TEST(StringCheckVocabularies, AriaRoleNumbers)
{
    RuleRun run;
    const Case cases[] = {
        {0, 34, L"table", 66},
        {0, 34, L"alert", 1},
        {0, 34, L"TIME", 83},
        {0, 34, L"doc-toc", 239},
        {0, 34, L"doc-abstract", 201},
        {0, 34, L"graphics-symbol", 303},
        // image is img's other name and gets img's number.
        {0, 34, L"image", 21},
        {3, 34, L"foo", 0},
        {0, 34, L"", 0},
    };
    expectStringChecks(run, cases);
    // A role's number is its position in the list plus one, so inserting a role in the middle
    // renumbers those after it. The name image is skipped because it answers 21, the number of
    // img, and not its own position.
    for (size_t i = 0; i < ariaRoleCount; ++i) {
        if (std::wstring(ariaRoleList[i]) != L"image") {
            ASSERT_EQ(run.checkString(0, 34, ariaRoleList[i]), static_cast<int64_t>(i + 1)) << ariaRoleList[i];
        }
    }
    // The doc roles count from 201 and the graphics roles from 301, so doc-toc with 239 stands at
    // index 38.
    for (size_t i = 0; i < ariaDocRoleCount; ++i)
        ASSERT_EQ(run.checkString(0, 34, ariaDocRoleList[i]), static_cast<int64_t>(201 + i)) << ariaDocRoleList[i];
    for (size_t i = 0; i < ariaGraphicsRoleCount; ++i)
        ASSERT_EQ(run.checkString(0, 34, ariaGraphicsRoleList[i]), static_cast<int64_t>(301 + i));
    // Without an engine no compatibility note is counted.
    EXPECT_EQ(run.checkString(2, 34, L"generic"), 76);
    EXPECT_EQ(run.variable(L"wai_aria_role_12_compat_msgcount_generic"), L"missing");
}

TEST(StringCheckVocabularies, InputTypeNumbers)
{
    RuleRun run;
    EXPECT_EQ(run.checkString(0, 27, L"Email"), 15);
    EXPECT_EQ(run.checkString(0, 27, L"foo"), 0);
    // Mode bit 2 gives an unknown type the number of the fourth name instead of 0. A known name
    // keeps its own number, as image does in the next call.
    EXPECT_EQ(run.checkString(2, 27, L"foo"), 4);
    EXPECT_EQ(run.checkString(2, 27, L"image"), 1);
    for (size_t i = 0; i < inputTypeCount; ++i)
        EXPECT_EQ(run.checkString(0, 27, inputTypeNames[i]), static_cast<int64_t>(i + 1)) << inputTypeNames[i];
}

TEST(StringCheckVocabularies, ListChecksAcceptEveryEntry)
{
    struct ListCase {
        int32_t number;
        const wchar_t *const *list;
    };
    // Several lists can feed one check, as with 112 and 64. The referrer policies are entered at
    // their second entry, so the first is not tested here.
    const ListCase lists[] = {
        {52, httpEquivNames},
        {71, textMetaNames},
        {72, urlMetaNames},
        {73, xUaCompatibleValues},
        {100, listedFormElements},
        {111, itsAttributeNames},
        {112, htmxCoreAttributeList},
        {112, htmxAdditionalAttributeList},
        {47, referrerPolicyTokens + 1},
        {64, robotsAgentNames},
        {64, otherRobotsNames},
    };
    RuleRun run;
    for (const ListCase &l : lists) {
        // Stops at a null pointer or at an empty string, so lists with either ending can share the
        // loop.
        for (const wchar_t *const *entry = l.list; *entry != nullptr && **entry != 0; ++entry)
            EXPECT_EQ(run.checkString(0, l.number, *entry), 1) << l.number << " " << *entry;
    }
    for (size_t i = 0; i < scriptGlobalList.size(); ++i)
        EXPECT_EQ(run.checkString(0, 110, scriptGlobalList[i]), 1) << scriptGlobalList[i];
    // Check 68 refuses a listed name only when its case is wrong, and then leaves the listed
    // spelling in the variable. Each entry needs at least one lower-case letter, or its upper-case
    // copy would be the same name and pass.
    for (const wchar_t *const *entry = caseSensitiveMetaNames; *entry != nullptr; ++entry) {
        EXPECT_EQ(run.checkString(0, 68, *entry), 1) << *entry;
        StrStore upper(*entry);
        upper.toUpperCase();
        EXPECT_EQ(run.checkString(0, 68, upper.getString()), 0) << *entry;
        EXPECT_EQ(run.variable(L"checkstringex68name"), std::wstring(L"string:") + *entry);
    }
}

TEST(StringCheckVocabularies, VocabularyChecksAnswerAsTheirRowsSay)
{
    RuleRun run;
    // Some answers carry a value. Check 26 gives the colour as a number, doubling the digits of
    // "#abc" to 0xAABBCC, and uses -1 for failure because 0 is black. Check 81 answers 1 in mode 0
    // but the number of the image type in mode 1, and check 84 gives jpg and jfif the same 4.
    // Check 68 accepts "unlisted-Name" because it judges only names it knows.
    const Case cases[] = {
        {0, 1, L"utf-8", 1},
        {0, 1, L"utf8", 0},
        {0, 32, L"ISO-8859-1", 1},
        {0, 32, L"<?php echo $c ?>", 0},  // no engine, no marker
        {0, 26, L"red", 0xFF0000},
        {0, 26, L"#abc", 0xAABBCC},
        {0, 26, L"  ##102030", 0x102030},
        {0, 26, L"#12345", -1},
        {0, 26, L"nocolor", -1},
        {0, 28, L"color", 0},
        {0, 43, L"text/html; charset=utf-8", 1},
        {0, 43, L"TEXT/HTML;Charset=x", 1},
        {0, 43, L"text/html; charset=", 0},
        {0, 43, L"text/html", 0},
        {0, 47, L"Origin", 1},
        {0, 47, L"unsafe", 0},
        {0, 50, L"description", 1},
        {0, 50, L"sailthru.title", 0},  // the extra names need an engine
        {0, 50, L"nosuchname", 0},
        {0, 51, L"cache", 1},
        {0, 51, L"bot-x", 1},
        {0, 51, L"index", 0},
        {0, 52, L"Refresh", 1},
        {0, 52, L"expires", 0},
        {0, 64, L"Googlebot", 1},
        {0, 64, L"googlebot-news", 1},
        {0, 64, L"googlebots", 0},
        {0, 64, L"slurp", 1},
        {1, 64, L"slurp", 0},
        {1, 64, L"adsbot-google", 1},
        {0, 68, L"Application-Name", 0},
        {0, 68, L"unlisted-Name", 1},
        {0, 72, L"twitter:app:url:iphone", 1},
        {0, 72, L"twitter:app:name", 0},
        {0, 73, L"ie=edge", 1},
        {0, 73, L"IE=6", 0},
        {0, 76, L"preload", 1},
        {0, 76, L"icon", 0},
        {0, 80, L"audio/ogg", 1},
        {0, 80, L"application/x-shockwave-flash", 1},
        {0, 80, L"audio/", 0},
        {0, 81, L"image/png", 1},
        {1, 81, L"image/png", 2},
        {1, 81, L"image/webp", 5},
        {0, 81, L"image/", 0},
        {0, 81, L"video/mp4", 0},
        {0, 82, L"video/mp4; codecs=\"avc1\"", 1},
        {0, 82, L"audio/mp4", 0},
        {0, 83, L"text/javascript", 1},
        {0, 83, L"", 0},
        {1, 83, L"  ", 1},
        {1, 83, L"text/plain", 0},
        {0, 84, L"JPG", 4},
        {0, 84, L"jfif", 4},
        {0, 84, L"ico", 9},
        {0, 84, L"avif", 10},
        {0, 84, L"tiff", 0},
        {0, 84, L"photo.jpg", 0},
        {0, 86, L"a <b>c</b>", 0},  // no engine, no configuration
        {0, 100, L"KEYGEN", 1},
        {0, 100, L"form", 0},
        {0, 103, L"iframe", 1},
        {0, 103, L"div", 0},
        {0, 104, L"model", 1},
        {0, 104, L"img", 0},
        {0, 110, L"submit", 1},
        {0, 110, L"Submit", 0},  // case-sensitive
        {0, 111, L"its-term", 1},
        {0, 111, L"term", 0},
        {0, 112, L"hx-on:click", 1},
        {0, 112, L"HX-GET", 1},
        {0, 112, L"data-hx-get", 0},
        {0, 112, L"hx-nothing", 0},
    };
    expectStringChecks(run, cases);
    // An empty text is refused too, and a refusal leaves the eight accepted tokens as one phrase
    // ready to be put into a message.
    EXPECT_EQ(run.checkString(0, 47, L""), 0);
    EXPECT_EQ(run.variable(L"checkstringex47list"),
              L"string:\"no-referrer\", \"no-referrer-when-downgrade\", \"same-origin\", \"origin\", "
              L"\"strict-origin\", \"origin-when-cross-origin\", \"strict-origin-when-cross-origin\", or "
              L"\"unsafe-url\"");
    EXPECT_EQ(run.checkString(0, 68, L"Application-Name"), 0);
    EXPECT_EQ(run.variable(L"checkstringex68name"), L"string:application-name");
}

}  // namespace
