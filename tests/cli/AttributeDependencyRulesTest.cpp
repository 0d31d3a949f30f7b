// Attributes of current HTML that another attribute, the element's kind or its place allows or
// requires: each rule is an error in HTML5 pages, and the form beside it that the rule allows
// stays free of errors. Every case runs through qmcheck and the default configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/HtmlVersions.h"
#include "tests/cli/QmcheckRun.h"

namespace {

std::string document(const std::string &head, const std::string &body)
{
    return std::string(kHtml5.doctype) + "\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>t</title>" + head +
           "</head><body>\n" + body + "\n<p>x</p></body></html>\n";
}

std::string findings(const FileList &pages)
{
    return typedFindings("qm_attribute_dependency_rules", pages);
}

struct Case {
    const char *head;
    const char *body;
    const char *id;  // the error expected, or null for a page without errors
    size_t count;    // how often that error is given
};

void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const std::string out = findings({{"page.html", document(c.head, c.body)}});
        const std::string label = std::string(c.head) + c.body + "\n" + out;
        if (c.id == nullptr) {
            EXPECT_EQ(countOf(out, "error|"), 0u) << label;
        } else {
            EXPECT_EQ(countOf(out, std::string("error|") + c.id + "|"), c.count) << label;
        }
    }
}

}  // namespace

TEST(AttributeDependencyRules, AScriptsTypeDecidesWhichFetchAttributesItTakes)
{
    expectCases({
        // Data blocks are not fetched or run: none of the fetch attributes.
        {"<script type=\"text/plain\" src=\"a.txt\"></script>", "", "2026121880", 1},
        {"<script type=\"text/babel\" src=\"a.jsx\"></script>", "", "2026121880", 1},
        {"<script type=\"application/json\" async defer>{}</script>", "", "2026121880", 2},
        {"<script type=\"text/x-template\" nomodule crossorigin integrity=\"sha256-a\">x</script>", "", "2026121880",
         3},
        {"<script type=\"text/x-template\" referrerpolicy=\"no-referrer\" fetchpriority=\"low\" "
         "blocking=\"render\">x</script>",
         "", "2026121880", 3},
        {"<script type=\"text/x-template\" id=\"t\">x</script>", "", nullptr, 0},
        {"<script type=\"application/ld+json\">{}</script>", "", nullptr, 0},
        // Import maps and speculation rules are read from the element's own text.
        {"<script type=\"importmap\" src=\"a.json\"></script>", "", "2026121881", 1},
        {"<script type=\"speculationrules\" async>{}</script>", "", "2026121881", 1},
        {"<script type=\"importmap\">{\"imports\": {}}</script>", "", nullptr, 0},
        // Modules are deferred already, and nomodule is for classic scripts.
        {"<script type=\"module\" defer src=\"a.js\"></script>", "", "2026121882", 1},
        {"<script type=\"MODULE\" nomodule src=\"a.js\"></script>", "", "2026121882", 1},
        {"<script type=\"module\" async src=\"a.js\"></script>", "", nullptr, 0},
        {"<script type=\"module\" async>import \"./a.js\";</script>", "", nullptr, 0},
        // Classic scripts: async, defer and integrity only with a src.
        {"<script defer>f();</script>", "", "2026121883", 1},
        {"<script type=\"text/javascript\" async integrity=\"sha256-a\">f();</script>", "", "2026121883", 2},
        {"<script src=\"a.js\" async defer></script>", "", nullptr, 0},
        {"<script type=\"\" src=\"a.js\" defer></script>", "", nullptr, 0},
        {"<script type=\"application/x-javascript\" src=\"a.js\" async></script>", "", nullptr, 0},
        {"<script type=\"text/javascript1.5\" src=\"a.js\" defer></script>", "", nullptr, 0},
        {"<script nomodule src=\"a.js\"></script>", "", nullptr, 0},
    });
}

TEST(AttributeDependencyRules, AnImportMapIsAnObjectOfModuleSpecifierMaps)
{
    const auto map = [](const std::string &json) { return "<script type=\"importmap\">" + json + "</script>"; };
    const std::string valid =
        map("{\"imports\": {\"vue\": \"https://unpkg.example/vue.js\", \"lib/\": \"../lib/\"},\n"
            " \"scopes\": {\"/s/\": {\"a\": \"./a.js\"}}, \"integrity\": {\"/a.js\": \"sha384-x\"}}");
    const std::string cases[][2] = {
        {map("[\"x\"]"), "2026122192"},
        {map("{\"imports\": {}, \"Imports\": {}}"), "2026122193"},
        {map("{\"imports\": []}"), "2026122194"},
        {map("{\"scopes\": {\"/s/\": \"./a.js\"}}"), "2026122195"},
        {map("{\"integrity\": {\"/a.js\": 384}}"), "2026122196"},
        {map("{\"imports\": {\"\": \"/a.js\"}}"), "2026122197"},
        {map("{\"imports\": {\"a\": \"a.js\", \"b\": 1}}"), "2026122198"},
        {map("{\"scopes\": {\"/s/\": {\"pkg/\": \"/pkg\"}}}"), "2026122199"},
    };
    for (const auto &c : cases) {
        const std::string out = findings({{"page.html", document(c[0] + valid, "")}});
        EXPECT_EQ(countOf(out, "error|"), countOf(out, "error|" + c[1] + "|")) << c[0] << "\n" << out;
        EXPECT_GE(countOf(out, "error|" + c[1] + "|"), 1u) << c[0] << "\n" << out;
    }
    // Not JSON: the JSON check's error alone.
    const std::string out = findings({{"page.html", document(map("{\"imports\": {\"a\": \"a.js\",}}"), "")}});
    EXPECT_EQ(countOf(out, "error|"), 1u) << out;
    EXPECT_EQ(countOf(out, "|20261221"), 0u) << out;
    expectCases({{valid.c_str(), "", nullptr, 0}});
}

namespace {

// The import map's messages of a page whose map begins on line 3, one "line:column|id|text" a
// line.
std::vector<std::string> importMapMessages(const std::string &json)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%msgtext%\n");
    args.push_back("page.html");
    const std::string page = document("<script type=\"importmap\">\n" + json + "</script>", "");
    std::vector<std::string> lines;
    for (const std::string &line :
         messageLines(qmcheckOnFiles("qm_import_map_places", {{"page.html", page}}, args).out))
        if (line.find("|202612219") != std::string::npos)
            lines.push_back(line);
    return lines;
}

}  // namespace

TEST(AttributeDependencyRules, AnImportMapsMessagesStandAtTheKeyOrValueTheyName)
{
    struct Case {
        std::string json;
        std::vector<std::pair<const char *, const char *>> found;  // "line:column|id", a piece of its text
    };
    const Case cases[] = {
        {"  [\"x\"]", {{"3:3|2026122192", ""}}},
        // A container's place is its opening bracket; the specifier a message names is decoded.
        {"{\"imports\": {\"\": \"/a.js\",\n   \"b\": 1, \"c\": {\"d\": 1}, \"\\u0065\\t\": \"e\"},\n"
         " \"Imports\": {}, \"integrity\": {\"/a.js\": [1]}}",
         {{"3:14|2026122197", ""},
          {"4:9|2026122198", "\"b\""},
          {"4:17|2026122198", "\"c\""},
          {"4:39|2026122198", "\"e \""},
          {"5:2|2026122193", "\"Imports\""},
          {"5:40|2026122196", "\"/a.js\""}}},
        {"{\"scopes\": [], \"imports\": {\"\u00fc/\": \"./\u00fc\"},\n \"\u043a\u043b\": {\"a\": {}}, \"integrity\": "
         "1}",
         {{"3:12|2026122194", "\"scopes\""},
          {"3:34|2026122199", "\"\u00fc/\""},
          {"4:2|2026122193", "\"\u043a\u043b\""},
          {"4:32|2026122194", "\"integrity\""}}},
        {"{\"scopes\": {\"/s/\": [\"./a.js\"], \"/t/\": {\"x\": \"y\"}}}",
         {{"3:20|2026122195", ""}, {"3:45|2026122198", "\"x\""}}},
        {"{}", {}},
        {" { \"imports\": { }, \"scopes\": {}, \"integrity\": { } } ", {}},
        // A key whose quote is escaped; a repeated key is read once, with its last value.
        {"{\"q\\\"\\\\\": 1, \"imports\": {\"a\": \"x\"}, \"imports\": {\"a\": \"/a.js\", \"b\": \"y\"}, \"r\": 1, "
         "\"r\": 2}",
         {{"3:2|2026122193", "\"q\"\\\""}, {"3:68|2026122198", "\"b\""}, {"3:82|2026122193", "\"r\""}}},
        // Not JSON: the JSON check's errors alone.
        {"{\"x\": [1,], \"imports\": {\"a\": \"b\"}}", {}},
        {"{\"x\": undefined, \"imports\": {\"a\": \"b\"}}", {}},
        // Read 64 levels below the map and no deeper.
        {"{\"x\": " + std::string(64, '[') + std::string(64, ']') + "}", {{"3:2|2026122193", "\"x\""}}},
        {"{\"x\": " + std::string(65, '[') + std::string(65, ']') + "}", {}},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> lines = importMapMessages(c.json);
        std::string listed;
        for (const std::string &line : lines)
            listed += line + "\n";
        EXPECT_EQ(lines.size(), c.found.size()) << c.json << "\n" << listed;
        for (const auto &[place, piece] : c.found) {
            const std::string start = std::string(place) + "|";
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string &line) {
                                        return line.starts_with(start) && line.find(piece) != std::string::npos;
                                    }))
                << c.json << "\n"
                << place << " " << piece << "\n"
                << listed;
        }
    }
}

TEST(AttributeDependencyRules, ATimeWithoutDatetimeStandsForItsText)
{
    expectCases({
        {"", "<p><time>yesterday</time> <time>2024-13-45</time> <time>10:61</time></p>", "2026122183", 3},
        {"", "<p><time><b>2024</b></time> <time>in <span>2024</span></time></p>", "2026122184", 2},
        // Each kind of value, white space at the ends, a comment, an element with datetime, and
        // an empty time a script fills.
        {"",
         "<p><time>2024-01</time> <time>2024-01-31</time> <time>01-31</time> <time>10:30:15.5</time> "
         "<time>2024-01-31T10:30</time> <time>2024-01-31 10:30Z</time> <time>+05:30</time> <time>2024-W05</time> "
         "<time>2024</time> <time>PT4H18M3S</time> <time>4h 18m 3s</time> <time>\n 2024-01-31\n</time> "
         "<time><!-- c -->2024</time> <time datetime=\"2024-01-01\"><b>New year</b></time> <time></time></p>",
         nullptr, 0},
    });
    const std::string page = std::string(kHtml401Strict.doctype) +
                             "\n<html lang=\"en\"><head><title>t</title></head><body><p><time>yesterday</time> "
                             "<time><b>2024</b></time></p></body></html>\n";
    const std::string out = findings({{"page.html", page}});
    EXPECT_EQ(countOf(out, "|2026122183|") + countOf(out, "|2026122184|"), 0u) << out;
}

TEST(AttributeDependencyRules, AFetchedScriptHoldsOnlyDocumentation)
{
    expectCases({
        {"<script src=\"a.js\">f();</script>", "", "2026122191", 1},
        {"<script type=\"module\" src=\"m.js\">import \"./b.js\";</script>", "", "2026122191", 1},
        // A comment left open, an HTML comment, and code on the line after a line comment.
        {"<script src=\"a.js\">/* open</script><script src=\"b.js\"><!-- x --></script>", "", "2026122191", 2},
        {"<script src=\"a.js\">// note\n  f();</script>", "", "2026122191", 1},
        {"<script src=\"a.js\"></script><script src=\"b.js\"> </script>"
         "<script src=\"c.js\">\n  /* the widget */ /**/\n\t// loads itself\n</script><script>f();</script>",
         "", nullptr, 0},
    });
}

TEST(AttributeDependencyRules, LinkTypesAskForTheAttributesTheyNeed)
{
    expectCases({
        // An alternative style sheet is named by its title.
        {"<link rel=\"alternate stylesheet\" href=\"a.css\">", "", "2026121885", 1},
        {"<link rel=\"alternate stylesheet\" href=\"a.css\" title=\"\">", "", "2026121885", 1},
        {"<link rel=\"Stylesheet\tALTERNATE\" href=\"a.css\">", "", "2026121885", 1},
        {"<link rel=\"alternate stylesheet\" href=\"a.css\" title=\"Large print\">", "", nullptr, 0},
        {"<link rel=\"stylesheet\" href=\"a.css\">", "", nullptr, 0},
        {"<link rel=\"alternate\" type=\"application/rss+xml\" href=\"a.rss\">", "", nullptr, 0},
        // A preload says what it fetches; a module preload is a script.
        {"<link rel=\"preload\" href=\"a.png\">", "", "2026121886", 1},
        {"<link rel=\"preload\" href=\"a.png\" as=\"image\">", "", nullptr, 0},
        {"<link rel=\"modulepreload\" href=\"a.js\">", "", nullptr, 0},
        // Sizes belong to icons.
        {"<link rel=\"stylesheet\" href=\"a.css\" sizes=\"16x16\">", "", "2026121887", 1},
        {"<link rel=\"shortcut icon\" href=\"a.png\" sizes=\"16x16\">", "", nullptr, 0},
        {"<link rel=\"apple-touch-icon\" href=\"a.png\" sizes=\"180x180\">", "", nullptr, 0},
        // Without a link type a link is nothing, unless microdata gives it a property.
        {"<link href=\"a.css\">", "", "2026121884", 1},
        {"", "<div itemscope><link itemprop=\"url\" href=\"a.html\"></div>", nullptr, 0},
        // The one blocking token there is, or none.
        {"<style blocking=\"parser\">p { color: black }</style>", "", "-1", 1},
        {"<link rel=\"stylesheet\" href=\"a.css\" blocking=\"parser\">", "", "-1", 1},
        {"<style blocking=\"render\">p { color: black }</style>", "", nullptr, 0},
        {"<link rel=\"stylesheet\" href=\"a.css\" blocking=\"\">", "", nullptr, 0},
        {"<script src=\"a.js\" blocking=\"\"></script>", "", nullptr, 0},
        // The body takes a link only for body-ok types, each of them, or for a microdata property.
        {"", "<link rel=\"icon\" href=\"a.ico\"><p><link rel=\"STYLESHEET canonical\" href=\"a.css\"></p>",
         "2026122190", 2},
        {"", "<noscript><link rel=\"alternate\" href=\"a.rss\"></noscript>", "2026122190", 1},
        {"<link rel=\"icon\" href=\"a.ico\"><noscript><link rel=\"canonical\" href=\"/\"></noscript>",
         "<link rel=\"Stylesheet\" href=\"a.css\"><link rel=\"preload\" as=\"style\" href=\"b.css\">"
         "<link rel=\"dns-prefetch preconnect\" href=\"//a.example/\"><link rel=\"prefetch pingback\" href=\"p\">"
         "<link rel=\"modulepreload\" href=\"a.js\"><div itemscope><link itemprop=\"url\" href=\"a.html\"></div>"
         "<template><link rel=\"icon\" href=\"t.ico\"></template>",
         nullptr, 0},
    });
}

TEST(AttributeDependencyRules, MicrodataAttributesBelongToAnItem)
{
    expectCases({
        {"", "<div itemtype=\"https://schema.org/Book\">x</div>", "2026121888", 1},
        {"", "<div itemref=\"a\">x</div><p id=\"a\">y</p>", "2026121888", 1},
        {"", "<div itemid=\"urn:isbn:1\" itemtype=\"https://schema.org/Book\">x</div>", "2026121888", 2},
        {"", "<div itemscope itemid=\"urn:isbn:1\">x</div>", "2026121889", 1},
        {"", "<div itemscope itemtype=\"https://schema.org/Book\" itemid=\"urn:isbn:1\">x</div>", nullptr, 0},
        {"", "<div itemscope itemref=\"a\">x</div><p id=\"a\" itemprop=\"name\">y</p>", nullptr, 0},
    });
}

TEST(AttributeDependencyRules, AHeadOfEveryVersionHoldsOneTitle)
{
    for (const HtmlVersion *version : {&kHtml401Strict, &kHtml401, &kXhtml10Strict}) {
        const std::string end = version->xhtml ? " />" : ">";
        const std::string page = std::string(version->doctype) +
                                 "\n<html lang=\"en\"><head><title>t</title><title>u</title><base href=\"/a/\"" + end +
                                 "<base href=\"/b/\"" + end + "</head><body><p>x</p></body></html>\n";
        const std::string out = findings({{"page.html", page}});
        EXPECT_EQ(countOf(out, "error|2026122168|"), 1u) << version->name << "\n" << out;
        EXPECT_EQ(countOf(out, "error|2026122169|"), 1u) << version->name << "\n" << out;
    }
}

TEST(AttributeDependencyRules, TheBaseAfterAUrlIsCurrentHtmlsRule)
{
    for (const HtmlVersion *version : {&kHtml401Strict, &kXhtml10Strict}) {
        const std::string end = version->xhtml ? " />" : ">";
        const std::string page = std::string(version->doctype) +
                                 "\n<html lang=\"en\"><head><title>t</title><link rel=\"stylesheet\" href=\"a.css\"" +
                                 end + "<base href=\"/b/\"" + end + "</head><body><p>x</p></body></html>\n";
        EXPECT_EQ(countOf(findings({{"page.html", page}}), "|2026122180|"), 0u) << version->name;
    }
}

TEST(AttributeDependencyRules, ElementsHoldToTheirPlaceAndTheirCompanions)
{
    expectCases({
        // A server-side image map is a link's image.
        {"", "<img src=\"a.png\" alt=\"\" ismap>", "2026121902", 1},
        {"", "<a href=\"map.cgi\"><span><img src=\"a.png\" alt=\"\" ismap></span></a>", nullptr, 0},
        // Only an ordered list numbers its items.
        {"", "<ul><li value=\"3\">x</li></ul>", "2026121903", 1},
        {"", "<menu><li value=\"3\">x</li></menu>", "2026121903", 1},
        {"", "<ol><li value=\"3\">x</li></ol>", nullptr, 0},
        // A map name is one word.
        {"", "<map name=\"a b\"></map>", "2026121892", 1},
        {"", "<map name=\"\"></map>", "2026121892", 1},
        {"", "<map name=\"a-b\"></map>", nullptr, 0},
        // Without "multiple" one option at most is selected, however deep it stands.
        {"", "<select><option selected>a</option><optgroup label=\"g\"><option selected>b</option></optgroup></select>",
         "2026122161", 1},
        {"",
         "<select size=\"3\"><option selected>a</option><option selected>b</option><option selected>c</option>"
         "</select>",
         "2026122161", 2},
        {"", "<select multiple><option selected>a</option><option selected>b</option></select>", nullptr, 0},
        {"", "<select><option selected>a</option></select><select><option selected>b</option></select>", nullptr, 0},
        {"",
         "<select multiple><option selected>a</option></select><datalist id=\"d\"><option selected>b</option>"
         "<option selected>c</option></datalist>",
         nullptr, 0},
        // Hard wrapping needs a line length.
        {"", "<textarea wrap=\"hard\"></textarea>", "2026121893", 1},
        {"", "<textarea wrap=\"hard\" cols=\"20\"></textarea>", nullptr, 0},
        {"", "<textarea wrap=\"soft\"></textarea>", nullptr, 0},
        // Subtitles name their language; a track without a kind is left alone.
        {"", "<video src=\"a.webm\"><track kind=\"SUBTITLES\" src=\"a.vtt\"></video>", "2026121894", 1},
        {"", "<video src=\"a.webm\"><track kind=\"subtitles\" src=\"a.vtt\" srclang=\"en\"></video>", nullptr, 0},
        {"", "<video src=\"a.webm\"><track kind=\"captions\" src=\"a.vtt\"></video>", nullptr, 0},
        {"", "<video src=\"a.webm\"><track src=\"a.vtt\"></video>", nullptr, 0},
        // One default track in each group of kinds; a track without a kind is subtitles.
        {"",
         "<video src=\"a.webm\"><track src=\"a.vtt\" srclang=\"en\" default><track kind=\"Captions\" src=\"b.vtt\" "
         "default><track kind=\"subtitles\" srclang=\"fr\" src=\"c.vtt\" default></video>",
         "2026122164", 2},
        {"",
         "<audio src=\"a.ogg\"><track kind=\"chapters\" src=\"a.vtt\" default><track kind=\"chapters\" "
         "src=\"b.vtt\" default></audio>",
         "2026122164", 1},
        {"",
         "<video src=\"a.webm\"><track kind=\"captions\" src=\"a.vtt\" default><track kind=\"descriptions\" "
         "src=\"b.vtt\" default><track kind=\"chapters\" src=\"c.vtt\" default><track kind=\"metadata\" src=\"d.vtt\" "
         "default><track kind=\"metadata\" label=\"e\" src=\"e.vtt\" default></video>"
         "<video src=\"b.webm\"><track kind=\"captions\" src=\"a.vtt\" default></video>",
         nullptr, 0},
        // Tracks of one media element differ in kind, language or label.
        {"",
         "<video src=\"a.webm\"><track src=\"a.vtt\" srclang=\"en\" label=\"A\"><track kind=\"subtitles\" "
         "srclang=\"EN\" label=\"A\" src=\"b.vtt\"><track kind=\"x\" src=\"c.vtt\"><track kind=\"metadata\" "
         "src=\"d.vtt\"></video>",
         "2026122165", 2},
        {"",
         "<video src=\"a.webm\"><track kind=\"captions\" srclang=\"en\" label=\"A\" src=\"a.vtt\"><track "
         "kind=\"subtitles\" srclang=\"en\" label=\"A\" src=\"b.vtt\"><track kind=\"captions\" srclang=\"fr\" "
         "label=\"A\" src=\"c.vtt\"><track kind=\"captions\" srclang=\"en\" label=\"a\" src=\"d.vtt\"><track "
         "kind=\"captions\" srclang=\"en\" label=\"\" src=\"e.vtt\"><track kind=\"captions\" srclang=\"en\" "
         "src=\"f.vtt\"></video><audio src=\"a.ogg\"><track kind=\"captions\" srclang=\"en\" label=\"A\" "
         "src=\"a.vtt\"></audio>",
         nullptr, 0},
        // A media element takes its resource from src or from source children, not both.
        {"", "<video src=\"a.webm\"><source src=\"b.webm\"></video>", "2026121895", 1},
        {"", "<audio src=\"a.ogg\"><source src=\"b.ogg\"><source src=\"c.mp3\"></audio>", "2026121895", 1},
        {"", "<video><source src=\"b.webm\"><track kind=\"captions\" src=\"a.vtt\"></video>", nullptr, 0},
        // Form submission settings belong to submit buttons, the default kind.
        {"", "<form><button type=\"button\" formaction=\"a\" formmethod=\"post\">a</button></form>", "2026122163", 2},
        {"",
         "<form><button type=\"RESET\" formnovalidate formenctype=\"text/plain\" formtarget=\"t\">a</button>"
         "</form>",
         "2026122163", 3},
        {"", "<form><button formaction=\"a\">a</button><button type=\"Submit\" formmethod=\"post\">b</button></form>",
         nullptr, 0},
        // A meta that names something gives its content, empty or not.
        {"<meta name=\"description\"><meta http-equiv=\"refresh\">", "", "2026122167", 2},
        {"<meta name=\"description\" content=\"\"><meta http-equiv=\"refresh\" content=\"5\">", "", nullptr, 0},
        // A head holds one title and at most one base; a template's or an SVG's are their own.
        {"<title>u</title><base href=\"/a/\"><base href=\"/b/\"><title>v</title>", "", "2026122168", 2},
        {"<base href=\"/a/\"><base target=\"_top\">", "", "2026122169", 1},
        {"<base href=\"/a/\"><template><title>u</title><base href=\"/b/\"></template>", "<svg><title>s</title></svg>",
         nullptr, 0},
        // A base with href comes before every element with a URL attribute; template contents
        // are not the document's, and a base with only a target resolves nothing.
        {"<link rel=\"stylesheet\" href=\"a.css\"><base href=\"/a/\">", "", "2026122180", 1},
        {"<script src=\"a.js\"></script><base href=\"/a/\" target=\"_top\">", "", "2026122180", 1},
        {"<template><img src=\"a.png\" alt=\"\"></template><base href=\"/a/\"><link rel=\"stylesheet\" "
         "href=\"a.css\">",
         "<a href=\"b.html\">b</a>", nullptr, 0},
        {"<script src=\"a.js\"></script><base target=\"_top\">", "", nullptr, 0},
        // The document's first base is asked, a template's base is its own.
        {"<template><base href=\"/t/\"></template><link rel=\"stylesheet\" href=\"a.css\"><base href=\"/a/\">", "",
         "2026122180", 1},
        {"<base href=\"/a/\"><link rel=\"stylesheet\" href=\"a.css\"><base href=\"/b/\">", "", "2026122180", 0},
        // A bidirectional override names its direction.
        {"", "<p><bdo>a</bdo> <bdo dir=\"AUTO\">b</bdo></p>", "2026122166", 2},
        {"", "<p><bdo dir=\"rtl\">a</bdo> <bdo dir=\"LTR\">b</bdo></p>", nullptr, 0},
        // A dialog is not focused by tab order.
        {"", "<dialog tabindex=\"-1\">x</dialog>", "2026121896", 1},
        {"", "<dialog open>x</dialog>", nullptr, 0},
        // One visible main element.
        {"", "<main>a</main><main>b</main><main>c</main>", "2026121897", 2},
        {"", "<main>a</main><main hidden>b</main>", nullptr, 0},
        // A template's contents are no part of the document, at any depth.
        {"", "<main>a</main><template><main>b</main></template><template><div><main>c</main></div></template>", nullptr,
         0},
        {"", "<template><main>b</main></template><main>a</main><main>c</main>", "2026121897", 1},
    });
}

TEST(AttributeDependencyRules, TheMainElementsOfOneDocumentAreNotCountedInTheNext)
{
    const std::string page = document("", "<main>a</main>");
    const std::string out = findings({{"a.html", page}, {"b.html", page}, {"c.html", page}});
    EXPECT_EQ(countOf(out, "error|"), 0u) << out;
}

TEST(AttributeDependencyRules, ValuesThatOtherValuesOrKeywordsBound)
{
    expectCases({
        // A navigable name does not begin with "_", unless it is one of the keywords.
        {"", "<a href=\"x\" target=\"_foo\">x</a>", "2026121898", 1},
        {"", "<form action=\"x\" target=\"_new\"><button formtarget=\"_x\">b</button></form>", "2026121898", 2},
        {"<base target=\"_top\">", "<a href=\"x\" target=\"_BLANK\">x</a>", nullptr, 0},
        {"", "<a href=\"x\" target=\"main_frame\">x</a>", nullptr, 0},
        // The least length is no greater than the most.
        {"", "<input maxlength=\"2\" minlength=\"3\">", "2026121899", 1},
        {"", "<textarea maxlength=\"2\" minlength=\"10\"></textarea>", "2026121899", 1},
        {"", "<input maxlength=\"3\" minlength=\"3\"><input minlength=\"3\">", nullptr, 0},
        // A step is greater than zero.
        {"", "<input type=\"number\" step=\"0\">", "2026121900", 1},
        {"", "<input type=\"number\" step=\"-1\">", "2026121900", 1},
        {"", "<input type=\"number\" step=\"0.0e3\">", "2026121900", 1},
        {"", "<input type=\"number\" step=\".0\"><input type=\"number\" step=\"-.5\">", "2026121900", 2},
        {"", "<input type=\"number\" step=\".5\"><input type=\"number\" step=\"0.50\">", nullptr, 0},
        {"", "<input type=\"number\" step=\"0.001\"><input type=\"number\" step=\"1e-3\">", nullptr, 0},
        {"", "<input type=\"number\" step=\"ANY\"><input type=\"range\" step=\"10\">", nullptr, 0},
        // A heading group holds one heading.
        {"", "<hgroup><h1>a</h1><h2>b</h2></hgroup>", "2026121901", 1},
        {"", "<hgroup><p>b</p></hgroup>", "2026121901", 1},
        {"", "<hgroup><p>a</p><h1>b</h1><p>c</p></hgroup>", nullptr, 0},
        // Lazy or eager, for frames as for images.
        {"", "<iframe src=\"a.html\" loading=\"auto\"></iframe>", "-1", 1},
        {"", "<iframe src=\"a.html\" loading=\"lazy\"></iframe>", nullptr, 0},
        // A button's command is a keyword (in any case) or a custom one, which begins with "--".
        {"",
         "<dialog id=\"d\">x</dialog><button commandfor=\"d\" command=\"show-modal\">a</button>"
         "<button commandfor=\"d\" command=\"Request-Close\">b</button><button commandfor=\"d\" "
         "command=\"close\">c</button>"
         "<div id=\"p\" popover>x</div><button commandfor=\"p\" command=\"toggle-popover\">d</button>"
         "<button commandfor=\"p\" command=\"show-popover\">e</button><button commandfor=\"p\" "
         "command=\"hide-popover\">f</button>"
         "<button commandfor=\"p\" command=\"--rotate\">g</button>",
         nullptr, 0},
        {"",
         "<div id=\"p\" popover>x</div><button commandfor=\"p\" command=\"open\">a</button>"
         "<button commandfor=\"p\" command=\"-rotate\">b</button><button commandfor=\"p\" command=\"\">c</button>"
         "<button commandfor=\"p\" command=\"show-modal2\">d</button>",
         "2026121905", 4},
    });
}

TEST(AttributeDependencyRules, AValueTheValueCheckRefusesGetsThatOneErrorAndNoRuleOfTheOthers)
{
    // An empty name or step, and a length bound that is no number: the value check speaks alone.
    for (const char *body : {
             "<a href=\"x\" target=\"\">x</a>",
             "<input type=\"number\" step=\"\">",
             "<input maxlength=\"x\" minlength=\"3\">",
             "<textarea maxlength=\"10\" minlength=\"three\"></textarea>",
         }) {
        const std::string out = findings({{"page.html", document("", body)}});
        EXPECT_EQ(countOf(out, "error|"), 1u) << body << "\n" << out;
    }
}
