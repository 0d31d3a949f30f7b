// The attribute programs of the default configuration that hand values to the numbered string
// and token-list checks, black-box through qmcheck: a bad value is reported exactly once with the
// configuration's message, a good one draws none. (The JSON output writes "/" as "\/", so the
// expected snippets hold no slash.)
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

const char *const kHtml5 = "<!DOCTYPE html>\n<html lang=\"en\">";
const char *const kHtml401Transitional = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                         "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html lang=\"en\">";

struct CheckCase {
    const char *start;    // the DOCTYPE and the html start tag
    const char *head;     // inside <head>, after the title
    const char *body;     // inside <body>
    const char *id;       // the message id expected once; null: none of the configuration's ids
    const char *snippet;  // a part of the message text, when id is given
};

void PrintTo(const CheckCase &c, std::ostream *out)
{
    *out << c.head << c.body;
}

class ConfigurationStringChecks : public ::testing::TestWithParam<CheckCase> {
protected:
    ScratchFolder scratch{"qm_cfgstrchk"};
};

TEST_P(ConfigurationStringChecks, BadValuesAreReportedOnceAndGoodOnesNotAtAll)
{
    const CheckCase &c = GetParam();
    const std::string page = std::string(c.start) + "<head><title>t</title>\n" + c.head + "\n</head><body>\n" + c.body +
                             "\n</body></html>\n";
    writeWholeFile(scratch.path / "a.html", page);
    const ProcessResult r = qmcheckRun(scratch.path, {"--json", "a.html"}).run();
    if (c.id == nullptr) {
        EXPECT_EQ(r.out.find("\"messageid\":20261217"), std::string::npos) << r.out;
        if (c.start == kHtml5) {
            EXPECT_EQ(r.out.find("\"messagetype\":\"ERROR\""), std::string::npos) << r.out;
        }
        return;
    }
    EXPECT_EQ(countOf(r.out, std::string("\"messageid\":") + c.id), 1u) << r.out;
    EXPECT_NE(r.out.find(c.snippet), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    TokenListsAndHashes, ConfigurationStringChecks,
    ::testing::Values(
        // accept: extensions, the three wild cards and media types without parameters, comma-separated.
        CheckCase{kHtml5, "",
                  "<input type=\"file\" accept=\"image/*, .pdf,application/pdf , \"><input type=\"file\" accept=\"\">",
                  nullptr, nullptr},
        CheckCase{kHtml5, "", "<input type=\"file\" accept=\".pdf, text/*, text/html;charset=utf-8\">", "2026121702",
                  "not allowed: \\\"text\\/*\\\" and"},
        // integrity: each hash has a known algorithm and the length of its digest.
        CheckCase{
            kHtml5,
            "<script src=\"a.js\" integrity=\"sha384-VKWbnyKwuAiA2EJ+VIt8I6vYc0huHwNdzpzWl+hRdQM8qojm1XvDXvrgta/TFF8x "
            "sha256-ypeBEsobvcr6wjGzmiPcTaeG7/gUfE5yuYB3ha/uSLs=\"></script>",
            "", nullptr, nullptr},
        CheckCase{kHtml5, "<script src=\"a.js\" integrity=\"md5-abc\"></script>", "", "2026121703",
                  "does not begin with a recognized hash algorithm"},
        CheckCase{kHtml5, "<link rel=\"stylesheet\" href=\"a.css\" integrity=\"sha256-abcd\">", "", "2026121703",
                  "must be exactly 44 characters but it is 4 characters"},
        // sizes of an icon link.
        CheckCase{
            kHtml5,
            "<link rel=\"icon\" href=\"a.png\" sizes=\"16x16 32X32\"><link rel=\"icon\" href=\"b.svg\" sizes=\"any\">",
            "", nullptr, nullptr},
        CheckCase{kHtml5, "<link rel=\"icon\" href=\"a.png\" sizes=\"16x16 16x16\">", "", "2026121704",
                  "1 duplicate size"},
        CheckCase{kHtml5, "<link rel=\"icon\" href=\"a.png\" sizes=\"016x16\">", "", "2026121704", "\\\"016x16\\\""}));

INSTANTIATE_TEST_SUITE_P(
    MetaContents, ConfigurationStringChecks,
    ::testing::Values(
        CheckCase{kHtml5,
                  "<meta http-equiv=\"refresh\" content=\"5; URL=http://example.com/\">"
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                  "<meta name=\"format-detection\" content=\"telephone=no\">"
                  "<meta http-equiv=\"content-security-policy\" content=\"default-src 'self'\">",
                  "", nullptr, nullptr},
        CheckCase{kHtml5, "<meta http-equiv=\"refresh\" content=\"5;URL=a.html\">", "", "2026121705",
                  "missing one or more space characters after the semicolon"},
        CheckCase{kHtml5, "<meta http-equiv=\"Refresh\" content=\"soon\">", "", "2026121705",
                  "missing or invalid time interval"},
        CheckCase{kHtml5, "<meta name=\"viewport\" content=\"initial-scale=20\">", "", "2026121706",
                  "bad value for \\\"initial-scale\\\""},
        CheckCase{kHtml5, "<meta name=\"format-detection\" content=\"telephone = no\">", "", "2026121707",
                  "unrecognized property"},
        CheckCase{
            kHtml5,
            "<meta http-equiv=\"content-security-policy\" content=\"default-src 'self'; frame-ancestors 'none'\">", "",
            "2026121708", "Content-Security-Policy"}));

INSTANTIATE_TEST_SUITE_P(
    FormsLinksAndNames, ConfigurationStringChecks,
    ::testing::Values(
        CheckCase{kHtml5, "", "<input pattern=\"[0-9]{3}-[a-z]+\\d?\"><input pattern=\"\">", nullptr, nullptr},
        CheckCase{kHtml5, "", "<input pattern=\"(ab\">", "2026121709", "not a valid regular expression"},
        // Browsers compile a pattern with the v flag: property escapes, set operations, strings.
        CheckCase{kHtml5, "",
                  "<input pattern=\"\\p{Lu}\\p{sc=Grek}+\"><input pattern=\"[\\p{L}--[a-z]]\">"
                  "<input pattern=\"\\p{RGI_Emoji}\"><input pattern=\"[\\q{ab|c}&amp;&amp;\\w]\">",
                  nullptr, nullptr},
        CheckCase{kHtml5, "", "<input pattern=\"\\p{Lu\">", "2026121709", "not a valid regular expression"},
        CheckCase{kHtml5, "", "<input pattern=\"a{2,1}\">", "2026121709", "not a valid regular expression"},
        // tel: and sms: links have a syntax of their own; other links are left to the URL checks.
        CheckCase{kHtml5, "",
                  "<a href=\"tel:+1-201-555-0123\">t</a><a href=\"sms:+15105550101?body=hi\">s</a>"
                  "<map name=\"m\"><area href=\"TEL:+44-20-7946-0958\" alt=\"call\"></map>",
                  nullptr, nullptr},
        CheckCase{kHtml5, "", "<a href=\"tel:+1-201-555-0123;;\">t</a>", "2026121710", "not a valid tel: URL"},
        CheckCase{kHtml5, "", "<a href=\"sms:\">s</a>", "2026121711", "not a valid sms: URL"},
        // The scheme is read after leading HTML white space and in any case; a scheme without its
        // colon, or a longer one, is no tel: or sms: link.
        CheckCase{kHtml5, "", "<a href=\" \n\tSmS:\">s</a>", "2026121711", "not a valid sms: URL"},
        CheckCase{kHtml5, "", "<map name=\"m\"><area href=\"\r\fTeL:+1-201-555-0123;;\" alt=\"call\"></map>",
                  "2026121710", "not a valid tel: URL"},
        CheckCase{kHtml5, "", "<a href=\"tel\">t</a><a href=\"smsto:x\">s</a><a href=\"tele:;;\">t</a>", nullptr,
                  nullptr},
        // is: a customized built-in element's name.
        CheckCase{kHtml5, "", "<button is=\"plastic-button\">b</button>", nullptr, nullptr},
        CheckCase{kHtml5, "", "<button is=\"PlasticButton\">b</button>", "2026121712", "custom element name"},
        // allow: a permissions policy.
        CheckCase{kHtml5, "", "<iframe src=\"a.html\" allow=\"fullscreen; geolocation 'self'\"></iframe>", nullptr,
                  nullptr},
        CheckCase{kHtml5, "", "<iframe src=\"a.html\" allow=\"nosuchfeature\"></iframe>", "2026121713",
                  "\\\"allow\\\" attribute"}));

INSTANTIATE_TEST_SUITE_P(OlderVersions, ConfigurationStringChecks,
                         ::testing::Values(
                             // Typefaces: web-safe ones are quiet; another is named once per document.
                             CheckCase{kHtml401Transitional, "",
                                       "<p><font face=\"Arial, Helvetica, sans-serif\">x</font></p>", nullptr, nullptr},
                             CheckCase{
                                 kHtml401Transitional, "",
                                 "<p><font face=\"Gill Sans MT\">x</font><font face=\"gill sans mt\">y</font></p>",
                                 "2026121700", "\\\"Gill Sans MT\\\""}));

}  // namespace
