// The attribute programs of the default configuration, black-box: URL-valued attributes, language
// codes, token lists and meta contents get their messages, and valid values none. (The JSON
// output writes "/" as "\/", so the expected snippets hold no slash.)
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

struct ProgramCase {
    const char *head;     // inside <head>, after the title
    const char *body;     // inside <body>
    const char *id;       // the message id expected ("" for a message without one); null: no errors
    const char *snippet;  // a part of the message text, when id is given
};

void PrintTo(const ProgramCase &c, std::ostream *out)
{
    *out << c.head << c.body;
}

class AttributePrograms : public ::testing::TestWithParam<ProgramCase> {
protected:
    ScratchFolder scratch{"qm_attprog"};
};

TEST_P(AttributePrograms, ValuesAreCheckedByTheirAttributePrograms)
{
    const ProgramCase &c = GetParam();
    const std::string page = std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n") + c.head +
                             "\n</head><body>\n" + c.body + "\n</body></html>\n";
    writeWholeFile(scratch.path / "a.html", page);
    const ProcessResult r = qmcheckRun(scratch.path, {"--json", "a.html"}).run();
    if (c.id == nullptr) {
        EXPECT_EQ(r.out.find("\"messagetype\":\"ERROR\""), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\"messageid\":20261215"), std::string::npos) << r.out;
        return;
    }
    if (*c.id != 0) {
        EXPECT_NE(r.out.find(std::string("\"messageid\":") + c.id), std::string::npos) << r.out;
    }
    EXPECT_NE(r.out.find(c.snippet), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, AttributePrograms,
    ::testing::Values(
        // Valid URLs, relative ones included, give nothing.
        ProgramCase{"<link rel=\"stylesheet\" href=\" css/a.css \">",
                    "<a href=\"../up/page.html?q=a+b#part\">a</a><a href=\"\">e</a>"
                    "<img src=\"//cdn.example.com/i.png\" alt=\"\"><q cite=\"mailto:a@example.com\">q</q>"
                    "<form action=\"/send\"><button formaction=\"?x=1\">b</button></form>"
                    "<video poster=\"p.jpg\" src=\"v.webm\"></video><object data=\"o.svg\"></object>",
                    nullptr, nullptr},
        // The message names the value, the attribute and the parser's problem.
        ProgramCase{"", "<a href=\"http://exa mple.com/\">a</a>", "2026121570",
                    "for attribute \\\"href\\\" on element <a>: host contains invalid character."},
        ProgramCase{"", "<img src=\"http://f:999999/c\" alt=\"\">", "2026121570", "invalid port number"},
        ProgramCase{"", "<blockquote cite=\"http://[www.example.com]/\">q</blockquote>", "2026121570",
                    "for attribute \\\"cite\\\" on element <blockquote>"},
        ProgramCase{"", "<form action=\"http:/example.com/\"></form>", "2026121570",
                    "for attribute \\\"action\\\" on element <form>: missing"},
        ProgramCase{"<base href=\"http://example.com/a\\\\b\">", "", "2026121570", "backslash"},
        ProgramCase{"", "<iframe src=\"http://example\t.org/\"></iframe>", "2026121570",
                    "for attribute \\\"src\\\" on element <iframe>"},
        // Lists of URLs: each token of ping; each token of itemtype must be absolute.
        ProgramCase{"", "<a href=\"x\" ping=\"/p http://[::1/\">a</a>", "2026121570",
                    "host starts with '[' but has missing ']'"},
        ProgramCase{"", "<div itemscope itemtype=\"http://schema.org/Thing\"></div>", nullptr, nullptr},
        ProgramCase{"", "<div itemscope itemtype=\"Thing\"></div>", "2026121571", "is not an absolute URL"}));

INSTANTIATE_TEST_SUITE_P(
    Vocabularies, AttributePrograms,
    ::testing::Values(
        ProgramCase{"", "<p lang=\"english\">x</p>", "2026121572", "not a valid language code"},
        ProgramCase{"", "<p lang=\"en-US\">x</p><p lang=\"\">y</p><a href=\"x\" hreflang=\"fr\">z</a>", nullptr,
                    nullptr},
        ProgramCase{"", "<a href=\"x\" hreflang=\"en_US\">z</a>", "2026121572", "hreflang"},
        ProgramCase{"<link rel=\"stylesheet foo\" href=\"a.css\">", "", "2026121573",
                    "unrecognized link type(s) \\\"foo\\\""},
        ProgramCase{"<link rel=\"icon icon\" href=\"a.png\">", "", "2026121575", "more than once"},
        // "shortcut" stands only in the whole value "shortcut icon", in any case, with one space.
        ProgramCase{"<link rel=\"Shortcut ICON\" href=\"a.png\">", "", nullptr, nullptr},
        ProgramCase{"<link rel=\"icon shortcut\" href=\"a.png\">", "", "2026121573", "\\\"shortcut\\\""},
        ProgramCase{"<link rel=\"shortcut  icon\" href=\"a.png\">", "", "2026121573", "\\\"shortcut\\\""},
        ProgramCase{"<link rel=\"shortcut stylesheet\" href=\"a.css\">", "", "2026121573", "\\\"shortcut\\\""},
        ProgramCase{"", "<a href=\"x\" rel=\"nofollow noopener\">a</a>", nullptr, nullptr},
        ProgramCase{"", "<iframe sandbox=\"allow-foo allow-forms\"></iframe>", "2026121576",
                    "unrecognized keyword(s) \\\"allow-foo\\\""},
        ProgramCase{"", "<input autocomplete=\"shipping postal-code\"><input autocomplete=\"off\">", nullptr, nullptr},
        ProgramCase{"", "<input autocomplete=\"shipping foo\">", "2026121577", "autocomplete"},
        ProgramCase{"<meta http-equiv=\"content-type\" content=\"text/plain\">", "", "2026121581",
                    "with http-equiv=\\\"content-type\\\""},
        ProgramCase{"<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">", "", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Dates, AttributePrograms,
    ::testing::Values(
        // ins and del take a date, or a date with a time and a time zone; time takes many kinds.
        ProgramCase{"",
                    "<ins datetime=\"2004-02-29\">a</ins><del datetime=\"2011-11-18T14:54:39.929Z\">b</del>"
                    "<time datetime=\"2011-11-18T14:54\">c</time><time datetime=\"PT4H18M3S\">d</time>",
                    nullptr, nullptr},
        ProgramCase{"", "<ins datetime=\"1900-02-29\">a</ins>", "2026121582", "not a date"},
        ProgramCase{"", "<del datetime=\"2011-11-18T14:54\">a</del>", "2026121582", "time zone"},
        ProgramCase{"", "<time datetime=\"2011-13-01\">a</time>", "2026121583", "element may stand for"},
        // An empty value gets the engine's message only.
        ProgramCase{"", "<ins datetime=\"\">a</ins>", "", "empty or missing value"}));

INSTANTIATE_TEST_SUITE_P(
    References, AttributePrograms,
    ::testing::Values(
        // In-page links name IDs, of HTML or SVG elements, before or after the link; "#top" needs none.
        ProgramCase{"",
                    "<a href=\"#later\">a</a><a href=\"#top\">t</a><a href=\"#\">e</a><svg><g id=\"g\"></g></svg>"
                    "<map name=\"m\"><area href=\"#g\" alt=\"map area\"></map><p id=\"later\">x</p>",
                    nullptr, nullptr},
        ProgramCase{"", "<p id=\"here\">x</p><a href=\"#nothere\">a</a>", "2014060400", "nothere"},
        // A usemap names a map by its name, ignoring case.
        ProgramCase{"", "<img src=\"a.png\" alt=\"a map\" usemap=\"#Shapes\"><map name=\"shapes\"></map>", nullptr,
                    nullptr},
        ProgramCase{"", "<img src=\"a.png\" alt=\"a map\" usemap=\"#nomap\">", "", "nonexistent map with the name"},
        // A map's id, when it has one, repeats its name exactly, whichever attribute comes first.
        ProgramCase{"", "<map id=\"shapes\" name=\"shapes\"><area href=\"a\" alt=\"a\"></map>", nullptr, nullptr},
        ProgramCase{"", "<map name=\"shapes\" id=\"Shapes\"></map>", "2026121749", "(\\\"shapes\\\")"},
        ProgramCase{"", "<div><map\n id=\"m1\"\n name=\"m2\"></map></div>", "2026121749", "same value as its"},
        // A srcdoc document is its own document: its links name its own IDs.
        ProgramCase{"", "<p id=\"here\">x</p><iframe srcdoc=\"<a href='#here'>x</a>\"></iframe>", "2014060400",
                    "nested document"}));

INSTANTIATE_TEST_SUITE_P(
    ElementPrograms, AttributePrograms,
    ::testing::Values(
        // Responsive images and JSON data blocks are checked by the element programs.
        ProgramCase{"", "<img src=\"a.png\" srcset=\"a.png 1x, b.png 1x\" alt=\"a\">", "2014011300",
                    "already been used"},
        ProgramCase{"<script type=\"application/json\">{\"a\": 1,}</script>", "", "2014072103", "extra comma"},
        ProgramCase{"<script type=\"application/ld+json\">{\"@context\": \"https://schema.org\"}</script>"
                    "<script type=\"application/json\">[1, 2]</script>",
                    "<img src=\"a.png\" srcset=\"a.png 1x, b.png 2x\" alt=\"a\">", nullptr, nullptr}));

}  // namespace
