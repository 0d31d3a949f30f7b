// url() in values: the URL cut out, trimmed and unquoted with its places; the escapes an unquoted
// URL lacks; the quoting advice and its limits; the missing URL; data: URIs through the run's
// format check; the link handed on, with its description, kinds and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleUrls.h"
#include "tests/css/values/StyleValueTestSupport.h"
#include "vocab/StyleContexts.h"

namespace {

// Owns copies of the link's text and holds the place as plain numbers, so a test can look at them
// after the dispatch has ended. A link without a valid place has -1 for both column and length.
struct RecordedLink {
    std::wstring url, description;
    uint32_t kinds;
    int64_t column;  // -1 without a place
    int64_t length;
};

// Keeps the base class's recording of messages and adds two lists: the links handed on and the
// data: URIs sent for checking. The format check is played by a simple comma rule, so the tests
// decide its outcome.
class UrlReporter : public RecordingValueReporter {
public:
    void addLink(const StyleLinkRecord &link) override
    {
        // The null test must come first, as a link may arrive without any place.
        const bool placed = link.where != nullptr && link.where->isValid();
        links.push_back({std::wstring(link.url), std::wstring(link.description), link.kinds,
                         placed ? link.where->getColumn() : -1, placed ? link.where->getLength() : -1});
    }
    bool checkText(TextCheck check, std::wstring_view url, std::wstring *details) override
    {
        // Only the data: URI check is answered here; every other kind goes to the base class
        // unchanged.
        if (check != TextCheck::dataUriHolds)
            return RecordingValueReporter::checkText(check, url, details);
        // Recorded before the verdict, so that passing and failing URIs both count as checked.
        checkedDataUris.emplace_back(url);
        // Holds when it has a comma, unless the test gives the check's explanation of a fault.
        if (url.find(L',') != std::wstring_view::npos && dataDetails.empty())
            return true;
        // The caller may pass null when it does not want the explanation.
        if (details != nullptr)
            *details = dataDetails;
        return false;
    }

    std::vector<RecordedLink> links;
    std::vector<std::wstring> checkedDataUris;
    // Because this default is not empty, even a URI with a comma fails the check. A test that
    // wants a URI to pass has to set it to an empty string before the run.
    std::wstring dataDetails = L"a comma is missing";
};

// The value's first token, a url(), dispatched while reporting (or quietly).
struct UrlValue {
    // The order of these two members matters: the declaration is given the reporter's address, so
    // the reporter must be built first and destroyed last. A copy of the whole struct would not be
    // tied to its own reporter.
    UrlReporter reporter;
    StyleObject declaration{&reporter};

    explicit UrlValue(const wchar_t *value, const wchar_t *property = L"background-image")
    {
        declaration.setValue(placedText(value));
        declaration.setPropertyNameText(property);
    }
    // Works on the one declaration each time, so what an earlier run left on it is still there in
    // the next. The value needs at least one token, since the first is dereferenced unchecked.
    void run(bool quiet = false)
    {
        declaration.setQuiet(quiet);
        StyleFunctionObject function(declaration, *declaration.firstToken());
        function.dispatch();
    }
    // Reduces the messages to their names in the order they were reported, so one comparison
    // covers kind, order and number.
    std::vector<CheckMessage> names() const
    {
        std::vector<CheckMessage> out;
        for (const RecordedValueMessage &m : reporter.messages)
            out.push_back(m.message);
        return out;
    }
};

using M = CheckMessage;

TEST(StyleUrls, TheUrlIsCutOutTrimmedUnquotedAndUnescapedWithItsMessagesInOrder)
{
    // `url` is the text after trimming, unquoting and unescaping, so it may differ from what the
    // value shows.
    struct Case {
        const wchar_t *value;
        const wchar_t *url;  // as handed to the links
        std::vector<CheckMessage> messages;
        int64_t firstColumn;  // of the first message, -1 for none
    };
    // In `url(a.png)` the URL starts at column 5, after the four characters of `url(`, and in
    // `url(a b.png)` the bare blank is at 6. In `a\28 b.png` the blank only ends the hexadecimal
    // escape and vanishes, which gives `a(b.png`. Typographic marks do not quote: they stay in the
    // URL and get their own message. `url('')` is a written but empty URL and gives no message,
    // while `url()` is a missing one. `#clip` needs no quoting advice.
    const Case cases[] = {
        {L"url(a.png)", L"a.png", {M::cssUrlUnquoted}, 5},
        {L"URL(a.png)", L"a.png", {M::cssUrlUnquoted}, 5},
        {L"url(  \"a b.png\"  )", L"a b.png", {}, -1},
        {L"url('a b.png')", L"a b.png", {}, -1},
        // The escape error comes first, at the character; then the advice.
        {L"url(a b.png)", L"a b.png", {M::cssUrlLegacyUnescaped, M::cssUrlUnquoted}, 6},
        {L"url(a(b.png)", L"a(b.png", {M::cssUrlLegacyUnescaped, M::cssUrlUnquoted}, 6},
        {L"url(a\\ b.png)", L"a b.png", {M::cssUrlUnquoted}, 5},
        {L"url(a\\28 b.png)", L"a(b.png", {M::cssUrlUnquoted}, 5},
        // Quotation marks that do not begin the URL quote nothing; a string that does is the URL,
        // and the text after it is error 351 (below).
        {L"url(a'b'.png)", L"a'b'.png", {M::cssUrlLegacyUnescaped, M::cssUrlUnquoted}, 6},
        {L"url('a'b.png)", L"a", {}, -1},
        {L"url(\"a\\\"b\" x)", L"a\"b", {}, -1},
        {L"url(\u2018x.png\u2019)", L"\u2018x.png\u2019", {M::cssUrlTypographicQuotes}, 5},
        {L"url(#clip)", L"#clip", {}, -1},
        {L"url()", L"", {M::cssUrlMissing}, -1},
        {L"url(   )", L"", {M::cssUrlMissing}, -1},
        {L"url('')", L"", {}, -1},
    };
    for (const Case &c : cases) {
        // A new value and reporter for each case, or the limit on the quoting advice would silence
        // the later rows.
        UrlValue v(c.value);
        v.run();
        EXPECT_EQ(v.names(), c.messages) << c.value;
        // The second condition protects front() when the messages are already wrong and the list
        // is empty.
        if (c.firstColumn >= 0 && !v.reporter.messages.empty()) {
            EXPECT_EQ(v.reporter.messages.front().column, c.firstColumn) << c.value;
        }
        // One link is handed on in every case, with an empty URL when it is missing.
        ASSERT_EQ(v.reporter.links.size(), 1u) << c.value;
        EXPECT_EQ(v.reporter.links[0].url, c.url) << c.value;
    }
    // Text left after the quoted URL is an engine error, kept in a list apart from the messages;
    // that is why the rows above with such text expect no message. The leftover is trimmed at its
    // ends, so `  x y ` is given as `x y`.
    UrlValue extra(L"url('a.png'  x y )");
    extra.run();
    ASSERT_EQ(extra.reporter.engineErrors.size(), 1u);
    EXPECT_EQ(extra.reporter.engineErrors[0].number, 351);
    EXPECT_EQ(extra.reporter.engineErrors[0].text1, L"url");
    EXPECT_EQ(extra.reporter.engineErrors[0].text2, L"x y");
}

TEST(StyleUrls, QuotingAdviceIsGivenThreeTimesPerKindAndTheMissingUrlEveryTime)
{
    // Shared by all fifteen runs, because the counters live in the reporter. Each run gets its own
    // declaration, so the limits are shown to hold across declarations.
    UrlReporter reporter;
    auto runOn = [&reporter](const wchar_t *value) {
        StyleObject declaration(&reporter);
        declaration.setValue(placedText(value));
        declaration.setPropertyNameText(L"background-image");
        StyleFunctionObject function(declaration, *declaration.firstToken());
        function.dispatch();
    };
    // Five rounds go past the limit of three for both kinds of advice.
    for (int i = 0; i < 5; ++i) {
        runOn(L"url(a.png)");
        runOn(L"url(data:image/png;base64,AAAA)");
        runOn(L"url()");
    }
    // Only these three kinds are tallied. The data: URI also fails the format check under the
    // reporter's default explanation, and its message is passed over here.
    int unquoted = 0, data = 0, missing = 0;
    for (const RecordedValueMessage &m : reporter.messages) {
        unquoted += m.message == M::cssUrlUnquoted;
        data += m.message == M::cssUrlDataUnquoted;
        missing += m.message == M::cssUrlMissing;
    }
    EXPECT_EQ(unquoted, 3);
    EXPECT_EQ(data, 3);
    EXPECT_EQ(missing, 5);
    // The missing URL counts nothing.
    for (const auto &[name, value] : reporter.counters) {
        EXPECT_TRUE(name == L"cssurlhasnoquotes_msgcount" || name == L"cssurldataURInotinquoteswarning_msgcount")
            << std::string(name.begin(), name.end());
        // The counters go on counting after the advice has stopped: five requests are counted
        // though only three messages were given.
        EXPECT_EQ(value, 5);
    }
}

TEST(StyleUrls, DataUrisGoThroughTheFormatCheckWithItsDetails)
{
    // `details` does double duty: an empty string lets a URI with a comma pass, and any other text
    // makes every URI fail with that explanation.
    struct Case {
        const wchar_t *value;
        const wchar_t *details;  // the check's explanation
        std::vector<CheckMessage> messages;
        const wchar_t *text;  // of the last message, null: not compared
    };
    // The scheme is recognised in any case, as `DATA:` shows. The message ends in a single stop
    // even if the explanation brings its own, and drops the "Details:" part when there is none.
    // The milder charset message needs a media type followed directly by `;utf8` or `;UTF-8`; with
    // `;base64` in between it stays an error.
    const Case cases[] = {
        {L"url('data:text/plain,hello')", L"", {}, nullptr},
        {L"url('DATA:text/plain,hello')", L"", {}, nullptr},
        {L"url(data:image/png;base64,AAAA)", L"", {M::cssUrlDataUnquoted}, nullptr},
        {L"url('data:nocomma')",
         L"a comma is missing",
         {M::cssDataUriMalformed},
         L"This data URI does not appear to be in the proper format "
         L"(data:[<mediatype>][;charset=<charset>][;base64],<data>). Details: a comma is missing."},
        {L"url('data:nocomma')",
         L"ends with a stop.",
         {M::cssDataUriMalformed},
         L"This data URI does not appear to be in the proper format "
         L"(data:[<mediatype>][;charset=<charset>][;base64],<data>). Details: ends with a stop."},
        {L"url('data:nocomma')",
         L"",
         {M::cssDataUriMalformed},
         L"This data URI does not appear to be in the proper format "
         L"(data:[<mediatype>][;charset=<charset>][;base64],<data>)."},
        // A bare character set after a media type is read by browsers: a warning.
        {L"url('data:image/svg+xml;utf8,<svg/>')",
         L"Use ';charset=utf-8' instead of ';utf8'",
         {M::cssDataUriCharsetAlias},
         L"This data URI does not appear to be in the proper format "
         L"(data:[<mediatype>][;charset=<charset>][;base64],<data>). Details: Use ';charset=utf-8' instead of "
         L"';utf8'."},
        {L"url(\"data:image/svg+xml;UTF-8,%3Csvg/%3E\")", L"x", {M::cssDataUriCharsetAlias}, nullptr},
        // Without a media type, or with another parameter, it stays an error.
        {L"url('data:;utf8,x')", L"x", {M::cssDataUriMalformed}, nullptr},
        {L"url('data:image/svg+xml;utf16,x')", L"x", {M::cssDataUriMalformed}, nullptr},
        {L"url('data:image/svg+xml;base64;utf8,x')", L"x", {M::cssDataUriMalformed}, nullptr},
    };
    for (const Case &c : cases) {
        UrlValue v(c.value);
        // Set after construction but before the run, as the check reads it during the dispatch.
        v.reporter.dataDetails = c.details;
        v.run();
        EXPECT_EQ(v.names(), c.messages) << c.value;
        if (c.text != nullptr && !v.reporter.messages.empty()) {
            EXPECT_EQ(v.reporter.messages.back().text, c.text) << c.value;
        }
        // Exactly one check and one link for each URI: a malformed one is still handed on.
        ASSERT_EQ(v.reporter.checkedDataUris.size(), 1u) << c.value;
        ASSERT_EQ(v.reporter.links.size(), 1u) << c.value;
        // Masked, so that other kind bits set beside dataUri would not fail the test.
        EXPECT_EQ(v.reporter.links[0].kinds & StyleLinkRecord::dataUri, StyleLinkRecord::dataUri) << c.value;
    }
    UrlValue plain(L"url('a.png')");
    plain.run();
    EXPECT_TRUE(plain.reporter.checkedDataUris.empty());
}

TEST(StyleUrls, TheLinkCarriesItsDescriptionKindsAndPlace)
{
    {
        UrlValue v(L"url( #clip )", L"clip-path");
        v.run();
        ASSERT_EQ(v.reporter.links.size(), 1u);
        const RecordedLink &link = v.reporter.links[0];
        EXPECT_EQ(link.description, L"clip-path url()");
        EXPECT_EQ(link.kinds, StyleLinkRecord::fragment);
        // A fragment link covers the text between the parentheses.
        EXPECT_EQ(link.column, 5);
        // Both blanks count towards the length: 1 + 5 + 1 for ` #clip `.
        EXPECT_EQ(link.length, 7);
    }
    {
        // The kinds equal fontSource exactly: a `#f` at the end of a URL does not make it a
        // fragment link, as a leading `#` does. The place starts inside the quotation mark, at
        // column 6.
        UrlValue v(L"url(\"font.SVG#f\")", L"src");
        // The description takes its `@font-face` prefix from this context, so it has to be set
        // before the run.
        v.declaration.setContextId(StyleDeclContext::fontFace);
        v.run();
        ASSERT_EQ(v.reporter.links.size(), 1u);
        EXPECT_EQ(v.reporter.links[0].description, L"@font-face src url()");
        EXPECT_EQ(v.reporter.links[0].kinds, StyleLinkRecord::fontSource);
        EXPECT_EQ(v.reporter.links[0].column, 6);
    }
    {
        // A url() among the arguments of another function.
        UrlValue v(L"image-set(url('a.png') 1x)");
        v.declaration.setPropertyNameText(L"background-image");
        StyleFunctionObject outer(v.declaration, *v.declaration.firstToken());
        // Skips the function's name and its opening parenthesis, 9 + 1 characters here, so that
        // the first token of `outer` is the inner url().
        outer.setArguments(outer.getWrittenName().size() + 1);
        const StyleValueToken *inner = outer.firstToken();
        ASSERT_NE(inner, nullptr);
        StyleFunctionObject function(outer, *inner);
        function.dispatch();
        ASSERT_EQ(v.reporter.links.size(), 1u);
        // Inside another function the description names that function instead of the property. The
        // column still counts from the start of the whole value: `image-set(` takes 10 characters,
        // `url('` five more, so the URL starts at 16.
        EXPECT_EQ(v.reporter.links[0].description, L"image-set(url())");
        EXPECT_EQ(v.reporter.links[0].url, L"a.png");
        EXPECT_EQ(v.reporter.links[0].column, 16);
    }
}

TEST(StyleUrls, QuietProbesRecordNothingAndTheReportingRunRecordsOnce)
{
    UrlValue v(L"url(a b.png)");
    // The quiet runs must neither record anything nor mark the url() as done, or the reporting run
    // below would stay silent.
    v.run(true);
    v.run(true);
    EXPECT_TRUE(v.reporter.messages.empty());
    EXPECT_TRUE(v.reporter.links.empty());
    v.run(false);
    v.run(false);
    // Two reporting runs of the same declaration leave one set of messages and one link. The
    // parentheses around the vector keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ(v.names(), (std::vector<CheckMessage>{M::cssUrlLegacyUnescaped, M::cssUrlUnquoted}));
    EXPECT_EQ(v.reporter.links.size(), 1u);
}

}  // namespace
