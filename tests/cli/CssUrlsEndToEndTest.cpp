// url() and function notations in values through qmcheck, in a style sheet and in a style
// attribute: a value whose property grammar has not come still has its url() judged; a colour
// function read inside its token reports its syntax faults, with the reader's ids gated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_urls", files, args).out;
}

// A message line that begins with the text.
bool hasLineWith(const std::string &out, const std::string &start)
{
    for (const std::string &line : messageLines(out))
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

const char kLegacy[] = "|2015052701|error|Using the legacy <url> syntax";
const char kQuotes[] = "|2016053100|message|It is recommended that URLs be enclosed in single or double quotes.";
const char kDataQuotes[] = "|2014010801|warning|It is recommended that URLs be enclosed in single or double quotes "
                           "(especially data URIs).";
const char kMissing[] = "|2022061100|error|Missing URL in url().";
const char kDataFormat[] = "|2017011200|error|This data URI does not appear to be in the proper format";
const char kTypographic[] = "|2023080200|error|Quote URLs with straight single quotation marks";
const char kMisplacedQuote[] = "|-1|error|The value for \"rgb\" contains a misplaced quotation character.";

}  // namespace

TEST(CssUrlsEndToEnd, UrlProbesHoldInASheet)
{
    const std::string out = listed({{"a.css", "p { background-image: url(a b.png) }\n"
                                              "q { background: url() }\n"
                                              "i { list-style-image: url(data:image/png;base64,AAAA) }\n"
                                              "s { cursor: url('data:xx'), auto }\n"
                                              "b { background-image: url(\u2018x.png\u2019) }\n"
                                              "u { background: url(a\\ b.png), url(c.png), url(d.png) }\n"
                                              "i { background: url('a b.png'), url(#clip) }\n"}},
                                   {"--css", "a.css"});
    const struct {
        const char *at;
        const char *message;
    } expected[] = {
        {"1:28", kLegacy},     {"1:27", kQuotes},      {"2:5", kMissing}, {"3:27", kDataQuotes},
        {"4:18", kDataFormat}, {"5:27", kTypographic}, {"6:21", kQuotes}, {"6:36", kQuotes},
    };
    for (const auto &e : expected)
        EXPECT_TRUE(hasLineWith(out, std::string(e.at) + e.message)) << e.at << "\n" << out;
    // Three quoting advices in all, the escape is counted as escaped, and a quoted URL or a
    // fragment draws nothing.
    EXPECT_EQ(countOf(out, kQuotes), 3u) << out;
    EXPECT_EQ(countOf(out, kLegacy), 1u) << out;
    EXPECT_EQ(countOf(out, "\n7:"), 0u) << out;
}

TEST(CssUrlsEndToEnd, ABase64DataUriIsMeasuredAfterItsPercentEscapesAreDecoded)
{
    // Lines 1 and 2 are the same bytes (a 1x1 GIF), with "/" written "%2F" on line 2; line 3
    // has a character too few once decoded, line 4 a padding "=" in the middle.
    const std::string out = listed(
        {{"a.css", "p { background: "
                   "url('data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==') }\n"
                   "q { background: "
                   "url('data:image/gif;base64,R0lGODlhAQABAIAAAP%2F%2F%2FwAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==') }\n"
                   "b { background: "
                   "url('data:image/gif;base64,R0lGODlhAQABAIAAAP%2F%2FwAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==') }\n"
                   "i { background: url('data:image/gif;base64,R0lG%3DDlh') }\n"}},
        {"--css", "a.css"});
    EXPECT_EQ(countOf(out, kDataFormat), 2u) << out;
    EXPECT_TRUE(hasLineWith(out, std::string("3:22") + kDataFormat)) << out;
    EXPECT_TRUE(hasLineWith(out, std::string("4:22") + kDataFormat)) << out;
}

TEST(CssUrlsEndToEnd, UrlAndReaderProbesHoldInAStyleAttribute)
{
    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                             "<p style=\"background-image: url(a b.png); accent-color: rgb(1,'2',3)\">x</p>\n"
                             "<p style=\"background: url()\">y</p>\n</body></html>\n";
    const std::string out = listed({{"page.html", page}}, {"page.html"});
    EXPECT_TRUE(hasLineWith(out, std::string("3:34") + kLegacy)) << out;
    EXPECT_TRUE(hasLineWith(out, std::string("3:33") + kQuotes)) << out;
    EXPECT_TRUE(hasLineWith(out, std::string("3:63") + kMisplacedQuote)) << out;
    EXPECT_TRUE(hasLineWith(out, std::string("3:65") + kMisplacedQuote)) << out;
    EXPECT_TRUE(hasLineWith(out, std::string("4:11") + kMissing)) << out;
}

TEST(CssUrlsEndToEnd, AColourFunctionReadInItsTokenReportsItsSyntaxFaults)
{
    const std::string out = listed({{"a.css", "a { accent-color: rgb(1,\"2\",3) }\n"
                                              "b { accent-color: rgbx(1,2,3) }\n"
                                              "i { accent-color: rgb(1, 2, 3) }\n"}},
                                   {"--css", "a.css"});
    EXPECT_TRUE(hasLineWith(out, std::string("1:25") + kMisplacedQuote)) << out;
    EXPECT_TRUE(hasLineWith(out, std::string("1:27") + kMisplacedQuote)) << out;
    // A name that only begins with a colour function's is no colour function: the dispatcher
    // does not know it.
    EXPECT_TRUE(hasLineWith(out, "2:19|-1|error|Invalid or unknown CSS function rgbx().")) << out;
    EXPECT_EQ(countOf(out, "\n3:"), 0u) << out;
}
