// Link checks, link text quality, spacer images, mixed image sizes and text with white space at
// its edges, through qmcheck and the default configuration in list output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// validatorflags2 with accessibility checking and the WCAG 1.0 and Section 508 checks on.
const char *const kWcag1Options = "<zeqvalengineoptionsexport><validator validatorflags2=\"1073577984\"/>"
                                  "</zeqvalengineoptionsexport>\n";

// Every message as "id|text", one a line; "-f" unless the options say how much to show.
std::string listed(const std::string &body, std::vector<std::string> options, bool all = true)
{
    // The caps on errors and warnings are raised far above what the pages here produce, so a count
    // in a test shows the limit of the check itself and not the limit of the run.
    std::vector<std::string> args = {"-h", "-l", "--maxerr=10000", "--maxwarn=10000", "--format", "%msgid%|%msgtext%"};
    // Without -f the run shows errors and warnings but hides messages and comments, which is how
    // the tests of the default output use it.
    if (all)
        args.push_back("-f");
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("page.html");
    const std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
    // The options file is written for every run but has an effect just in the cases that name it
    // with --veo.
    return qmcheckOnFiles("qm_linkchecks", {{"page.html", page}, {"wcag1.veo", kWcag1Options}}, args).out;
}

// One page body, the options it is run with and the findings it must give. The label goes to
// expectMessages, to tell the rows of a table apart.
struct Case {
    const char *label;
    std::string body;
    std::vector<std::string> options;
    // Each entry gives a message id, the number of times it must appear and a piece of text, or
    // null where the number is enough. A text may belong to one of several messages: three with
    // the same id can each quote a different link. A count of 0 says that the id must be absent.
    std::vector<Expectation> expected;
};

void runCases(const std::vector<Case> &cases)
{
    // Each case is a qmcheck run of its own, so the "displayed up to" counters start again from
    // zero. The expectations of one case share a single output.
    for (const Case &c : cases) {
        const std::string out = listed(c.body, c.options);
        for (const Expectation &e : c.expected)
            expectMessages(out, e, c.label);
    }
}

std::string repeated(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += piece;
    return out;
}

// The destinations differ (p0.html, p1.html and so on) while the text stays the same. The default
// separator has a printable character, so the links do not count as adjacent.
std::string numberedLinks(const char *text, int count, const char *separator = " - ")
{
    std::string out;
    // The separator goes in front of every link but the first: a count of 2 gives link, " - ",
    // link.
    for (int i = 0; i < count; i++)
        out += std::string(i ? separator : "") + "<a href=\"p" + std::to_string(i) + ".html\">" + text + "</a>";
    return "<p>" + out + "</p>";
}

}  // namespace

// One link more than the limit of three, so the limit is reached and passed. The links share one
// destination, which keeps the check for one text with several destinations out of it.
TEST(LinkChecks, FourClickHereLinksGiveThreeSearchEngineWarningsByDefault)
{
    const std::string body = "<p><a href=\"a.html\">Click here</a>, <a href=\"a.html\">Click here</a>, "
                             "<a href=\"a.html\">Click here</a>, <a href=\"a.html\">Click here</a></p>";
    const std::string out = listed(body, {}, false);
    EXPECT_EQ(countId(out, "2018040202"), 3u) << out;
    // The expected text ends with the newline, so the sentence about the number of times must be
    // the last one in the message.
    EXPECT_NE(out.find("2018040202|Link text is important for SEO and should probably be more descriptive than simply "
                       "\"Click here\" (click here for what?). Furthermore, poor link text may also cause "
                       "accessibility issues. This message for \"Click here\" is displayed up to 3 times.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(countId(out, "2018040203"), 0u) << out;
    // Without search-engine checking, and with it shortened: still three, without the explanation.
    EXPECT_EQ(countId(listed(body, {"-S"}, false), "2018040202"), 0u);
    // -s shortens the message, while -S turns search-engine checking off and takes the message
    // away.
    const std::string shortened = listed(body, {"-s"}, false);
    EXPECT_EQ(countId(shortened, "2018040202"), 3u) << shortened;
    EXPECT_EQ(shortened.find("Furthermore"), std::string::npos) << shortened;
}

// A link can draw two kinds of finding: one for accessibility, which needs -a, and one for search
// engines, which is given by default. Most rows pin down both, because the same link may be vague
// for one and acceptable for the other.
TEST(LinkChecks, VagueLinkTextsAreJudgedByTheirLetters)
{
    // Limits are kept per text: five "Read more" links give three warnings and one "Learn more"
    // adds a fourth. In the first ARIA row the label rescues a link for accessibility if it says
    // more than the text, so the repeated and the blank label leave 2 findings, while search
    // engines still get 3 for "Read more". In the aria-labelledby row the reference to the link
    // itself and the blank one rescue nothing, which again gives 2, against 5 for search engines.
    // Punctuation, digits and case do not count, but letters past ASCII do.
    runCases({
        {"letters only",
         "<p><a href=a.html>click&nbsp;HERE</a>, <a href=b.html>here!</a>, <a href=c.html>More 2</a>, "
         "<a href=d.html>More...</a></p>",
         {"-a"},
         {{"2018040203", 1,
           "|Link text should be more descriptive than simply \"click\u00a0HERE\" (click here for what?)."},
          {"2018040202", 1, nullptr},
          {"2003012203", 3, "simply \"here!\" (what's here?)."},
          {"2015062200", 3, "simply \"More 2\" (more about what?)."}}},
        {"go here needs its space",
         "<p><a href=a.html>gohere</a>, <a href=b.html>go here</a></p>",
         {"-a"},
         {{"2003012203", 1, "simply \"go here\" (what's here?)."}, {"2015062200", 1, nullptr}}},
        {"a counter per text",
         numberedLinks("Read more", 5) + numberedLinks("Learn more", 1),
         {},
         {{"2015062200", 4, "simply \"Learn more\" (learn more about what?)."}, {"2003012203", 0, nullptr}}},
        {"an ARIA label names a vague link for a screen reader, not for a search engine",
         "<p><a href=a.html aria-label='Read more about pricing'>Read more</a>, "
         "<a href=b.html aria-label=' Click  here for the report'>click here</a>, "
         "<a href=c.html aria-label='Read  more'>Read more</a>, <a href=d.html aria-label=' '>Read more</a></p>",
         {"-a"},
         {{"2003012203", 2, "simply \"Read more\""},
          {"2015062200", 3, nullptr},
          {"2018040203", 0, nullptr},
          {"2018040202", 1, nullptr}}},
        {"aria-labelledby names a vague link by another element; a reference to the link alone does not",
         "<p id=t>Pricing</p><p><a href=a.html aria-labelledby=t>Read more</a>, "
         "<a href=b.html id=me aria-labelledby='me t'>Read more</a>, "
         "<a href=c.html id=self aria-labelledby=' self '>Read more</a>, "
         "<a href=d.html id=x aria-labelledby=x aria-label='Learn more about prices'>Learn more</a>, "
         "<a href=e.html aria-labelledby='  '>Learn more</a></p>",
         {"-a"},
         {{"2003012203", 2, "simply \"Read more\""}, {"2015062200", 5, nullptr}}},
        {"descriptive",
         numberedLinks("Annual report", 2),
         {"-a"},
         {{"2015062200", 0, nullptr}, {"2003012203", 0, nullptr}}},
        {"by default too, up to the letters of the longest vague text",
         "<p><a href=a.html>Please click \n here</a>, <a href=b.html>Please click heres</a>, "
         "<a href=c.html>Click here for the annual report</a>, <a href=d.html> Click&nbsp;HERE </a></p>",
         {},
         {{"2015062200", 1, "simply \"Please click here\""}, {"2018040202", 1, "simply \"Click\u00a0HERE\""}}},
        {"letters past ASCII are letters",
         "<p><a href=a.html>here\u00e9</a>, <a href=b.html>\u00e9here</a></p>",
         {"-a"},
         {{"2003012203", 0, nullptr}}},
        {"a function or a manual page named as a call is no vague text",
         "<p><a href=a.html><code>link(x, y)</code></a>, <a href=b.html>more(1)</a>, <a href=c.html>info(msg)</a>, "
         "<a href=d.html>here(3p)</a></p>",
         {"-a"},
         {{"2003012203", 0, nullptr}, {"2015062200", 0, nullptr}}},
        // Without arguments, or with them elided, a vague word says no more than before.
        {"a vague word with empty or elided parentheses stays vague",
         "<p><a href=a.html>more(...)</a>, <a href=b.html>here()</a>, <a href=c.html><code>link()</code></a></p>",
         {"-a"},
         {{"2003012203", 3, "simply \"more(...)\""}, {"2015062200", 3, "simply \"here()\""}}},
        {"parentheses around the vague words or after a space leave it vague",
         "<p><a href=a.html>(link)</a>, <a href=b.html>more (1)</a>, <a href=c.html>[more]</a></p>",
         {"-a"},
         {{"2003012203", 3, "simply \"(link)\""}, {"2015062200", 3, "simply \"more (1)\""}}},
    });
}

// The check remembers the first destination of each link text and reports later links with the
// same text that lead elsewhere. The rows settle what makes two texts, two names or two
// destinations equal.
TEST(LinkChecks, OneLinkTextForDifferentDestinations)
{
    // The basic pair: one text, two pages. It is run under different standards, since the
    // accessibility options decide which of three ids reports it.
    const std::string twoProducts = "<p><a href=\"p1.html\">Products</a> and <a href=\"p2.html\">Products</a></p>";
    // Stops at the opening parenthesis, after which the message gives the first destination.
    const char *text = "The link text \"Products\" has already been used to link to a different resource (";
    // Destinations are compared after they are brought to one form. In the row on dot segments
    // that leave another page, "../g.html" and "a/../../g.html" both differ from "g.html",
    // "d/index.html" differs from "d/", and a mailto address keeps its dots: 4 findings. With
    // percent escapes, "#f%2Cx" equals "#f,x", so just "#f%2Cy" and the link to other.html are
    // reported. In the row on the first destination p1, p2, p1, p3 give 2 findings, both naming
    // p1.html; had each link been compared with the one before it, there would be 3.
    runCases({
        {"WCAG 2",
         twoProducts,
         {"-a"},
         {{"2012031402", 1, text}, {"2003121800", 0, nullptr}, {"2003121801", 0, nullptr}}},
        {"no standard", twoProducts, {"-a", "--wcag2=0"}, {{"2012031402", 0, nullptr}, {"2003121800", 1, "p1.html)"}}},
        {"WCAG 1",
         twoProducts,
         {"--veo", "wcag1.veo", "--wcag2=0"},
         {{"2003121801", 1, "[P2, 13.1]."}, {"2003121800", 0, nullptr}}},
        {"off without accessibility", twoProducts, {}, {{"2012031402", 0, nullptr}, {"2003121800", 0, nullptr}}},
        {"titles tell them apart",
         "<p><a href=p1.html title=Shoes>Products</a> and <a href=p2.html title=Hats>Products</a></p>",
         {"-a"},
         {{"2012031402", 0, nullptr}}},
        {"one title is not enough",
         "<p><a href=p1.html title=Shoes>Products</a> and <a href=p2.html>products</a></p>",
         {"-a"},
         {{"2012031402", 1, nullptr}}},
        {"ARIA labels tell them apart, and name a link before its title",
         "<h2 id=a>A <a href=#a aria-label='Permalink to A'>&#x200B;</a></h2>"
         "<h2 id=b>B <a href=#b aria-label=' Permalink  to B' title='Permalink to A'>&#x200B;</a></h2>",
         {"-a"},
         {{"2012031402", 0, nullptr}}},
        {"one ARIA label, a blank one or the same one is not enough",
         "<p><a href=p1.html aria-label=Shoes>Products</a> and <a href=p2.html>products</a>, "
         "<a href=p3.html aria-label=' '>Products</a> and <a href=p4.html aria-label='Shoes '>Products</a></p>",
         {"-a"},
         {{"2012031402", 3, nullptr}}},
        {"same destination",
         "<p><a href=p1.html>Products</a> and <a href=P1.html>Products</a></p>",
         {"-a"},
         {{"2012031402", 0, nullptr}}},
        // A browser takes out dot segments and gives a web URL's empty path a "/": one page
        // written two ways. A ".." that climbs past a relative path's start stays, as does what
        // a server may answer alike ("g/" and "g/index.html").
        {"one page written with and without dot segments",
         "<p><a href=./g.html>Guide</a>, <a href=g.html>Guide</a>, <a href=a/../g.html>Guide</a>, "
         "<a href=/d/./g.html>Ref</a>, <a href=/d/g.html>Ref</a>, <a href=/x/../d/g.html?v#s>Home</a>, "
         "<a href=/d/g.html?v#s>Home</a>, <a href=https://example.com>Site</a>, <a href=https://example.com/>Site</a>, "
         "<a href=d/.>Docs</a>, <a href=d/>Docs</a>, <a href=d/x/..>Docs</a>, <a href=.>Up</a>, <a href=./>Up</a></p>",
         {"-a"},
         {{"2012031402", 0, nullptr}}},
        {"dot segments that leave another page",
         "<p><a href=g.html>Guide</a>, <a href=../g.html>Guide</a>, <a href=a/../../g.html>Guide</a>, "
         "<a href=d/>Docs</a>, <a href=d/index.html>Docs</a>, "
         "<a href=mailto:a/../b>Mail</a>, <a href=mailto:b>Mail</a></p>",
         {"-a"},
         {{"2012031402", 4, "\"Guide\" has already been used to link to a different resource (g.html)"}}},
        // The page is page.html: its own name before a fragment names the same place.
        {"the page's own name before a fragment",
         "<p><a href=#s1>Setup</a>, <a href=page.html#s1>Setup</a>, <a href=./page.html#s1>Setup</a></p>",
         {"-a"},
         {{"2012031402", 0, nullptr}}},
        {"another page, fragment or name",
         "<p><a href=#s1>Setup</a>, <a href=other.html#s1>Setup</a>, <a href=page.html#s2>setup</a>, "
         "<a href=page.htmlx#s1>SETUP</a>, <a href=sub/page.html#s1>Setup</a></p>",
         {"-a"},
         {{"2012031402", 4, "resource (#s1)"}}},
        {"the page's own name alone is shown as written",
         "<p><a href=page.html>Home</a>, <a href=about.html>Home</a></p>",
         {"-a"},
         {{"2012031402", 1, "resource (page.html)"}}},
        {"a fragment with and without percent escapes",
         "<p><a href=#f,x>f</a>, <a href=#f%2Cx>f</a>, <a href=page.html#f%2cX>f</a>, <a href=#f%2Cy>F</a>, "
         "<a href=other.html#f%2Cx>f</a></p>",
         {"-a"},
         {{"2012031402", 2, "resource (#f,x)"}}},
        {"capitals past ASCII fold too",
         "<p><a href=p1.html>\u00c4PFEL</a> and <a href=p2.html>\u00e4pfel</a></p>",
         {"-a"},
         {{"2012031402", 1, nullptr}}},
        // Texts below U+0100 are kept a byte a character, others wide: each is compared as written.
        {"texts and destinations past U+00FF",
         "<p><a href=\u03c9.html>\u03a9mega</a> and <a href=p2.html>\u03a9mega</a>, <a href=\u0101.html>Caf\u00e9</a> "
         "and <a href=\u0101.html>caf\u00c9</a>, <a href=x.html>\u0100</a> and <a href=y.html>A</a></p>",
         {"-a"},
         {{"2012031402", 1, "\"\u03a9mega\" has already been used to link to a different resource (\u03c9.html)"}}},
        {"the first destination of a text is the one compared",
         "<p><a href=p1.html>Products</a>, <a href=p2.html>Products</a>, <a href=p1.html>Products</a>, "
         "<a href=p3.html>products</a></p>",
         {"-a"},
         {{"2012031402", 2,
           "The link text \"products\" has already been used to link to a different resource (p1.html)"}}},
        // Enough texts that the page's records grow more than once before one comes again.
        {"a text met again after many others",
         [] {
             // Built by a lambda that is called on the spot, so the long page can stand in the
             // table as an ordinary value.
             std::string links;
             // Three hundred different texts, each with its own destination, none of which is a
             // finding by itself.
             for (int i = 0; i < 300; i++)
                 links += "<a href=\"d" + std::to_string(i) + ".html\">Text " + std::to_string(i) + "</a> ";
             // Two texts come back in other capitals. "TEXT 150" now leads to other.html and not
             // to d150.html, which is the one finding. "text 7" leads to d7.html as before and
             // must stay quiet, which shows that its stored destination is still right after the
             // records have grown.
             return links + "<a href=\"other.html\">TEXT 150</a> <a href=\"d7.html\">text 7</a>";
         }(),
         {"-a"},
         {{"2012031402", 1,
           "The link text \"TEXT 150\" has already been used to link to a different resource (d150.html)"}}},
        {"long text left out",
         numberedLinks(std::string(85, 'x').c_str(), 2),
         {"-a"},
         {{"2012031402", 1, "|The link text has already been used to link to a different resource ("}}},
    });
}

// Each page of a run compares its links only with its own.
TEST(LinkChecks, ALinkTextOfOnePageIsNotComparedWithAnotherPagesLinks)
{
    // Wraps a body in the same frame that listed uses. That helper is no use here, because it runs
    // a single page.
    const auto page = [](const std::string &body) {
        return "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
    };
    // All three pages go to one process, since separate runs could not show records carried over
    // from page to page.
    const std::string out =
        qmcheckOnFiles("qm_linkchecks_pages",
                       {{"one.html", page("<p><a href=p1.html>Products</a></p>")},
                        {"two.html", page("<p><a href=p2.html>Products</a></p>")},
                        {"three.html", page("<p><a href=p3.html>Products</a> <a href=p4.html>products</a></p>")}},
                       {"-h", "-l", "-f", "-a", "--format", "%msgid%|%msgtext%", "one.html", "two.html", "three.html"})
            .out;
    // The one finding is inside three.html, between p3.html and p4.html. If the texts of earlier
    // pages were kept, p2.html, p3.html and p4.html would each be compared with p1.html, giving
    // three findings that name another destination.
    expectMessages(out, {"2012031402", 1, "resource (p3.html)"}, "three pages in one run");
}

// A <base> moves "page.html#s1" away from the page, while "#s1" follows it.
TEST(LinkChecks, ABaseAddressKeepsThePageNameApartFromAFragment)
{
    // With the base set to "../", page.html#s1 names a file in the folder above, so the rule that
    // equates the page's own name with a bare fragment must not apply.
    const std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title><base href=\"../\"></head><body>\n"
        "<p><a href=#s1>Setup</a> and <a href=page.html#s1>Setup</a></p>\n</body></html>\n";
    const std::string out = qmcheckOnFiles("qm_linkchecks_base", {{"page.html", page}},
                                           {"-h", "-l", "-f", "-a", "--format", "%msgid%|%msgtext%", "page.html"})
                                .out;
    // The finding names "#s1" because that link comes first. Without the base the same two links
    // give none, as the row on the page's own name shows.
    expectMessages(out, {"2012031402", 1, "resource (#s1)"}, "base in the head");
}

// Covers two checks on what a link says: a URL used as the link text, and a skip link that needs
// care on mobile devices.
TEST(LinkChecks, UrlTextsAndSkipLinks)
{
    runCases({
        {"URLs",
         "<p><a href=a.html>news: today</a>, <a href=b.html>news:comp.lang</a>, <a href=c.html>see http://x</a></p>",
         {"-a"},
         {{"2003041000", 2,
           "|Be considerate of screen reader users when using URLs (especially longer, less "
           "intelligible URLs) in link descriptions because screen readers may attempt to pronounce "
           "them (usually not successfully). This message is displayed up to 5 times."}}},
        {"URLs up to five", numberedLinks("http://a.example/", 7), {"-a"}, {{"2003041000", 5, nullptr}}},
        {"skip link on mobile",
         "<p><a href=#main>Skip to content</a></p><p id=main>x</p>",
         {"-a"},
         {{"2018083100", 1,
           "|If this is a skip link for accessibility purposes then ensure that it works on mobile "
           "devices. Visit "}}},
        {"skip link without mobile checking",
         "<p><a href=#main>Skip to content</a></p><p id=main>x</p>",
         {"-a", "-m"},
         {{"2018083100", 0, nullptr}}},
    });
}

// The end-of-document note counts skip links, or warns that there are none.
TEST(LinkChecks, SkipLinksAreKnownByTheWordAndAJumpWithinThePage)
{
    // The two ids exclude each other in these rows: a page gets either the count of its skip links
    // or the warning that it has none. Each row therefore expects one of them once and the other
    // not at all.
    const char *const kNone = "2018083101";
    const char *const kCounted = "2018083103";
    // "Skip to" counts by its words alone, even when the link leads to another page. Other
    // wordings that start with "skip" count just when the link jumps to a named place in the same
    // page, so "#" and other.html do not qualify. The word must be whole, which leaves out
    // "Skipping rope". The entry "skip typesetting" does jump within the page, but to a place
    // named after the term itself, and is not counted.
    runCases({
        {"skip to, within the page",
         "<p><a href=#main>Skip to content</a></p><p id=main>x</p>",
         {"-a"},
         {{kCounted, 1, "|Detected 1 \"skip to\" link."}, {kNone, 0, nullptr}}},
        {"skip to, another page",
         "<p><a href=other.html>Skip to content</a></p>",
         {"-a"},
         {{kCounted, 1, nullptr}, {kNone, 0, nullptr}}},
        {"skip navigation, within the page",
         "<div><a href=#skip-nav title=\"Skip navigation links\">Skip navigation links</a></div>"
         "<nav><a href=a.html>A</a></nav><span id=skip-nav></span><p>x</p>",
         {"-a"},
         {{kCounted, 1, nullptr}, {kNone, 0, nullptr}}},
        {"skip navigation, another page",
         "<p><a href=other.html>Skip navigation</a></p>",
         {"-a"},
         {{kCounted, 0, nullptr}, {kNone, 1, nullptr}}},
        {"the top of the page",
         "<p><a href=#>Skip navigation</a></p>",
         {"-a"},
         {{kCounted, 0, nullptr}, {kNone, 1, nullptr}}},
        {"a word that only starts so",
         "<p><a href=#rope>Skipping rope</a></p><p id=rope>x</p>",
         {"-a"},
         {{kCounted, 0, nullptr}, {kNone, 1, nullptr}}},
        {"the main menu, by another word",
         "<p><a href=#top-menu>Skip the main menu</a></p><ul id=top-menu><li>x</li></ul>",
         {"-a"},
         {{kCounted, 1, nullptr}, {kNone, 0, nullptr}}},
        {"an index entry for a term that starts with the word",
         "<p><a href=#index-skip-typesetting>skip typesetting</a></p><p id=index-skip-typesetting>x</p>",
         {"-a"},
         {{kCounted, 0, nullptr}, {kNone, 1, nullptr}}},
    });
}

// Decides when a link or button counts as having no content. 2003111301 is about the missing link
// text and stops after five, while 2012031500 is the WCAG 2 finding and has no such limit: six
// empty links give 5 and 6.
TEST(LinkChecks, LinksAndElementsWithoutText)
{
    // The two link findings part ways where something other than text names the link. A title
    // silences the WCAG finding but not the one on link text, so the icon row gives 2 and 1, the
    // blank title being no name. An aria-label silences both. aria-hidden does so just together
    // with tabindex -1, since a link that can take focus is still met by keyboard users. In the
    // deep row the 100 links under the hidden division give nothing, and the single link under
    // "until-found" gives the one finding of each kind; an answer kept for the wrong branch would
    // change that.
    runCases({
        {"empty link",
         "<p><a href=x.html class=\"nav  main\"></a></p>",
         {},
         {{"2003111301", 1,
           "|The <a> element (with class=\"nav main\") contains no link text. Although link text is "
           "not technically required, it is unusual not to have any. Should this element contain link "
           "text or another element like <img> with alt text? This message is displayed up to 5 "
           "times."},
          {"2012031500", 0, nullptr}}},
        {"empty link, WCAG 2",
         "<p><a href=x.html></a></p>",
         {"-a"},
         {{"2003111301", 1, nullptr}, {"2012031500", 1, "[A, 1.1.1; H30] [A, 2.4.4; H30] [AAA, 2.4.9; H30]."}}},
        {"empty link, no WCAG 2", "<p><a href=x.html></a></p>", {"-a", "--wcag2=0"}, {{"2012031500", 0, nullptr}}},
        {"six empty links",
         repeated("<p><a href=x.html> </a></p>", 6),
         {"-a"},
         {{"2003111301", 5, nullptr}, {"2012031500", 6, nullptr}}},
        {"image without alt",
         "<p><a href=x.html><img src=i.png></a> <a href=y.html><img src=i.png alt=\"\"></a></p>",
         {"-a"},
         {{"2017102700", 2, "contains an image but the image has no alt text to use as anchor (link) text."},
          {"2012031500", 0, nullptr}}},
        {"images and objects are content",
         "<p><a href=x.html><img src=i.png alt=Home></a> <a href=y.html><object data=o.svg></object></a></p>",
         {"-a"},
         {{"2017102700", 0, nullptr}, {"2003111301", 0, nullptr}}},
        {"anchors and labelled links",
         "<p><a id=n1></a> <a href=x.html aria-label=Home></a> <a href=y.html aria-labelledby=n1></a></p>",
         {"-a"},
         {{"2003111301", 0, nullptr}, {"2012031500", 0, nullptr}}},
        // A title names the link for assistive technology, though it is still no link text.
        {"icon links named by a title",
         "<p><a href=https://x.example/ title=X><svg viewBox=\"0 0 2 2\"><path d=\"M0 0h2v2z\"/></svg></a> "
         "<a href=y.html title=\" \"></a></p>",
         {"-a"},
         {{"2003111301", 2, nullptr}, {"2012031500", 1, nullptr}}},
        {"a line anchor hidden from assistive technology and out of the Tab order",
         "<pre><code><span id=l1><a href=#l1 aria-hidden=true tabindex=-1></a>x = 1</span></code></pre>",
         {"-a"},
         {{"2003111301", 0, nullptr}, {"2012031500", 0, nullptr}}},
        {"hidden from assistive technology but focusable",
         "<p><a href=#a1 aria-hidden=true></a> <a href=#a2 aria-hidden=true tabindex=0></a></p>",
         {"-a"},
         {{"2003111301", 2, nullptr}, {"2012031500", 2, nullptr}}},
        {"out of the Tab order but not hidden",
         "<p><a href=#a1 tabindex=-1></a> <a href=#a2 aria-hidden=false tabindex=-1></a></p>",
         {"-a"},
         {{"2003111301", 2, nullptr}, {"2012031500", 2, nullptr}}},
        {"hidden links are met by no one",
         "<p><a class=u-url href=x.html hidden></a></p> <div hidden><p><a href=y.html></a></p></div>",
         {"-a"},
         {{"2003111301", 0, nullptr}, {"2012031500", 0, nullptr}}},
        // Deeper than a link's climb goes freely, the answers of the levels passed are kept: they
        // hold for the links below them, and for no other branch.
        {"hidden far above links at every level",
         repeated("<div>", 70) + "<div hidden>" + repeated("<div><a href=y.html></a>", 100) + repeated("</div>", 101) +
             "<div hidden=until-found>" + repeated("<span>", 100) + "<a href=z.html></a>" + repeated("</span>", 100) +
             "</div>" + repeated("</div>", 70),
         {"-a"},
         {{"2003111301", 1, nullptr}, {"2012031500", 1, nullptr}}},
        // Find in page reveals what hidden="until-found" holds.
        {"links hidden until found",
         "<div hidden=until-found><p><a href=x.html></a></p></div> <p><a href=y.html hidden=Until-Found></a></p>",
         {"-a"},
         {{"2003111301", 2, nullptr}, {"2012031500", 2, nullptr}}},
        // aria-hidden leaves a link focusable, so its missing text still counts.
        {"links hidden from assistive technology alone",
         "<p><a href=x.html aria-hidden=true></a></p>",
         {"-a"},
         {{"2003111301", 1, nullptr}, {"2012031500", 1, nullptr}}},
        // An inline icon names its link or button as an image with alt text does, unless it is
        // hidden or its label is blank.
        {"icons named by a label",
         "<p><a href=a.html><svg role=img aria-label=Videos><path d=\"M0 0h2v2z\"/></svg></a> "
         "<a href=b.html><svg role=img aria-labelledby=t1></svg></a> <span id=t1>Cart</span> "
         "<button type=button><svg role=img aria-label=Close></svg></button> "
         "<button type=button><svg><title>Menu</title></svg></button></p>",
         {"-a"},
         {{"2003111301", 0, nullptr}, {"2012031500", 0, nullptr}, {"2003111300", 0, nullptr}}},
        {"icons hidden or labelled blank",
         "<p><a href=a.html><svg aria-hidden=true aria-label=Videos></svg></a> "
         "<a href=b.html><svg role=img aria-label=\" \"><title> </title></svg></a> "
         "<button type=button><svg aria-hidden=TRUE aria-label=Close></svg></button></p>",
         {"-a"},
         {{"2003111301", 2, nullptr}, {"2012031500", 2, nullptr}, {"2003111300", 1, nullptr}}},
        // Empty elements close from the inside out; each level's content is judged whole.
        {"nested buttons labelled by an image deep inside",
         "<p><button type=button><button type=button><button type=button><img src=a.png alt=Go></button></button>"
         "</button></p>",
         {"-a"},
         {{"2003111300", 0, nullptr}}},
        {"nested empty buttons",
         "<p><button type=button><button type=button><button type=button></button></button></button></p>",
         {"-a"},
         {{"2003111300", 3, nullptr}}},
        {"an empty button inside one an image labels",
         "<p><button type=button><button type=button></button><img src=a.png alt=Go></button> "
         "<button type=button><span><button type=button><svg role=img aria-label=Close></svg></button></span>"
         "</button></p>",
         {"-a"},
         {{"2003111300", 1, nullptr}}},
        {"empty button",
         "<p><button type=button></button></p>",
         {},
         {{"2003111300", 1,
           "|The <button> tag should probably contain text even though it may not be technically required."}}},
        // Blank is what the C library calls space, which is more than HTML's white space; a
        // character reference is text.
        {"blank beyond HTML white space",
         "<p><a href=a.html> \xe3\x80\x80 </a> <a href=b.html><b> </b>\v</a></p>",
         {},
         {{"2003111301", 2, nullptr}}},
        {"text at an edge, inside or referenced",
         "<p><a href=a.html> x</a> <a href=b.html> <b>y</b> </a> <a href=c.html> &#32; </a> "
         "<a href=d.html>&#x2003;</a></p>",
         {},
         {{"2003111301", 0, nullptr}}},
        {"short texts hide nothing",
         "<p><a href=x.html></a></p>",
         {"-s"},
         {{"2003111301", 1, "unusual not to have any. This message is displayed up to 5 times."}}},
    });
}

// Inside a select the chosen option appears through selectedcontent, so that element counts as
// content and an empty button is still reported. The finding on missing attributes is left out
// just while the select is open: once it has been closed, a button without attributes is reported
// as it would be anywhere else. The second row shows that the two findings are independent, with
// one expected and the other absent.
TEST(LinkChecks, ASelectsButtonNeedsNoAttributesAndShowsTheChosenOption)
{
    // 2003111300: a button without text; 2022103100: a button without attributes.
    runCases({
        {"select button showing the chosen option",
         "<p><select name=s><button><selectedcontent></selectedcontent></button><option>One</option></select></p>",
         {},
         {{"2003111300", 0, nullptr}, {"2022103100", 0, nullptr}}},
        {"select button showing nothing",
         "<p><select name=s><button></button><option>One</option></select></p>",
         {},
         {{"2003111300", 1, nullptr}, {"2022103100", 0, nullptr}}},
        {"button outside a select", "<p><button>Send</button></p>", {}, {{"2022103100", 1, nullptr}}},
        {"button after a closed select",
         "<p><select name=s><option>One</option></select><button>Send</button></p>",
         {},
         {{"2022103100", 1, nullptr}}},
    });
}

// The body has two empty buttons, one ended by its own tag and one ended by the tag of the
// division around it, and then a stray end tag that matches no open button.
TEST(LinkChecks, AnEmptyButtonEndedByAnotherTagIsPlacedAtItsStartTag)
{
    // Body lines start at line 3 of the page; "|line|column" of the tag's name.
    const std::string body = "<p><button type=button>\n<svg width=1 height=1></svg>\n</button></p>\n"
                             "<div><button type=button><span></span></div>\n"
                             "<div></div></button>";
    // The file name is added last, after the options that listEverything returns.
    std::vector<std::string> args = listEverything("%msgid%|%linenum%|%colnum%");
    args.push_back("page.html");
    const std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
    const std::string out = qmcheckOnFiles("qm_linkchecks_place", {{"page.html", page}}, args).out;
    // Its own end tag names the button where it ends.
    EXPECT_TRUE(hasLine(out, "2003111300|5|3")) << out;
    // Ended by the division's end tag, it is placed where it starts, not at that tag.
    EXPECT_TRUE(hasLine(out, "2003111300|6|7")) << out;
    // A stray end tag closes no button and names none.
    EXPECT_EQ(countId(out, "2003111300"), 2u) << out;
}

// Both rows leave a link open, so another tag ends it and the message has to take its place from
// that tag.
TEST(LinkChecks, AMessageAtAnImpliedEndIsPlacedAtTheNameOfTheTagThatCausedIt)
{
    // "|line|column": the first letter of the causing end tag's name, as for a written end tag,
    // not the letter after it.
    struct Case {
        const char *body;
        const char *line;
    } cases[] = {
        {"<div><a href=a.html>here</div>", "2015062200|3|27"},
        {"<p><a href=a.html>x<p>y", "2002071612|4|3"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = listEverything("%msgid%|%linenum%|%colnum%");
        args.push_back("page.html");
        const std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n" +
                                 std::string(c.body) + "\n</body></html>\n";
        const std::string out = qmcheckOnFiles("qm_linkchecks_implied", {{"page.html", page}}, args).out;
        // The whole line is compared, so a position one column further on fails.
        EXPECT_TRUE(hasLine(out, c.line)) << c.body << "\n" << out;
    }
}

// The check looks at what stands between one link and the next. White space does not separate
// them, while a printable character does.
TEST(LinkChecks, AdjacentLinks)
{
    // The complete message with its limit of ten, used by the first row; the other rows need just
    // the number.
    const char *text = "|Adjacent links should include non-link, printable characters (surrounded by spaces) between "
                       "them. Do not place two links next to each other without non-linked, printable characters "
                       "between them because the two links may be rendered as a single link in some user agents. This "
                       "message is displayed up to 10 times.";
    // A finding belongs to a pair of neighbours, so three links in a row give 2, and twelve give
    // 11 pairs, which the limit cuts to 10. An element without href breaks no rule and is no
    // neighbour, whether it carries an id, a name or nothing, but a link that also has an id or a
    // name still counts. Links in SVG count through xlink:href. With the WCAG 1.0 options another
    // id reports the pair and takes the place of the usual one.
    runCases({
        {"white space only", "<p><a href=a.html>a</a>\n <a href=b.html>b</a></p>", {"-a"}, {{"2004101901", 1, text}}},
        {"not without accessibility",
         "<p><a href=a.html>a</a> <a href=b.html>b</a></p>",
         {},
         {{"2004101901", 0, nullptr}}},
        {"a visible separator",
         "<p><a href=a.html>a</a> | <a href=b.html>b</a></p>",
         {"-a"},
         {{"2004101901", 0, nullptr}}},
        {"named anchor", "<p><a name=n></a> <a href=b.html>b</a></p>", {"-a"}, {{"2004101901", 0, nullptr}}},
        // An <a> without href is a destination or a placeholder, not a link, on either side.
        {"anchors named by id",
         "<p><a id=i1 class=indexterm></a><a id=i2 class=indexterm></a><a href=b.html>b</a></p>",
         {"-a"},
         {{"2004101901", 0, nullptr}}},
        {"a placeholder after a link",
         "<p><a href=a.html>a</a> <a>b</a> <a id=c>c</a></p>",
         {"-a"},
         {{"2004101901", 0, nullptr}}},
        {"links that also carry a name or an id",
         "<p><a name=n href=a.html>a</a> <a id=i href=b.html>b</a> <a href=c.html name=c>c</a></p>",
         {"-a"},
         {{"2004101901", 2, nullptr}}},
        {"SVG links by xlink:href",
         "<p><svg width=9 height=9><a xlink:href=#a><text>a</text></a><a xlink:href=#b><text>b</text></a></svg></p>",
         {"-a"},
         {{"2004101901", 1, nullptr}}},
        {"image link first",
         "<p><a href=a.html><img src=i.png alt=A></a> <a href=b.html>b</a></p>",
         {"-a"},
         {{"2004101901", 0, nullptr}}},
        {"WCAG 1",
         "<p><a href=a.html>a</a> <a href=b.html>b</a></p>",
         {"--veo", "wcag1.veo"},
         {{"2004101900", 1, "between them [P3, 10.5]."}, {"2004101901", 0, nullptr}}},
        {"ten at most", "<p>" + repeated("<a href=a.html>a</a> ", 12) + "</p>", {"-a"}, {{"2004101901", 10, nullptr}}},
    });
}

// A link that opens a new window should say so in its text, its title or its aria-label. The rows
// test which targets open one and which words count as saying so.
TEST(LinkChecks, LinksThatOpenNewWindows)
{
    // Six links: the second tells of the new window in its title and the third in its text, in
    // other capitals. The first, fourth, fifth and sixth say nothing, and three findings are
    // expected for those four.
    const std::string links = "<p><a href=t1.html target=_blank>one</a> - <a href=t2.html target=_blank "
                              "title=\"opens in a new window\">two</a> - <a href=t3.html target=x>three (new "
                              "WINDOW)</a> - <a href=t4.html target=y>four</a> - <a href=t5.html target=y>five</a> - "
                              "<a href=t6.html target=y>six</a></p>";
    // The WCAG 2 finding belongs to level AAA, so --wcag2=3 shows it and --wcag2=2 does not.
    // Target names are compared whole and without regard to case: "_TOP" opens no window, while
    // "_selfish" is an ordinary name and does. The phrases are matched as whole words, so "new
    // table" does not pass for "new tab", nor "Neuen Tabellenrechner" for its German form, but the
    // plural "new tabs" does. With WCAG 1.0 alone a link that does tell gets a note of its own,
    // given once.
    runCases({
        {"WCAG 2 AAA",
         links,
         {"--wcag2=3"},
         {{"2009090103", 3, "[AAA, 3.2.5; H83]."}, {"2006082501", 0, nullptr}, {"2006082500", 0, nullptr}}},
        {"WCAG 2 AA", links, {"--wcag2=2"}, {{"2009090103", 0, nullptr}}},
        {"WCAG 1",
         links,
         {"--veo", "wcag1.veo", "--wcag2=0"},
         {{"2006082501", 3, "Avoid using target=\"_blank\" because"},
          {"2006082500", 1,
           "The text \"new window\" was found to inform the user about the new window (good). This "
           "message is displayed only once."},
          {"2009090103", 0, nullptr}}},
        // Today's wording says tab, also in an aria-label; _self, _parent and _top open no window.
        {"told by a tab or an aria-label, or no new window",
         "<p><a href=t1.html target=_blank>Partner (opens in a new tab)</a> - <a href=t2.html target=_blank "
         "aria-label=\"Partner, opens in new browser tab\">two</a> - <a href=t3.html target=_self>three</a> - "
         "<a href=t4.html target=_TOP>four</a> - <a href=t5.html target=_parent>five</a></p>",
         {"--wcag2=3"},
         {{"2009090103", 0, nullptr}}},
        {"a tab named elsewhere and a named target still get it",
         "<p><a href=t1.html target=_blank>Table of contents</a> - <a href=t2.html target=_selfish>two</a></p>",
         {"--wcag2=3"},
         {{"2009090103", 2, nullptr}}},
        // The phrases count as whole words only: a new table or browser, or Tabellen, opens nothing.
        {"a phrase inside other words still gets it",
         "<p><a href=t1.html target=_blank>Create a new table</a> - <a href=t2.html target=_blank>Download the new "
         "browser</a> - <a href=t3.html target=_blank lang=de>Neuen Tabellenrechner testen</a></p>",
         {"--wcag2=3"},
         {{"2009090103", 3, nullptr}}},
        {"whole words, a plural and a browser window are told",
         "<p><a href=t1.html target=_blank>Opens in a new browser window.</a> - <a href=t2.html target=_blank>Links "
         "open in new tabs</a> - <a href=t3.html target=_blank lang=de>(in neuem Tab)</a></p>",
         {"--wcag2=3"},
         {{"2009090103", 0, nullptr}}},
    });
}

// Covers two checks on images: a size given as a percent beside one that is not, and pictures that
// look like layout spacers by their file name, alternative text or title.
TEST(LinkChecks, SpacerImagesAndMixedSizes)
{
    // The source is 60 characters long. The message is expected to show three dots and its last 37
    // characters, 40 in all, so the end with the file name stays readable.
    const std::string longName =
        "<p><img src=\"images/spacers/a-rather-long-spacer-file-name-for-layout.gif\" alt=\"\"></p>";
    // Which id reports a spacer depends on the options: one for mobile checking by default, one
    // for accessibility without WCAG 2, and one with it. The mobile one stops after three, so four
    // spacers give 3. A size of 1 by 1 exempts the image. The very long width must not overflow
    // into a small number, since it could then pass for 1 and the finding would be lost. A name
    // such as "1.gif" counts as a spacer just when the alternative text is missing or blank, while
    // "11.png" is none.
    runCases({
        {"percent beside a number",
         "<p><img src=a.png alt=A width=\"50%\" height=100></p>",
         {},
         {{"2008121800", 1,
           "|The \"width\" attribute is a percent, but the \"height\" attribute is not. This is uncommon and may not "
           "be "
           "wanted."}}},
        {"both percent", "<p><img src=a.png alt=A width=\"50%\" height=\"10%\"></p>", {}, {{"2008121800", 0, nullptr}}},
        {"spacer by name, mobile only",
         "<p><img src=\"img/Spacer.gif\" alt=\"\"></p>",
         {},
         {{"2013090607", 1, "This image appears to be a spacer image (\"img/Spacer.gif\"). Using spacer images"},
          {"2010042802", 0, nullptr},
          {"2010042801", 0, nullptr}}},
        {"spacer, accessibility without WCAG 2",
         "<p><img src=\"spacer.gif\" alt=\"\"></p>",
         {"-a", "--wcag2=0", "-m"},
         {{"2010042802", 1, "Avoid using spacer images."}, {"2013090607", 0, nullptr}}},
        {"spacer, WCAG 2", "<p><img src=\"spacer.gif\" alt=\"\"></p>", {"-a"}, {{"2010042801", 1, "[A, 1.1.1; C18]."}}},
        {"three on mobile", repeated("<p><img src=\"spacer.gif\" alt=\"\"></p>", 4), {}, {{"2013090607", 3, nullptr}}},
        {"one by one is meant",
         "<p><img src=\"spacer.gif\" alt=\"\" width=1 height=\"1\"></p>",
         {},
         {{"2013090607", 0, nullptr}}},
        {"file name and alt",
         "<p><img src=\"x/1x1.png\" alt=A><img src=\"pic.png\" alt=\"Spacer\"><img src=\"1.gif\" "
         "title=space></p>",
         {},
         {{"2013090607", 3, nullptr}}},
        {"not a spacer",
         "<p><img src=\"x/11.png\" alt=A><input type=image src=\"go.png\" alt=Go></p>",
         {},
         {{"2013090607", 0, nullptr}}},
        // Numbered callout images carry their number as text; a bare or blank-alt "1." stays a spacer.
        {"a numbered image with a text alternative",
         "<p><img class=callout src=\"callouts/1.png\" alt=\"1\"><img src=\"steps/1.gif\" alt=\"Step one\"></p>",
         {},
         {{"2013090607", 0, nullptr}}},
        {"a numbered image without one",
         "<p><img src=\"i/1.gif\" alt=\"\"><img src=\"i/1.gif\" alt=\" \"><img src=\"i/1.gif\"></p>",
         {},
         {{"2013090607", 3, nullptr}}},
        {"long sources are shortened",
         longName,
         {},
         {{"2013090607", 1, "(\"...-long-spacer-file-name-for-layout.gif\")"}}},
        {"huge sizes saturate",
         "<p><img src=\"spacer.gif\" alt=\"\" width=99999999999999999999999 height=1></p>",
         {},
         {{"2013090607", 1, nullptr}}},
    });
}

// Looks at the first and last character of an element's text. White space at the start, or at both
// ends, goes under one id and white space at the end alone under another, with separate ids for
// paragraphs and links.
TEST(LinkChecks, TextWithWhiteSpaceAtItsEdges)
{
    // Of the four paragraphs " lead" and " both " share the first id, which makes 2, "trail " has
    // the second, and the one that is nothing but spaces is not reported. Among the links just the
    // two with plain text count, "word " and " word": those that hold a division or an image are
    // left out even where their text has a space at its edge. Seven paragraphs give 5 findings,
    // the limit for that element, while the limit for links is 10.
    runCases({
        {"paragraphs",
         "<p> lead</p><p>trail </p><p> both </p><p>  </p>",
         {},
         {{"2007111200", 2,
           "|[118] The text content of the <p> element begins and ends with whitespace. While "
           "technically allowable, this whitespace may not be wanted. Note: Newlines (line breaks) are "
           "considered whitespace. This message is displayed up to 5 times."},
          {"2007111210", 1, "|[118] The text content of the <p> element ends with whitespace."}}},
        {"links",
         "<p><a href=a.html>word </a>, <a href=b.html><div>block </div></a>, <a href=c.html><img src=i.png alt=I> "
         "word </a>, <a href=d.html>word <img src=i.png alt=I></a>, <a href=e.html> word</a></p>",
         {},
         {{"2007111211", 1,
           "|[118] The link text of the <a> element ends with whitespace. While technically "
           "allowable, this whitespace may not be wanted. Note: Newlines (line breaks) are considered "
           "whitespace. This message is displayed up to 10 times."},
          {"2007111201", 1, "|[118] The link text of the <a> element begins with whitespace."}}},
        {"five per element",
         repeated("<p> x</p>", 7),
         {"-s"},
         {{"2007111200", 5,
           "begins with whitespace. This may not be wanted. This message is displayed up to 5 "
           "times."}}},
    });
    // They are messages: the default run shows none of them.
    const std::string out = listed("<p> lead</p>", {}, false);
    // The same paragraph is reported in the rows above, which run with -f; here that option is
    // left out.
    EXPECT_EQ(countId(out, "2007111200"), 0u) << out;
}
