// checkString's bit tests and mailto address lists, the conversions, and the four built-ins
// as rule programs call them.
#include <gtest/gtest.h>

#include <string>

#include "core/StrStore.h"
#include "rules/general/StringChecks.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

// One row: a mask that may select several tests at once, the text, and the expected answer of
// checkString.
struct BitCase {
    int32_t bits;
    const wchar_t *text;
    int64_t answer;
};

// The interpreter comes from the caller because the checks leave variables in it, which the tests
// read afterwards through the same RuleRun.
int64_t bitsOf(RuleRun &run, int32_t bits, const wchar_t *text)
{
    return checkString(run.interpreter, bits, StrStore(text));
}

TEST(StringCheckBits, EachBitRunsItsTest)
{
    // Bit 1 finds leading and bit 2 trailing white space. Most rows set one bit; the combined ones
    // show how tests interact. With 4 | 2, "readme.txt " fails the domain test but ends in a
    // space, so the answer is 1. With 0x100000 | 1, " x" starts with a space, yet the answer is 0
    // because the zero test returns first. Bit 0x80 wants white space next to the #, 0x100 wants a
    // name behind a leading #, and 0x1000 finds a percent sign without two hex digits.
    const BitCase cases[] = {
        {3, L" a", 1},
        {3, L"a", 0},
        {2, L"a\t", 1},
        {0x8000, L" a ", 0},  // selects no test
        {0x400, L" a ", 0},
        {4, L"www.example.com/", 1},
        {4, L"index.html", 0},
        {4 | 1, L"index.HTML ", 0},  // returns at once
        {4, L"readme.txt", 0},
        {4 | 2, L"readme.txt ", 1},  // goes on to the other bits
        {4, L"example.", 0},
        {4, L"nodot", 0},
        {4, L"example.de", 1},
        {4, L"example&#46;org", 1},
        {4, L"example%2Enet", 1},
        {8, L"a1-b", 1},  // HTML5 rules without an engine: any run without white space
        {8, L"1a", 1},
        {8, L"a b", 0},
        {8 | 0x200000, L"a b ", 1},
        {8 | 0x200000, L" a", 0},
        {8, L"", 0},
        {0x10, L"abc", 1},
        {0x10, L"1bc", 0},
        {0x20, L"!PHP!", 0},  // the server-code options are off without a configuration
        {0x40, L"page.html# ", 1},
        {0x40, L"#a#", 0},
        {0x80, L"a #b", 1},
        {0x80, L"a# b", 1},
        {0x80, L"a#b", 0},
        {0x100, L" #top ", 1},
        {0x100, L"#", 0},
        {0x100, L" # ", 0},
        {0x100, L"a#b", 0},
        {0x800, L"a b", 1},
        {0x800, L"a\tb", 0},
        {0x1000, L"a%2Fb", 0},
        {0x1000, L"100%", 1},
        {0x1000, L"a%zz", 1},
        {0x2000, L"C:\\dir\\file.txt", 1},
        {0x2000, L"c:\\a:b", 0},
        {0x2000, L"dir\\a.b.c", 0},
        {0x2000, L"Dir", 0},
        {0x2000 | 1, L"UPPER", 0},  // replaces the answer of bit 1
        {0x4000, L"file_1.txt", 1},
        {0x4000, L"file.tar.gz", 0},
        {0x4000, L"File.txt", 0},
        {0x20000, L"  x", 1},
        {0x20000, L"  _x", 0},
        {0x20000, L"   ", 0},
        {0x40000, L"text/vbscript", 1},
        {0x40000, L"text/css", 0},
        {0x80000, L" \t", 0},
        {0x80000, L" x", 1},
        {0x100000, L" 0 ;", 1},
        {0x100000, L"000;", 1},
        {0x100000, L"1;", 0},
        {0x100000 | 1, L" x", 0},  // returns at once with its own answer
    };
    // All rows share one interpreter, so an answer must not depend on variables that an earlier
    // row left there.
    RuleRun run;
    for (const BitCase &c : cases)
        EXPECT_EQ(bitsOf(run, c.bits, c.text), c.answer) << std::hex << c.bits << " on \"" << c.text << "\"";
}

TEST(StringCheckBits, DomainLikeTextNamesItsExtension)
{
    // "missing" is how RuleRun shows a variable that does not exist. The rejected name leaves
    // none; the accepted one stores its last label, without the path and in the case in which it
    // was written.
    RuleRun run;
    EXPECT_EQ(bitsOf(run, 4, L"readme.txt"), 0);
    EXPECT_EQ(run.variable(L"checkstring4domain"), L"missing");
    EXPECT_EQ(bitsOf(run, 4, L"shop.example.COM/path"), 1);
    EXPECT_EQ(run.variable(L"checkstring4domain"), L"string:COM");
}

TEST(StringCheckBits, MailtoListsCheckEveryAddress)
{
    // 0x600 joins 0x200, which checks the addresses, with 0x400, which first takes off the scheme.
    // The part from the question mark on is not an address, and white space after a comma is
    // allowed.
    RuleRun run;
    EXPECT_EQ(bitsOf(run, 0x600, L"mailto:a@example.com, b@example.org?subject=hi"), 1)
        << run.variable(L"checkstring512details");
    EXPECT_EQ(run.variable(L"checkstring512detailsnumchecked"), L"missing");  // nothing written on success

    // An empty list fails with zero addresses checked and empty details. The index is -1 since
    // there is no question mark.
    EXPECT_EQ(bitsOf(run, 0x600, L"mailto:"), 0);
    EXPECT_EQ(run.variable(L"checkstring512detailsnumchecked"), L"integer:0");
    EXPECT_EQ(run.variable(L"checkstring512msgtype"), L"integer:16");
    EXPECT_EQ(run.variable(L"checkstring512details"), L"string:");
    EXPECT_EQ(run.variable(L"checkstring512detailsqmarkindex"), L"integer:-1");

    // The count includes the address that failed, so it is 2. The index 6 is counted within that
    // address: "nobody" has six characters, whereas in the whole text the question mark stands at
    // 27.
    EXPECT_EQ(bitsOf(run, 0x600, L"mailto:a@example.com,nobody?x"), 0);
    EXPECT_EQ(run.variable(L"checkstring512detailsnumchecked"), L"integer:2");
    EXPECT_EQ(run.variable(L"checkstring512msgtype"), L"integer:16");
    std::wstring details = run.variable(L"checkstring512details");
    EXPECT_NE(details.find(L"\"nobody\""), std::wstring::npos) << details;
    EXPECT_EQ(run.variable(L"checkstring512detailsqmarkindex"), L"integer:6");

    // Without bit 0x400 the scheme stays part of the first address.
    EXPECT_EQ(bitsOf(run, 0x200, L"a@example.com"), 1);
}

TEST(StringCheckBits, MailtoListsOfManyAddressesStayLinear)
{
    // The loop ends each address with a comma, and the last one is added without, which makes
    // 20001 addresses and no empty entry. No time is measured: work that grew with the square of
    // the length would show as a very slow run.
    std::wstring text = L"mailto:";
    for (int i = 0; i < 20000; i++)
        text += L"user" + std::to_wstring(i) + L"@example.com,";
    text += L"last@example.com";
    RuleRun run;
    EXPECT_EQ(bitsOf(run, 0x600, text.c_str()), 1);
    // The opposite shape: one bad address and then 200000 separators with nothing between them.
    // The answer is 0, and reaching it must not mean rescanning the rest at each comma.
    std::wstring commas(200000, L',');
    EXPECT_EQ(bitsOf(run, 0x600, (L"mailto:x" + commas).c_str()), 0);
}

// Used for both conversion functions, which read the selector differently: convertString takes it
// as a mask of bits, convertStringEx as a plain number. So 3 is two conversions in the first and
// one of its own in the second.
struct Conversion {
    int32_t selector;
    const wchar_t *text;
    const wchar_t *result;
};

// Selector 0 copies the text with its spaces. 0x21 joins 0x20 and 1, so both the entity and the
// percent escape are decoded: "a&amp;%41" gives "a&A". Selector 2 takes the first quoted argument
// of a linkpage call in any case and gives an empty text when the parenthesis, the closing quote
// or the name is not there. Selector 4 takes the charset value, and 0x18 leaves no white space at
// all.
TEST(StringConversions, BitsApplyInTheirOrder)
{
    // clang-format off
    const Conversion cases[] = {
        {0, L" a&amp;b ", L" a&amp;b "},
        {1, L"a&amp;b", L"a&b"},
        {0x10000, L"  word \t", L"word"},
        {0x20, L"a%20b+c", L"a b c"},
        {0x21, L"a&amp;%41", L"a&A"},
        {2, L"  LinkPage ( 'page.html', 2)", L"page.html"},
        {2, L"linkpage(\"x\")", L"x"},
        {2, L"linkpage('')", L""},
        {2, L"linkpage('open", L""},
        {2, L"linkpage no parenthesis 'x'", L""},
        {2, L"other('x')", L""},
        {4, L"text/html; charset=UTF-8", L"UTF-8"},
        {4, L"text/html", L""},
        {8, L"a \t\n b  c", L"a b c"},
        {0x10, L" a b ", L"ab"},
        {0x18, L"a \t b", L"ab"},
    };
    // clang-format on
    RuleRun run;
    for (const Conversion &c : cases) {
        // The result starts with other text, so a conversion that finds nothing but forgets to
        // clear it would fail the rows that expect an empty text.
        StrStore result(L"previous");
        convertString(result, c.selector, StrStore(c.text));
        EXPECT_EQ(std::wstring(result.getString()), c.result) << std::hex << c.selector << " " << c.text;
    }
}

TEST(StringConversions, NumberedConversions)
{
    const std::wstring long150(150, L'x');
    // Conversion 10 keeps 100 characters and adds three dots, so 150 become 103.
    const std::wstring cut = std::wstring(100, L'x') + L"...";
    // 99 letters, the two halves of the pair and "zz" make 103 units. A cut after 100 would keep
    // the first half alone, so the expected text stops after 99.
    std::wstring pair(99, L'y');
    pair += L"\xD83D\xDE00zz";  // a surrogate pair across the 100th character
    const std::wstring pairCut = std::wstring(99, L'y') + L"...";
    // Conversion 1 drops digits and 2 keeps them. Conversion 3 takes what follows the last dot of
    // the last path part, without query or fragment, so "dir.v2/file" has no extension, and
    // neither has a data: URL. Conversion 5 cuts at the first comma or question mark, 8 at the
    // question mark only. Conversion 6 trims and joins runs of white space, while 9 removes all of
    // it. An unknown number such as 77 copies the text unchanged, spaces included.
    const Conversion cases[] = {
        {1, L"a1 b\u00e9-\u00d7\u2020\u0180", L"ab\u00e9\u00d7\u0180"},
        {2, L"a1 b\u00e9-", L"a1b\u00e9"},
        {3, L" img/photo.JPG?x=1 ", L"JPG"},
        {3, L"data:image/png;base64,AAA.png", L""},
        {3, L"dir.v2/file", L""},
        {3, L"a/b.tar.gz#frag", L"gz"},
        {4, L"ALL", L", like style=\"clear: both\""},
        {4, L"Left", L", like style=\"clear: left\""},
        {4, L"both", L""},
        {5, L"a,b?c", L"a"},
        {5, L"a?b,c", L"a"},
        {8, L"a,b?c", L"a,b"},
        {6, L"  a \t b\n ", L"a b"},
        {7, L"  rel/x.html ", L"rel/x.html"},  // no engine, no document URL
        {9, L" a b\tc ", L"abc"},
        {10, L"  short  ", L"short"},
        {10, long150.c_str(), cut.c_str()},
        {10, pair.c_str(), pairCut.c_str()},
        {77, L" as is ", L" as is "},
    };
    RuleRun run;
    for (const Conversion &c : cases) {
        StrStore result;
        convertStringEx(run.interpreter, result, c.selector, StrStore(c.text));
        EXPECT_EQ(std::wstring(result.getString()), c.result) << c.selector << " " << c.text;
    }
}

TEST(StringCheckBuiltins, RuleProgramsCallTheChecksAndConversions)
{
    struct Program {
        const wchar_t *program;
        const wchar_t *expected;
    };
    // The answer is not always yes or no: number 7 counts the three words of ' a b c ', and 34
    // answers 66 for 'table'. Arguments may be expressions, so 'en-' + 'US' is joined before it is
    // checked.
    const Program programs[] = {
        {L"$r = checkStringEx(0, 34, 'table');", L"integer:66"},
        {L"$r = checkStringEx(0, 3, 'en-' + 'US');", L"integer:1"},
        {L"$m = 1; $r = checkStringEx($m, 3, 'US-en');", L"integer:0"},
        {L"$r = checkStringEx(0, 7, ' a b c ');", L"integer:3"},
        {L"$r = checkString(3, ' x');", L"integer:1"},
        {L"$r = convertString(1, 'a&amp;b');", L"string:a&b"},
        {L"$r = convertStringEx(5, 'a,b?c');", L"string:a"},
        {L"$r = convertStringEx(10, '  x  ');", L"string:x"},
    };
    for (const Program &p : programs) {
        RuleRun run;
        ASSERT_TRUE(run.run(p.program)) << p.program;
        EXPECT_EQ(run.code(), 0u) << p.program << " " << run.error();
        EXPECT_EQ(run.variable(L"r"), p.expected) << p.program;
    }
    // With 1 as the first argument, a failed language check also leaves a suggestion, here with
    // the two parts of 'US-en' swapped.
    RuleRun run;
    ASSERT_TRUE(run.run(L"$m = 1; $r = checkStringEx($m, 3, 'US-en');"));
    EXPECT_EQ(run.variable(L"checkstringex3append"), L"string:Should this be \"en-US\" instead?");
}

TEST(StringCheckBuiltins, ArgumentErrorsAnswerWithoutRunningTheCheck)
{
    // The programs lack a comma or an opening parenthesis, or pass an undefined variable as the
    // text.
    const wchar_t *const programs[] = {
        L"$r = checkStringEx(0 34, 'x');", L"$r = checkStringEx(0, 8, $nosuch);", L"$r = checkString(1 ' x');",
        L"$r = convertString 1, 'x');",    L"$r = convertStringEx(1, $nosuch);",
    };
    for (const wchar_t *program : programs) {
        RuleRun run;
        if (!run.run(program))
            continue;  // refused by the tokenizer: nothing ran either
        // A program that does run must report a code, and the variable looked up next must not
        // have been created.
        EXPECT_NE(run.code(), 0u) << program;
        EXPECT_EQ(run.variable(L"numemptywords"), L"missing") << program;
    }
}

}  // namespace
