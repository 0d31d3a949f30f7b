// The function-token reader: the name matched as a prefix ignoring case, white space before the
// "(", nested parentheses, comments, escapes and strings; the quoted url() argument and text
// after it; a missing ")" while reporting and while quiet; the read position; url() handed to
// the links; a deep nest read without recursion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/values/StyleFunctionTokenReader.h"
#include "css/values/StyleValueContext.h"
#include "tests/css/values/StyleValueTestSupport.h"

namespace {

// Keeps what the reader hands to addLink, on top of what the recording base class already
// collects. The three vectors run in parallel: entry i of links, descriptions and kinds belongs to
// the same link, so addLink must append to all three.
class LinkReporter : public RecordingValueReporter {
public:
    void addLink(const StyleLinkRecord &link) override
    {
        // The vectors hold strings of their own, so the expectations can read them after the
        // record that made the link has gone out of scope.
        links.emplace_back(link.url);
        descriptions.emplace_back(link.description);
        kinds.push_back(link.kinds);
    }
    std::vector<std::wstring> links, descriptions;
    std::vector<uint32_t> kinds;
};

// One complete read, done in the constructor. The reporter and the text are members because the
// record that uses them is local to the constructor; the outcome is copied out of the record
// before it goes, and the tests then look only at these copies.
struct Read {
    LinkReporter reporter;
    StrStoreEx text;
    bool found = false;
    uint32_t flags = 0;
    std::wstring arguments;
    size_t readPos = 0;

    // The start position is stored in the record whatever the mode is. The tests that pass one
    // also set fromReadPos; the others leave it at 0.
    Read(const wchar_t *source, const wchar_t *name, uint32_t mode, size_t from = 0)
    {
        text = placedText(source);
        StyleFunctionTokenArgs record(&reporter, name, text);
        // withoutCaller is added here so that no table row has to list it: the record is built
        // from a reporter, a name and a text alone.
        record.modeFlags = mode | StyleReadMode::withoutCaller;
        record.readPos = from;
        found = record.read();
        flags = record.flags;
        // Copied without looking at found. The refused rows of the first table rely on this, since
        // they expect an empty string after a failed read.
        arguments = record.arguments();
        readPos = record.readPos;
    }
    // Reduces the engine errors to their numbers, in the order reported, so that a table row can
    // compare them with a plain list.
    std::vector<int32_t> engineNumbers() const
    {
        std::vector<int32_t> out;
        for (const RecordedEngineError &e : reporter.engineErrors)
            out.push_back(e.number);
        return out;
    }
    std::vector<CheckMessage> messages() const
    {
        std::vector<CheckMessage> out;
        for (const RecordedValueMessage &m : reporter.messages)
            out.push_back(m.message);
        return out;
    }
};

namespace R = StyleReadFlag;
constexpr uint32_t kUrl = StyleReadMode::quotedUrl;
constexpr uint32_t kQuiet = StyleReadMode::quiet;

TEST(StyleFunctionTokenReader, ReadsTheNotationAndReportsItsSyntaxFaults)
{
    struct Case {
        const wchar_t *text;
        const wchar_t *name;
        uint32_t mode;
        bool found;
        uint32_t flags;
        // The text between the outer parentheses exactly as written, with its quotation marks and
        // its white space: URL( "a b.png" ) gives the quoted name with a blank on either side.
        const wchar_t *arguments;
        // In this table 349 goes with white space before the parenthesis, 351 with text after a
        // quoted argument and 353 with a name that is not followed by its parenthesis. The quiet
        // rgbx( row keeps the flag but drops the number.
        std::vector<int32_t> engineErrors;
        std::vector<CheckMessage> messages;
    };
    // The image rows show what skipStrings changes: with it the ")" inside the quotation marks is
    // part of the argument, without it the read ends there, leaves an opening quotation mark and
    // a, and reports a misplaced quotation.
    const Case cases[] = {
        {L"url(a.png)", L"url", kUrl, true, 0, L"a.png", {}, {}},
        {L"URL( \"a b.png\" )", L"url", kUrl, true, R::quotedArgument, L" \"a b.png\" ", {}, {}},
        {L"Url('a.png')", L"url", kUrl, true, R::quotedArgument, L"'a.png'", {}, {}},
        {L"url('a.png' x y )", L"url", kUrl, true, R::quotedArgument | R::textAfterQuoted, L"'a.png' x y ", {351}, {}},
        {L"url (a.png)", L"url", kUrl, true, R::spaceBeforeParen, L"a.png", {349}, {}},
        {L"url(a.png", L"url", kUrl, true, R::unclosed, L"a.png", {}, {CheckMessage::cssFunctionUnclosed}},
        {L"url(a.png", L"url", kUrl | kQuiet, false, R::unclosed, L"", {}, {}},
        {L"url(\"a.png", L"url", kUrl, true, R::quotedArgument | R::badString | R::unclosed, L"\"a.png", {}, {}},
        {L"calc((1 + 2) * 3)", L"", 0, true, 0, L"(1 + 2) * 3", {}, {}},
        {L"f(a /* ) */ b \\) c)", L"f", 0, true, 0, L"a /* ) */ b \\) c", {}, {}},
        {L"image(\"a)b\")", L"image", StyleReadMode::skipStrings, true, 0, L"\"a)b\"", {}, {}},
        {L"image(\"a)b\")", L"image", 0, true, 0, L"\"a", {}, {CheckMessage::cssMisplacedQuotation}},
        // A prefix match: rgbx( is rgb without its parenthesis.
        {L"rgbx(1,2,3)", L"rgb", 0, false, R::noParen, L"", {353}, {}},
        {L"rgbx(1,2,3)", L"rgb", kQuiet, false, R::noParen, L"", {}, {}},
        {L"rgb(1,2,3)", L"rgba", 0, false, 0, L"", {}, {}},
        {L"  calc(1px)", L"calc", 0, true, 0, L"1px", {}, {}},
    };
    for (const Case &c : cases) {
        Read r(c.text, c.name, c.mode);
        EXPECT_EQ(r.found, c.found) << c.text;
        EXPECT_EQ(r.flags, c.flags) << c.text;
        EXPECT_EQ(r.arguments, c.arguments) << c.text;
        EXPECT_EQ(r.engineNumbers(), c.engineErrors) << c.text;
        EXPECT_EQ(r.messages(), c.messages) << c.text;
    }
}

TEST(StyleFunctionTokenReader, TheErrorsNameTheFunctionAndQuoteTheExtraText)
{
    Read extra(L"url('a.png'  more  )", L"url", kUrl);
    // An assertion rather than an expectation, because the next lines index the first error and
    // would read outside an empty vector.
    ASSERT_EQ(extra.reporter.engineErrors.size(), 1u);
    EXPECT_EQ(extra.reporter.engineErrors[0].text1, L"url");
    // The extra text is quoted without the blanks around it: two stand before more and two after
    // it in the source, and none are expected here.
    EXPECT_EQ(extra.reporter.engineErrors[0].text2, L"more");
    // An empty name matches whatever function is there, so the message has no name to give and
    // speaks of "this function"; the named read below gets "url()" in the same place.
    Read any(L"f(1", L"", 0);
    ASSERT_EQ(any.reporter.messages.size(), 1u);
    EXPECT_EQ(any.reporter.messages[0].text,
              L"Cannot find the right parenthesis for this function. Check for mismatched and missing parentheses "
              L"and other syntax errors.");
    Read named(L"url(a", L"url", kUrl);
    ASSERT_EQ(named.reporter.messages.size(), 1u);
    EXPECT_EQ(named.reporter.messages[0].text,
              L"Cannot find the right parenthesis for url(). Check for mismatched and missing parentheses and other "
              L"syntax errors.");
    // Columns count from 1 and point at the start of the notation, not at the end of the text
    // where the parenthesis is missed.
    EXPECT_EQ(named.reporter.messages[0].column, 1);
}

TEST(StyleFunctionTokenReader, TheReadPositionMovesPastTheNotationOrStaysOnFailure)
{
    // Position 1 is the blank after x, so the white space before the name has to be skipped. The
    // name starts at 2, the ")" stands at 7, and the position moves to 8, one past it.
    Read moved(L"x url(a) y", L"url", StyleReadMode::fromReadPos | StyleReadMode::movePast | kUrl, 1);
    EXPECT_TRUE(moved.found);
    EXPECT_EQ(moved.readPos, 8u);
    // Quiet matters here: an unclosed notation is a failure only while quiet, and only a failure
    // leaves the position at the 1 it started from.
    Read kept(L"x url(a y", L"url", StyleReadMode::fromReadPos | StyleReadMode::movePast | kQuiet, 1);
    EXPECT_FALSE(kept.found);
    EXPECT_EQ(kept.readPos, 1u);
}

TEST(StyleFunctionTokenReader, AUrlGoesToTheLinksByItsUse)
{
    struct Case {
        uint32_t mode;
        const wchar_t *description;
        // The kinds expected apart from dataUri, which the check below adds for each row because
        // they all share one data URL.
        uint32_t kinds;
    };
    const Case cases[] = {
        {kUrl | StyleReadMode::registerUrl, L"CSS url()", 0},
        {kUrl | StyleReadMode::registerUrl | StyleReadMode::importUrl, L"@import url()", StyleLinkRecord::importRule},
        {kUrl | StyleReadMode::registerUrl | StyleReadMode::namespaceUrl, L"@namespace url()", 0},
        {kUrl | StyleReadMode::registerUrl | StyleReadMode::imageUrl, L"CSS url()", StyleLinkRecord::image},
    };
    for (const Case &c : cases) {
        // The link must arrive without the blanks and quotation marks around it but with its
        // capitals unchanged, and DATA: in capitals must still be recognised as a data URL.
        Read r(L"url( 'DATA:text/plain,x' )", L"url", c.mode);
        ASSERT_EQ(r.reporter.links.size(), 1u) << c.description;
        EXPECT_EQ(r.reporter.links[0], L"DATA:text/plain,x");
        EXPECT_EQ(r.reporter.descriptions[0], c.description);
        EXPECT_EQ(r.reporter.kinds[0], c.kinds | StyleLinkRecord::dataUri) << c.description;
    }
    // Quiet does not refuse the url(), it only keeps it from the links. The read after this one
    // shows the other condition: without registerUrl nothing is registered even while reporting.
    Read quiet(L"url(a.png)", L"url", kUrl | StyleReadMode::registerUrl | kQuiet);
    EXPECT_TRUE(quiet.found);
    EXPECT_TRUE(quiet.reporter.links.empty());
    Read without(L"url(a.png)", L"url", kUrl);
    EXPECT_TRUE(without.reporter.links.empty());
}

TEST(StyleFunctionTokenReader, AMegabyteOfNestedParenthesesIsReadWithoutRecursion)
{
    // 1u << 20 is 1,048,576 levels. A reader that called itself once per level would be likely to
    // run out of stack long before the innermost pair.
    const size_t depth = 1u << 20;
    std::wstring text = L"f";
    text.append(depth, L'(');
    text.append(depth, L')');
    Read r(text.c_str(), L"f", 0);
    EXPECT_TRUE(r.found);
    // The text has depth opening and depth closing marks. The outermost pair belongs to the
    // notation itself, so 2 * depth - 2 = 2,097,150 characters remain as the argument.
    EXPECT_EQ(r.arguments.size(), 2 * depth - 2);
    // The temporary string lives until the end of this declaration, by which time the constructor
    // has finished reading; afterwards only found is looked at.
    Read open((L"f" + std::wstring(depth, L'(')).c_str(), L"f", kQuiet);
    EXPECT_FALSE(open.found);
}

TEST(StyleFunctionTokenReader, TheOneCallFailsAtOnceOnADifferentFirstLetter)
{
    RecordingValueReporter reporter;
    const StrStoreEx text = placedText(L"rgb(1 2 3)");
    // Seeded with a value no expectation uses, so the 0 checked at the end proves that the
    // successful call wrote the flags.
    uint32_t flags = 99;
    EXPECT_FALSE(checkStyleFunctionToken(&reporter, nullptr, text, L"hsl", StyleReadMode::withoutCaller, nullptr,
                                         nullptr, &flags));
    size_t begin = 0, end = 0;
    EXPECT_TRUE(
        checkStyleFunctionToken(&reporter, nullptr, text, L"RGB", StyleReadMode::withoutCaller, &begin, &end, &flags));
    // In rgb(1 2 3) the "(" is at 3 and the ")" at 9. The pair marks the argument alone: begin is
    // its first character and end is one past its last, which is the ")" itself.
    EXPECT_EQ(begin, 4u);
    EXPECT_EQ(end, 9u);
    EXPECT_EQ(flags, 0u);
}

}  // namespace

TEST(StyleFunctionTokenReader, TheRecognisersReachItThroughTheirContext)
{
    struct Case {
        const wchar_t *text;
        size_t pos;
        const wchar_t *name;
        bool quiet;
        bool found;
        size_t end;
    } cases[] = {
        {L"rgb(1, (2), 3) x", 0, L"rgb", false, true, 14},
        {L"a rgb(1)", 2, L"rgb", false, true, 8},
        {L"RGB(1)", 0, L"rgb", false, true, 6},
        {L"rgbx(1,2,3)", 0, L"rgb", false, false, 0},  // a prefix without its "("
        {L"colorful", 0, L"color", false, false, 0},   // no "(" at all: nothing to read
        {L"hsl(1)", 0, L"rgb", false, false, 0},
        {L"rgb(1,2", 0, L"rgb", false, true, 7},         // unclosed: read to the end while reporting
        {L"rgb(1,2", 0, L"rgb", true, false, 0},         // and refused while quiet
        {L"rgb(1,\")\",3)", 0, L"rgb", false, true, 8},  // a quotation mark opens no string here
    };
    // Overrides only quiet(), the one answer that the rows vary; all else comes from
    // StyleValueContext.
    class Context : public StyleValueContext {
    public:
        bool quiet() const override { return silent; }
        bool silent = false;
    };
    for (const Case &c : cases) {
        Context context;
        context.silent = c.quiet;
        size_t end = 0;
        // Starts at 7 so that the -1 expected below must have been written by the call. That holds
        // for refused rows as well, whereas end is compared only when the function was found.
        int32_t colour = 7;
        const std::wstring text(c.text);
        EXPECT_EQ(context.readFunction(text.data(), text.size(), c.pos, c.name, 0x200, end, colour), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(end, c.end) << c.text;
        }
        EXPECT_EQ(colour, -1) << c.text;
    }
}
