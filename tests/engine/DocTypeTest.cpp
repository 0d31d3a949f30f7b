// DOCTYPE declarations condensed into flags, the modes derived from them, and the job's HTTP
// response headers: their variables and checks.
#include <gtest/gtest.h>

#include "api/StringValues.h"
#include "engine/EngineEvents.h"
#include "engine/EngineOptionTests.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

// Drives documents through the engine and reads back what the run left behind. served() writes the
// page, adds the header lines to a new job, runs it and returns the result; variable() then looks
// into that result's engine for a rule variable. Tests that need no headers call html() instead,
// which leaves lastJob alone.
class DocType : public HtmlRunFixture {
protected:
    // Runs the document with these response-header lines (given through value 8009).
    ResultClass *served(const std::string &bytes, std::initializer_list<const wchar_t *> headers, int32_t type = 6)
    {
        // Only the default type 6 gets an .html name. A style sheet passed as type 10 is stored as
        // page.txt, so its name does not tell what it is.
        int64_t job = newJob(type, writeFile(type == 6 ? "page.html" : "page.txt", bytes), kNormalJob, kNormalFormat);
        // The lines go in one by one in list order and before run(). The order counts: with two
        // Content-Type lines the first fills the job's media type, while the last fills the
        // variables.
        for (const wchar_t *line : headers)
            EXPECT_GE(ZEQSetString(job, kStrAddHeaderLines, line), 0);
        lastJob = jobOf(job);
        int64_t result = run(job);
        EXPECT_GE(result, 0);
        // A failed run is recorded by the check above and then becomes a null result. Callers and
        // variable() dereference what they get, so they depend on a run that succeeded.
        return result >= 0 ? resultOf(result) : nullptr;
    }
    static std::string variable(ResultClass *result, const wchar_t *name)
    {
        // The three ways a variable can lack a value stay apart: no entry gives "(unset)", a value
        // of another kind gives "(not text)", and empty text gives "". A header without a charset
        // is expected to give "", so a missing variable could not pass for it.
        SymbolValueEntry *entry = ruleVariables(*result->engine).find(name);
        if (entry == nullptr)
            return "(unset)";
        const StrStore *text = entry->value.getStringIfString();
        return text != nullptr ? narrow(text->getString()) : "(not text)";
    }
    JobClass *lastJob = nullptr;
};

TEST_F(DocType, DeclarationTextsGiveTheirFlags)
{
    // The texts are written as the engine keeps them, from the exclamation mark on and without
    // angle brackets. Flags add up: HTML 4.01 gives 0x10, 0x8000, 0x100 and 0x10000, and the
    // strict.dtd address adds just 0x2. The XHTML rows carry 0x20 and lack 0x10000; the empty and
    // the blank text give 0x1 alone.
    struct Case {
        const wchar_t *text;
        uint32_t flags;
    } cases[] = {
        {L"!DOCTYPE html", 0x40000 | 0x100 | 0x10000},
        {L"!doctype   HTML  ", 0x40000 | 0x100 | 0x10000},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"", 0x10 | 0x8000 | 0x100 | 0x10000},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"",
         0x2 | 0x10 | 0x8000 | 0x100 | 0x10000},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"", 0x4 | 0x10 | 0x4000 | 0x100 | 0x10000},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"", 0x8 | 0x10 | 0x8000 | 0x100 | 0x10000},
        {L"!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         L"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"",
         0x2 | 0x20 | 0x80 | 0x100},
        {L"!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\"",
         0x20 | 0x40 | 0x100},
        {L"!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML Basic 1.1//EN\" "
         L"\"http://www.w3.org/TR/xhtml-basic/xhtml-basic11.dtd\"",
         0x20 | 0x200 | 0x400000 | 0x100},
        {L"!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML Basic 1.0//EN\"", 0x20 | 0x200 | 0x200000 | 0x100},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\"", 0x800 | 0x100 | 0x10000},
        {L"!DOCTYPE html PUBLIC \"-//IETF//DTD HTML 2.0//EN\"", 0x2000 | 0x100 | 0x10000},
        {L"!DOCTYPE html SYSTEM \"about:legacy-compat\"", 0x40000 | 0x80000 | 0x100 | 0x10000},
        {L"!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.2//EN\"", 0x20 | 0x20000 | 0x100},
        {L"", 0x1},
        {L"  \t", 0x1},
    };
    // The whole value is compared, so a surplus bit fails a row just as a missing one does.
    for (const Case &c : cases)
        EXPECT_EQ(docTypeFlagsOfText(StrStore(c.text)), c.flags) << narrow(c.text);
}

TEST_F(DocType, TheFirstDeclarationSetsTheModes)
{
    ResultClass *result = html("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\">\n<p>x</p>\n");
    ValEngine &engine = *result->engine;
    // The system identifier is only "x" here, yet the flags equal those of the table's XHTML 1.0
    // Strict row with its full address. The public identifier is enough to get them.
    EXPECT_EQ(getDocTypeFlags(engine), 0x2u | 0x20 | 0x80 | 0x100);
    EXPECT_TRUE(isXmlMode(engine));
    EXPECT_EQ(engine.docType().html5Rules, 0);
    // The stored text drops the angle brackets but is otherwise as written, and the rule variable
    // holds the same text.
    EXPECT_STREQ(engine.docType().text.getString(), L"!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\"");
    EXPECT_EQ(variable(result, L"doctypestring"), "!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\"");

    // The flags come from the first declaration only.
    result = html("<!DOCTYPE html>\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n");
    EXPECT_EQ(getDocTypeFlags(*result->engine), 0x40000u | 0x100 | 0x10000);
    EXPECT_EQ(result->engine->docType().html5Rules, 1);
    EXPECT_FALSE(isXmlMode(*result->engine));
}

TEST_F(DocType, MisplacedAndExtraDeclarations)
{
    ResultClass *result = html("<!DOCTYPE html>\n<p>x</p>\n<!DOCTYPE html>\n");
    EXPECT_TRUE(withId(result, 2019070540).empty());
    std::vector<Seen> extra = withId(result, 2019070505);
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].line, 3);
    EXPECT_EQ(extra[0].type, MessageClass::typeError);

    // Here the content comes before the document's only declaration, which makes that one
    // misplaced.
    result = html("<p>x</p>\n<!DOCTYPE html>\n");
    std::vector<Seen> misplaced = withId(result, 2019070540);
    ASSERT_EQ(misplaced.size(), 1u);
    EXPECT_EQ(misplaced[0].line, 2);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(misplaced[0].text.rfind("Found a misplaced document type declaration (<!DOCTYPE ... >).", 0), 0u);
    EXPECT_EQ(counter(result, 0), 1);
}

TEST_F(DocType, Html5ModesByOptionAndServedMediaType)
{
    // Option 2 means XML only as long as no header says otherwise: served as text/html it falls
    // back to HTML. Option 3 keeps XML and polyglot mode even then. With options 0 and 1 the
    // served application/xhtml+xml switches XML on.
    const std::string page = "<!DOCTYPE html>\n<p>x</p>\n";
    struct Case {
        int32_t option;
        const wchar_t *contentType;  // null: no headers
        bool xml;
        bool polyglot;
    } cases[] = {
        {0, nullptr, false, false},
        {2, nullptr, true, false},
        {3, nullptr, true, true},
        {2, L"Content-Type: text/html; charset=utf-8", false, false},
        {0, L"Content-Type: application/xhtml+xml; charset=utf-8", true, false},
        {1, L"Content-Type: application/xhtml+xml; charset=utf-8", true, false},
        {3, L"Content-Type: text/html; charset=utf-8", true, true},
    };
    for (const Case &c : cases) {
        // The option lives in the configuration and not in the job, so it must be set before the
        // document is run.
        config()->validator.html5Doctype = c.option;
        ResultClass *result = c.contentType != nullptr ? served(page, {c.contentType}) : html(page);
        EXPECT_EQ(isXmlMode(*result->engine), c.xml) << c.option;
        EXPECT_EQ(isPolyglotMode(*result->engine), c.polyglot) << c.option;
        if (c.polyglot) {
            // Polyglot documents change three options of the run.
            EXPECT_TRUE(result->engine->isOptionSet(EntityFlag::referenceNotes));
            EXPECT_FALSE(result->engine->isOptionSet(ValidatorFlag2::prefixedNamesUnchecked));
            EXPECT_FALSE(result->engine->isOptionSet(ValidatorFlag::quotesSpanLines));
        }
    }
    // The last row leaves option 3 behind. Without this, a later run on the same configuration
    // would start out polyglot.
    config()->validator.html5Doctype = 0;
}

TEST_F(DocType, AnXhtmlFileWithoutAMediaTypeIsReadAsXmlAsABrowserOpensIt)
{
    // Only the last extension counts, as a whole and without regard to case: PAGE.XHT is XML,
    // while page.xhtml.html and page.xhtmlx are not.
    struct Case {
        const char *file;
        const char *page;
        int32_t option;
        const wchar_t *contentType;  // null: no headers
        bool xml;
    } cases[] = {
        {"page.xhtml", "<!DOCTYPE html>\n<p>x</p>\n", 0, nullptr, true},
        {"PAGE.XHT", "<!DOCTYPE html>\n<p>x</p>\n", 0, nullptr, true},
        {"page.html", "<!DOCTYPE html>\n<p>x</p>\n", 0, nullptr, false},
        {"page.xhtml.html", "<!DOCTYPE html>\n<p>x</p>\n", 0, nullptr, false},
        {"page.xhtmlx", "<!DOCTYPE html>\n<p>x</p>\n", 0, nullptr, false},
        // What the server says, and the HTML5 option's explicit choice, still win.
        {"page.xhtml", "<!DOCTYPE html>\n<p>x</p>\n", 0, L"Content-Type: text/html; charset=utf-8", false},
        {"page.xhtml", "<!DOCTYPE html>\n<p>x</p>\n", 1, nullptr, false},
        // An HTML 4.01 page keeps its own syntax whatever the file is called.
        {"page.xhtml", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<p>x</p>\n", 0, nullptr, false},
    };
    for (const Case &c : cases) {
        config()->validator.html5Doctype = c.option;
        // The job is built by hand because served() fixes the file name, and the name is what
        // varies here.
        int64_t job = newJob(6, writeFile(c.file, c.page), kNormalJob, kNormalFormat);
        if (c.contentType != nullptr) {
            EXPECT_GE(ZEQSetString(job, kStrAddHeaderLines, c.contentType), 0);
        }
        int64_t id = run(job);
        ASSERT_GE(id, 0) << c.file;
        // Several rows share a file name, so the option is printed as well to tell them apart.
        EXPECT_EQ(isXmlMode(*resultOf(id)->engine), c.xml) << c.file << " option " << c.option;
    }
    config()->validator.html5Doctype = 0;
}

TEST_F(DocType, ContentTypeHeadersGiveTheVariablesAndTheLastOneWins)
{
    // The header name is matched without regard to case, since the lower-case line supplies the
    // job's media type checked below. In the last line the charset ends at the semicolon, so "x=y"
    // stays out of it.
    ResultClass *result = served("<p>x</p>\n", {L"Server: x", L"content-type: text/plain",
                                                L"Content-Type: text/html; "
                                                L"charset=Shift_JIS; x=y"});
    EXPECT_EQ(variable(result, L"httpheadercontenttype"), "Content-Type: text/html; charset=Shift_JIS; x=y");
    EXPECT_EQ(variable(result, L"httpheadermimetype"), "text/html");
    EXPECT_EQ(variable(result, L"httpheadercharset"), "Shift_JIS");
    // The job's media type is the first one, taken when it had none.
    EXPECT_STREQ(lastJob->settings.contentType.getString(), L"text/plain");

    // The charset loses its quotes and a trailing space, and its parameter name may be in
    // capitals, but the value keeps its case: "UTF-8" is not lowered. A header without a charset
    // gives empty text.
    struct Case {
        const wchar_t *header;
        const char *charset;
    } charsets[] = {
        {L"Content-Type: text/html; charset=\"utf-8\"", "utf-8"},
        {L"Content-Type: text/html;charset=UTF-8", "UTF-8"},
        {L"Content-Type: text/html; CHARSET=iso-8859-1 ", "iso-8859-1"},
        {L"Content-Type: text/html", ""},
    };
    for (const auto &c : charsets) {
        result = served("<p>x</p>\n", {c.header});
        EXPECT_EQ(variable(result, L"httpheadercharset"), c.charset) << narrow(c.header);
    }
}

TEST_F(DocType, HeaderChecks)
{
    // A Content-Type without a charset draws the charset comment alone.
    ResultClass *result = served("<p>x</p>\n", {L"Content-Type: text/html"});
    std::vector<Seen> found = withId(result, 2011021400);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, MessageClass::typeComment);
    EXPECT_NE(found[0].text.find("The \"Content-Type\" HTTP header that was given was \"Content-Type: text/html\" with "
                                 "no charset."),
              std::string::npos);
    EXPECT_TRUE(withId(result, 2011021700).empty());

    // With no Content-Type among the headers, both messages appear: the one for the missing header
    // and the one for the missing charset.
    result = served("<p>x</p>\n", {L"Server: x"});
    EXPECT_EQ(withId(result, 2011021700).size(), 1u);
    EXPECT_EQ(withId(result, 2011021400).size(), 1u);

    // The two script media types have separate ids: text/javascript gives 2012090700 and
    // application/x-javascript gives 2012090701. Both headers name a charset, which keeps that
    // question out of it.
    result = served("x = 1;\n", {L"Content-Type: text/javascript; charset=utf-8"});
    found = withId(result, 2012090700);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, MessageClass::typeWarning);
    result = served("x = 1;\n", {L"Content-Type: application/x-javascript; charset=utf-8"});
    EXPECT_EQ(withId(result, 2012090701).size(), 1u);

    // A style sheet has an id of its own for the missing charset.
    result = served("p { color: red }\n", {L"Content-Type: text/css"}, 10);
    EXPECT_EQ(withId(result, 2011021702).size(), 1u);
    EXPECT_TRUE(withId(result, 2011021400).empty());

    result = served("<p>x</p>\n", {L"Content-Type: text/html; charset=utf-8"});
    EXPECT_TRUE(withId(result, 2011021400).empty());
    EXPECT_TRUE(withId(result, 2011021700).empty());
}

TEST_F(DocType, ToolOptionsBecomeRunBits)
{
    // Two tools are on and one is off, and the run's bits follow: 0x200 and 0x10 are set, 0x40 is
    // clear.
    option(PhpFlag::enabled, true);
    option(TidyFlag::enabled, true);
    option(NsgmlsFlag::enabled, false);
    ResultClass *result = html("<p>x</p>\n");
    EXPECT_NE(result->engine->run().flags & 0x200, 0u);
    EXPECT_NE(result->engine->run().flags & 0x10, 0u);
    EXPECT_EQ(result->engine->run().flags & 0x40, 0u);
    // A job flag withdraws a tool.
    result = html("<p>x</p>\n", 1024, kNormalJob | 0x8000000);
    // No option changed between the two runs, so the bit goes because of the added job flag
    // 0x8000000.
    EXPECT_EQ(result->engine->run().flags & 0x200, 0u);
}

TEST_F(DocType, ThousandsOfHeaderLinesAndAMegabyteDeclaration)
{
    // The header lines are made at run time, which served() cannot take, as its initializer list
    // is fixed in the source.
    std::vector<std::wstring> lines;
    for (int i = 0; i < 5000; i++)
        lines.push_back(L"X-Header-" + std::to_wstring(i) + L": value");
    // The 1,048,576 spaces between "html" and "x" must shrink to one, which is why the variable
    // below reads "!DOCTYPE html x".
    int64_t job = newJob(6, writeFile("page.html", "<!DOCTYPE html " + std::string(1 << 20, ' ') + "x>\n<p>y</p>\n"),
                         kNormalJob, kNormalFormat);
    for (const std::wstring &line : lines)
        ZEQSetString(job, kStrAddHeaderLines, line.c_str());
    ZEQSetString(job, kStrAddHeaderLines, L"Content-Type: text/html; charset=utf-8");
    int64_t handle = run(job);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(variable(resultOf(handle), L"httpheadercharset"), "utf-8");
    EXPECT_EQ(variable(resultOf(handle), L"doctypestring"), "!DOCTYPE html x");
}

}  // namespace
