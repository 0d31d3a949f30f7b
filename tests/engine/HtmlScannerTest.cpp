// The scanner on its own: the tokens it cuts with their places, and its messages.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/SanitizerBuild.h"
#include "engine/EngineEvents.h"
#include "engine/TagClass.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "tests/engine/EngineMessagesFixture.h"
#include "tests/support/HeapInUse.h"

namespace {

class HtmlScannerTest : public EngineMessages {
public:
    struct Token {
        int32_t kind;
        std::string text;
        int64_t line;
        int64_t column;
        bool operator==(const Token &o) const
        {
            return kind == o.kind && text == o.text && line == o.line && column == o.column;
        }
        friend std::ostream &operator<<(std::ostream &os, const Token &t)
        {
            return os << "{" << t.kind << " \"" << t.text << "\" " << t.line << ":" << t.column << "}";
        }
    };

protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        option(ValidatorFlag2::quoteRecovery, false);   // quote recovery
        option(EntityFlag::quotesInText, false);        // quotation marks in text are reported
        option(ValidatorFlag::quotesSpanLines, false);  // quoted strings may not span lines
    }

    void load(std::initializer_list<const wchar_t *> lines)
    {
        job.document.clearLines();
        for (const wchar_t *line : lines)
            job.document.addLine(line, 0);
        readHtmlRunOptions(engine);
        engine.htmlRun().scan.rewind();
    }

    // The lines as a loaded document is split: held at one byte a character where they can be.
    void loadSplit(const std::vector<std::wstring> &lines, const wchar_t *lineEnd = L"\n")
    {
        std::wstring joined;
        for (size_t i = 0; i < lines.size(); i++)
            joined += (i > 0 ? lineEnd : L"") + lines[i];
        std::string bytes;
        appendUtf8(bytes, joined.data(), joined.size());
        bytes.append(2, '\0');
        job.document.reset(0);
        ASSERT_EQ(job.document.decodeBytes(bytes.data(), static_cast<int64_t>(bytes.size()), EncodingSpec(65001), 0),
                  FileStore::kLoadOk);
        job.document.splitTextIntoLines();
        readHtmlRunOptions(engine);
        engine.htmlRun().scan.rewind();
    }

    // Every token (kind, text, place of each character) and message (code, place) of a scan.
    std::vector<std::string> scanRecord()
    {
        // The one quotation-mark message a line has is the scan's, not the previous scan's.
        engine.findings().lastMessage94Line = 0;
        std::vector<std::string> out;
        while (out.size() < 200 && getNextToken(engine)) {
            const StrStoreEx &text = engine.tagCursor().tag->text;
            std::string token = std::to_string(engine.tagCursor().tag->kind) + " " + narrow(text.getString());
            for (size_t i = 0; i < text.length(); i++) {
                const LocStore place = placeOf(static_cast<int64_t>(i));
                token += " " + std::to_string(place.getLine()) + ":" + std::to_string(place.getColumn());
            }
            out.push_back(token);
        }
        for (MessageClass *m : all())
            out.push_back("message " + std::to_string(m->getEngineCode()) + " " + std::to_string(m->getLineNum()) +
                          ":" + std::to_string(m->getCharNum()) + " " + text(m));
        return out;
    }

    std::vector<Token> tokens(std::initializer_list<const wchar_t *> lines)
    {
        load(lines);
        std::vector<Token> out;
        while (out.size() < 100 && getNextToken(engine)) {
            const StrStoreEx &text = engine.tagCursor().tag->text;
            LocStore place;
            if (text.isNotEmpty())
                text.getLocation(place, 0, 0);
            out.push_back({engine.tagCursor().tag->kind, narrow(text.getString()), place.getLine(), place.getColumn()});
        }
        return out;
    }

    // The place of the index-th character of the current token.
    LocStore placeOf(int64_t index)
    {
        LocStore place;
        engine.tagCursor().tag->text.getLocation(place, index, 0);
        return place;
    }
};

using T = HtmlScannerTest::Token;

TEST_F(HtmlScannerTest, CutsTokensWithThePlaceOfTheirFirstCharacter)
{
    struct Case {
        std::initializer_list<const wchar_t *> lines;
        std::vector<T> expected;
    };
    const Case cases[] = {
        // A line break in character data is one space.
        {{L"ab", L"cd<p>"}, {{1, "ab cd", 1, 1}, {0, "p", 2, 4}}},
        // White space between tags is character data too, placed after the line's end.
        {{L"<p>", L"<b>"}, {{0, "p", 1, 2}, {1, " ", 1, 4}, {0, "b", 2, 2}}},
        {{L"<!-- a > b -->x"}, {{0, "!-- a > b --", 1, 2}, {1, "x", 1, 15}}},
        {{L"<![CDATA[a<b>]]>"}, {{2, "a<b>", 1, 10}}},
        // Delimited constructs and quoted values keep their '>'.
        {{L"<?php if ($a > 1) ?>"}, {{0, "?php if ($a > 1) ?", 1, 2}}},
        {{L"<a href=\"<?php echo 1 ?>\" title='x>y'>"}, {{0, "a href=\"<?php echo 1 ?>\" title='x>y'", 1, 2}}},
        {{L"<a href=<?php echo '>' ?>>t"}, {{0, "a href=<?php echo '>' ?>", 1, 2}, {1, "t", 1, 27}}},
        {{L"<%= a > b %>"}, {{0, "%= a > b %", 1, 2}}},
        {{L"<## x > y ##>"}, {{0, "## x > y ##", 1, 2}}},
        // A '<' inside a tag ends it; other markup it abandons. The scan starts again there.
        {{L"<p <b>x"}, {{0, "p ", 1, 2}, {0, "b", 1, 5}, {1, "x", 1, 7}}},
        {{L"<p", L"</b<i>x"}, {{0, "p ", 1, 2}, {0, "/b", 2, 2}, {0, "i", 2, 5}, {1, "x", 2, 7}}},
        {{L"<!x <b>y"}, {{0, "b", 1, 6}, {1, "y", 1, 8}}},
        // A '<' that cannot start a tag is text, and so is what follows it.
        {{L"< >"}, {{1, "< >", 1, 1}}},
        {{L"a <= b<p>"}, {{1, "a <= b", 1, 1}, {0, "p", 1, 8}}},
        {{L"text"}, {{1, "text", 1, 1}}},
        {{L""}, {}},
    };
    for (const Case &c : cases) {
        std::vector<T> got = tokens(c.lines);
        EXPECT_EQ(got, c.expected) << "first line: " << narrow(*c.lines.begin());
    }
}

// A loaded document is held at one byte a character where it can be and read by the scanner
// through a room of its own: the same tokens, places and messages as the wide lines give, also
// for a quoted string left open over lines and a '<' reported before a line break.
TEST_F(HtmlScannerTest, LinesHeldAtOneByteScanAsWideLinesDo)
{
    const std::vector<std::vector<std::wstring>> documents = {
        {L"<p title=\"a", L"b", L"c\">x</p>", L"<a href='u", L"v>w"},
        {L"<p <b>x", L"<i", L"<u>", L"y > z"},
        {L"caf\u00e9 \u00ff<b title=\"\u00e9", L"\u00e8\">", L"\"x\" &amp; &bogus;"},
        {std::wstring(L"n\0ul<b>\0</b>", 13), L"<p>x\0y"},
        {L"<p>plain", L"one \u2013 above", L"<a title=\"\u0100", L"more\">z", L"<i>"},
        {L"<!-- a", L"b --><![CDATA[c", L"d]]>"},
        {L"", L"", L"<p>"},
        {L"<a title=\"open", L"to the end"},
    };
    for (size_t d = 0; d < documents.size(); d++) {
        SCOPED_TRACE("document " + std::to_string(d));
        store().reset();
        job.document.clearLines();
        for (const std::wstring &line : documents[d])
            job.document.addLineChars(line.data(), line.size(), 0);
        readHtmlRunOptions(engine);
        engine.htmlRun().scan.rewind();
        EXPECT_FALSE(job.document.linesAreNarrow());
        const std::vector<std::string> wide = scanRecord();

        store().reset();
        loadSplit(documents[d]);
        EXPECT_TRUE(job.document.linesAreNarrow());
        EXPECT_EQ(job.document.getLineCount(), static_cast<int64_t>(documents[d].size()));
        EXPECT_EQ(scanRecord(), wide);
    }
}

TEST_F(HtmlScannerTest, CharactersOnContinuationLinesKeepTheirOwnPlace)
{
    load({L"<a title=\"x", L"  y\">", L"z"});
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_EQ(narrow(engine.tagCursor().tag->text.getString()), "a title=\"x   y\"");
    LocStore space = placeOf(10), y = placeOf(13);
    EXPECT_EQ(space.getLine(), 1);
    EXPECT_EQ(space.getColumn(), 12);
    EXPECT_EQ(y.getLine(), 2);
    EXPECT_EQ(y.getColumn(), 3);
    // The spanning string is noted at its opening mark.
    ASSERT_EQ(withCode(2011061600).size(), 1u);
    EXPECT_EQ(withCode(2011061600)[0]->getLineNum(), 1);
    EXPECT_EQ(withCode(2011061600)[0]->getCharNum(), 10);
}

TEST_F(HtmlScannerTest, NulCharactersStayInTheirColumns)
{
    job.document.clearLines();
    StrStore line;
    line.setStringN(L"a\0b<p\0q>c", 9);
    job.document.addLine(line, 0);
    readHtmlRunOptions(engine);
    engine.htmlRun().scan.rewind();
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_EQ(std::wstring(engine.tagCursor().tag->text.getString()), L"a\xFFFD"
                                                                      L"b");
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_EQ(std::wstring(engine.tagCursor().tag->text.getString()), L"p\xFFFD"
                                                                      L"q");
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_EQ(placeOf(0).getColumn(), 9);
    EXPECT_FALSE(getNextToken(engine));
}

// Whether a line holds a NUL is asked per line: a clean line after one with a NUL, and a
// token that spans into a line with one, each keep their own characters.
TEST_F(HtmlScannerTest, NulCharactersAreFoundOnEachLineOfAToken)
{
    job.document.clearLines();
    StrStore nul, last;
    nul.setStringN(L"x\0y>", 4);
    last.setStringN(L"<i>z\0", 5);
    job.document.addLine(L"<p>a", 0);
    job.document.addLine(L"<b title=t", 0);
    job.document.addLine(nul, 0);
    job.document.addLine(last, 0);
    job.document.addLine(L"<u>", 0);
    readHtmlRunOptions(engine);
    engine.htmlRun().scan.rewind();
    std::vector<std::wstring> texts;
    while (texts.size() < 20 && getNextToken(engine))
        texts.emplace_back(engine.tagCursor().tag->text.getString());
    const std::vector<std::wstring> expected = {L"p", L"a ", L"b title=t x\xFFFDy", L" ", L"i", L"z\xFFFD ", L"u"};
    EXPECT_EQ(texts, expected);
}

TEST_F(HtmlScannerTest, DataUrlsMaySpanLines)
{
    load({L"<img src=\" data:image/png;base64,AAAA", L"BBBB\">"});
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_TRUE(withCode(2011061600).empty());
}

TEST_F(HtmlScannerTest, CommentEndsAtDashDashSpaceGreaterOnlyWithoutHtml5Rules)
{
    engine.docType().html5Rules = 0;
    EXPECT_EQ(tokens({L"<!-- a -- >b"}), (std::vector<T>{{0, "!-- a -- ", 1, 2}, {1, "b", 1, 12}}));
    engine.docType().html5Rules = 1;
    EXPECT_EQ(tokens({L"<!-- a -- >b-->c"}), (std::vector<T>{{0, "!-- a -- >b--", 1, 2}, {1, "c", 1, 16}}));
}

TEST_F(HtmlScannerTest, IgnoredContentStartsMarkupOnlyAtItsEndTagCommentsAndCdata)
{
    load({L"if (a<b) x = '<p>';</SCRIPT><!--c--><![CDATA[d]]>"});
    engine.htmlRun().ignoreState.start(StrStore(L"script"), 1, 1);
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_EQ(narrow(engine.tagCursor().tag->text.getString()), "if (a<b) x = '<p>';");
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_EQ(narrow(engine.tagCursor().tag->text.getString()), "/SCRIPT");
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_EQ(narrow(engine.tagCursor().tag->text.getString()), "!--c--");
    ASSERT_TRUE(getNextToken(engine));
    EXPECT_EQ(engine.tagCursor().tag->kind, TagClass::kindCData);
    // Nothing inside is reported.
    EXPECT_TRUE(all().empty());
}

TEST_F(HtmlScannerTest, RawTextEndsAtItsEndTagEvenInsideAnOpenComment)
{
    // A script string holding "<!--": HTML ends the script at its end tag all the same.
    load({L"x = '<!--';</script>y"});
    engine.htmlRun().ignoreState.start(StrStore(L"script"), 1, 1);
    std::vector<std::string> seen;
    while (seen.size() < 10 && getNextToken(engine))
        seen.push_back(narrow(engine.tagCursor().tag->text.getString()));
    EXPECT_EQ(seen, (std::vector<std::string>{"x = '", "!--';", "/script", "y"}));
    EXPECT_TRUE(all().empty());

    // HTML's double escape: a "<script" written inside the comment makes the next end tag its own.
    load({L"<!-- w('<script src=a></script>'); --></script>"});
    engine.htmlRun().ignoreState.start(StrStore(L"script"), 1, 1);
    seen.clear();
    while (seen.size() < 10 && getNextToken(engine))
        seen.push_back(narrow(engine.tagCursor().tag->text.getString()));
    EXPECT_EQ(seen, (std::vector<std::string>{"!-- w('<script src=a></script>'); --", "/script"}));
    engine.htmlRun().ignoreState.clear();

    // In XML syntax and in a template the comment is a real one and hides the end tag.
    for (const wchar_t *element : {L"template", L"script"}) {
        load({L"<!-- </template></script> -->z"});
        const bool xml = std::wcscmp(element, L"script") == 0;
        engine.docType().xmlMode = xml ? 1 : 0;
        engine.htmlRun().ignoreState.start(StrStore(element), 1, 1);
        ASSERT_TRUE(getNextToken(engine));
        EXPECT_EQ(narrow(engine.tagCursor().tag->text.getString()), "!-- </template></script> --") << narrow(element);
        engine.docType().xmlMode = 0;
        engine.htmlRun().ignoreState.clear();
    }
}

TEST_F(HtmlScannerTest, UnterminatedConstructsAreReportedAtTheEnd)
{
    struct Case {
        std::initializer_list<const wchar_t *> lines;
        int32_t code;  // engine number, or 0 for the PHP message by id
        int64_t line, column;
    };
    const Case cases[] = {
        {{L"<p"}, 53, 1, 3},
        {{L"<!-- x", L""}, 53, 2, 1},
        {{L"<a title=\"x>"}, 92, 1, 10},
        {{L"a <![CDATA[x"}, 446, 1, 4},
    };
    for (const Case &c : cases) {
        store().reset();
        load(c.lines);
        while (getNextToken(engine)) {
        }
        ASSERT_EQ(withCode(c.code).size(), 1u) << narrow(*c.lines.begin());
        EXPECT_EQ(withCode(c.code)[0]->getLineNum(), c.line);
        EXPECT_EQ(withCode(c.code)[0]->getCharNum(), c.column);
    }
    // An open PHP block at the end is fine practice, not an unterminated tag.
    store().reset();
    load({L"<?php echo 1;"});
    EXPECT_FALSE(getNextToken(engine));
    EXPECT_TRUE(withCode(53).empty());
    ASSERT_EQ(withId(2012011300).size(), 1u);
    EXPECT_EQ(withId(2012011300)[0]->getType(), MessageClass::typeMessage);
}

TEST_F(HtmlScannerTest, StrayCharactersInText)
{
    load({L"x > y > z > a > b > c > d", L"say \"a\" and \"b\"", L"\"c\""});
    while (getNextToken(engine)) {
    }
    // Five times per document, at each '>'.
    std::vector<MessageClass *> greater = withCode(110);
    ASSERT_EQ(greater.size(), 5u);
    for (size_t i = 0; i < greater.size(); i++) {
        EXPECT_EQ(greater[i]->getLineNum(), 1);
        EXPECT_EQ(greater[i]->getCharNum(), static_cast<int64_t>(3 + 4 * i));
        EXPECT_EQ(greater[i]->getMsgId(), 2013073001);
    }
    EXPECT_EQ(text(greater[0]).rfind("Found an unescaped '>' character. If this character is part of a tag", 0), 0u);
    // One quotation-mark error per line.
    std::vector<MessageClass *> quotes = withCode(94);
    ASSERT_EQ(quotes.size(), 2u);
    EXPECT_EQ(quotes[0]->getLineNum(), 2);
    EXPECT_EQ(quotes[0]->getCharNum(), 5);
    EXPECT_EQ(quotes[1]->getLineNum(), 3);
}

TEST_F(HtmlScannerTest, QuotationMarkRunsInsideTags)
{
    struct Case {
        const wchar_t *line;
        const char *text;  // the start of the message, or null for none
        int64_t column;
    };
    const Case cases[] = {
        {L"<a b=\"x\"\"\">", "Three or more consecutive quote characters were found.", 8},
        {L"<a b=\"x\"\">", "Two quote characters followed by '>' was found.", 8},
        {L"<a b=\"x\"\" c>", "Two quote characters followed by a space character was found.", 8},
        {L"<a b=\"\" c>", nullptr, 0},
    };
    for (const Case &c : cases) {
        store().reset();
        load({c.line});
        while (getNextToken(engine)) {
        }
        std::vector<MessageClass *> errors;
        for (MessageClass *m : all())
            if (m->isError())
                errors.push_back(m);
        if (c.text == nullptr) {
            EXPECT_TRUE(errors.empty()) << narrow(c.line);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << narrow(c.line);
        EXPECT_EQ(text(errors[0]).rfind(c.text, 0), 0u) << text(errors[0]);
        EXPECT_EQ(errors[0]->getMsgId(), -1);
        EXPECT_EQ(errors[0]->getCharNum(), c.column);
    }
}

TEST_F(HtmlScannerTest, LessThanInsideATagIsReportedWhereItStands)
{
    load({L"<p <b>x</b>"});
    ASSERT_TRUE(getNextToken(engine));
    ASSERT_EQ(withCode(52).size(), 1u);
    EXPECT_EQ(withCode(52)[0]->getLineNum(), 1);
    EXPECT_EQ(withCode(52)[0]->getCharNum(), 4);
}

TEST_F(HtmlScannerTest, CommentNotes)
{
    option(OutputFlag::commentNotes, true);
    load({L"<!-- a > b < c -->"});
    ASSERT_TRUE(getNextToken(engine));
    ASSERT_EQ(withCode(102).size(), 1u);
    EXPECT_EQ(withCode(102)[0]->getType(), MessageClass::typeWarning);
    EXPECT_EQ(withCode(102)[0]->getCharNum(), 8);
    ASSERT_EQ(withCode(104).size(), 1u);
    EXPECT_EQ(withCode(104)[0]->getCharNum(), 12);
}

// A long line held at one byte a character is read in pieces that end after a '>': every piece
// size puts the piece edges at other places (inside a tag, an attribute value, a reference, a
// comment, next to a line end or a line with a character above U+00FF), and each must give the
// tokens, places and messages of the line read whole. Quote recovery, which reads the line
// whole from a piece, is run both ways.
TEST_F(HtmlScannerTest, LongLinesReadInPiecesScanAsWholeLinesDo)
{
    const std::vector<std::vector<std::wstring>> documents = {
        {L"<p title=\"a > b\" id=x>t &amp; u &copy x &bogus; y</p><b>&#233;&lt;</b>"},
        {L"<!-- a > b -- > c --><![CDATA[x>y]]>z<p <b>q</b>< p>r"},
        {L"<a title=\"open > still", L"shut\">s</a>", L"<i>\u00e9\u00ff</i>"},
        {L"x<b>\u2013</b>y", L"<p>a > b<q>", L"", L"<u>&amp</u>"},
        {L"<p title='a  b' class=\"c\" \"\">t</p><a href=\"u v>w\">x</a>"},
        {L"<?php echo '>' ?><% a > b %><## c > d ##>e"},
        {std::wstring(L"<b>\0</b>n\0ul>&a\0b;<i>", 23)},
        {L"<a title=\"to the end > of it"},
    };
    const wchar_t *const lineEnds[] = {L"\n", L"\r\n", L"\r"};
    for (const bool recovery : {false, true}) {
        option(ValidatorFlag2::quoteRecovery, recovery);
        for (size_t d = 0; d < documents.size(); d++) {
            for (const wchar_t *lineEnd : lineEnds) {
                SCOPED_TRACE("document " + std::to_string(d) + (recovery ? " with recovery" : ""));
                // The per-run message counters and notes start again with each scan.
                const auto fresh = [&] {
                    store().reset();
                    ruleVariables(engine).clear();
                    engine.run().flags &= ~(ValEngine::runPhpCodeSeen | ValEngine::runPhpNoteGiven);
                    loadSplit(documents[d], lineEnd);
                };
                fresh();
                ASSERT_TRUE(job.document.linesAreNarrow());
                const std::vector<std::string> whole = scanRecord();
                ASSERT_FALSE(whole.empty());
                for (uint64_t piece = 1; piece <= 12; piece++) {
                    SCOPED_TRACE("pieces of " + std::to_string(piece));
                    fresh();
                    engine.htmlRun().scan.pieceChars = piece;
                    engine.htmlRun().scan.pieceLineMin = 1;
                    EXPECT_EQ(scanRecord(), whole);
                    engine.htmlRun().scan.pieceChars = uint64_t{1} << 15;
                    engine.htmlRun().scan.pieceLineMin = uint64_t{1} << 16;
                }
            }
        }
    }
}

// A one-line page is scanned without a wide copy of its line: the scan adds a piece's room,
// not four bytes a character (the whole line made wide added over three).
TEST_F(HtmlScannerTest, AOneLinePageIsScannedWithoutItsWideCopy)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    std::wstring line;
    while (line.size() < (size_t{1} << 21))
        line += L"<div><p title=\"a\">x &amp; y</p>";
    loadSplit({line});
    ASSERT_TRUE(job.document.linesAreNarrow());
    const double before = heapBytesInUse();
    size_t count = 0;
    while (getNextToken(engine))
        count++;
    EXPECT_GT(count, size_t{100000});
    EXPECT_TRUE(job.document.linesAreNarrow());
    EXPECT_LT((heapBytesInUse() - before) / static_cast<double>(line.size()), 0.5);
#endif
}

}  // namespace
