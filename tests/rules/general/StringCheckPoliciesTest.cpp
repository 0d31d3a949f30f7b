// The numbers of checkStringEx for policies, meta contents, colours, patterns and typefaces
// without an engine: answers, details and message types, and what stays unwritten.
#include <gtest/gtest.h>

#include <string>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "rules/general/StringChecks.h"
#include "rules/general/Typefaces.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

// One call with the variables expected after it. The text "missing" means the variable must not
// exist, which is a stricter demand than null, where nothing is compared.
struct Case {
    int32_t mode;
    int32_t number;
    const wchar_t *text;
    int64_t answer;
    const wchar_t *details;  // the details variable afterwards, as "type:text"; null: not checked
    const wchar_t *msgtype;  // null: not checked
};

// Builds the name a check stores its result under: 67 and "details" give checkstringex67details.
std::wstring detailsName(int32_t number, const wchar_t *suffix)
{
    return L"checkstringex" + std::to_wstring(number) + suffix;
}

// Runs each row through checkStringExRP and then compares the variables that the row names. The
// count is passed along because the array arrives as a bare pointer.
void runCases(const Case *cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Case &c = cases[i];
        // Each row gets a run of its own. Variables outlive a call, so in a shared run the details
        // of a refused row would still stand when a later row expects them missing.
        RuleRun run;
        StrStore value(c.text);
        EXPECT_EQ(checkStringExRP(run.interpreter, c.mode, c.number, &value), c.answer) << c.number << " " << c.text;
        if (c.details != nullptr) {
            EXPECT_EQ(run.variable(detailsName(c.number, L"details").c_str()), c.details) << c.number << " " << c.text;
        }
        if (c.msgtype != nullptr) {
            EXPECT_EQ(run.variable(detailsName(c.number, L"msgtype").c_str()), c.msgtype) << c.number << " " << c.text;
        }
    }
}

TEST(StringCheckContents, ViewportContentsAnswerWithTheirProblems)
{
    // Message type 8 goes with an unknown, obsolete or repeated property, 16 with a bad value or
    // scales that contradict each other. White space after a comma is skipped, but around the
    // equals sign it becomes part of the name or value and spoils it. Scales are compared even
    // when initial-scale is absent: maximum-scale=0.5 and minimum-scale=2 are each refused alone.
    // With 0.5, 2 and 1 for initial, minimum and maximum, 0.5 is below 2 and 2 is above 1, so two
    // problems are joined by a semicolon.
    const Case cases[] = {
        {0, 67, L"width=device-width, initial-scale=1", 1, L"missing", L"missing"},
        {0, 67, L"width=600,height=device-height,user-scalable=yes,viewport-fit=cover,shrink-to-fit=no", 1, L"missing",
         nullptr},
        {0, 67, L"interactive-widget=overlays-content, minimum-scale=0.5, maximum-scale=10.0", 1, L"missing", nullptr},
        {0, 67, L"initial-scale=20", 0, L"string:bad value for \"initial-scale\" (minimum is 0.1 and maximum is 10.0)",
         L"integer:16"},
        {0, 67, L"initial-scale=0.05", 0,
         L"string:bad value for \"initial-scale\" (minimum is 0.1 and maximum is 10.0)", L"integer:16"},
        {0, 67, L"initial-scale=1.2.3", 0,
         L"string:bad value for \"initial-scale\" (minimum is 0.1 and maximum is 10.0)", nullptr},
        {0, 67, L"colour=blue", 0, L"string:unrecognized property \"colour\"", L"integer:8"},
        {0, 67, L"width =device-width", 0,
         L"string:unrecognized property \"width \" (Note: do not use spaces around '=')", L"integer:8"},
        {0, 67, L"width= device-width", 0, L"string:bad value for \"width\" (Note: do not use spaces around '=')",
         L"integer:16"},
        {0, 67, L"Width=device-width", 0, L"string:unrecognized property \"Width\"", nullptr},
        {0, 67, L"width=Device-Width", 0, L"string:bad value for \"width\"", nullptr},
        {0, 67, L"height=-1", 0, L"string:bad value for \"height\"", nullptr},
        {0, 67, L"user-scalable=false", 0,
         L"string:bad value for \"user-scalable\" (should be '0', '1', 'yes' or 'no')", nullptr},
        {0, 67, L"shrink-to-fit=yes", 0, L"string:bad value for \"shrink-to-fit\" (should be 'no')", nullptr},
        {0, 67, L"viewport-fit=contain", 1, L"missing", nullptr},
        {0, 67, L"viewport-fit=fill", 0,
         L"string:bad value for \"viewport-fit\" (should be 'auto', 'contain' or 'cover')", nullptr},
        {0, 67, L"interactive-widget=x", 0,
         L"string:bad value for \"interactive-widget\" (should be 'resizes-visual', 'resizes-content', or "
         L"'overlays-content')",
         nullptr},
        {0, 67, L"minimal-ui", 0,
         L"string:obsolete property \"minimal-ui\" used (supported by Safari in iOS 7.1 but removed in iOS 8)",
         L"integer:8"},
        {0, 67, L"minimal-ui=1", 0, L"string:obsolete property \"minimal-ui\" must not have a value", L"integer:16"},
        {0, 67, L"maximum-scale=0.5", 0, L"string:initial-scale is greater than maximum-scale", L"integer:16"},
        {0, 67, L"minimum-scale=2", 0, L"string:initial-scale is less than minimum-scale", L"integer:16"},
        {0, 67, L"initial-scale=0.5, minimum-scale=2, maximum-scale=1", 0,
         L"string:initial-scale is less than minimum-scale; minimum-scale is greater than maximum-scale", nullptr},
        {0, 67, L"width=1, width=2", 0, L"string:the \"width\" property was used more than once", L"integer:8"},
        {0, 67, L"", 1, L"missing", nullptr},
        {0, 70, L"telephone=no", 1, L"missing", nullptr},
        {0, 70, L"telephone=yes", 1, L"missing", nullptr},
        {0, 70, L"telephone = no", 0,
         L"string:unrecognized property \"telephone \" (Note: do not use spaces around '=')", L"missing"},
        {0, 70, L"telephone= no", 0,
         L"string:bad value for \"telephone\" (should be 'yes' or 'no') (Note: do not use spaces around '=')", nullptr},
        // A list is read as viewport contents are: each property on its own.
        {0, 70, L"telephone=no, address=no", 1, L"missing", nullptr},
        {0, 70, L"telephone=no; address=no", 1, L"missing", nullptr},
        {0, 70, L"telephone=no, date=no, address=no, email=no", 1, L"missing", nullptr},
        {0, 70, L"telephone=no,", 1, L"missing", nullptr},
        {0, 70, L"telephone=maybe, email=no", 0, L"string:bad value for \"telephone\" (should be 'yes' or 'no')",
         nullptr},
        {0, 70, L"telephone=no, telephone=yes", 0, L"string:the \"telephone\" property was used more than once",
         nullptr},
        // The other switches take the same two values; names stay case-sensitive.
        {0, 70, L"email=off", 0, L"string:bad value for \"email\" (should be 'yes' or 'no')", nullptr},
        {0, 70, L"Address=no", 0, L"string:unrecognized property \"Address\"", nullptr},
        {0, 70, L"phone=no", 0, L"string:unrecognized property \"phone\"", nullptr},
    };
    runCases(cases, std::size(cases));

    // A null text is not the same as an empty one: check 67 accepts the empty text in the table
    // but refuses null, with a reason in the details. The empty list is passed because a call with
    // both pointers null is an error. Both checks can share this run, since their variable names
    // contain the check number.
    RuleRun run;
    StringArrayStore list;
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 67, nullptr, &list), 0);
    EXPECT_EQ(run.variable(L"checkstringex67details"), L"string:string is nullptr");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 70, nullptr, &list), 0);
    EXPECT_EQ(run.variable(L"checkstringex70details"), L"string:string is nullptr");
    // No engine: no AMP viewport mark.
    StrStore amp(L"width=device-width");
    // Mode 1 changes nothing in the answer; the text is still checked and passes.
    EXPECT_EQ(checkStringExRP(run.interpreter, 1, 67, &amp), 1);
    EXPECT_EQ(run.variable(L"ampstuff"), L"missing");
}

// The wording of a refusal belongs to the policy checkers, so only its shape is tested: a text and
// a message type stored together in the details variable.
TEST(StringCheckContents, PoliciesMoveTheCheckersResultIntoTheirDetails)
{
    struct Policy {
        int32_t mode;
        int32_t number;
        const wchar_t *text;
        int64_t answer;
    };
    // The same policy with frame-ancestors is refused by check 45 and accepted by check 46, so the
    // two numbers can't be swapped. Repeating 'unsafe-inline' is enough for a refusal, and so is
    // an empty text in check 45. Checks 49 and 88 read different notations: "camera 'none'" with
    // semicolons for the first, "camera=()" with commas for the second.
    const Policy policies[] = {
        {0, 45, L"default-src 'self'; img-src https://example.com", 1},
        {0, 45, L"default-src 'self'; frame-ancestors 'none'", 0},  // not in a meta element
        {0, 46, L"default-src 'self'; frame-ancestors 'none'", 1},
        {0, 45, L"", 0},
        {0, 46, L"script-src 'unsafe-inline' 'unsafe-inline'", 0},
        {0, 49, L"camera 'none'; geolocation 'self' https://example.com", 1},
        {0, 49, L"camera 'nonne'", 0},
        {1, 88, L"camera=(), geolocation=(self \"https://example.com\")", 1},
        {1, 88, L"camera=none", 0},
    };
    for (const Policy &p : policies) {
        // A new run for each policy, so that a null pointer from find proves that this very call
        // left no details. The pointer leads into the run's own variables and must not be used
        // after the loop body ends.
        RuleRun run;
        StrStore value(p.text);
        EXPECT_EQ(checkStringExRP(run.interpreter, p.mode, p.number, &value), p.answer) << p.number << " " << p.text;
        SymbolValueEntry *details = run.interpreter.getVariables().find(detailsName(p.number, L"details").c_str());
        // An accepted policy creates no details variable at all, not even an empty one, so there
        // is nothing further to look into.
        if (p.answer == 1) {
            EXPECT_EQ(details, nullptr) << p.text;
            continue;
        }
        // An ASSERT leaves the test here, before the lines below would follow a null pointer. The
        // same holds for the text and type a little further on.
        ASSERT_NE(details, nullptr) << p.text;
        // The details are a structure with named elements, unlike the plain string that check 67
        // leaves. The 12 is the length of the key, and "checkmsgtext" and "checkmsgtype" both have
        // twelve characters.
        const VarStore *text = details->value.findElementByKeyText(L"checkmsgtext", 12);
        const VarStore *type = details->value.findElementByKeyText(L"checkmsgtype", 12);
        ASSERT_TRUE(text != nullptr && type != nullptr) << p.text;
        EXPECT_NE(text->getStringIfString(), nullptr);
        int64_t kind = 0;
        EXPECT_TRUE(getIntInto(*type, kind));
        // The same two message types that the viewport check uses.
        EXPECT_TRUE(kind == 8 || kind == 16) << kind;
    }
    RuleRun run;
    StringArrayStore list;
    // A null text with a list present answers 0 in all four policy checks.
    for (int32_t number : {45, 46, 49, 88})
        EXPECT_EQ(checkStringExRP(run.interpreter, 0, number, nullptr, &list), 0);
}

TEST(StringCheckContents, ColoursPatternsAndTimestamps)
{
    // In check 69 the mode bits name the accepted forms and can be combined. Bit 2 takes six hex
    // digits only, bit 8 takes three or six but not four, and 0x10 takes colour names without
    // regard to case. "bleu" fails with all three set, so it matches none of them. Check 79 knows
    // the calendar: February 29 passes in the leap year 2024, February 30 does not.
    const Case cases[] = {
        {2, 69, L"#a0B1c2", 1, nullptr, nullptr},
        {2, 69, L"#abc", 0, nullptr, nullptr},
        {8, 69, L"#abc", 1, nullptr, nullptr},
        {8, 69, L"#a0b1c2", 1, nullptr, nullptr},
        {8, 69, L"#abcd", 0, nullptr, nullptr},
        {8, 69, L"abc", 0, nullptr, nullptr},
        {0x10, 69, L"RebeccaPurple", 1, nullptr, nullptr},
        {0x10, 69, L"#abc", 0, nullptr, nullptr},
        {2 | 8 | 0x10, 69, L"bleu", 0, nullptr, nullptr},
        // The CSS forms and the server-code form need an engine.
        {4 | 0x20 | 1, 69, L"rgb(1,2,3)", 0, nullptr, nullptr},
        {0, 74, L"^[a-z]+(-[a-z]+)*$", 1, L"missing", nullptr},
        {0, 74, L"", 1, L"missing", nullptr},
        {0, 79, L"2024-02-29", 1, L"missing", nullptr},
        {0, 79, L"2024-02-29T10:30:00Z", 1, L"missing", nullptr},
        {0, 79, L"2024-02-30", 0, nullptr, nullptr},
        {0, 79, L"yesterday", 0, nullptr, nullptr},
        {0, 87, L"light dark", 0, nullptr, nullptr},  // no engine: nothing checks CSS values
    };
    runCases(cases, std::size(cases));

    RuleRun run;
    // Four different mistakes: a group left open, a range running backwards, a repeat whose
    // minimum 2 exceeds its maximum 1, and a repeat with nothing before it.
    for (const wchar_t *bad : {L"(a", L"[z-a]", L"a{2,1}", L"*a"}) {
        StrStore pattern(bad);
        EXPECT_EQ(checkStringExRP(run.interpreter, 0, 74, &pattern), 0) << bad;
        std::wstring details = run.variable(L"checkstringex74details");
        EXPECT_EQ(details.rfind(L"string:", 0), 0u) << details;
        // The prefix "string:" is seven characters long, so anything longer means the message
        // itself is not empty.
        EXPECT_GT(details.size(), 7u) << bad;
    }
    // A pattern nested far too deep is refused, not compiled on the stack.
    std::wstring deep(100000, L'(');
    // The closing parentheses match the opening ones in number, so the refusal comes from the
    // depth of nesting and not from an open group.
    deep += std::wstring(100000, L')');
    StrStore hostile(deep.c_str());
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 74, &hostile), 0);
    StringArrayStore list;
    // A null pattern is refused with an empty message, which also replaces the text left by the
    // patterns above. Check 79 differs and writes the word nullptr for a null date.
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 74, nullptr, &list), 0);
    EXPECT_EQ(run.variable(L"checkstringex74details"), L"string:");
    StrStore date(L"2024-13-01");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 79, &date), 0);
    EXPECT_NE(run.variable(L"checkstringex79details"), L"string:");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 79, nullptr, &list), 0);
    EXPECT_EQ(run.variable(L"checkstringex79details"), L"string:nullptr");
}

TEST(Typefaces, KnownNamesFamiliesAndStyleWords)
{
    struct Known {
        const wchar_t *name;
        uint32_t flags;
        bool known;
    };
    // With flags 0 a name may carry style words after a known typeface, so "Roboto Mono Bold" is
    // known through "Roboto Mono". With flag 1 the name has to be listed as it stands, and the
    // same text fails. Case doesn't matter in either mode. Style words don't help an unknown face,
    // and an empty name is never known.
    const Known known[] = {
        {L"Courier New", 0, true},       {L"cOuRiEr NeW", 1, true},        {L"Roboto Mono Bold", 0, true},
        {L"Roboto Mono Bold", 1, false}, {L"Arial Bold", 0, true},         {L"Georgia Italic", 0, true},
        {L"Wingdings", 1, true},         {L"-apple-system-body", 1, true}, {L"blinkmacsystemfont", 1, true},
        {L"Nosuchface", 0, false},       {L"Nosuchface Bold", 0, false},   {L"", 0, false},
    };
    for (const Known &k : known)
        EXPECT_EQ(isKnownTypeface(k.name, k.flags), k.known) << k.name << " " << k.flags;

    struct Strip {
        const wchar_t *name;
        const wchar_t *stripped;
    };
    // Each kind of style word is looked for once, at the end of the name and in a fixed order.
    // "Face Bold Italic" loses Italic and then Bold. In "Face Italic Regular" the turn of Italic
    // has passed by the time Regular is removed, so Italic stays. A word counts only with a space
    // before it, which keeps a face called just "Bold" from becoming an empty name.
    const Strip strips[] = {
        {L"Face Regular", L"Face"},
        {L"Face Bold Italic", L"Face"},
        {L"Face Bold Condensed", L"Face Bold"},                // the weight was looked for before " condensed"
        {L"Face Light Extra Condensed", L"Face Light Extra"},  // " condensed" is looked for first
        {L"Face ExtraBold", L"Face"},
        {L"Face Italic Regular", L"Face Italic"},
        {L"Bold", L"Bold"},
    };
    for (const Strip &s : strips) {
        // The function edits the string in place, so it needs a copy that can be written to.
        std::wstring name(s.name);
        stripTypefaceStyleWords(name);
        EXPECT_EQ(name, s.stripped) << s.name;
    }
    EXPECT_TRUE(isTypefaceInFamily(L"Consolas", TypefaceFamily::monospace));
    EXPECT_TRUE(isTypefaceInFamily(L"Zapf Dingbats", TypefaceFamily::fantasy));
    EXPECT_TRUE(isTypefaceInFamily(L"Georgia", TypefaceFamily::serif));
    EXPECT_FALSE(isTypefaceInFamily(L"Georgia", TypefaceFamily::sansSerif));
    // The name arrays end with a null pointer. Flag 1 requires each monospace name to be found as
    // written, without help from the removal of style words.
    for (const wchar_t *const *name = monospaceTypefaceNames; *name != nullptr; ++name)
        EXPECT_TRUE(isKnownTypeface(*name, 1)) << *name;
    for (const wchar_t *const *name = fantasyTypefaceNames; *name != nullptr; ++name)
        EXPECT_TRUE(isTypefaceInFamily(*name, TypefaceFamily::fantasy)) << *name;

    StringArrayStore names;
    // The names are added at the end to keep their order, since the notes are expected to start
    // with the first. The lower-case "consolas" must come out as "Consolas", which shows that the
    // notes use a spelling of their own and not the caller's.
    for (const wchar_t *name : {L"consolas", L"arial", L"Tahoma"})
        names.addString(name, StringArrayStore::addAtEnd);
    StrStore notes;
    getTypefaceNotes(notes, names);
    std::wstring text(notes.getString());
    EXPECT_EQ(text.rfind(L"Consolas is a monospace", 0), 0u);
    // Spans the end of one sentence and the start of the next, so it pins the single space between
    // notes.
    EXPECT_NE(text.find(L"systems. Tahoma was shipped"), std::wstring::npos) << text;
}

TEST(Typefaces, ChecksWithoutAnEngineOrConfigurationAnswerOne)
{
    RuleRun run;
    // Check 24 is the strict one: it refuses an unheard name, and mode 1 makes it refuse "Georgia
    // Italic" as well, just as flag 1 does for isKnownTypeface. Checks 19 and 20 have no
    // configuration to compare with here and accept even the unheard name.
    const Case cases[] = {
        {0, 24, L"Georgia Italic", 1, nullptr, nullptr}, {1, 24, L"Georgia Italic", 0, nullptr, nullptr},
        {0, 24, L"Unheard Of", 0, nullptr, nullptr},     {0, 19, L"Unheard Of", 1, nullptr, nullptr},
        {1, 20, L"Unheard Of", 1, nullptr, nullptr},     {0, 21, L"A, B, Arial, Georgia", 1, nullptr, nullptr},
        {0, 25, L"Comic Sans MS", 1, nullptr, nullptr},
    };
    runCases(cases, std::size(cases));
    EXPECT_EQ(run.variable(L"checkstringex21recgenlast"), L"missing");
}

}  // namespace
