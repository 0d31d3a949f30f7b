// At-rules through qmcheck and the default configuration: unknown names, the blocks read in
// their context, a declaration where a block takes only rules, the preludes checked by the value
// grammars and the order of statement at-rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The list lines "line:column|id|type" of a run on one style sheet.
std::string sheetMessages(const std::string &sheet)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%");
    args.insert(args.end(), {"--css", "a.css"});
    return qmcheckOnFiles("qm_css_atrules_e2e", {{"a.css", sheet}}, args).out;
}

}  // namespace

TEST(CssAtRulesEndToEnd, NamesAreCheckedAndBlocksAreReadInTheirContext)
{
    const std::string out = sheetMessages("@foo;\n"
                                          "@ media screen { p { margin: 0 } }\n"
                                          "@media print {\n"
                                          "  p { colr: red }\n"
                                          "}\n"
                                          "@layer base {\n"
                                          "  a { widht: 1px }\n"
                                          "}\n");
    EXPECT_TRUE(hasLine(out, "1:1|2014010304|error")) << out;
    EXPECT_TRUE(hasLine(out, "2:2|2013052901|error")) << out;
    // Misspelt properties inside @media and @layer blocks are found like top-level ones.
    EXPECT_TRUE(hasLine(out, "4:7|-1|error")) << out;
    EXPECT_TRUE(hasLine(out, "7:7|-1|error")) << out;
}

TEST(CssAtRulesEndToEnd, PreludesGoThroughTheirGrammars)
{
    const std::string out = sheetMessages("@layer a, 1b;\n"
                                          "@layer x.1y { p { color: red } }\n"
                                          "@scroll-timeline 12 { source: auto }\n"
                                          "@media screen and (min-hover) { p { color: red } }\n"
                                          "@layer c, d { p { color: red } }\n"
                                          "@layer;\n");
    EXPECT_TRUE(hasLine(out, "1:9|2022071400|error")) << out;  // ", 1b" is left over
    EXPECT_TRUE(hasLine(out, "2:8|-1|error")) << out;          // the part "1y" is no identifier
    EXPECT_TRUE(hasLine(out, "3:18|2022071600|error")) << out;
    EXPECT_TRUE(hasLine(out, "4:20|2010020202|error")) << out;
    EXPECT_TRUE(hasLine(out, "5:8|-1|error")) << out;  // two names before a block
    EXPECT_TRUE(hasLine(out, "6:7|-1|error")) << out;  // neither names nor a block
}

// Names of today in any script, and identifiers that begin with a hyphen, are identifiers where
// a grammar asks for one; a digit first still is not.
TEST(CssAtRulesEndToEnd, IdentifierNamesTakeNonAsciiCodePointsAndALeadingHyphen)
{
    struct Case {
        const char *sheet;
        const char *line;  // "" for no message
    };
    const Case cases[] = {
        {"@layer sch\u00f6ne { p { color: red } }", ""},
        {"@layer base.gr\u00f6\u00dfe, -moz-x, --y;", ""},
        {"@import url(\"a.css\") layer(sch\u00f6ne);", ""},
        {"@page gr\u00f6\u00dfe { margin: 1cm }", ""},
        {"@page -x:first { margin: 1cm }", ""},
        {"@font-feature-values Bixa { @styleset { gr\u00f6\u00dfe: 1; na\u00efve: 2 } }", ""},
        {"@keyframes caf\u00e9 { to { opacity: 1 } }", ""},
        // Near-misses.
        {"@layer sch\u00f6ne.1x { p { color: red } }", "1:8|-1|error"},
        {"@page 1gr\u00f6\u00dfe { margin: 1cm }", "1:7|2014100208|error"},
        {"@font-feature-values Bixa { @styleset { -1\u00e9: 1 } }", "1:41|2014100802|error"},
    };
    for (const Case &c : cases) {
        const std::string out = sheetMessages(c.sheet);
        if (*c.line == 0)
            EXPECT_EQ(out.find("|error"), std::string::npos) << c.sheet << "\n" << out;
        else
            EXPECT_TRUE(hasLine(out, c.line)) << c.sheet << "\n" << out;
    }
}

TEST(CssAtRulesEndToEnd, StatementAtRulesKeepTheirOrderAndTheCharsetItsCodePage)
{
    const std::string misplaced = sheetMessages("p { margin: 0 }\n@import \"a.css\";\n@namespace url(x);\n");
    EXPECT_TRUE(hasLine(misplaced, "2:1|2022071500|error")) << misplaced;
    EXPECT_TRUE(hasLine(misplaced, "3:1|2010010802|error")) << misplaced;

    // A UTF-8 sheet (its byte-order mark says so) that names another charset.
    const std::string charset = sheetMessages("\xef\xbb\xbf@charset \"ISO-8859-1\";\np { margin: 0 }\n");
    EXPECT_TRUE(hasLine(charset, "1:11|2022121400|warning")) << charset;
    EXPECT_TRUE(hasLine(charset, "1:11|2022121300|error")) << charset;
    const std::string plain = sheetMessages("@charset \"UTF-8\";\n@import url(a.css);\np { margin: 0 }\n");
    EXPECT_EQ(plain.find("|error"), std::string::npos) << plain;
}

TEST(CssAtRulesEndToEnd, InAStyleElementCharsetIsMisplaced)
{
    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n"
                             "<style>\n"
                             "@charset \"UTF-8\";\n"
                             "@media print { p { colr: red } }\n"
                             "</style></head><body><p>x</p></body></html>\n";
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%");
    args.push_back("page.html");
    const std::string out = qmcheckOnFiles("qm_css_atrules_e2e", {{"page.html", page}}, args).out;
    EXPECT_TRUE(hasLine(out, "4:1|-1|error")) << out;  // the location of this @charset
    EXPECT_TRUE(hasLine(out, "5:20|-1|error")) << out;
    EXPECT_EQ(out.find("|2022121300|"), std::string::npos) << out;  // the page's code page is not known
}

TEST(CssAtRulesEndToEnd, ADeclarationDirectlyInATopLevelMediaBlockIsOneErrorAndTheNextRuleStands)
{
    const std::string block = "@media (max-width: 67em) {\n"
                              "  target-scroll-margin-top: 1px;\n"
                              "  .back-to-top { colr: red }\n"
                              "}\n";
    const std::string out = sheetMessages(block);
    EXPECT_TRUE(hasLine(out, "2:3|2026122181|error")) << out;
    // The rule after it is read as its own: its misspelt property is found.
    EXPECT_TRUE(hasLine(out, "3:18|-1|error")) << out;
    EXPECT_EQ(countOf(out, "|error"), 2u) << out;
    EXPECT_EQ(countOf(out, "|warning"), 0u) << out;

    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%");
    args.push_back("page.html");
    const std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title><style>\n" + block +
                             "</style></head><body><p>x</p></body></html>\n";
    const std::string html = qmcheckOnFiles("qm_css_atrules_e2e", {{"page.html", page}}, args).out;
    EXPECT_TRUE(hasLine(html, "4:3|2026122181|error")) << html;
    EXPECT_EQ(countOf(html, "|error"), 2u) << html;
}
