// What current HTML requires is an error in HTML5 pages, what it allows is none (at most the
// obsolete-feature warning), and the older versions keep their own rules. Every case runs through
// qmcheck and the default configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/HtmlVersions.h"
#include "tests/cli/QmcheckRun.h"

namespace {

// The versions that must keep their own rules. Both HTML and XHTML are among them, so markup built
// for this list has to choose its tag endings by the xhtml flag wherever well-formed XHTML
// matters.
const HtmlVersion *const kOlder[] = {&kHtml401Strict, &kHtml401, &kXhtml10Strict, &kXhtml10, &kXhtml11};

// Checks one page and returns its findings as text. The searches below rely on the type coming
// first, then the id, then the message, as in "error|2003013000|", so counting "error|" gives the
// number of errors of any id.
std::string findings(const std::string &page)
{
    return typedFindings("qm_current_html_requirements", {{"page.html", page}});
}

}  // namespace

TEST(CurrentHtmlRequirements, ImagesAreasAndImageButtonsWithoutTheAltHtml5RequiresAreErrors)
{
    // A non-empty title or a figure caption with text excuses an img, but an empty title or a
    // blank caption does not. The nearest figure decides: in the first nested row a.png and c.png
    // have the outer caption "Cats" while b.png sits in an inner figure without one, giving 1. In
    // the next row just the inner figure is captioned, so a.png, c.png and the figureless d.png
    // give 3. An area counts when it has an href, and an image button needs a non-empty alt.
    const struct {
        const char *body;
        size_t errors;  // requiredAltMissing
    } cases[] = {
        {"<p><img src=\"a.png\"></p>", 1},
        {"<p><img src=\"a.png\" alt=\"\"></p>", 0},
        {"<p><img src=\"a.png\" alt=\"A cat\"></p>", 0},
        {"<p><img src=\"a.png\" title=\"A cat\"></p>", 0},
        {"<p><img src=\"a.png\" title=\"\"></p>", 1},
        {"<figure><img src=\"a.png\"><figcaption>A cat</figcaption></figure>", 0},
        {"<figure><figcaption><b>A cat</b></figcaption><div><img src=\"a.png\"></div></figure>", 0},
        {"<figure><img src=\"a.png\"><figcaption> </figcaption></figure>", 1},
        {"<figure><img src=\"a.png\"></figure>", 1},
        // Images that share ancestors are each judged by their own nearest figure.
        {"<figure><div><img src=\"a.png\"><figure><img src=\"b.png\"></figure><img src=\"c.png\"></div>"
         "<figcaption>Cats</figcaption></figure>",
         1},
        {"<figure><div><img src=\"a.png\"><figure><img src=\"b.png\"><figcaption>B</figcaption></figure>"
         "<img src=\"c.png\"></div></figure><div><img src=\"d.png\"></div>",
         3},
        {"<div><div><img src=\"a.png\"></div><figure><div><img src=\"b.png\"></div><figcaption>B</figcaption>"
         "</figure><div><img src=\"c.png\"></div></div>",
         2},
        {"<p><img src=\"a.png\" generator-unable-to-provide-required-alt=\"\"></p>", 0},
        {"<p><img src=\"a.png\" generator-unable-to-provide-required-alt></p>", 0},
        {"<p><img src=\"a.png\" usemap=\"#m\" alt=\"map\"></p><map name=\"m\"><area href=\"x.html\" "
         "coords=\"0,0,1,1\"><area coords=\"0,0,1,1\"><area href=\"y.html\" alt=\"Y\" coords=\"0,0,1,1\"></map>",
         1},
        {"<form action=\"x\"><input type=\"image\" src=\"a.png\"></form>", 1},
        {"<form action=\"x\"><input type=\"IMAGE\" src=\"a.png\" alt=\"\"></form>", 1},
        {"<form action=\"x\"><input type=\"image\" src=\"a.png\" alt=\"Go\"></form>", 0},
        {"<svg width=\"1\" height=\"1\"><image href=\"a.png\" width=\"1\" height=\"1\"/></svg>", 0},
        {"<p><IMG SRC=\"a.png\"></p>", 1},
        {"<form action=\"x\"><INPUT TYPE=\"image\" SRC=\"a.png\"></form>", 1},
        {"<p><math><mi>x</mi></math><img src=\"a.png\"></p>", 1},
        {"<map name=\"m\"><AREA HREF=\"x.html\" coords=\"0,0,1,1\"></map>", 1},
        {"<Svg width=\"1\" height=\"1\"><image href=\"a.png\" width=\"1\" height=\"1\"/></Svg>", 0},
    };
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body));
        // The first count pins the id, and the second, over all errors, shows that the page has no
        // other. Together they also catch the same fault being reported twice under different ids.
        EXPECT_EQ(countOf(out, "error|2026121788|"), c.errors) << c.body << "\n" << out;
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.body << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, OlderVersionsKeepTheirOwnAltRules)
{
    for (const HtmlVersion *version : kOlder) {
        // XHTML needs empty elements closed, and an unclosed img would add errors that have
        // nothing to do with alt.
        const std::string end = version->xhtml ? " />" : ">";
        // Their DTDs require alt on img and area, and not on an image input.
        const std::string out = findings(versionPage(
            *version, "<p><img src=\"a.png\"" + end + "<img src=\"a.png\" title=\"t\"" + end +
                          "</p>\n<form action=\"x\"><p><input type=\"image\" src=\"a.png\"" + end + "</p></form>"));
        EXPECT_EQ(countOf(out, "2026121788"), 0u) << version->name << "\n" << out;
        // Two images and one image button lack alt, and the expected count is 2: the title on the
        // second image is no excuse here, and the button is not counted.
        EXPECT_EQ(countOf(out, "is missing the required attribute \"alt\""), 2u) << version->name << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, AHeadingMoreThanOneLevelBelowThePreviousOneIsAnErrorInHtml5)
{
    // A heading is compared with the one just before it, not with the highest seen. In h1, h3, h4
    // the step to h3 is an error and the step from h3 to h4 is not, giving 1. In h1, h2, h4, h2,
    // h4 the step from 2 to 4 happens twice, giving 2. Going back up by any amount is fine, and a
    // section does not restart the count, so h6 inside one is still measured against the h1
    // outside.
    const struct {
        const char *body;
        size_t errors;
    } cases[] = {
        {"<h1>a</h1><h2>b</h2><h3>c</h3><h2>d</h2><h1>e</h1>", 0},
        {"<h2>a</h2><h3>b</h3>", 0},
        {"<h3>a</h3><h1>b</h1><h2>c</h2>", 0},
        {"<h1>a</h1><h3>b</h3>", 1},
        {"<h1>a</h1><h3>b</h3><h4>c</h4>", 1},
        {"<h1>a</h1><h2>b</h2><h4>c</h4><h2>d</h2><h4>e</h4>", 2},
        {"<h1>a</h1><section><h6>b</h6></section>", 1},
    };
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body));
        EXPECT_EQ(countOf(out, "error|2003013000|"), c.errors) << c.body << "\n" << out;
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.body << "\n" << out;
        // The older versions use this wording for the same id. It must not appear in HTML5 beside
        // the error, or one skip would be told twice.
        EXPECT_EQ(countOf(out, "A heading level was skipped"), 0u) << c.body << "\n" << out;
    }
    // The message names both headings.
    EXPECT_EQ(countOf(findings(versionPage(kHtml5, "<h2>a</h2><H4>b</H4>")),
                      "this <H4> heading is more than one greater "
                      "than that of the previous heading (<h2>)"),
              1u);
}

TEST(CurrentHtmlRequirements, OlderVersionsKeepTheHeadingOrderMessage)
{
    for (const HtmlVersion *version : kOlder) {
        // The body skips twice, from h1 to h3 and from h1 to h4, yet the message is expected once.
        // In HTML5 the same kind of body would give one error for each skip.
        const std::string out = findings(versionPage(*version, "<h1>a</h1><h3>b</h3><h1>c</h1><h4>d</h4>"));
        EXPECT_EQ(countOf(out, "error|2003013000|"), 0u) << version->name << "\n" << out;
        EXPECT_EQ(countOf(out, "message|2003013000|A heading level was skipped"), 1u) << version->name << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, ASecondCharacterEncodingDeclarationIsAnErrorInHtml5)
{
    const std::string charset = "<meta charset=\"utf-8\">";
    const std::string pragma = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
    const struct {
        std::string head;
        size_t errors;
    } cases[] = {
        {charset, 0},
        {pragma, 0},
        {charset + pragma, 1},
        {pragma + "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">", 1},
        {charset + "<meta charset=\"UTF-8\">" + pragma, 2},
        {charset + "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">", 0},
    };
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, "<p>x</p>", c.head));
        EXPECT_EQ(countOf(out, "error|2026121787|"), c.errors) << c.head << "\n" << out;
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.head << "\n" << out;
    }
    for (const HtmlVersion *version : kOlder) {
        const std::string meta =
            version->xhtml ? "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />" : pragma;
        const std::string out = findings(versionPage(*version, "<p>x</p>", meta));
        EXPECT_EQ(countOf(out, "error|"), 0u) << version->name << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, AFragmentLinkFindsItsIdAsWrittenOrPercentDecoded)
{
    // A fragment matches an id either as it stands or after one round of percent-decoding. "#a%41"
    // equals the id a%41 as written, and "#a%2541" becomes a%41 when decoded once. "#aA" fails
    // because the id itself is never decoded, and decoding the fragment leaves it unchanged. The
    // two spellings of the accented letter, as UTF-8 bytes and as %C3%A9, reach the same id.
    const struct {
        const char *href;
        size_t errors;  // bad references
    } cases[] = {
        {"#%3Cinit%3E()", 0}, {"#caf%C3%A9", 0}, {"#caf\xC3\xA9", 0}, {"#a%41", 0},
        {"#a%2541", 0},       {"#aA", 1},        {"#%3Cnone%3E", 1},
    };
    // The ids are written with character references, so they must be resolved before the
    // comparison: the first id is <init>() and the second ends in the accented letter.
    const std::string ids = "<h1 id=\"&lt;init&gt;()\">x</h1><p id=\"caf&#xE9;\">c</p><p id=\"a%41\">p</p>";
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, ids + "<p><a href=\"" + c.href + "\">go</a></p>"));
        EXPECT_EQ(countOf(out, "error|2014060400|"), c.errors) << c.href << "\n" << out;
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.href << "\n" << out;
    }
    for (const HtmlVersion *version : kOlder) {
        // "#a%2Eb" decodes to a.b, which exists, while "#b%2Ea" decodes to b.a, which does not.
        // One error is therefore expected, and its message quotes the fragment as the author wrote
        // it, not the decoded form.
        const std::string out = findings(
            versionPage(*version, "<h1 id=\"a.b\">x</h1><p><a href=\"#a%2Eb\">one</a> <a href=\"#b%2Ea\">two</a></p>"));
        EXPECT_EQ(countOf(out, "error|2014060400|"), 1u) << version->name << "\n" << out;
        EXPECT_EQ(countOf(out, "an ID of \"b%2Ea\""), 1u) << version->name << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, AnSvgPaintMayNameAFallbackAfterItsUrl)
{
    // One fallback may follow the url(): a colour in any of the notations shown, none or
    // currentColor. A second fallback, or a colour placed before the url(), makes the value
    // invalid.
    const struct {
        const char *paint;
        size_t errors;
    } cases[] = {
        {"fill=\"url(#g) lime\"", 0},   {"fill=\"url(#g) #0f0\"", 0},           {"fill=\"url('#g') rgb(0 255 0)\"", 0},
        {"stroke=\"url(#g) none\"", 0}, {"stroke=\"url(#g) currentColor\"", 0}, {"fill=\"url(#g) lime lime\"", 1},
        {"fill=\"lime url(#g)\"", 1},
    };
    for (const auto &c : cases) {
        const std::string body =
            std::string("<svg width=\"10\" height=\"10\"><defs><linearGradient id=\"g\"/></defs>") +
            "<rect width=\"10\" height=\"10\" " + c.paint + "/></svg>";
        const std::string out = findings(versionPage(kHtml5, body));
        // The count is reduced to 0 or 1, since one bad paint may bring more than one error. The
        // errors field is therefore a yes or no here, unlike in the tables that compare the exact
        // count.
        EXPECT_EQ(countOf(out, "error|") > 0 ? 1u : 0u, c.errors) << c.paint << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, ObsoleteButConformingFeaturesGetOnlyTheObsoleteFeatureWarningInHtml5)
{
    // In this table a row has either a warning id and no errors, or a null id and one error. The
    // value decides which: border 0 is tolerated and border 2 is not, charset utf-8 passes in
    // either case and iso-8859-1 fails. A language of JavaScript is tolerated alone or beside type
    // text/javascript, but with type module it is an error.
    const struct {
        const char *head;
        const char *body;
        const char *warningId;  // the obsolete-feature warning, or null
        size_t errors;
    } cases[] = {
        {"<style type=\"text/css\">p { color: black }</style>", "", "2026121780", 0},
        {"<style type=\"TEXT/CSS\">p { color: black }</style>", "", "2026121780", 0},
        {"<style type=\"text/less\">p { color: black }</style>", "", nullptr, 1},
        {"<script language=\"JavaScript\">var a;</script>", "", "2026121785", 0},
        {"<script language=\"javascript\" type=\"text/javascript\">var a;</script>", "", "2026121785", 0},
        {"<script language=\"JavaScript\" type=\"module\">var a;</script>", "", nullptr, 1},
        {"<script language=\"VBScript\">a</script>", "", nullptr, 1},
        {"<script charset=\"utf-8\" src=\"a.js\"></script>", "", "2026121783", 0},
        {"<script charset=\"UTF-8\" src=\"a.js\"></script>", "", "2026121783", 0},
        {"<script charset=\"iso-8859-1\" src=\"a.js\"></script>", "", nullptr, 1},
        {"", "<p><img src=\"a.png\" alt=\"A cat\" border=\"0\"></p>", "2026121781", 0},
        {"", "<p><img src=\"a.png\" alt=\"A cat\" border=\"2\"></p>", nullptr, 1},
        {"", "<p><a name=\"top\">a</a></p>", "2026121791", 0},
    };
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body, c.head));
        const std::string label = std::string(c.head) + c.body + "\n" + out;
        EXPECT_EQ(countOf(out, "error|"), c.errors) << label;
        // A tolerated attribute or value must not also be called invalid, and the rows that do
        // fail must do so in other words than these.
        EXPECT_EQ(countOf(out, "not valid here"), 0u) << label;
        // Rows with a null id are checked for their error count alone. The others need the warning
        // exactly once, so a script with both a language and a type still gets a single one.
        if (c.warningId != nullptr) {
            EXPECT_EQ(countOf(out, std::string("warning|") + c.warningId + "|"), 1u) << label;
        }
    }
    // The older versions define these attributes: no obsolete-feature warning there.
    for (const HtmlVersion *version : {&kHtml401, &kXhtml10}) {
        const std::string end = version->xhtml ? " />" : ">";
        // One page carries the style type, the border, the language and the charset together, so
        // the four ids below are all tested by a single run for each version.
        const std::string out =
            findings(versionPage(*version, "<p><img src=\"a.png\" alt=\"A cat\" border=\"0\"" + end + "</p>",
                                 "<style type=\"text/css\">p { color: black }</style><script type=\"text/javascript\" "
                                 "language=\"JavaScript\" charset=\"utf-8\" src=\"a.js\"></script>"));
        EXPECT_EQ(countOf(out, "error|"), 0u) << version->name << "\n" << out;
        for (const char *id : {"|2026121780|", "|2026121781|", "|2026121783|", "|2026121785|"})
            EXPECT_EQ(countOf(out, id), 0u) << version->name << " " << id << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, ADoctypeNamingItsDtdAtHttpsIsRecognisedAsTheSameVersion)
{
    for (const HtmlVersion *version : kOlder) {
        std::string https = version->doctype;
        https.replace(https.find("http://"), 7, "https://");
        // The pointer from c_str() stays valid only while the string lives unchanged, so https
        // must not be modified or leave scope before the last use of secure.
        const HtmlVersion secure = {version->name, https.c_str(), version->xhtml, false};
        const std::string body = "<p>x</p>";
        const std::string out = findings(versionPage(secure, body));
        EXPECT_EQ(countOf(out, "[65]"), 0u) << version->name << "\n" << out;
        // The whole output is compared, not a count. With the same body on both pages, any finding
        // that depends on the scheme of the DTD address shows up, such as a rule set chosen for
        // another version.
        EXPECT_EQ(out, findings(versionPage(*version, body))) << version->name;
    }
    // A DOCTYPE that is not recognised still gets the advice.
    const HtmlVersion wrong = {"typo",
                               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Strikt//EN\" "
                               "\"https://www.w3.org/TR/html4/strict.dtd\">",
                               false, false};
    // The public identifier is misspelt while the address is a real one at https. This keeps the
    // recognition honest: accepting https must not turn into accepting any doctype with a familiar
    // address.
    EXPECT_EQ(countOf(findings(versionPage(wrong, "<p>x</p>")), "[65]"), 1u);
}

TEST(CurrentHtmlRequirements, ValuesCurrentHtmlAddedAreAcceptedInHtml5)
{
    // Keyword values are compared without regard to case, and a shortened one such as plaintext is
    // refused. In autocomplete the order counts: webauthn may follow a field name, even after a
    // section- token, but may not come before it. The last row misspells aria-colindextext by one
    // letter, so accepting everything that starts with aria- would fail there.
    const struct {
        const char *body;
        size_t errors;
    } cases[] = {
        {"<div contenteditable=\"plaintext-only\">e</div>", 0},
        {"<div contenteditable=\"PlainText-Only\">e</div>", 0},
        {"<div contenteditable=\"plaintext\">e</div>", 1},
        {"<form action=\"x\"><input name=\"u\" autocomplete=\"username webauthn\" aria-label=\"u\"></form>", 0},
        {"<form action=\"x\"><input type=\"password\" name=\"p\" autocomplete=\"section-a current-password "
         "webauthn\" aria-label=\"p\"></form>",
         0},
        {"<form action=\"x\"><input name=\"u\" autocomplete=\"webauthn username\" aria-label=\"u\"></form>", 1},
        // The ARIA attributes of the later drafts that browsers ship; a near name is still unknown.
        {"<div role=\"region\" aria-label=\"r\" aria-description=\"more\">x</div>", 0},
        {"<button aria-braillelabel=\"b\" aria-brailleroledescription=\"btn\">x</button>", 0},
        {"<div role=\"grid\" aria-label=\"g\"><div role=\"row\" aria-rowindex=\"1\" aria-rowindextext=\"first\">"
         "<div role=\"gridcell\" aria-colindex=\"1\" aria-colindextext=\"A\">a</div></div></div>",
         0},
        {"<div role=\"grid\" aria-label=\"g\"><div role=\"row\"><div role=\"gridcell\" aria-colindextxt=\"A\">a</div>"
         "</div></div>",
         1},
    };
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body));
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.body << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, ASeparatorBetweenOptionsIsNoBlockInAnInlineElementInHtml5)
{
    // The label is an inline element and the hr is a block by its name, so a check that looks at
    // ancestors alone would complain about the separator.
    const std::string select = "<form action=\"x\"><label>Pick <select name=\"s\"><option>a</option><hr>"
                               "<option>b</option></select></label></form>";
    const std::string html5 = findings(versionPage(kHtml5, select));
    // The text leaves out the number in brackets, so a complaint about the hr is caught whichever
    // number it has.
    EXPECT_EQ(countOf(html5, "] Found a <hr>"), 0u) << html5;
    EXPECT_EQ(countOf(html5, "error|"), 0u) << html5;
    // Other blocks in inline elements are still found, and older versions refuse the separator.
    const std::string font = findings(versionPage(kHtml5, "<font><div>y</div></font>"));
    // This is the counterpart: a real block in an inline element must still be found, which shows
    // that the exception has not switched the whole check off.
    EXPECT_EQ(countOf(font, "[30] Found a <div>"), 1u) << font;
    const std::string older = findings(versionPage(kHtml401Strict, select));
    // For the same markup the older version refuses the hr because of its parent, the select, and
    // not because of the label around it.
    EXPECT_EQ(countOf(older, "The <hr> element (with parent <select>) cannot be used here."), 1u) << older;
}

TEST(CurrentHtmlRequirements, EventHandlerAttributesBrowsersShipAreValidOnHtml5ElementsAndNearNamesAreNot)
{
    // The failing rows stay close to accepted names: onpointerdwn drops a letter, and
    // ontransitionended merely begins with the valid ontransitionend. Matching by prefix, or
    // accepting whatever starts with "on", would let them through. The passing rows put many
    // handlers on one element, so a single name missing from the accepted list fails its row.
    const struct {
        const char *body;
        size_t errors;
    } cases[] = {
        {"<div onbeforeinput=\"f()\" oncommand=\"f()\">x</div>", 0},
        {"<div onpointerdown=\"f()\" onpointerup=\"f()\" onpointermove=\"f()\" onpointerover=\"f()\" "
         "onpointerout=\"f()\" onpointerenter=\"f()\" onpointerleave=\"f()\" onpointercancel=\"f()\" "
         "ongotpointercapture=\"f()\" onlostpointercapture=\"f()\">x</div>",
         0},
        {"<div ontransitionrun=\"f()\" ontransitionstart=\"f()\" ontransitionend=\"f()\" ontransitioncancel=\"f()\" "
         "onanimationstart=\"f()\" onanimationiteration=\"f()\" onanimationend=\"f()\" "
         "onanimationcancel=\"f()\">x</div>",
         0},
        {"<div onwebkitanimationend=\"f()\" onwebkitanimationiteration=\"f()\" onwebkitanimationstart=\"f()\" "
         "onwebkittransitionend=\"f()\">x</div>",
         0},
        {"<p onselectstart=\"f()\" onselectionchange=\"f()\" ontouchstart=\"f()\" ontouchmove=\"f()\" "
         "ontouchend=\"f()\" ontouchcancel=\"f()\">x</p>",
         0},
        {"<div onpagereveal=\"f()\" onpageswap=\"f()\">x</div>", 0},
        {"<div onpointerdwn=\"f()\">x</div>", 1},
        {"<div ontransitionended=\"f()\">x</div>", 1},
        {"<div onbeforecopy=\"f()\">x</div>", 1},
    };
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body));
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.body << "\n" << out;
        // Both counts must agree, so the one error in a failing row is the attribute message
        // itself and not a side effect of the handler's value.
        EXPECT_EQ(countOf(out, "Bad attribute"), c.errors) << c.body << "\n" << out;
    }
    // The older versions list their own handlers.
    for (const HtmlVersion *version : kOlder) {
        // A handler accepted in the first row set must still be unknown here, which guards against
        // adding new names to a list shared by all versions.
        const std::string out = findings(versionPage(*version, "<div onpointerdown=\"f()\">x</div>"));
        EXPECT_EQ(countOf(out, "Bad attribute \"onpointerdown\""), 1u) << version->name << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, TheMathElementTakesTheAttributesMathmlCoreGivesEveryMathmlElement)
{
    // Names and values are both checked on the math element itself. displaystyle takes true or
    // false in any case, so "yes" fails, and scriptlevel takes a signed number. The last row
    // misspells mathcolor, which shows that unknown names are still refused.
    const struct {
        const char *body;
        size_t errors;
    } cases[] = {
        {"<p><math mathcolor=\"red\" mathbackground=\"#fff\" mathsize=\"1.2em\"><mi>x</mi></math></p>", 0},
        {"<p><math displaystyle=\"true\" scriptlevel=\"+1\"><mi>x</mi></math></p>", 0},
        {"<p><math display=\"block\" displaystyle=\"FALSE\" scriptlevel=\"-1\"><mi>x</mi></math></p>", 0},
        {"<p><math displaystyle=\"yes\"><mi>x</mi></math></p>", 1},
        {"<p><math mathcolr=\"red\"><mi>x</mi></math></p>", 1},
    };
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body));
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.body << "\n" << out;
    }
}

TEST(CurrentHtmlRequirements, TheSetCookiePragmaAndAMediaElementSourcesDimensionsAreErrorsInHtml5)
{
    const struct {
        const char *body;
        const char *head;
        const char *error;  // the one error expected, or null for none
    } cases[] = {
        {"<p>x</p>", "<meta http-equiv=\"set-cookie\" content=\"a=b\">",
         "error|2026121861|Bad value \"set-cookie\" for attribute \"http-equiv\" on element <meta>: the set-cookie "
         "pragma is not allowed in current HTML"},
        {"<p>x</p>", "<meta http-equiv=\"Set-Cookie\" content=\"a=b\">", "error|2026121861|"},
        {"<p>x</p>", "<meta http-equiv=\"refresh\" content=\"5\">", nullptr},
        {"<video controls><source src=\"a.webm\" width=\"10\"></video>", "",
         "error|2026121756|The \"width\" attribute cannot be used on a <source> element in a <video> element."},
        {"<audio controls><source src=\"a.ogg\" height=\"10\"></audio>", "",
         "error|2026121756|The \"height\" attribute cannot be used on a <source> element in a <audio> element."},
        {"<picture><source srcset=\"a.webp\" width=\"10\" height=\"10\"><img src=\"a.png\" alt=\"a\"></picture>", "",
         nullptr},
    };
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body, c.head));
        // This total is checked even when no error is expected. For the other rows it also ensures
        // that the expected error stands alone, which the text search by itself would not show.
        EXPECT_EQ(countOf(out, "error|"), c.error != nullptr ? 1u : 0u) << c.body << c.head << "\n" << out;
        if (c.error != nullptr) {
            EXPECT_EQ(countOf(out, c.error), 1u) << c.body << c.head << "\n" << out;
        }
    }
    // Older versions define the pragma.
    for (const HtmlVersion *version : kOlder) {
        const std::string out =
            findings(versionPage(*version, "<p>x</p>", "<meta http-equiv=\"set-cookie\" content=\"a=b\">"));
        // The absence of this one id is all that is required. The meta tag is not self-closed for
        // the XHTML versions, so the total number of errors would be the wrong thing to compare
        // here.
        EXPECT_EQ(countOf(out, "2026121861"), 0u) << version->name << "\n" << out;
    }
}
