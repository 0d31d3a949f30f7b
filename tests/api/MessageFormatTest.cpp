/*
 * These tests pin down how a MessageClass turns its type, location, categories and text into
 * output: wrapped console lines, key/value lines, and custom formats with percent placeholders in
 * plain or HTML form. makeMessage builds the message under test, while linesOf and format collect
 * the result as wide strings that can be compared whole. Tests that need numbering, a file name or
 * source lines bind the message to a MsgStore on a FakeEngine, whose fields stand for the current
 * job. The others pass a null store, which formatCustom accepts but writeText refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeEngine.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "rules/lang/VarStore.h"
#include "text/FileStore.h"

namespace {

// Copies each line into a wstring, so the result can be compared after the FileStore is gone.
std::vector<std::wstring> linesOf(const FileStore &out)
{
    std::vector<std::wstring> lines;
    for (int64_t i = 0; i < out.getLineCount(); i++)
        lines.push_back(out.getLine(i)->getString());
    return lines;
}

// A line, column or length of -1 stands for "not given"; the tests rely on this to see which parts
// of a location are left out. A null store makes a message bound to no engine.
std::unique_ptr<MessageClass> makeMessage(MsgStore *store, int32_t type, const wchar_t *text, int64_t line = -1,
                                          int64_t column = -1, int64_t length = -1)
{
    auto m = std::make_unique<MessageClass>(store);
    LocStore where(line, column);
    where.setLength(length);
    m->set(&where, 1, -1, type, text, 2008071000);
    return m;
}

// The output starts with old content, so a formatCustom that appended to it or left it untouched
// would fail the comparison, even where the expected result is empty.
std::wstring format(const MessageClass &m, const wchar_t *fmt, int32_t flags = 0)
{
    StrStore out(L"stale");
    m.formatCustom(out, fmt, flags);
    return out.getString();
}

TEST(MessageWrap, BreaksAtSpacesOrHardInsideWords)
{
    // A break uses up one blank. With width 7 the first row breaks at the blank just past the
    // window, so "aaa bbb" keeps its full seven characters. In "ab  cd" at width 3 the second
    // blank is used up and the first stays at the line's end. A tab counts as a blank, and an
    // empty text gives no lines at all.
    struct Row {
        const wchar_t *text;
        int64_t width;
        std::vector<std::wstring> lines;
    } rows[] = {
        {L"aaa bbb ccc", 7, {L"aaa bbb", L"ccc"}},
        {L"aaa bbb ccc", 3, {L"aaa", L"bbb", L"ccc"}},
        {L"abcdefghij", 4, {L"abcd", L"efgh", L"ij"}},
        {L"ab  cd", 3, {L"ab ", L"cd"}},
        {L"abc  defgh", 3, {L"abc", L"", L"def", L"gh"}},  // a window whose only blank comes first
        {L"one\ttwo", 5, {L"one", L"two"}},
        {L"short", 70, {L"short"}},
        {L"", 70, {}},
    };
    for (const Row &r : rows) {
        FileStore out;
        EXPECT_TRUE(MessageClass::wrapText(out, r.text, r.width));
        EXPECT_EQ(linesOf(out), r.lines) << r.text;
    }
    std::wstring word(100, L'x');
    FileStore out;
    MessageClass::wrapText(out, word.c_str(), 70);
    EXPECT_EQ(linesOf(out), (std::vector<std::wstring>{std::wstring(70, L'x'), std::wstring(30, L'x')}));
    // A width of 0 can hold nothing, so the call reports failure and leaves the output empty.
    FileStore none;
    EXPECT_FALSE(MessageClass::wrapText(none, L"text", 0));
    EXPECT_TRUE(none.isEmpty());
}

TEST(MessageConsoleText, HeadersCountByTypeAndRestartAfterReset)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    auto error = makeMessage(&store, 1, L"First error.", 12, 5, 3);
    auto warning = makeMessage(&store, 2, L"A warning.", 8);
    auto plain = makeMessage(&store, 4, L"A message.");
    auto error2 = makeMessage(&store, 1, L"Second.", 20);

    FileStore out;
    // Resetting the numbers writes nothing, so this mode accepts a null output. It comes first so
    // that the expected numbers start at 1.
    EXPECT_TRUE(error->writeText(nullptr, MessageClass::writeResetNumbers, 0, false, 0));
    EXPECT_TRUE(error->writeText(&out, 1, 70, false, 0));
    EXPECT_TRUE(warning->writeText(&out, 1, 70, false, 0));
    EXPECT_TRUE(plain->writeText(&out, 1, 70, false, 0));
    // The warning and the plain message in between have counts of their own, so this error is
    // number 2 and not number 4.
    EXPECT_TRUE(error2->writeText(&out, 1, 70, false, 0));
    EXPECT_EQ(linesOf(out), (std::vector<std::wstring>{L"", L"[QOR] Error number 1 in line 12:5:", L"First error.", L"",
                                                       L"[QOR] Warning number 1 in line 8:", L"A warning.", L"",
                                                       L"[QOR] Message number 1:", L"A message.", L"",
                                                       L"[QOR] Error number 2 in line 20:", L"Second."}));

    // The reset goes through one message and the new number shows in another, so the count is
    // shared between messages and not held in each.
    error->writeText(nullptr, MessageClass::writeResetNumbers, 0, false, 0);
    FileStore again;
    error2->writeText(&again, 1, 70, false, 0);
    EXPECT_EQ(linesOf(again)[1], L"[QOR] Error number 1 in line 20:");
}

TEST(MessageConsoleText, MarkerLineStandsUnderTheColumn)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    // Column 4 gives 4 + 5 = 9 dashes, then one bar for each of the 3 characters. The prefix "
    // 3: " is 6 wide, so the fourth source character also has index 9.
    auto m = makeMessage(&store, 1, L"Bad.", 3, 4, 3);
    FileStore out;
    m->writeText(&out, 1, 70, true, 0);
    EXPECT_EQ(linesOf(out)[0], L"---------|||");
    // With the source line shown as "%4d: " the first bar stands under column 4.
    EXPECT_EQ(std::wstring(L"   3: abcdef").find(L'd'), linesOf(out)[0].find(L'|'));

    // Without a length a single bar marks the column, here after 1 + 5 = 6 dashes.
    auto noLength = makeMessage(&store, 1, L"Bad.", 3, 1);
    FileStore out2;
    noLength->writeText(&out2, 1, 70, true, 0);
    EXPECT_EQ(linesOf(out2)[0], L"------|");

    // The marker and the blank line are already out when the zero width makes the call fail, so a
    // false result doesn't mean an empty output.
    FileStore narrow;
    EXPECT_FALSE(m->writeText(&narrow, 1, 0, true, 0));
    EXPECT_EQ(linesOf(narrow), (std::vector<std::wstring>{L"---------|||", L""}));
}

// The marker line and the text of a message are made in rooms the thread keeps from one
// message to the next: a shorter one after a longer, one past the room's limit (which is let
// go), and a text that is not ASCII each come out as their own.
TEST(MessageConsoleText, ReusedRoomsLeaveEachMessageItsOwnMarkerAndText)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    struct Case {
        std::wstring text;
        int64_t column, length;
    };
    const Case cases[] = {{std::wstring(1500, L'x'), 2000, 3},
                          {L"Short.", 1, 1},
                          {L"caf\u00e9 \u4e2d " + std::wstring(300, L'y'), 40, 2},
                          {L"Ab.", 3, -1}};
    // The second pass puts the longest case right after the shortest, so growth after a short
    // message is covered as well as the reverse.
    for (int pass = 0; pass < 2; pass++) {
        for (const Case &c : cases) {
            auto m = makeMessage(&store, 1, c.text.c_str(), 7, c.column, c.length);
            m->packText();
            FileStore out;
            // The width exceeds the longest text, so nothing wraps and each message gives four
            // lines: marker, blank, header and text.
            EXPECT_TRUE(m->writeText(&out, 1, 100000, true, 0));
            const auto lines = linesOf(out);
            ASSERT_EQ(lines.size(), 4u);
            const auto bars = static_cast<size_t>(c.length > 0 ? c.length : 1);
            EXPECT_EQ(lines[0], std::wstring(static_cast<size_t>(c.column + 5), L'-') + std::wstring(bars, L'|'));
            EXPECT_EQ(lines[3], c.text);
        }
    }
}

TEST(MessageConsoleText, RefusesWithoutStoreOutputOrKnownMode)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    FileStore out;
    // A null store is enough for refusal, even though the output and the mode are valid.
    auto loose = makeMessage(nullptr, 1, L"x");
    EXPECT_FALSE(loose->writeText(&out, 1, 70, false, 0));
    auto bound = makeMessage(&store, 1, L"x");
    EXPECT_FALSE(bound->writeText(nullptr, 1, 70, false, 0));
    EXPECT_FALSE(bound->writeText(&out, 9, 70, false, 0));
    EXPECT_TRUE(out.isEmpty());

    // Types 1 to 4 have names in the tests above; another type still writes, with this notice in
    // place of its header.
    auto odd = makeMessage(&store, 7, L"x");
    odd->writeText(&out, 1, 200, false, 0);
    EXPECT_EQ(linesOf(out)[1], L"INTERNAL PROGRAM ERROR-- contact Quillmark support.");
}

TEST(MessageKeyValue, FieldsDependOnTypeLocationAndExtra)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    auto m = makeMessage(&store, 1, L"Line one\nline two", 12, 5, 3);
    m->number = 4;
    m->categories = 0x3;
    m->setCategoryText(StrStore(L"Images"));
    FileStore out;
    // The last argument of 1 adds MESSAGEFLAGS, which shows the categories value 0x3 as 3. A line
    // break in the text passes through, so the MESSAGE value can run over several lines.
    EXPECT_TRUE(m->writeText(&out, 2, -1, false, 1));
    EXPECT_EQ(linesOf(out),
              (std::vector<std::wstring>{L"MESSAGETYPE=ERROR", L"MESSAGECATEGORY=Images", L"MESSAGENUMBER=4",
                                         L"MESSAGEFLAGS=3", L"LINENUMBER=12", L"CHARLOCATION=5",
                                         L"CHARLOCATIONLENGTH=3", L"MESSAGE=Line one", L"line two"}));

    // A comment leaves out its location even though line, column and length are set.
    auto comment = makeMessage(&store, 3, L"Note.", 12, 5, 3);
    FileStore out2;
    comment->writeText(&out2, 2, -1, false, 0);
    EXPECT_EQ(linesOf(out2), (std::vector<std::wstring>{L"MESSAGETYPE=COMMENT", L"MESSAGENUMBER=1", L"MESSAGE=Note."}));

    // Without a column the two CHARLOCATION fields drop out, so MESSAGE follows LINENUMBER
    // directly.
    auto lineOnly = makeMessage(&store, 2, L"W.", 6);
    FileStore out3;
    lineOnly->writeText(&out3, 2, -1, false, 0);
    EXPECT_EQ(linesOf(out3)[2], L"LINENUMBER=6");
    EXPECT_EQ(linesOf(out3)[3], L"MESSAGE=W.");
}

TEST(MessageListFormat, PercentSignsAndUnknownNames)
{
    auto m = makeMessage(nullptr, 1, L"Text.", 3);
    EXPECT_EQ(format(*m, L"100%% %type%|%Type%"), L"100% error|Error");
    // Names are case-sensitive: %TYPE% and %Linenum% are unknown and give nothing, which leaves
    // the three blanks around them.
    EXPECT_EQ(format(*m, L"a %TYPE% %Linenum% %type2%%Type2% b"), L"a   errorError b");
    // An unclosed percent sign is dropped and the rest stays as literal text.
    EXPECT_EQ(format(*m, L"x %msgtext"), L"x msgtext");
    EXPECT_EQ(format(*m, L"end%"), L"end");
    EXPECT_EQ(format(*m, nullptr), L"");
    EXPECT_EQ(format(*m, L"%where%|%where2%"), L" in line 3| (line 3)");
    auto none = makeMessage(nullptr, 3, L"C.");
    // The line number placeholders differ when there is no line: %linenum% gives -1, %linenum2%
    // nothing and %linenum3% 0.
    EXPECT_EQ(format(*none, L"[%where%][%where2%][%linenum%][%linenum2%][%linenum3%][%colnum3%]"), L"[][][-1][][0][0]");
    EXPECT_EQ(format(*none, L"%Type2%|%type2%"), L"Info|info");
}

TEST(MessageListFormat, DefaultFormatOfACssError)
{
    auto m = makeMessage(nullptr, 1, L"Bad value.", 12, 5, 2);
    m->categories = MessageClass::categoryCss;
    // The blanks belong to the placeholders: %where2% brings its leading one and %category2% its
    // trailing one, so neither leaves a gap when empty.
    EXPECT_EQ(format(*m, L"\n%Type%%where2%: %category2%%msgtext%"), L"\nError (line 12, col 5): (CSS) Bad value.");
    // %colnumend% is column plus length, 5 + 2 = 7, so it names the column just after the marked
    // text.
    EXPECT_EQ(format(*m, L"%charnum%,%colnum%,%colnumend%,%charlength%,%msgid%,%subtype%,%sp%|"),
              L"5,5,7,2,2008071000,CSS, |");
}

TEST(MessageListFormat, Category2)
{
    auto m = makeMessage(nullptr, 2, L"x");
    EXPECT_EQ(format(*m, L"[%category2%]"), L"[]");
    // A category text with no category flag is placed under "Grouped".
    m->setCategoryText(StrStore(L"Images"));
    EXPECT_EQ(format(*m, L"[%category2%]"), L"[(Grouped > Images) ]");
    // With both flags set, Accessibility takes precedence over CSS. %category% gives the bare text
    // without the group.
    m->categories = MessageClass::categoryAccessibility | MessageClass::categoryCss;
    EXPECT_EQ(format(*m, L"[%category2%][%category%]"), L"[(Accessibility > Images) ][Images]");
}

TEST(MessageListFormat, Category2InHtmlIsThePlainTextEscaped)
{
    auto m = makeMessage(nullptr, 2, L"x");
    EXPECT_EQ(format(*m, L"[%category2%]", MessageClass::formatHtml), L"[]");
    m->categories = MessageClass::categoryCss;
    EXPECT_EQ(format(*m, L"[%category2%]", MessageClass::formatHtml), L"[(CSS) ]");
    m->categories = 0;
    // The separator ">" is escaped along with the category text, so the whole phrase is valid as
    // HTML text.
    m->setCategoryText(StrStore(L"A<B&C"));
    EXPECT_EQ(format(*m, L"[%category2%]", MessageClass::formatHtml), L"[(Grouped &gt; A&lt;B&amp;C) ]");
    EXPECT_EQ(format(*m, L"[%category2%]"), L"[(Grouped > A<B&C) ]");
    m->categories = MessageClass::categoryAccessibility;
    EXPECT_EQ(format(*m, L"[%category2%]", MessageClass::formatHtml), L"[(Accessibility &gt; A&lt;B&amp;C) ]");
}

TEST(MessageListFormat, HtmlOutputEscapesTextsAndCleansInvalidCharacters)
{
    // The control character becomes "?" in plain output too; only the escaping depends on
    // formatHtml.
    std::wstring text = L"Use <b> & \"q\" \x1 end";
    auto m = makeMessage(nullptr, 1, text.c_str());
    m->setCategoryText(StrStore(L"A<B"));
    EXPECT_EQ(format(*m, L"%msgtext%|%category%", MessageClass::formatHtml),
              L"Use &lt;b&gt; &amp; &quot;q&quot; ? end|A&lt;B");
    EXPECT_EQ(format(*m, L"%msgtext%|%category%"), L"Use <b> & \"q\" ? end|A<B");
}

TEST(MessageListFormat, PackedTextsListAsTheirUnpackedForm)
{
    const std::wstring sixteen = L"0123456789abcdef";
    // The lengths 15, 16 and 17 and the characters placed around position 16 test both sides of
    // that boundary. An empty listed value means that only the agreement of packed and unpacked
    // output is checked.
    struct Case {
        std::wstring text, listed;
    } cases[] = {
        {sixteen.substr(0, 15), sixteen.substr(0, 15)},
        {sixteen, sixteen},
        {sixteen + L"g", sixteen + L"g"},
        {sixteen + L"\x1" + sixteen, sixteen + L"?" + sixteen},
        {sixteen.substr(0, 15) + L"\x1", sixteen.substr(0, 15) + L"?"},
        {L"caf\xE9 " + sixteen, L"caf\xE9 " + sixteen},
        {sixteen + L"\xFFFE.", sixteen + L"?."},
        {sixteen + L"\xD800.", sixteen + L"?."},
        {sixteen + L"\t\x7F\x9F\U0001D11E|" + sixteen, L""},
        {L"<b> & " + sixteen, L"<b> & " + sixteen},
    };
    for (const Case &c : cases) {
        auto m = makeMessage(nullptr, 1, c.text.c_str());
        m->packText();
        ASSERT_TRUE(m->isTextPacked());
        // Both formats must run before getText, which unpacks the text for good; after it the
        // packed path could no longer be compared.
        const std::wstring packed = format(*m, L"[%msgtext%]");
        const std::wstring packedHtml = format(*m, L"[%msgtext%]", MessageClass::formatHtml);
        m->getText();
        ASSERT_FALSE(m->isTextPacked());
        EXPECT_EQ(packed, format(*m, L"[%msgtext%]"));
        EXPECT_EQ(packedHtml, format(*m, L"[%msgtext%]", MessageClass::formatHtml));
        if (!c.listed.empty()) {
            EXPECT_EQ(packed, L"[" + c.listed + L"]");
        }
    }
}

TEST(MessageListFormat, WcagPlaceholdersNeedAWcagLevel)
{
    auto m = makeMessage(nullptr, 2, L"Contrast [AA, 1.4.3; G18] and [A, 1.1.1; H37]");
    const wchar_t *fmt = L"%wcag2conflevel1%/%wcag2criterion1%/%wcag2technique1%|"
                         L"%wcag2conflevel2%/%wcag2criterion2%/%wcag2technique2%|%wcag2technique3%|%wcag2technique4%";
    EXPECT_EQ(format(*m, fmt), L"//|//||");
    // The same bracketed texts are read only once this flag is set. The number in a placeholder
    // picks the bracket, so 3 and 4 stay empty with two brackets.
    m->setFlags(0x10000);
    EXPECT_EQ(format(*m, fmt), L"AA/1.4.3/G18|A/1.1.1/H37||");
}

TEST(MessageListFormat, VariablesAndRepeatCount)
{
    auto m = makeMessage(nullptr, 2, L"x");
    EXPECT_EQ(format(*m, L"[%var|name%]"), L"[]");
    VarStore vars;
    vars.makeArray();
    // The second argument is the length of the name, 4 for "name" and 5 for "count", and must
    // change with it.
    vars.getArrayElementByName(L"name", 4)->setWcs(L"alt");
    vars.getArrayElementByName(L"count", 5)->setInt(int64_t{3});
    m->setVariables(&vars);
    // An integer is listed as its digits, while an unknown or empty name gives nothing.
    EXPECT_EQ(format(*m, L"[%var|name%][%var|count%][%var|missing%][%var|%]"), L"[alt][3][][]");
    m->setRepeatCount(12);
    EXPECT_EQ(format(*m, L"%repeatcount%"), L"12");
}

TEST(MessageListFormat, FileAndDocumentSourceComeFromTheJob)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    auto m = makeMessage(&store, 1, L"x", 2, 6, 3);
    // No job is set yet, so both placeholders are empty even though the store exists.
    EXPECT_EQ(format(*m, L"[%file%][%docsource%]", MessageClass::formatHtml), L"[][]");
    fake.jobHandle = 3;
    fake.fileName = L"a&b.html";
    fake.lines = {L"first", L"  <p a=\"1\">text</p>  "};
    EXPECT_EQ(format(*m, L"%file%"), L"a&b.html");
    EXPECT_EQ(format(*m, L"%file%", MessageClass::formatHtml), L"a&amp;b.html");
    EXPECT_EQ(format(*m, L"%docsource%"), L"");
    // Column 6 with length 3 covers a=" in the second line. The outer blanks are trimmed, and a
    // quote is escaped inside the highlight but stays plain outside it.
    EXPECT_EQ(format(*m, L"%docsource%", MessageClass::formatHtml),
              L"&lt;p <highlight>a=&quot;</highlight>1\"&gt;text&lt;/p&gt;");

    // Three characters remain on each side of the highlight, and dots show where the line was cut.
    store.contextWidth = 3;
    EXPECT_EQ(format(*m, L"%docsource%", MessageClass::formatHtml),
              L"...&lt;p <highlight>a=&quot;</highlight>1\"&gt;...");

    // Column 40 lies past the line's end, so nothing is highlighted and the last three characters
    // are shown with their blanks.
    auto past = makeMessage(&store, 1, L"x", 2, 40, 3);
    EXPECT_EQ(format(*past, L"%docsource%", MessageClass::formatHtml), L"...&gt;  ");
    // A width of 0 lifts the limit, so the whole line appears without dots.
    store.contextWidth = 0;
    EXPECT_EQ(format(*past, L"%docsource%", MessageClass::formatHtml), L"  &lt;p a=\"1\"&gt;text&lt;/p&gt;  ");

    // The length of 10 runs past "first", so the highlight is clipped to "st".
    auto clipped = makeMessage(&store, 1, L"x", 1, 4, 10);
    EXPECT_EQ(format(*clipped, L"%docsource%", MessageClass::formatHtml), L"fir<highlight>st</highlight>");
    auto missing = makeMessage(&store, 1, L"x", 9, 1, 1);
    EXPECT_EQ(format(*missing, L"[%docsource%]", MessageClass::formatHtml), L"[]");
}

TEST(MessageListFormat, StoreFormatsByIndex)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    // release keeps the unique_ptr from deleting the message that is handed to the store.
    MessageClass *m = makeMessage(&store, 1, L"Stored.", 2).release();
    store.add_TakesMessage(&m);
    StrStore out(L"old");
    store.formatMessage(out, 1, L"%type%: %msgtext%", 0);
    EXPECT_STREQ(out.getString(), L"error: Stored.");
    // Indexes start at 1, so with one message both 2 and 0 are out of range; each clears the
    // output instead of leaving the earlier text.
    store.formatMessage(out, 2, L"%type%", 0);
    EXPECT_TRUE(out.isEmpty());
    store.formatMessage(out, 0, L"%type%", 0);
    EXPECT_TRUE(out.isEmpty());
}

}  // namespace
