// Rules of HTML and SVG on attributes, content models and SVG namespaces, through qmcheck with the
// default configuration: each page breaks one rule (the report names it) or keeps it (no error at
// all), in the versions where the rule differs.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

const char *const kHtml5 = "<!DOCTYPE html>\n";
const char *const kHtml401 =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n";

struct RuleCase {
    const char *docType;
    const char *head;      // inside <head>, after the title
    const char *content;   // inside <body>
    const char *expected;  // a part of the report's JSON; null: no error at all
};

void PrintTo(const RuleCase &c, std::ostream *out)
{
    *out << c.head << " | " << c.content;
}

class HtmlRulesEndToEnd : public ::testing::TestWithParam<RuleCase> {
protected:
    ScratchFolder scratch{"qm_html_rules"};

    void check(const RuleCase &c)
    {
        const std::string page = std::string(c.docType) +
                                 "<html lang=\"en\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=utf-8\"><title>Rules</title>" +
                                 c.head + "</head><body>\n" + c.content + "\n</body></html>\n";
        writeWholeFile(scratch.path / "a.html", page);
        const ProcessResult r = qmcheckRun(scratch.path, {"--json", "a.html"}).run();
        if (c.expected == nullptr)
            EXPECT_EQ(r.out.find("\"messagetype\":\"ERROR\""), std::string::npos) << r.out;
        else
            EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
};

class AttributeRules : public HtmlRulesEndToEnd {};
class ContentModelRules : public HtmlRulesEndToEnd {};
class SvgRules : public HtmlRulesEndToEnd {};

TEST_P(AttributeRules, TheReportNamesTheBrokenRule)
{
    check(GetParam());
}
TEST_P(ContentModelRules, TheReportNamesTheBrokenRule)
{
    check(GetParam());
}
TEST_P(SvgRules, TheReportNamesTheBrokenRule)
{
    check(GetParam());
}

TEST(HtmlRulesEndToEndPrefix, TheRdfaPrefixDeclarationMayStandOnHtmlOrHead)
{
    ScratchFolder scratch{"qm_html_prefix"};
    writeWholeFile(scratch.path / "a.html",
                   "<!DOCTYPE html>\n<html lang=\"en\" prefix=\"og: https://ogp.me/ns#\"><head "
                   "prefix=\"article: https://ogp.me/ns/article#\"><title>Prefix</title></head><body>\n<p "
                   "prefix=\"x: https://a.example/\">x</p>\n</body></html>\n");
    const ProcessResult r = qmcheckRun(scratch.path, {"--json", "a.html"}).run();
    EXPECT_EQ(countOf(r.out, "\"messagetype\":\"ERROR\""), 1u) << r.out;
    EXPECT_NE(r.out.find("Bad attribute \\\"prefix\\\" on element <p>"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeRules,
    ::testing::Values(
        // Open Graph's metadata: property on a meta of the head; a meta with none of its
        // attributes, and property in HTML 4.01, stay errors.
        RuleCase{kHtml5, "<meta property=\"og:title\" content=\"Rules\">", "<p>x</p>", nullptr},
        RuleCase{kHtml5, "<meta content=\"Rules\">", "<p>x</p>", "requires one or more of the following attributes"},
        RuleCase{kHtml401, "<meta property=\"og:title\" content=\"Rules\">", "<p>x</p>",
                 "Bad attribute \\\"property\\\" on element <meta>"},
        // usemap is a hash-name reference: "#" and a name that is not empty.
        RuleCase{kHtml5, "", "<img src=\"a.png\" alt=\"A map\" usemap=\"#\"><map name=\"m\"></map>",
                 "\"messageid\":2026121717"},
        RuleCase{kHtml5, "", "<img src=\"a.png\" alt=\"A map\" usemap=\"m\"><map name=\"m\"></map>",
                 "\"messageid\":2026121717"},
        RuleCase{kHtml5, "", "<img src=\"a.png\" alt=\"A map\" usemap=\"#m\"><map name=\"m\"></map>", nullptr},
        // imagesrcset only on an image preload; as only on preload and modulepreload links.
        RuleCase{kHtml5, "<link rel=\"preload\" href=\"a.png\" imagesrcset=\"a.png 1x, b.png 2x\">", "<p>x</p>",
                 "\"messageid\":2026121715"},
        RuleCase{kHtml5, "<link rel=\"preload\" as=\"script\" href=\"a.js\" imagesrcset=\"a.png 1x\">", "<p>x</p>",
                 "\"messageid\":2026121715"},
        RuleCase{kHtml5, "<link rel=\"stylesheet\" as=\"style\" href=\"a.css\">", "<p>x</p>",
                 "\"messageid\":2026121714"},
        RuleCase{kHtml5,
                 "<link rel=\"Preload\" as=\"image\" href=\"a.png\" imagesrcset=\"a.png 1x, b.png 2x\">"
                 "<link rel=\"modulepreload\" as=\"script\" href=\"m.js\">",
                 "<p>x</p>", nullptr},
        // as is a fetch destination: json is one (JSON modules), jsonp is none.
        RuleCase{kHtml5, "<link rel=\"preload\" as=\"json\" href=\"a.json\" crossorigin>", "<p>x</p>", nullptr},
        RuleCase{kHtml5, "<link rel=\"preload\" as=\"jsonp\" href=\"a.js\">", "<p>x</p>",
                 "Bad value \\\"jsonp\\\" for attribute \\\"as\\\""},
        // An option's label, when given, is not empty.
        RuleCase{kHtml5, "", "<select name=\"s\"><option label=\"\">a</option></select>", "\"messageid\":2026121716"},
        RuleCase{kHtml5, "", "<select name=\"s\"><option label=\"A\">a</option></select>", nullptr},
        // Each srcset candidate's URL must parse as a URL.
        RuleCase{kHtml5, "", "<img src=\"a.png\" alt=\"A photo\" srcset=\"http: 1x\">",
                 "Bad URL \\\"http:\\\" in an image candidate string: missing \\/\\/."},
        RuleCase{kHtml5, "<link rel=\"preload\" as=\"image\" href=\"a.png\" imagesrcset=\"b.png 1x, http: 2x\">",
                 "<p>x</p>", "\"messageid\":2026121721"},
        RuleCase{kHtml5, "",
                 "<img src=\"a.png\" alt=\"A photo\" srcset=\"//cdn.example.com/a.png 1x, ../b%20c.png 2x\">", nullptr},
        // Current HTML takes media on a source of a media element as it does in a picture.
        RuleCase{kHtml5, "",
                 "<video controls><source src=\"a.mp4\" media=\"(min-width: 10px)\"></video>"
                 "<picture><source srcset=\"a.webp\" media=\"(min-width: 10px)\"><img src=\"a.png\" "
                 "alt=\"A photo\"></picture>",
                 nullptr},
        // Deprecated media types and features are errors in current HTML; HTML 4.01 defines the types.
        RuleCase{kHtml5, "<link rel=\"stylesheet\" href=\"a.css\" media=\"(min-device-aspect-ratio: 16/9)\">",
                 "<p>x</p>", "the media feature \\\"min-device-aspect-ratio\\\" is deprecated"},
        RuleCase{kHtml5, "<style media=\"screen, tv\">p { color: red }</style>", "<p>x</p>",
                 "the media type \\\"tv\\\" is deprecated and must not be used"},
        RuleCase{kHtml401, "<link rel=\"stylesheet\" href=\"a.css\" type=\"text/css\" media=\"tv, projection\">",
                 "<p>x</p>", nullptr},
        // A MIME type with white space around it is not a valid MIME type string in current HTML.
        RuleCase{kHtml5, "<link rel=\"stylesheet\" href=\"a.css\" type=\"text/css \">", "<p>x</p>",
                 "Bad value \\\"text\\/css \\\" for attribute \\\"type\\\" on element <link>"},
        RuleCase{kHtml5, "<link rel=\"stylesheet\" href=\"a.css\" type=\" text/css\">", "<p>x</p>",
                 "Bad value \\\" text\\/css\\\" for attribute \\\"type\\\" on element <link>"},
        RuleCase{kHtml401, "<link rel=\"stylesheet\" href=\"a.css\" type=\"text/css \">", "<p>x</p>", nullptr},
        // A wider space is no white space of HTML: no version strips it, and the type is malformed.
        RuleCase{kHtml5, "<link rel=\"stylesheet\" href=\"a.css\" type=\"\u2003text/css\">", "<p>x</p>",
                 "for attribute \\\"type\\\" on element <link>"},
        RuleCase{kHtml5, "<link rel=\"stylesheet\" href=\"a.css\" type=\"text/css&#x2003;\">", "<p>x</p>",
                 "for attribute \\\"type\\\" on element <link>"},
        RuleCase{kHtml5, "<script type=\"text/javascript\u00A0\" src=\"a.js\"></script>", "<p>x</p>",
                 "for attribute \\\"type\\\" on element <script>"},
        RuleCase{kHtml401, "<link rel=\"stylesheet\" href=\"a.css\" type=\"text/css\u3000\">", "<p>x</p>",
                 "for attribute \\\"type\\\" on element <link>"},
        RuleCase{kHtml401, "<link rel=\"stylesheet\" href=\"a.css\" type=\"\ttext/css\n\">", "<p>x</p>", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentModelRules,
    ::testing::Values(
        // rp holds text alone, and stands next to an rt.
        RuleCase{kHtml5, "", "<ruby>a<rp><picture><img src=\"a.png\" alt=\"A\"></picture></rp><rt>b</rt></ruby>",
                 "The <picture> element cannot be used here (in <rp>) because only text content is allowed here."},
        RuleCase{kHtml5, "", "<ruby>a<rp>(</rp>b<rt>c</rt></ruby>",
                 "The <rp> element is not valid here. It must be used immediately before or immediately after an "
                 "<rt> element"},
        RuleCase{kHtml5, "", "<ruby>a<rt>b</rt>\n<rp>)</rp><rp>(</rp></ruby>", "The <rp> element is not valid here."},
        RuleCase{kHtml5, "", "<ruby>a<rp>(</rp>\n  <rt>b</rt> <!-- c --> <rp>)</rp></ruby>", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgRules,
    ::testing::Values(
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><g xml:id=\"a\"></g></svg>",
                 "The \\\"xml:id\\\" attribute is not allowed on the SVG element <g>."},
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\" xml:base=\"http://a.example/\"></svg>",
                 "\"messageid\":2026121719"},
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\"><rect width=\"1\" height=\"1\" "
                 "externalResourcesRequired=\"false\"/></svg>",
                 "Bad attribute \\\"externalResourcesRequired\\\" on element <rect>."},
        // Content models: stop in gradients, tspan within text, the transfer functions in
        // feComponentTransfer.
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><g><stop offset=\"0\"/></g></svg>",
                 "The <stop> element (with parent <g>) cannot be used here."},
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><a href=\"#x\"><tspan>t</tspan></a></svg>",
                 "The <tspan> element (with parent <a>) cannot be used here."},
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\"><filter id=\"f\"><feFuncA type=\"identity\"/></filter></svg>",
                 "The <feFuncA> element (with parent <filter>) cannot be used here."},
        // Namespace declarations of HTML syntax: xlink alone, with its own namespace.
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><g xmlns:bd=\"http://example.org/b\"></g></svg>",
                 "The \\\"xmlns:bd\\\" attribute is not allowed on the SVG element <g>"},
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><g xmlns:xlink=\"http://example.net/bar\"></g></svg>",
                 "\"messageid\":2026121720"},
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                 "xmlns:og=\"http://ogp.me/ns#\"><defs><linearGradient id=\"g\"><stop offset=\"0\"/>"
                 "</linearGradient><filter id=\"f\"><feComponentTransfer><feFuncR type=\"identity\"/>"
                 "</feComponentTransfer></filter></defs><text><a href=\"#x\"><tspan>t</tspan></a><tspan>u</tspan>"
                 "</text></svg>",
                 nullptr},
        // xmlns with the SVG namespace, as pasted SVG files carry it on inner elements; any other
        // value is still an error.
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\"><g xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\" "
                 "height=\"1\" xmlns=\"http://www.w3.org/2000/svg\"/></g></svg>",
                 nullptr},
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><g xmlns=\"http://www.w3.org/1999/xhtml\"></g></svg>",
                 "Bad value \\\"http:\\/\\/www.w3.org\\/1999\\/xhtml\\\" for attribute \\\"xmlns\\\" on element <g>"},
        // transform-origin is a presentation attribute wherever transform is one; a misspelling is
        // still a bad attribute.
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\"><g transform-origin=\"center\" transform=\"rotate(45)\"><rect "
                 "width=\"1\" height=\"1\" transform-origin=\"50% 50%\"/></g></svg>",
                 nullptr},
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><g transform-orign=\"center\"></g></svg>",
                 "Bad attribute \\\"transform-orign\\\" on element <g>"},
        // HTML syntax puts xlink:href and its kin into the XLink namespace itself; other names
        // with the prefix, the prefix outside svg, and XML syntax still need a declaration.
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\"><use xlink:href=\"#i\"/><a xlink:href=\"#x\" xlink:title=\"t\">"
                 "<text>t</text></a></svg>",
                 nullptr},
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><circle r=\"1\" xlink:bogus=\"1\"/></svg>",
                 "\"messageid\":2013091801"},
        RuleCase{kHtml5, "", "<p xlink:href=\"#x\">p</p>", "\"messageid\":2013091801"},
        // Below an integration point an element is HTML again, and so is one that breaks out.
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\"><foreignObject width=\"9\" height=\"9\"><p xlink:href=\"#z\">q</p>"
                 "</foreignObject></svg>",
                 "\"messageid\":2013091801"},
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\"><foreignObject width=\"9\" height=\"9\" xlink:href=\"#z\">"
                 "<svg width=\"9\" height=\"9\"><use xlink:href=\"#i\"/></svg></foreignObject></svg>",
                 nullptr},
        RuleCase{kHtml5, "", "<svg width=\"9\" height=\"9\"><p xlink:href=\"#z\">q</p></svg>",
                 "\"messageid\":2013091801"},
        RuleCase{kHtml5, "", "<math><mi xlink:href=\"#z\">x</mi></math>", nullptr},
        RuleCase{kHtml5, "", "<math><mi><span xlink:href=\"#z\">x</span></mi></math>", "\"messageid\":2013091801"},
        RuleCase{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n", "",
                 "<svg width=\"9\" height=\"9\"><use xlink:href=\"#i\"/></svg>", "\"messageid\":2013091801"},
        // The SVG current HTML embeds: order of feConvolveMatrix has a default, and presentation
        // attributes (stop-color, fill) may stand on any SVG element.
        RuleCase{kHtml5, "",
                 "<svg width=\"9\" height=\"9\"><filter id=\"f\"><feConvolveMatrix kernelMatrix=\"1 1 1 1 -7 1 1 1 "
                 "1\"/></filter><g stop-color=\"red\"><rect width=\"1\" height=\"1\" stop-color=\"red\"/></g>"
                 "<image href=\"a.png\" width=\"1\" height=\"1\" fill=\"blue\"/></svg>",
                 nullptr}));

}  // namespace
