// The HTTP response-header checker over a job's header lines: names and dispatch, the shared
// notes, every header's check, links handed to the link table and the end-of-headers report.
#include "EngineMessagesFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cwchar>

#include "core/Exception.h"
#include "engine/EngineEvents.h"
#include "engine/EngineOptionTests.h"
#include "engine/LinksTable.h"
#include "engine/headers/HTTPHeaderCheckClass.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/FileStore.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Lines = std::vector<std::string>;

// Base of the reference links expected in the messages. A test appends the header name exactly as
// the tested line spells it, so "cache-control: ..." must link to a page ending in lower-case
// "cache-control". Some headers link elsewhere and spell out their own base in the test.
const std::string kRef = "https://developer.mozilla.org/en-US/docs/Web/HTTP/Reference/Headers/";

// Fixture with two ways into the checker. lines() feeds header lines one by one and leaves out the
// end-of-headers step, while block() runs a whole header block through the job. Both empty the
// message store first, but the options, the page's HTTPS state and the link table carry over from
// one call to the next within a test, so the order of statements in a test matters.
class HeaderChecks : public EngineMessages {
protected:
    // The baseline each test starts from: security checks on, search engine advice and feature
    // notes off, and a page not sent over HTTPS. Tests that expect an empty list or an exact set
    // of messages depend on these four settings, so changing one here alters many expectations at
    // once.
    void SetUp() override
    {
        // Comes first because the options and the page state below are set on the engine that the
        // base fixture provides.
        EngineMessages::SetUp();
        security(true);
        option(SearchEngineFlag::searchEngineChecking, false);
        option(OutputFlag::featureNotes, false);
        setHttpsPage(engine, 0);
    }

    void security(bool on) { option(SecurityFlag::securityChecking, on); }
    // With this on, messages gain their longer explanations and the closing "Visit ... for more
    // information." sentence. Exact-text expectations therefore hold for one state of this option
    // only.
    void moreInfo(bool on) { option(kFlagOutput, kLinks, on); }
    // Sets the bit and offers no way to clear it, so a test has to finish its default-mode
    // expectations before calling this.
    void standardsMode() { engine.run().flags |= 0x1; }
    void https() { setHttpsPage(engine, 1); }

    void setLines(std::initializer_list<const wchar_t *> lines)
    {
        // A fresh store replaces the one from an earlier block() call. Without it the lines of
        // both calls would be checked together, and a header from the first could hide a "missing
        // header" message in the second.
        job.headerLines = std::make_unique<FileStore>();
        for (const wchar_t *text : lines)
            job.headerLines->addLine(text, 0);
    }

    // The messages of the lines alone, without the end of the headers, as "id|Type|text".
    Lines lines(std::initializer_list<const wchar_t *> texts)
    {
        // The returned list must hold the messages of this call alone. It also means that
        // category() and shown() refer to the latest call.
        store().reset();
        // Each call gets its own checker, so everything it remembers across lines starts over: the
        // first max-age, which headers were seen, and the warnings given once per document. To
        // test a repeated header, both lines must go into the same call.
        HTTPHeaderCheckClass checker(&engine);
        for (const wchar_t *text : texts)
            checker.checkLine(text, std::wcslen(text));
        // The checker is gone when this method returns, so its flags are copied into the fixture
        // for tests that look at them afterwards.
        seenFlags = checker.getSeenFlags();
        return shown();
    }
    // The whole header block, the end of the headers included.
    Lines block(std::initializer_list<const wchar_t *> texts)
    {
        // The checker is given only the engine, not the texts, so the lines have to be in the job
        // before checkHeaders() runs. Unlike lines(), this path leaves seenFlags as it was.
        setLines(texts);
        store().reset();
        HTTPHeaderCheckClass checker(&engine);
        checker.checkHeaders();
        return shown();
    }
    Lines shown()
    {
        // Builds the list from what is in the store without emptying it, so calling it twice in a
        // row gives the same answer. The list follows the order of all(); tests that do not care
        // about that order use an unordered matcher.
        Lines list;
        for (MessageClass *m : all()) {
            const char *type = m->isError()     ? "Error"
                               : m->isWarning() ? "Warning"
                               : m->isMessage() ? "Message"
                                                : "Other";
            list.push_back(std::to_string(m->getMsgId()) + "|" + type + "|" + text(m));
        }
        return list;
    }
    // "id|Type" of each message.
    static Lines kinds(const Lines &list)
    {
        // Cuts each entry at its second bar. For "2020080702|Warning|A ..." the bars are at 10 and
        // 18, so the first 18 characters, "2020080702|Warning", remain. Bars inside the message
        // text come later and have no effect.
        Lines out;
        for (const std::string &s : list)
            out.push_back(s.substr(0, s.find('|', s.find('|') + 1)));
        return out;
    }
    // Reads the store directly, so it has to be called before the next lines() or block() empties
    // it. Index 0 is the first message of the latest call.
    std::string category(uint64_t index) { return narrow(store().at(index)->getCategoryText()); }

    // The link table as "url|context|kind" rows.
    Lines links()
    {
        // The table keeps its columns as parallel arrays, so one index picks the URL, the context
        // and the flags of the same link. Nothing here or in lines() clears the table, and rows
        // from all earlier calls in a test therefore appear, oldest first.
        Lines rows;
        // Null as long as no link has been recorded; the method then returns an empty list instead
        // of failing.
        const VarStore *urls = engine.rules().linksTable.variable(LinksTable::links);
        if (urls == nullptr)
            return rows;
        for (uint64_t i = 0; i < urls->arraySize(); i++) {
            // Brings a cell to text whichever way it is stored: strings are narrowed, anything
            // else is printed as an integer. That is how the flags column ends up as "32" in the
            // expected rows.
            auto column = [&](LinksTable::Column c) {
                const VarStore *e = engine.rules().linksTable.variable(c)->getArrayElement(i);
                if (const StrStore *s = e->getStringIfString())
                    return narrow(s->getString());
                return std::to_string(e->getInt());
            };
            rows.push_back(column(LinksTable::links) + "|" + column(LinksTable::types) + "|" +
                           column(LinksTable::flags));
        }
        return rows;
    }

    // Flags of the latest lines() call; block() does not update them. The tests use them to show
    // that a header was noticed even when it produced no message, for example with security checks
    // off.
    uint32_t seenFlags = 0;
};

// ---- Lines and dispatch ----

TEST_F(HeaderChecks, NamesAreRecognisedWithTheirColonWithoutCaseAndQuotedAsSpelled)
{
    // Needed because the reference link is one of the two places where the name must appear as the
    // line spelled it.
    moreInfo(true);
    // The lower-case name has to be found and then quoted unchanged, both at the start of the
    // message and at the end of its link.
    EXPECT_THAT(lines({L"cache-control: nonsense"}),
                UnorderedElementsAre("2020080702|Warning|A \"cache-control\" HTTP header was sent with one or more "
                                     "unrecognized directives: \"nonsense\". Visit " +
                                     kRef + "cache-control for more information."));
    EXPECT_THAT(lines({L"CACHE-CONTROL: x"}),
                UnorderedElementsAre(HasSubstr("Headers/CACHE-CONTROL for more information.")));
    // Indented lines are read after the white space.
    EXPECT_THAT(kinds(lines({L" \tCache-Control: x"})), UnorderedElementsAre("2020080702|Warning"));
    // A blank before the colon, a missing colon, status lines, continuations and unknown names.
    EXPECT_THAT(lines({L"Cache-Control : max-age=x", L"Cache-Control", L"HTTP/1.1 200 OK", L"  folded: x",
                       L"X-Unknown: 1", L"", L"1: x", L"Zzz: y"}),
                IsEmpty());
}

// The colon belongs to the name being matched. If it were left out, "Set-Cookie" would also match
// the start of "Set-Cookie2:" and the wrong check would run.
TEST_F(HeaderChecks, TheColonKeepsLongerNamesApart)
{
    // Set-Cookie2 is not the Set-Cookie row; Accept-CH-Lifetime not the Accept-CH row.
    EXPECT_THAT(kinds(lines({L"Set-Cookie2: a=b"})), UnorderedElementsAre("2017073002|Warning"));
    EXPECT_THAT(kinds(lines({L"Accept-CH-Lifetime: 5"})),
                UnorderedElementsAre("2023102303|Warning", "2023102302|Warning"));
    // DPR is a known client hint, so the one message left is that the header is ignored on a page
    // without HTTPS, which is the state set in SetUp.
    EXPECT_THAT(kinds(lines({L"Accept-CH: DPR"})), UnorderedElementsAre("2023102301|Warning"));
}

// The values are nonsense on purpose. Security checks are on, so silence here means that these
// names are known but their values are not examined; giving one of them a check will make this
// test fail.
TEST_F(HeaderChecks, RecognisedRowsWithoutChecksStaySilent)
{
    EXPECT_THAT(
        lines({L"Server-Timing: ???", L"Service-Worker-Allowed: <", L"Set-Cookie: secret=1; x",
               L"Timing-Allow-Origin: ::", L"Upgrade: x", L"Integrity-Policy: ?", L"Integrity-Policy-Report-Only: ?"}),
        IsEmpty());
}

// These headers are reported for being present at all, whatever their value. The message quotes
// the complete line, but the search hint at its end uses the bare name.
TEST_F(HeaderChecks, ServerDetailHeadersQuoteTheWholeLineOnlyWithSecurityChecks)
{
    EXPECT_THAT(
        lines({L"X-Powered-By: PHP/8.2"}),
        UnorderedElementsAre("2016012900|Message|An \"X-Powered-By: PHP/8.2\" HTTP header was sent announcing details "
                             "about the web server that serve little purpose and may not be desirable to announce for "
                             "security reasons (it also increases data transmission). Consider configuring the server "
                             "not to send this header. Search the web for \"X-Powered-By\" for more information."));
    // Looks at the store left by the call above, so it must stay ahead of the next lines() call.
    EXPECT_EQ(category(0), "Security");
    EXPECT_THAT(kinds(lines({L"X-AspNet-Version: 4", L"x-aspnetmvc-version: 5"})),
                UnorderedElementsAre("2016012902|Message", "2016012903|Message"));
    // With security checks off the same lines give nothing, which ties these messages to that
    // option and not to the header table's general notes.
    security(false);
    EXPECT_THAT(lines({L"X-Powered-By: PHP/8.2", L"X-AspNet-Version: 4"}), IsEmpty());
}

TEST_F(HeaderChecks, TheMisspeltRefererPolicy)
{
    EXPECT_THAT(
        lines({L"Referer-Policy: no-referrer"}),
        UnorderedElementsAre("2017072602|Error|A \"Referer-Policy\" HTTP header was sent but this header field name "
                             "should be \"Referrer-Policy\". \"Referer\" is a misspelling."));
    EXPECT_EQ(category(0), "HTTP Headers");
}

// Two sources report on this header: the table's experimental note, which comes for good and bad
// values alike, and the JSON checker, which adds an error only when the value cannot be parsed.
TEST_F(HeaderChecks, JsonValuedHeadersGoThroughTheJsonChecker)
{
    const char *experimental = "2025102200|Warning|A \"Attribution-Reporting-Register-Source\" HTTP header was "
                               "sent but this header is experimental and has limited support.";
    EXPECT_THAT(lines({L"Attribution-Reporting-Register-Source: {\"a\": [1, 2]}"}), UnorderedElementsAre(experimental));
    // The comma after the 2 leaves the array without its next element, which JSON does not allow.
    // Everything else equals the accepted value above, so the extra message can only come from
    // that comma.
    const auto found = lines({L"Attribution-Reporting-Register-Source: {\"a\": [1, 2,]}"});
    ASSERT_EQ(found.size(), 2u);
    // Matched from the bar onwards, so the number in front of the error is left open.
    EXPECT_THAT(found, ::testing::Contains(::testing::HasSubstr(
                           "|Error|Expected a valid <json-string> for the \"Attribution-Reporting-Register-Source\" "
                           "HTTP header.")));
}

// ---- Shared notes and reference links ----

TEST_F(HeaderChecks, NotesOfTheTableRows)
{
    moreInfo(true);
    // Each line gives exactly one note, and EXPECT_EQ also fixes their order to that of the lines.
    // Two entries differ from the rest: "Digest" has no reference sentence although the links are
    // on, and "X-SourceMap" names its replacement and links to the page of "SourceMap", not to one
    // of its own.
    const Lines expected = {
        "2023102413|Warning|A \"Digest\" HTTP header was sent but this header is deprecated and may have limited or "
        "no support.",
        "2023102403|Warning|A \"Warning\" HTTP header was sent but this header is deprecated and may have limited or "
        "no support. Visit " +
            kRef + "Warning for more information.",
        "2023102415|Warning|A \"Critical-CH\" HTTP header was sent but this header is experimental and has limited "
        "support. Visit " +
            kRef + "Critical-CH for more information.",
        "2023102410|Warning|A \"NEL\" HTTP header was sent but this header is experimental and may have limited or no "
        "support. Visit " +
            kRef + "NEL for more information.",
        "2025103100|Warning|A \"Reporting-Endpoints\" HTTP header was sent but this header has limited support and "
        "may not work in widely-used browsers. Visit " +
            kRef + "Reporting-Endpoints for more information.",
        "2025103002|Warning|A \"Trailer\" HTTP header was sent but this header has limited support and may not work "
        "in widely-used browsers. Visit " +
            kRef + "Trailer for more information.",
        "2025103002|Warning|A \"X-SourceMap\" HTTP header was sent but this header is deprecated and may have limited "
        "or no support. Use the \"SourceMap\" header instead. Visit " +
            kRef + "SourceMap for more information.",
    };
    EXPECT_EQ(lines({L"Digest: x", L"Warning: 199", L"Critical-CH: DPR", L"NEL: {}", L"Reporting-Endpoints: a=\"/r\"",
                     L"Trailer: Expires", L"X-SourceMap: /a.map"}),
              expected);
    // Eight lines and eight ids, so none of these headers gets a second message about its value.
    // Only id and type are compared here, since the wording is covered by the list above.
    EXPECT_THAT(kinds(lines({L"Content-DPR: 1", L"No-Vary-Search: x", L"Observe-Browsing-Topics: ?1", L"Report-To: x",
                             L"Supports-Loading-Mode: x", L"Tk: N", L"Use-As-Dictionary: x", L"Want-Digest: x"})),
                UnorderedElementsAre("2023102416|Warning", "2025102204|Warning", "2025102205|Warning",
                                     "2025102207|Warning", "2023102405|Warning", "2023060603|Warning",
                                     "2025102600|Warning", "2023102408|Warning"));
}

// In the default mode "Warning: 199" gives 2023102403 as a warning; in standards mode the same
// line gives 2023102404 as an error. Message types and ids both change, so anything that filters
// by id has to know the pair.
TEST_F(HeaderChecks, StandardsModeTurnsDeprecationsIntoErrorsWithTheNextId)
{
    standardsMode();
    EXPECT_THAT(kinds(lines({L"Warning: 199"})), UnorderedElementsAre("2023102404|Error"));
    // Non-standard notes only exist in that mode.
    EXPECT_THAT(
        lines({L"X-DNS-Prefetch-Control: on"}),
        UnorderedElementsAre("2023102402|Error|A \"X-DNS-Prefetch-Control\" HTTP header was sent but this header is "
                             "non-standard (and standards-compliant mode is on)."));
}

// The reference sentence is chosen by header name and comes in three forms: the usual page for
// that header, a special page for one of them, and none at all.
TEST_F(HeaderChecks, ReferenceLinksByHeaderName)
{
    moreInfo(true);
    // The product page for Permissions-Policy, however it is spelled; no link for the six headers.
    store().reset();
    // Uses a checker directly and then reads shown() twice. The second read sees the same messages
    // because shown() leaves the store alone.
    HTTPHeaderCheckClass checker(&engine);
    const wchar_t *line = L"permissions-policy: x";
    checker.checkLine(line, std::wcslen(line));
    // The experimental note and the policy's own problems both end with the product page.
    EXPECT_THAT(shown(), ::testing::Each(::testing::EndsWith("Visit https://www.quillmark.example/?r=pp for more "
                                                             "information.")));
    EXPECT_THAT(kinds(shown()), UnorderedElementsAre("2025102206|Warning", "2023110201|Error"));
    // Both end with the plain note even though links are on. The second name is in lower case and
    // still gets no link, so the exception list is compared without regard to case; its value 5 is
    // valid and adds no message.
    EXPECT_THAT(lines({L"Want-Digest: sha-256", L"large-allocation: 5"}),
                UnorderedElementsAre(::testing::EndsWith("no support."), ::testing::EndsWith("no support.")));
    // Without more-information texts no reference sentence at all.
    moreInfo(false);
    EXPECT_THAT(lines({L"Warning: 199"}), UnorderedElementsAre(::testing::EndsWith("no support.")));
}

// The three headers share one date format but not one rule for "0": "Expires: 0" is accepted,
// while "Date: 0" is an error.
TEST_F(HeaderChecks, HttpDates)
{
    EXPECT_THAT(
        lines({L"Expires: 0", L"Last-Modified: Wed, 21 Oct 2015 07:28:00 GMT", L"Date: Wed, 21 Oct 2015 07:28:00 GMT"}),
        IsEmpty());
    EXPECT_THAT(
        lines({L"Date: 0"}),
        UnorderedElementsAre("2025103104|Error|A \"Date\" HTTP header was sent with a value of \"0\". The expected "
                             "value is '<day-name>, <day> <month> <year> <hour>:<minute>:<second> GMT'."));
    // The weekday must be the three-letter form, so "Wednesday" fails where "Wed" passed above
    // with the same date. "Expires" accepts 0 but no other free text.
    EXPECT_THAT(kinds(lines({L"Last-Modified: Wednesday, 21 Oct 2015 07:28:00 GMT", L"Expires: soon"})),
                UnorderedElementsAre("2025103103|Error", "2025103102|Error"));
}

// Pins both sides of the limit. A value of exactly 128 characters is quoted whole; one of 300 is
// cut to 125 characters plus three dots, which again makes 128.
TEST_F(HeaderChecks, LongValuesAreCutAt128Characters)
{
    const std::wstring exact(128, L'x');
    const std::wstring longer(300, L'y');
    // Named strings, because lines() takes bare pointers and the texts must stay alive for the
    // whole call.
    const std::wstring line1 = L"Date: " + exact;
    const std::wstring line2 = L"Date: " + longer;
    const Lines shownLines = lines({line1.c_str(), line2.c_str()});
    // The indexing below needs two entries; the assertion ends the test here if there are fewer.
    ASSERT_EQ(shownLines.size(), 2u);
    EXPECT_THAT(shownLines[0], HasSubstr("\"" + std::string(128, 'x') + "\""));
    EXPECT_THAT(shownLines[1], HasSubstr("\"" + std::string(125, 'y') + "...\""));
}

// ---- Value lists and numbers ----

TEST_F(HeaderChecks, TokenLists)
{
    // One header can fail in two independent ways: a single unknown item in the list, where only
    // "Foo" is quoted and the known hint is left out, and the missing HTTPS, which concerns the
    // header as a whole.
    EXPECT_THAT(
        lines({L"Accept-CH: Sec-CH-UA-Model, Foo"}),
        UnorderedElementsAre("2023102300|Warning|A \"Accept-CH\" HTTP header was sent with one or more unrecognized "
                             "client hint headers: \"Foo\".",
                             "2023102301|Warning|A \"Accept-CH\" HTTP header was sent but it does not appear that this "
                             "document was (or will be) sent over HTTPS, in which case this header is ignored (this "
                             "header is available only in secure contexts (HTTPS))."));
    // The trailing comma creates an empty last item. It is not skipped but reported as an
    // unrecognized hint with nothing between the quotes.
    EXPECT_THAT(lines({L"Accept-CH: DPR,"}), UnorderedElementsAre(HasSubstr("headers: \"\"."), HasSubstr("HTTPS")));
    https();
    // On an HTTPS page the second message disappears, and the lower-case "dpr" shows that hints
    // are compared without regard to case.
    EXPECT_THAT(lines({L"Accept-CH: dpr, ECT"}), IsEmpty());
    // The star is valid for Access-Control-Allow-Methods, but the next check shows that Allow
    // rejects it. Method names are accepted in lower case.
    EXPECT_THAT(lines({L"Access-Control-Allow-Methods: *", L"Allow: get, post"}), IsEmpty());
    EXPECT_THAT(lines({L"Allow: *"}),
                UnorderedElementsAre("2023102421|Error|A \"Allow\" HTTP header was sent with one or more "
                                     "invalid HTTP request methods: \"*\"."));
    // Four lines give three messages, so one line is accepted. The matcher is unordered and pins
    // the set of ids, not which line produced which.
    EXPECT_THAT(kinds(lines({L"Access-Control-Allow-Methods: GET, FETCH", L"Transfer-Encoding: identity",
                             L"Content-Encoding: identity", L"Content-Encoding: gzip, br"})),
                UnorderedElementsAre("2023102420|Error", "2025103000|Warning", "2025103105|Error"));
}

// The value is one keyword and not a list: "bytes" and "none" are each fine, yet "bytes, none"
// fails and is quoted in full.
TEST_F(HeaderChecks, AcceptRanges)
{
    EXPECT_THAT(lines({L"Accept-Ranges: bytes", L"Accept-Ranges: none"}), IsEmpty());
    EXPECT_THAT(
        lines({L"Accept-Ranges: bytes, none"}),
        UnorderedElementsAre("2025110100|Error|A \"Accept-Ranges\" HTTP header was sent with the value \"bytes, "
                             "none\". The expected value is \"bytes\" or \"none\"."));
}

TEST_F(HeaderChecks, OneKeywordValues)
{
    // Accepted values of five headers in one call. The upper-case CREDENTIALLESS passes, so at
    // least that keyword is compared without regard to case.
    EXPECT_THAT(lines({L"Cross-Origin-Opener-Policy: same-origin-allow-popups", L"Set-Login: logged-in",
                       L"Cross-Origin-Embedder-Policy: CREDENTIALLESS", L"Cross-Origin-Resource-Policy: same-site",
                       L"X-DNS-Prefetch-Control: off"}),
                IsEmpty());
    // The keyword itself is valid, but the comparison takes in the whole value, so a parameter
    // behind it turns the header into an error.
    EXPECT_THAT(
        lines({L"Cross-Origin-Opener-Policy: same-origin; report-to=x"}),
        UnorderedElementsAre("2021030601|Error|A \"Cross-Origin-Opener-Policy\" HTTP header was sent with a value of "
                             "\"same-origin; report-to=x\". The expected value is \"unsafe-none\", "
                             "\"same-origin-allow-popups\", \"same-origin\", or \"noopener-allow-popups\"."));
    EXPECT_THAT(
        lines({L"set-login: maybe"}),
        UnorderedElementsAre("2025103004|Error|An \"set-login\" HTTP header was sent with a value of \"maybe\". The "
                             "expected value is \"logged-in\" or \"logged-out\"."));
    EXPECT_THAT(
        lines({L"X-DNS-Prefetch-Control: yes"}),
        UnorderedElementsAre("2016110200|Error|An \"X-DNS-Prefetch-Control\" HTTP header was sent with a value of "
                             "\"yes\". The expected value is \"on\" or \"off\"."));
    EXPECT_THAT(kinds(lines({L"Cross-Origin-Embedder-Policy: x", L"Cross-Origin-Resource-Policy: x"})),
                UnorderedElementsAre("2021030600|Error", "2023060500|Error"));
}

// Each numeric header has its own range. Access-Control-Max-Age accepts -1 as a way to disable
// caching, but not -2 or a fraction; Age rejects -1.
TEST_F(HeaderChecks, Numbers)
{
    // An empty Age is let through without a message, so the number check must not treat a missing
    // value as a bad one.
    EXPECT_THAT(lines({L"Access-Control-Max-Age: -1", L"Age:", L"Content-Length: 120", L"Access-Control-Max-Age: 600"}),
                IsEmpty());
    // "1e3" shows that only plain digits count as an integer: exponent notation is refused
    // although it would denote 1000.
    EXPECT_THAT(kinds(lines({L"Access-Control-Max-Age: -2", L"Access-Control-Max-Age: 1.5", L"Age: -1",
                             L"Content-Length: 1e3"})),
                UnorderedElementsAre("2017073004|Error", "2017073004|Error", "2017073100|Error", "2023102422|Error"));
    // The deprecation-style note and the value check are separate, so a bad value brings two
    // messages where a good one such as 5 brings just the note.
    EXPECT_THAT(lines({L"Large-Allocation: big"}),
                UnorderedElementsAre(
                    HasSubstr("2023102411|Warning|"),
                    "2017073003|Error|A \"Large-Allocation\" HTTP header was sent with a value of \"big\", but "
                    "the expected value is a positive integer that specifies the expected size of the "
                    "allocation to be performed in megabytes (or 0 if uncertain)."));
}

TEST_F(HeaderChecks, CorsCredentialsAndOrigin)
{
    EXPECT_THAT(lines({L"Access-Control-Allow-Credentials: true", L"Access-Control-Allow-Origin: *"}), IsEmpty());
    // Unlike most keywords in these tests, this one is compared with case, so "True" is an error.
    EXPECT_THAT(
        lines({L"Access-Control-Allow-Credentials: True"}),
        UnorderedElementsAre("2023102419|Error|A \"Access-Control-Allow-Credentials\" HTTP header was sent with a "
                             "value of \"True\", but the only valid value for this header is \"true\" "
                             "(case-sensitive)."));
    moreInfo(true);
    // The value "false" gets an extra hint to leave the header out, and only when the longer texts
    // are switched on.
    EXPECT_THAT(
        lines({L"Access-Control-Allow-Credentials: false"}),
        UnorderedElementsAre(HasSubstr("(case-sensitive). If you don't need credentials then omit this header entirely "
                                       "(instead of setting its value to \"false\"). Visit ")));
    moreInfo(false);
    // The origin is recognised in upper case as well, but the message prints the fixed word "null"
    // and not the spelling from the line.
    EXPECT_THAT(
        lines({L"Access-Control-Allow-Origin: NULL"}),
        UnorderedElementsAre("2025103106|Warning|The \"Access-Control-Allow-Origin\" HTTP Header specified \"null\" as "
                             "an origin. This value should not be used due to security implications."));
    // The null origin is a security matter only, so with those checks off the same value passes
    // without comment.
    security(false);
    EXPECT_THAT(lines({L"Access-Control-Allow-Origin: null"}), IsEmpty());
}

TEST_F(HeaderChecks, ClearSiteData)
{
    // Quoted and unquoted directives are told apart before the names are judged: "cache" passes,
    // while cookies is reported for its missing quotes and not as unknown.
    EXPECT_THAT(
        lines({L"Clear-Site-Data: \"cache\", cookies"}),
        UnorderedElementsAre("2025100603|Error|A \"Clear-Site-Data\" HTTP header was sent with one or more unquoted "
                             "directives (all directives must be double quoted): cookies.",
                             HasSubstr("2025100602|Warning|")));
    // A correct value still gives 2025100602, and the same warning comes with each of the other
    // values here. It therefore concerns the header and not its directives.
    EXPECT_THAT(kinds(lines({L"Clear-Site-Data: \"*\""})), UnorderedElementsAre("2025100602|Warning"));
    EXPECT_THAT(lines({L"Clear-Site-Data: \"everything\""}),
                UnorderedElementsAre("2025100600|Warning|A \"Clear-Site-Data\" HTTP header was sent with one or more "
                                     "unrecognized directives: \"everything\".",
                                     HasSubstr("2025100602|Warning|")));
}

// ---- Caching ----

TEST_F(HeaderChecks, CacheControlRemembersItsFirstMaxAge)
{
    // The first max-age wins and is the one compared against, even within a single header: 3600 is
    // kept, and the later 60 is reported as the conflicting value. The id -1 is what messages
    // without a number show.
    EXPECT_THAT(lines({L"Cache-Control: max-age=3600, max-age=60"}),
                UnorderedElementsAre(
                    "-1|Error|A \"Cache-Control\" HTTP header is trying to set max-age=60 but max-age=3600 has "
                    "already been set. Check \"Cache-Control\" headers."));
    // The remembered value spans the lines of one document, but repeating the same number is no
    // conflict.
    EXPECT_THAT(lines({L"Cache-Control: max-age=60", L"Cache-Control: public, max-age=60"}), IsEmpty());
    // Digit runs beyond 64 bits saturate.
    EXPECT_THAT(lines({L"Cache-Control: max-age=99999999999999999999999", L"Cache-Control: max-age=1"}),
                UnorderedElementsAre(HasSubstr("set max-age=1 but max-age=9223372036854775807 has already been set.")));
}

TEST_F(HeaderChecks, CacheControlDirectives)
{
    // Three ways to get the seconds wrong: nothing after the equals sign, a unit after the digits,
    // and a minus sign. A missing value has a different wording from an invalid one, and s-maxage
    // follows the same rule.
    EXPECT_THAT(lines({L"Cache-Control: max-age=", L"Cache-Control: max-age=1h", L"Cache-Control: s-maxage=-1"}),
                UnorderedElementsAre(
                    "-1|Error|A \"Cache-Control\" HTTP header contains a \"max-age=\" directive which has a "
                    "missing <seconds> value.",
                    "-1|Error|A \"Cache-Control\" HTTP header contains a \"max-age=1h\" directive which has an "
                    "invalid <seconds> value.",
                    HasSubstr("\"s-maxage=-1\" directive which has an invalid <seconds> value.")));
    // Directives that carry a value here are not accepted by name alone, so no-cache with a field
    // list and private=x are quoted whole. The comma at the end adds an empty item, and the valid
    // "public" is left out of the list.
    EXPECT_THAT(
        lines({L"Cache-Control: no-cache=\"Set-Cookie\", private=x, public,"}),
        UnorderedElementsAre(HasSubstr("unrecognized directives: \"no-cache=\"Set-Cookie\"\", \"private=x\", \"\".")));
    // These two are known, so they appear in their own "should probably be avoided" warning and
    // not among the unrecognized ones.
    EXPECT_THAT(
        lines({L"Cache-Control: post-check=0, pre-check=0"}),
        UnorderedElementsAre("2024100703|Warning|A \"Cache-Control\" HTTP header was sent with one or more directives "
                             "that should probably be avoided (not used): \"post-check=0\", \"pre-check=0\"."));
    EXPECT_THAT(kinds(lines({L"Cache-Control: must-understand, max-age=60"})),
                UnorderedElementsAre("2025102800|Warning"));
    // The no-store that must accompany must-understand may come from an earlier line, so the two
    // are matched over the document and not within one header.
    EXPECT_THAT(lines({L"Cache-Control: no-store", L"Cache-Control: must-understand"}), IsEmpty());
    // Of the three bits under the mask, 0x200 and 0x400 are set and 0x800 is not. The flags are
    // those of the call just above, so no other lines() call may come between.
    EXPECT_EQ(seenFlags & 0xE00, 0x600u);
}

TEST_F(HeaderChecks, PragmaAndRetryAfter)
{
    // Even the valid value brings two warnings, the table's note and the one about a request
    // header sent in a response. A bad value adds a third message, as the next check shows.
    EXPECT_THAT(kinds(lines({L"Pragma: no-cache"})), UnorderedElementsAre("2023102406|Warning", "2017073001|Warning"));
    EXPECT_THAT(lines({L"Pragma: none"}),
                UnorderedElementsAre(
                    HasSubstr("2023102406|Warning|"),
                    "2017073001|Warning|A \"Pragma\" HTTP header was sent with the server response but this "
                    "header is only defined as applicable to requests from a client. Consider the "
                    "\"Cache-Control\" header instead unless \"Pragma\" is needed for backwards compatibility. "
                    "The full header sent was: Pragma: none",
                    "2017073000|Error|A \"Pragma\" HTTP header was sent with a value of \"none\". The expected "
                    "value is \"no-cache\"."));
    // Seconds and an HTTP date are both valid. The header comes three times but the repeat is
    // reported once.
    EXPECT_THAT(
        lines({L"Retry-After: 120", L"Retry-After: Fri, 31 Dec 1999 23:59:59 GMT", L"Retry-After: 5"}),
        UnorderedElementsAre("2023060600|Warning|The \"Retry-After\" HTTP header was sent more than once. This may not "
                             "be what is intended."));
    // A wrong value and an empty one have separate ids, and the second line adds the repeat
    // warning although neither value was usable.
    EXPECT_THAT(kinds(lines({L"Retry-After: soon", L"Retry-After:"})),
                UnorderedElementsAre("2023060600|Warning", "2023060602|Error", "2023060601|Error"));
}

// The advice depends on the MIME type of the document and on all Cache-Control headers together,
// so it can be given only at the end of the headers and is tested through block().
TEST_F(HeaderChecks, CachingAdviceForStyleSheetsAndScripts)
{
    option(SearchEngineFlag::searchEngineChecking, true);
    // With security checks on, each block would also list the missing security headers and bury
    // the single message looked for here.
    security(false);
    // Sets the MIME type where the checker looks it up, then runs the block. The value stays set
    // after the call, which the later checks without a type rely on.
    auto advice = [&](const wchar_t *type, std::initializer_list<const wchar_t *> headers) {
        ruleVariables(engine).findOrAdd(L"httpheadermimetype")->value.setWcs(type);
        return kinds(block(headers));
    };
    EXPECT_THAT(advice(L"text/css", {L"Server: x"}), UnorderedElementsAre("2020080704|Warning"));
    // One day, 86400 seconds, is the limit: 86399 is one second short and gets the warning, while
    // 86400 itself passes.
    EXPECT_THAT(advice(L"text/css", {L"Cache-Control: max-age=86399"}), UnorderedElementsAre("2020080706|Warning"));
    EXPECT_THAT(advice(L"text/css", {L"Cache-Control: max-age=86400"}), IsEmpty());
    // The long max-age alone would be enough, but no-store on the second line outweighs it. This
    // has its own id, apart from "too short" and "missing".
    EXPECT_THAT(advice(L"application/javascript", {L"Cache-Control: max-age=999999", L"Cache-Control: no-store"}),
                UnorderedElementsAre("2020080705|Warning"));
    // HTML and plain text get no advice even with no Cache-Control header at all.
    EXPECT_THAT(advice(L"text/html", {L"Server: x"}), IsEmpty());
    EXPECT_THAT(advice(L"text/plain", {L"Server: x"}), IsEmpty());
    EXPECT_THAT(block({L"Server: x"}), IsEmpty());  // text/plain still
    ruleVariables(engine).findOrAdd(L"httpheadermimetype")->value.setWcs(L"text/css");
    const Lines text = block({L"Server: x"});
    EXPECT_THAT(
        text, UnorderedElementsAre("2020080704|Warning|No \"Cache-Control\" HTTP header was found in the HTTP headers. "
                                   "This may slow down page load times and negatively affect search engine rankings."));
    EXPECT_EQ(category(0), "Search Engine");
}

// ---- Links ----

TEST_F(HeaderChecks, LinkHeadersHandOnTheirUrls)
{
    // Commas separate links, except inside a quoted parameter: the one in "a, b" must not start a
    // third link. Blanks just inside the angle brackets are dropped, and an empty quoted title is
    // allowed.
    EXPECT_THAT(lines({L"Link: </a.css>; rel=preload, </b.js>; rel=\"preload\"; title=\"a, b\"",
                       L"Link: < /c.css >; title=\"\""}),
                IsEmpty());
    // ElementsAre also fixes the order, so links must reach the table in the order in which the
    // headers name them.
    EXPECT_THAT(links(),
                ElementsAre("/a.css|HTTP Link Header|32", "/b.js|HTTP Link Header|32", "/c.css|HTTP Link Header|32"));
}

TEST_F(HeaderChecks, LinkHeadersThatCannotBeRead)
{
    EXPECT_THAT(
        lines({L"Link: /a.css"}),
        UnorderedElementsAre("2016040600|Error|Could not extract a link from the HTTP header \"Link: /a.css\". Please "
                             "check the format of this header."));
    EXPECT_EQ(category(0), "Parsing");
    // Empty brackets and a bracket that is never closed count as the same problem as no brackets
    // at all.
    EXPECT_THAT(kinds(lines({L"Link: <>", L"Link: </a.css"})),
                UnorderedElementsAre("2016040600|Error", "2016040600|Error"));
    // Here the URL could be read and only the parameter after it is broken, so a different error
    // is given.
    EXPECT_THAT(lines({L"Link: </x.css>; title=\"open"}),
                UnorderedElementsAre(
                    "2025111000|Error|Could not extract a quoted string from the HTTP header \"Link: </x.css>; "
                    "title=\"open\"."));
    // The link before the broken title was still handed on, whereas the three unreadable headers
    // above left nothing in the table.
    EXPECT_THAT(links(), ElementsAre("/x.css|HTTP Link Header|32"));
    moreInfo(true);
    // With the longer texts on, the same error also explains the bracket syntax and gives an
    // example header.
    EXPECT_THAT(lines({L"Link: a"}),
                UnorderedElementsAre(HasSubstr("Please check the format of this header. The URL must be "
                                               "enclosed in angle brackets (<>). Example HTTP 'Link' "
                                               "header: Link: <https://")));
}

TEST_F(HeaderChecks, Refresh)
{
    // The accepted forms: a delay alone, no blank after the semicolon, a fractional delay, and an
    // upper-case URL keyword with single quotes.
    EXPECT_THAT(lines({L"Refresh: 5", L"Refresh: 5;url=/next", L"Refresh: 0.5; URL='page.html'"}), IsEmpty());
    // Two rows from three headers, because a delay without a URL has no link to hand on. The
    // single quotes around the second URL have been removed.
    EXPECT_THAT(links(), ElementsAre("/next|HTTP Refresh Header|32", "page.html|HTTP Refresh Header|32"));
    // The delay and the URL must be separated by a semicolon; a blank is not enough.
    EXPECT_THAT(
        lines({L"Refresh: 5 url=x"}),
        UnorderedElementsAre("2025103101|Error|A \"Refresh\" HTTP header was sent with a value of \"5 url=x\". The "
                             "syntax appears to be invalid."));
    // A semicolon with nothing behind it, a delay that is no number and an empty value all end in
    // the same error.
    EXPECT_THAT(kinds(lines({L"Refresh: 5;", L"Refresh: soon", L"Refresh:"})),
                UnorderedElementsAre("2025103101|Error", "2025103101|Error", "2025103101|Error"));
    // The value is 300 characters long. It is quoted as x, 252 times z and three dots, which is
    // 256 characters, so this message has a longer limit than the 128 used for dates.
    const std::wstring line = L"Refresh: x" + std::wstring(299, L'z');
    EXPECT_THAT(lines({line.c_str()}), UnorderedElementsAre(HasSubstr("\"x" + std::string(252, 'z') + "...\"")));
}

TEST_F(HeaderChecks, SpeculationRulesAndUnquotedLinks)
{
    // The missing quotes are an error, but the link is used all the same: both URLs show up in the
    // table below.
    EXPECT_THAT(
        lines({L"Speculation-Rules: \"/rules.json\", /bare.json"}),
        UnorderedElementsAre(HasSubstr("2025102209|Warning|"),
                             "-1|Error|A \"Speculation-Rules\" HTTP header appears to contains an unquoted link when "
                             "the link must be quoted. The unquoted link is: /bare.json"));
    // The opposite rule to Speculation-Rules: this header wants its link bare, and the message
    // repeats the link with the quotes that should not be there.
    EXPECT_THAT(
        lines({L"SourceMap: \"/app.js.map\""}),
        UnorderedElementsAre("-1|Error|A \"SourceMap\" HTTP header appears to contains a quoted link when the link "
                             "must not be quoted. The quoted link is: \"/app.js.map\""));
    EXPECT_THAT(lines({L"SourceMap: /app.js.map", L"Content-Location: /doc"}), IsEmpty());
    // The rows of all three calls above, since the table is not emptied between them. The context
    // names the header each link came from.
    EXPECT_THAT(links(), ElementsAre("/rules.json|HTTP Speculation-Rules Header|32",
                                     "/bare.json|HTTP Speculation-Rules Header|32",
                                     "/app.js.map|HTTP SourceMap Header|32", "/doc|HTTP Content-Location Header|32"));
}

// ---- Transport security ----

TEST_F(HeaderChecks, StrictTransportSecurityMaxAges)
{
    // Strict-Transport-Security is tested on an HTTPS page so that the expected lists contain
    // nothing but the max-age findings.
    https();
    // 31536000 is 365 days of 86400 seconds, the recommended ideal, and is the point from which no
    // message is given.
    EXPECT_THAT(lines({L"Strict-Transport-Security: max-age=31536000; includeSubDomains; preload"}), IsEmpty());
    // The minimum is 120 days, 120 times 86400 or 10368000 seconds. One day is far below it, so
    // this is a warning that names both the minimum and the ideal.
    EXPECT_THAT(
        lines({L"Strict-Transport-Security: max-age=86400; includeSubDomains"}),
        UnorderedElementsAre("2019030607|Warning|A \"Strict-Transport-Security\" HTTP header was sent with a max-age "
                             "of only 86400 seconds. The recommended minimum max-age value is 10368000 seconds (120 "
                             "days). The recommended ideal value is 31536000 seconds (one year) or longer."));
    // Zero is not treated as merely too short: it cancels the policy and has a warning of its own
    // in place of the minimum one.
    EXPECT_THAT(kinds(lines({L"Strict-Transport-Security: max-age=0;includeSubDomains"})),
                UnorderedElementsAre("2019030701|Warning"));
    // 20000000 lies between the minimum of 10368000 and the ideal of 31536000, so the finding
    // drops from a warning to a plain message.
    EXPECT_THAT(kinds(lines({L"Strict-Transport-Security: max-age=20000000;includeSubDomains"})),
                UnorderedElementsAre("2019030608|Message"));
}

TEST_F(HeaderChecks, StrictTransportSecurityDirectives)
{
    // A comma instead of a semicolon: one invalid piece and no valid max-age.
    EXPECT_THAT(
        lines({L"Strict-Transport-Security: max-age=31536000, includeSubDomains"}),
        UnorderedElementsAre("2019030604|Error|A \"Strict-Transport-Security\" HTTP header was sent with one or more "
                             "invalid or unrecognized directives: max-age=31536000, includeSubDomains. Be sure to "
                             "separate directives with semicolons.",
                             "2019030605|Error|A \"Strict-Transport-Security\" HTTP header was sent with one or more "
                             "missing required directives: max-age. Be sure to separate directives with semicolons.",
                             HasSubstr("2019030606|Warning|A \"Strict-Transport-Security\" HTTP header was sent "
                                       "without the optional includeSubDomains directive.")));
    // Each of the three max-age values is judged by itself and is below the minimum, which gives
    // three warnings. The duplication is reported once, not once for each extra directive.
    EXPECT_THAT(
        kinds(lines({L"Strict-Transport-Security: max-age=10; max-age=20; max-age=30; includeSubDomains"})),
        UnorderedElementsAre("2019030607|Warning", "2019030602|Error", "2019030607|Warning", "2019030607|Warning"));
    // Three identical headers give one error about the repetition and nothing else, since their
    // values are fine.
    EXPECT_THAT(kinds(lines({L"Strict-Transport-Security: max-age=31536000; includeSubDomains",
                             L"Strict-Transport-Security: max-age=31536000; includeSubDomains",
                             L"Strict-Transport-Security: max-age=31536000; includeSubDomains"})),
                UnorderedElementsAre("2019030700|Error"));
    security(false);
    EXPECT_THAT(lines({L"Strict-Transport-Security: junk", L"Public-Key-Pins: junk", L"Expect-CT: junk"}), IsEmpty());
    // None of the three junk values was checked, yet bit 0x100 is set: a header is noted as sent
    // before the security option is consulted.
    EXPECT_EQ(seenFlags & 0x100, 0x100u);
}

TEST_F(HeaderChecks, PublicKeyPins)
{
    // A single pin is below the required number. The other two warnings come with every
    // Public-Key-Pins header in this test, so they are not caused by the value.
    EXPECT_THAT(lines({L"Public-Key-Pins: pin-sha256=\"cUPcTAZWKaASuYWhhneDttWpY3oBAkE3h2+soZS7sWs=\"; max-age=5"}),
                UnorderedElementsAre(
                    HasSubstr("2018041001|Error|A \"Public-Key-Pins\" HTTP header was sent but it does not "
                              "include the minimum number of pin-sha256 directives."),
                    "2018041000|Warning|The \"Public-Key-Pins\" HTTP header is now considered a legacy/obsolete "
                    "header due to usability issues which render this security mechanism difficult (and "
                    "potentially dangerous) to use. We recommend removing this header.",
                    HasSubstr("2018041002|Warning|")));
    // "abc" has three characters, but padded base64 comes in groups of four, so it is reported
    // while "abcd" passes. The unknown directive is listed separately and does not stop the
    // report-uri from being read.
    EXPECT_THAT(
        lines({L"Public-Key-Pins-Report-Only: pin-sha256=\"abc\"; pin-sha256=\"abcd\"; max-age=5; "
               L"report-uri=\"https://r.example/\"; bogus"}),
        UnorderedElementsAre("2017072709|Error|A \"Public-Key-Pins-Report-Only\" HTTP header contains bad base64 "
                             "encoding in pin-sha256=\"abc\".",
                             "2017072707|Error|A \"Public-Key-Pins-Report-Only\" HTTP header was sent with one or more "
                             "invalid or unrecognized directives: bogus.",
                             HasSubstr("2018041000|Warning|"), HasSubstr("2018041002|Warning|")));
    // The context carries the full name of the Report-Only header, not that of its shorter
    // sibling.
    EXPECT_THAT(links(), ElementsAre("https://r.example/|HTTP Public-Key-Pins-Report-Only Header|32"));
    // All missing directives go into one message, in a fixed order, and the pin count is not
    // reported on top of that.
    EXPECT_THAT(lines({L"Public-Key-Pins: includeSubDomains"}),
                UnorderedElementsAre(
                    "2017072708|Error|A \"Public-Key-Pins\" HTTP header was sent with one or more missing "
                    "required directives: max-age, pin-sha256. Be sure to separate directives with semicolons.",
                    HasSubstr("2018041000|Warning|"), HasSubstr("2018041002|Warning|")));
    // From here to the end of the test the mode stays on, so default-mode checks belong above this
    // line.
    standardsMode();
    moreInfo(true);
    // The repeated max-age is an error, while the empty pin brings no encoding error. In standards
    // mode the obsolete note becomes an error but keeps its id 2018041000, unlike the table notes,
    // which move on to another number.
    EXPECT_THAT(lines({L"Public-Key-Pins: max-age=1; max-age=2; pin-sha256=\"\"; pin-sha256=\"AAAA\""}),
                UnorderedElementsAre(
                    "2018041011|Error|A \"Public-Key-Pins\" HTTP header contains more than one \"max-age\" directive. "
                    "This is not allowed or can be problematic. Visit "
                    "https://en.wikipedia.org/wiki/HTTP_Public_Key_Pinning for more information.",
                    HasSubstr("2018041000|Error|"), HasSubstr("2018041002|Warning|")));
}

TEST_F(HeaderChecks, ExpectCT)
{
    // A relative report-uri is an error here, although links in other headers may be relative.
    EXPECT_THAT(lines({L"Expect-CT: max-age=86400, report-uri=\"/r\""}),
                UnorderedElementsAre(
                    HasSubstr("2025102201|Warning|"),
                    "2018041010|Error|A \"Expect-CT\" HTTP header was sent with a \"report-uri\" directive that "
                    "does not specify an absolute URL. This directive should specify an absolute HTTP or HTTPS "
                    "URL.",
                    HasSubstr("2018041005|Warning|")));
    EXPECT_THAT(kinds(lines({L"Expect-CT: enforce"})),
                UnorderedElementsAre("2025102201|Warning", "2018041004|Error", "2018041005|Warning"));
    // The first line uses a semicolon, so "max-age=5; enforce" is one invalid piece; max-age then
    // counts as missing, and so does enforce. The second line has proper commas but repeats
    // enforce. Messages 2025102201 and 2018041005 come once for each line.
    EXPECT_THAT(kinds(lines({L"Expect-CT: max-age=5; enforce", L"Expect-CT: max-age=5, enforce, enforce"})),
                UnorderedElementsAre("2025102201|Warning", "2018041003|Error", "2018041004|Error", "2018041006|Warning",
                                     "2018041005|Warning", "2025102201|Warning", "2018041012|Error", "2018041007|Error",
                                     "2018041005|Warning"));
    EXPECT_THAT(lines({L"Expect-CT: max-age=5; enforce"}),
                ::testing::Contains(HasSubstr("directives: max-age=5; enforce. Be sure to separate "
                                              "directives with commas.")));
    https();
    // On an HTTPS page 2018041005 is gone. A report-uri without enforce is enough to avoid the
    // warning that the header has no effect.
    EXPECT_THAT(lines({L"Expect-CT: max-age=5, report-uri=\"https://r.example/ct\""}),
                UnorderedElementsAre(HasSubstr("2025102201|Warning|")));
    // The relative "/r" from the first call is missing from the table: only the absolute URL was
    // handed on.
    EXPECT_THAT(links(), ElementsAre("https://r.example/ct|HTTP Expect-CT Header|32"));
}

// ---- Policies and protections ----

TEST_F(HeaderChecks, ReferrerPolicyBeforeItsTokenCheck)
{
    // An empty value has its own warning and is not run through the token check, which would
    // otherwise list the allowed policies.
    EXPECT_THAT(
        lines({L"Referrer-Policy:"}),
        UnorderedElementsAre("2017072605|Warning|A \"Referrer-Policy\" HTTP header with no value was sent. It is "
                             "recommended that the referrer policy be explicitly set. Consider setting it to the "
                             "standard user agent default which is \"no-referrer-when-downgrade\"."));
    // The second empty-value warning repeats the one before it, and the store drops repeats.
    EXPECT_THAT(kinds(lines({L"Referrer-Policy:", L"Referrer-Policy:"})),
                UnorderedElementsAre("2017072605|Warning", "2016063003|Warning"));
    security(false);
    EXPECT_THAT(lines({L"Referrer-Policy: anything"}), IsEmpty());
    // The value was ignored with security checks off, but the header still counts as sent.
    EXPECT_EQ(seenFlags & 0x1, 0x1u);
}

TEST_F(HeaderChecks, ReferrerPolicyTokens)
{
    // Several policies in one header are allowed. The message here comes from the second line,
    // because the header was sent twice.
    EXPECT_THAT(lines({L"Referrer-Policy: no-referrer, strict-origin-when-cross-origin", L"Referrer-Policy: origin"}),
                UnorderedElementsAre(HasSubstr("2016063003|Warning|")));
    // unsafe-url is allowed but warned about once per document, however often it is sent.
    EXPECT_THAT(lines({L"Referrer-Policy: no-referrer, unsafe-url", L"Referrer-Policy: UNSAFE-URL"}),
                UnorderedElementsAre(
                    "2017072601|Warning|A \"Referrer-Policy\" HTTP header with the value \"unsafe-url\" was sent. "
                    "This directive could leak private information from HTTPS resource URLs to insecure origins. "
                    "Carefully consider the impact of this directive.",
                    HasSubstr("2016063003|Warning|")));
    const Lines misspelt = lines({L"Referrer-Policy: no-referer"});
    ASSERT_EQ(misspelt.size(), 1u);
    // Only the beginning is compared, since the list of allowed values follows; the next check
    // picks one of them to prove the list is there.
    EXPECT_THAT(misspelt[0], ::testing::StartsWith("2016063004|Error|A \"Referrer-Policy\" HTTP header was sent "
                                                   "with a value of \"no-referer\", but the expected value is "
                                                   "one of: "));
    EXPECT_THAT(misspelt[0], HasSubstr("no-referrer-when-downgrade"));
    // An empty item fails as well.
    EXPECT_THAT(kinds(lines({L"Referrer-Policy: origin,"})), ElementsAre("2016063004|Error"));
}

TEST_F(HeaderChecks, PolicyHeadersReportTheirCheckersProblems)
{
    EXPECT_THAT(lines({L"Content-Security-Policy: default-src 'self'"}), IsEmpty());
    EXPECT_THAT(lines({L"Permissions-Policy: camera=()"}), UnorderedElementsAre(HasSubstr("2025102206|")));

    // One policy header and what its message must look like. The loop below uses the id to find
    // the message among any others the same header produces.
    struct Case {
        const wchar_t *header;
        const char *start;  // id and the text's start
        // Whether the message must end with the complete header value. It does for policies with
        // content and does not for the empty one.
        bool withValue;
    };
    const Case cases[] = {
        {L"Content-Security-Policy: default-src 'self' 'bogus-keyword'",
         "2015122902|Warning|Possible problem(s) detected with the \"Content-Security-Policy\" HTTP header: "
         "directive \"default-src\" has unrecognized keyword \"'bogus-keyword'\".",
         true},
        {L"Content-Security-Policy-Report-Only: frobnicate-src x", "2015122903|", true},
        {L"Content-Security-Policy:", "2017072803|", false},
        {L"Permissions-Policy: camera 'none'",
         "2023110201|Error|Possible problem(s) detected with the \"Permissions-Policy\" HTTP header: ", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.header));
        const Lines found = lines({c.header});
        // The first 11 characters are the ten-digit id and its bar, so the search finds the right
        // message even when its text is wrong, and the comparison below can then show the
        // difference.
        auto policy = std::find_if(found.begin(), found.end(), [&](const std::string &line) {
            return line.rfind(std::string(c.start).substr(0, 11), 0) == 0;
        });
        // Ends the test before the iterator is used, and prints what was found instead.
        ASSERT_NE(policy, found.end()) << ::testing::PrintToString(found);
        EXPECT_THAT(*policy, ::testing::StartsWith(c.start));
        // Steps from the colon to the value. Normally that is two characters, past the colon and
        // the blank; in the empty case nothing follows the colon, so one step reaches the end of
        // the string and the value is empty.
        const std::string value = narrow(std::wcschr(c.header, L':') + 2 - (c.withValue ? 0 : 1));
        if (c.withValue)
            EXPECT_THAT(*policy, HasSubstr(". The full header value is: '" + value + "'."));
        else
            EXPECT_THAT(*policy, ::testing::Not(HasSubstr("The full header value")));
    }
    // Feature-Policy: the renaming warning, then its own check, without a reference link.
    const Lines feature = lines({L"Feature-Policy: camera=()"});
    EXPECT_THAT(kinds(feature), ::testing::Contains("2023110200|Warning"));
    EXPECT_THAT(feature,
                ::testing::Contains(::testing::StartsWith(
                    "2019100202|Error|Possible problem(s) detected with the \"Feature-Policy\" HTTP header: ")));

    // Without security checks CSP headers are only counted and Feature-Policy is still renamed.
    security(false);
    EXPECT_THAT(lines({L"Content-Security-Policy: x", L"Content-Security-Policy-Report-Only: y"}), IsEmpty());
    // Both policy values were skipped, but bit 0x10 records that such a header arrived. The
    // end-of-headers report depends on headers being noted before they are checked.
    EXPECT_EQ(seenFlags & 0x10, 0x10u);
    EXPECT_THAT(kinds(lines({L"Feature-Policy: camera 'none'"})), ::testing::Contains("2023110200|Warning"));
}

// A bare product name is fine, even with a dot as in "Node.js"; a version after a slash is what
// triggers the warning.
TEST_F(HeaderChecks, ServerNames)
{
    EXPECT_THAT(lines({L"Server: Apache", L"Server: nginx", L"Server: Node.js"}), IsEmpty());
    EXPECT_THAT(lines({L"Server: Apache/2.4.1"}),
                UnorderedElementsAre(
                    "2016012901|Warning|A \"Server\" HTTP header was sent with a value of \"Apache/2.4.1\". "
                    "These server details serve little purpose and, for security reasons, may not be desirable "
                    "to announce (it also increases data transmission)."));
}

TEST_F(HeaderChecks, ObsoleteHeadersOncePerDocument)
{
    // Two lines with different values give one message, because the finding is about the header
    // and is made once per document.
    EXPECT_THAT(
        lines({L"Set-Cookie2: a=1", L"Set-Cookie2: b=2"}),
        UnorderedElementsAre("2017073002|Warning|A \"Set-Cookie2\" HTTP header was sent but this header is obsolete. "
                             "Use the \"Set-Cookie\" header instead."));
    moreInfo(true);
    EXPECT_THAT(lines({L"X-UA-Compatible: IE=edge", L"X-UA-Compatible: IE=9"}),
                UnorderedElementsAre(
                    "2023060302|Warning|An \"X-UA-Compatible\" HTTP header was sent but this header is obsolete "
                    "and not supported by modern browsers. We recommend that this header not be used unless "
                    "it's actually needed for legacy Internet Explorer support. Visit "
                    "https://http.dev/x-ua-compatible for more information."));
    standardsMode();
    // In standards mode these become errors with ids of their own. For Set-Cookie2 the number is
    // not simply the next one, so it cannot be worked out from the warning's id.
    EXPECT_THAT(kinds(lines({L"Set-Cookie2: a=1", L"X-UA-Compatible: IE=edge"})),
                UnorderedElementsAre("2023060605|Error", "2023060303|Error"));
}

TEST_F(HeaderChecks, ContentTypeAndFrameOptions)
{
    // Both headers are compared without regard to case, and sending X-Frame-Options twice is not
    // reported.
    EXPECT_THAT(lines({L"X-Content-Type-Options: NOSNIFF", L"X-Frame-Options: sameorigin", L"X-Frame-Options: DENY"}),
                IsEmpty());
    EXPECT_THAT(
        lines({L"X-Content-Type-Options: sniff"}),
        UnorderedElementsAre("2017072604|Error|An \"X-Content-Type-Options\" HTTP header was sent with a value of "
                             "\"sniff\". The expected value is \"nosniff\"."));
    EXPECT_THAT(lines({L"X-Frame-Options: ALLOW-FROM /x"}),
                UnorderedElementsAre(
                    "2017072702|Error|An \"X-Frame-Options\" HTTP header was sent with a value of "
                    "\"ALLOW-FROM /x\", but the expected value is one of the following: DENY, SAMEORIGIN. Do "
                    "not use the obsolete ALLOW-FROM <uri> value. It is obsolete and does not work in modern "
                    "browsers; use the Content-Security-Policy header and frame-ancestors directive instead."));
    // The whole value has to match, so a repeated keyword fails, and so does a single blank at the
    // end: it is not trimmed.
    EXPECT_THAT(kinds(lines({L"X-Frame-Options: DENY DENY", L"X-Frame-Options: DENY "})),
                UnorderedElementsAre("2017072702|Error", "2017072702|Error"));
}

TEST_F(HeaderChecks, XssProtection)
{
    EXPECT_THAT(kinds(lines({L"X-XSS-Protection: 1; mode=block"})), UnorderedElementsAre("2023060304|Warning"));
    // The value is compared literally, and the blank after the semicolon is part of it. Without
    // the blank, a header that looks the same is an error on top of the general note.
    EXPECT_THAT(lines({L"X-XSS-Protection: 1;mode=block"}),
                UnorderedElementsAre(
                    HasSubstr("2023060304|Warning|An \"X-XSS-Protection\" HTTP header was sent but this header "
                              "is non-standard, obsolete, and largely unnecessary in modern browsers."),
                    "2017072704|Error|An \"X-XSS-Protection\" HTTP header was sent with a value of "
                    "\"1;mode=block\", but the expected value is one of: \"0\", \"1\", \"1; mode=block\", or "
                    "\"1; report=<reporting-URI>\" (this last value is Chromium only)."));
    standardsMode();
    // The report form is accepted, so neither error is about the value: one is for the
    // non-standard header, and the other replaces the warning seen in the default mode.
    EXPECT_THAT(kinds(lines({L"X-XSS-Protection: 1; report=/r"})),
                UnorderedElementsAre("2023102400|Error", "2023060305|Error"));
}

TEST_F(HeaderChecks, ValueMessagesReadInFull)
{
    // Each line's message of that id, whole; the names the check is for stand as the table
    // spells them, those quoted from the line as the line does.
    struct Case {
        // Most cases need one line, but a finding about repetition needs two in the same document.
        // The member only refers to its array of texts, which lives as long as the local cases
        // array, so a Case must not be kept beyond this function.
        std::initializer_list<const wchar_t *> lines;
        // The complete entry as shown() writes it: id, type and text. The part up to the first bar
        // also serves as the search key.
        const char *expected;
    } cases[] = {
        {{L"Age: soon"},
         "2017073100|Error|An \"Age\" HTTP header was sent with a value of \"soon\", but the expected value is a "
         "non-negative integer that specifies the time in seconds that the object has been in a proxy cache."},
        {{L"content-length: -5"},
         "2023102422|Error|An \"content-length\" HTTP header was sent with a value of \"-5\", but the expected value "
         "is a non-negative integer that specifies the size of the message body in bytes."},
        {{L"access-control-max-age: x"},
         "2017073004|Error|An \"Access-Control-Max-Age\" HTTP header was sent with a value of \"x\", but the "
         "expected value is an integer that specifies the maximum number of seconds the results can be cached for "
         "(or -1 to disable caching)."},
        {{L"Accept-Ranges: pages"},
         "2025110100|Error|A \"Accept-Ranges\" HTTP header was sent with the value \"pages\". The expected value is "
         "\"bytes\" or \"none\"."},
        {{L"Retry-After: soon"},
         "2023060602|Error|A \"Retry-After\" HTTP header was sent with a value of \"soon\". The expected value is "
         "<delay-seconds> or <http-date>."},
        {{L"Retry-After:"},
         "2023060601|Error|A \"Retry-After\" HTTP header with no value was sent. The value must be <delay-seconds> "
         "or <http-date>."},
        {{L"cross-origin-opener-policy: x"},
         "2021030601|Error|A \"Cross-Origin-Opener-Policy\" HTTP header was sent with a value of \"x\". The "
         "expected value is \"unsafe-none\", \"same-origin-allow-popups\", \"same-origin\", or "
         "\"noopener-allow-popups\"."},
        {{L"x-dns-prefetch-control: maybe"},
         "2016110200|Error|An \"X-DNS-Prefetch-Control\" HTTP header was sent with a value of \"maybe\". The "
         "expected value is \"on\" or \"off\"."},
        {{L"set-login: x"},
         "2025103004|Error|An \"set-login\" HTTP header was sent with a value of \"x\". The expected value is "
         "\"logged-in\" or \"logged-out\"."},
        {{L"Cache-Control: max-age="},
         "-1|Error|A \"Cache-Control\" HTTP header contains a \"max-age=\" directive which has a missing <seconds> "
         "value."},
        {{L"Cache-Control: max-age=1, post-check=0"},
         "2024100703|Warning|A \"Cache-Control\" HTTP header was sent with one or more directives that should "
         "probably be avoided (not used): \"post-check=0\"."},
        {{L"Cache-Control: must-understand"},
         "2025102800|Warning|A \"Cache-Control\" HTTP header was sent with a \"must-understand\" directive but not "
         "a \"no-store\" directive. \"must-understand\" should be coupled with \"no-store\" for fallback "
         "behavior."},
        {{L"Strict-Transport-Security: max-age=0; includeSubDomains"},
         "2019030701|Warning|A \"Strict-Transport-Security\" HTTP header was sent with a max-age of 0 seconds. This "
         "will cancel HSTS. Make sure this is what you want."},
        {{L"Strict-Transport-Security: max-age=20000000; includeSubDomains"},
         "2019030608|Message|A \"Strict-Transport-Security\" HTTP header was sent with a max-age of 20000000 "
         "seconds. The recommended ideal max-age value is 31536000 seconds (one year) or longer."},
        {{L"Strict-Transport-Security: max-age=31536000"},
         "2019030606|Warning|A \"Strict-Transport-Security\" HTTP header was sent without the optional "
         "includeSubDomains directive. It is considered best practice to use this directive whenever possible to "
         "signal the UA that the HSTS Policy applies to this HSTS Host as well as any subdomains of the host's "
         "domain name."},
        {{L"Expect-CT: max-age=5"},
         "2018041006|Warning|A \"Expect-CT\" HTTP header does not include the \"enforce\" directive nor does it "
         "include the \"report-uri\" directive. This means that compliance will not be enforced and no reporting of "
         "failures will occur."},
        {{L"Expect-CT: enforce"},
         "2018041004|Error|A \"Expect-CT\" HTTP header was sent with one or more missing required directives: "
         "max-age. Be sure to separate directives with commas."},
        {{L"Expect-CT: enforce, max-age=5; x"},
         "2018041003|Error|A \"Expect-CT\" HTTP header was sent with one or more invalid or unrecognized "
         "directives: max-age=5; x. Be sure to separate directives with commas."},
        {{L"Feature-Policy: x"},
         "2023110200|Warning|A \"Feature-Policy\" HTTP header was sent. This header has been renamed to "
         "\"Permissions-Policy\" and the header syntax has changed."},
        {{L"Referrer-Policy: unsafe-url"},
         "2017072601|Warning|A \"Referrer-Policy\" HTTP header with the value \"unsafe-url\" was sent. This "
         "directive could leak private information from HTTPS resource URLs to insecure origins. Carefully consider "
         "the impact of this directive."},
        {{L"Referrer-Policy: no-referrer", L"Referrer-Policy: no-referrer"},
         "2016063003|Warning|The \"Referrer-Policy\" HTTP header was sent more than once. This may not be what is "
         "intended (unless it's for backward compatibility)."},
        {{L"Server: MyServer/1.0"},
         "2016012901|Warning|A \"Server\" HTTP header was sent with a value of \"MyServer/1.0\". These server "
         "details serve little purpose and, for security reasons, may not be desirable to announce (it also "
         "increases data transmission)."},
        {{L"X-Frame-Options: ALLOW-FROM https://a.example"},
         "2017072702|Error|An \"X-Frame-Options\" HTTP header was sent with a value of \"ALLOW-FROM "
         "https://a.example\", but the expected value is one of the following: DENY, SAMEORIGIN. Do not use the "
         "obsolete ALLOW-FROM <uri> value. It is obsolete and does not work in modern browsers; use the "
         "Content-Security-Policy header and frame-ancestors directive instead."},
    };
    for (const Case &c : cases) {
        const Lines found = lines(c.lines);
        const std::string expected = c.expected;
        // Takes the id with its bar, such as "2017073100|", so an id cannot match a longer one
        // that begins with the same digits. For messages without a number the key is "-1|", which
        // finds the first of them.
        const std::string prefix = expected.substr(0, expected.find('|') + 1);
        const auto hit = std::find_if(found.begin(), found.end(),
                                      [&](const std::string &s) { return s.compare(0, prefix.size(), prefix) == 0; });
        // Other messages of the same line are ignored, but the expected id must be there; if it is
        // not, the test stops at this case.
        ASSERT_NE(hit, found.end()) << expected;
        EXPECT_EQ(*hit, expected);
    }
}

// ---- End of the headers ----

TEST_F(HeaderChecks, MissingSecurityHeaders)
{
    // The one header sent is unknown, so all five messages are about headers that were not sent.
    // They differ in weight: some are warnings, others plain messages.
    EXPECT_THAT(kinds(block({L"Foo: bar"})),
                UnorderedElementsAre("2023110900|Warning", "2017072600|Message", "2017072603|Warning",
                                     "2017072700|Message", "2017072705|Message"));
    EXPECT_THAT(block({L"Foo: bar"}),
                ::testing::Contains("2017072603|Warning|No \"X-Content-Type-Options\" HTTP header was sent. Consider "
                                    "setting this header (the value must be \"nosniff\")."));
    https();
    option(OutputFlag::featureNotes, true);
    // HTTPS and the feature notes together add two findings to the five above: the missing
    // Strict-Transport-Security and the legacy note on X-XSS-Protection.
    EXPECT_THAT(kinds(block({L"Foo: bar"})),
                UnorderedElementsAre("2023110901|Warning", "2023110900|Warning", "2017072600|Message",
                                     "2017072603|Warning", "2017072700|Message", "2017072701|Message",
                                     "2017072705|Message"));
    // The whole report of missing headers depends on the security option, whatever the other
    // settings are.
    security(false);
    EXPECT_THAT(block({L"Foo: bar"}), IsEmpty());
}

TEST_F(HeaderChecks, MissingSecurityHeadersWithMoreInformation)
{
    moreInfo(true);
    // The headers that are present keep their own "missing" messages away, which leaves the one
    // for Content-Security-Policy to look at. Contains is used because the values sent may bring
    // further messages.
    EXPECT_THAT(
        block({L"X-Frame-Options: DENY", L"Referrer-Policy:", L"X-Content-Type-Options: nosniff"}),
        ::testing::Contains("2017072705|Message|No \"Content-Security-Policy\" HTTP header was sent. This header "
                            "allows webmasters to control resources that the user agent is allowed to load for "
                            "a given page. Visit https://developer.mozilla.org/en-US/docs/Web/HTTP/Headers/"
                            "Content-Security-Policy for more information."));
}

TEST_F(HeaderChecks, MissingSecurityHeadersExplainThemselvesWithMoreInformation)
{
    moreInfo(true);
    https();
    option(OutputFlag::featureNotes, true);
    // Shorter than kRef because these links do not share one layout: some go through "Headers/",
    // one through "Reference/Headers/", and the Permissions-Policy one to a page of its own.
    const std::string site = "https://developer.mozilla.org/en-US/docs/Web/HTTP/";
    // A superset is enough, since the junk policy value also produces messages of its own.
    EXPECT_THAT(
        block({L"Content-Security-Policy-Report-Only: x"}),
        ::testing::IsSupersetOf({
            "2023110901|Warning|No \"Strict-Transport-Security\" HTTP header was sent. This header (often "
            "abbreviated as HSTS) informs browsers that the site should only be accessed using HTTPS. The recommended "
            "value is \"Strict-Transport-Security: max-age=31536000; includeSubDomains\" (for 365 days). Consider "
            "setting this header. Visit " +
                site + "Headers/Strict-Transport-Security for more information.",
            "2023110900|Warning|No \"Permissions-Policy\" HTTP header was sent. This header allows a site to control "
            "what functionality can and cannot be used on a website. Consider setting this header. Visit " +
                site + "Permissions_Policy for more information.",
            "2017072600|Message|No \"Referrer-Policy\" HTTP header was sent. This header allows a site to control how "
            "much information the browser includes in its requests when navigating away from a document. Consider "
            "setting this header. Visit " +
                site + "Headers/Referrer-Policy for more information.",
            "2017072603|Warning|No \"X-Content-Type-Options\" HTTP header was sent. This header is widely supported "
            "and can be used to prevent XSS attacks caused by MIME type sniffing. Consider setting this header (the "
            "value must be \"nosniff\"). Visit " +
                site + "Reference/Headers/X-Content-Type-Options for more information.",
            "2017072700|Message|No \"X-Frame-Options\" HTTP header was sent. This header provides a legacy way of "
            "specifying whether or not a browser should be allowed to render a page in a <frame>, <iframe>, <embed>, "
            "or <object>. This can be used to avoid clickjacking attacks that can occur when a site's content is "
            "embedded into other sites. This header is obsoleted by the frame-ancestors CSP directive in supporting "
            "browsers. Consider using \"X-Frame-Options: SAMEORIGIN\". Visit " +
                site + "Headers/X-Frame-Options for more information.",
            "2017072701|Message|[Legacy] No \"X-XSS-Protection\" HTTP header was sent. This header can be used to stop "
            "pages from loading when they detect reflected cross-site scripting (XSS) attacks. We recommend setting "
            "this header to \"1; mode=block\". Visit " +
                site + "Headers/X-XSS-Protection for more information.",
        }));
}

TEST_F(HeaderChecks, RepeatedContentSecurityPolicies)
{
    // The policy texts themselves wait for their numbered checks; the headers are counted first.
    store().reset();
    // Handled directly rather than through lines(), because all three headers and the closing step
    // have to go through the same checker for the count to build up.
    HTTPHeaderCheckClass checker(&engine);
    for (const wchar_t *text :
         {L"Content-Security-Policy: a", L"Content-Security-Policy: b", L"Content-Security-Policy-Report-Only: c"}) {
        // An exception from reading the policy text is dropped here. The test still holds in that
        // case, because the header has been counted before its text is looked at.
        try {
            checker.checkLine(text, std::wcslen(text));
        } catch (const Exception &) {
        }
    }
    // checkLine() does not do this by itself. Without the call neither the count nor the missing
    // headers would be reported.
    checker.checkEndOfHeaders();
    // The count is 2 although three policy lines were sent: the Report-Only one is not part of it.
    EXPECT_THAT(shown(), ::testing::Contains(
                             "2017072800|Warning|The server sent 2 \"Content-Security-Policy\" HTTP headers. A server "
                             "SHOULD NOT send more than one HTTP response header field named "
                             "\"Content-Security-Policy\" with a given resource representation. If possible, combine "
                             "the directives into one header (although this is not required)."));
    EXPECT_THAT(kinds(shown()), ::testing::Not(::testing::Contains("2017072705|Message")));

    store().reset();
    // A new checker starts with no headers seen; with the old one, the two policies from above
    // would still count.
    HTTPHeaderCheckClass reportOnly(&engine);
    try {
        const wchar_t *text = L"Content-Security-Policy-Report-Only: c";
        reportOnly.checkLine(text, std::wcslen(text));
    } catch (const Exception &) {
    }
    reportOnly.checkEndOfHeaders();
    // A Report-Only header enforces nothing, so on its own it does not satisfy the check, and the
    // policy is still reported as missing.
    EXPECT_THAT(kinds(shown()), ::testing::Contains("2017072705|Message"));
}

}  // namespace
