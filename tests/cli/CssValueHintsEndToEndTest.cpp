// The invalid-value hints through qmcheck: a refused value opens its sentence with the value meant,
// or with the unit that stands without its number, in a style sheet and a style attribute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Every message, one a line, for the files with the options.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_hints", files, args).out;
}

const std::string kUnitHint = "If this value should be a length, then a number should immediately precede ";
const std::string kUnitHintEnd = ", with no whitespace between the number and the unit.";

}  // namespace

TEST(CssValueHintsEndToEnd, RefusedValuesOpenTheirSentenceWithTheHint)
{
    const FileList files = {{"a.css", "p { align-items: auto }\n"
                                      "q { align-self: 10 px; align-content: 5 lvmax }\n"
                                      "r { align-items: 10pxx }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_NE(out.find("1:18|-1|error|Should this value be \"normal\"? The value of the \"align-items\" property "
                       "is invalid. This value can be "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("2:17|-1|error|" + kUnitHint + "\"px\"" + kUnitHintEnd +
                       " The value of the \"align-self\" property is invalid."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("2:39|-1|error|" + kUnitHint + "\"lvmax\"" + kUnitHintEnd), std::string::npos) << out;
    // No unit ends the value: no hint.
    EXPECT_NE(out.find("3:18|-1|error|The value of the \"align-items\" property is invalid."), std::string::npos)
        << out;

    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                             "<p style=\"align-items: auto\">x</p>\n</body></html>\n";
    const std::string html = listed({{"page.html", page}}, {"page.html"});
    EXPECT_NE(html.find("Should this value be \"normal\"?"), std::string::npos) << html;
}

// A value that the other property of a pair takes is named as belonging there, and then no
// grammar follows; one neither takes keeps the grammar.
TEST(CssValueHintsEndToEnd, AValueOfTheOtherPropertyOfAPairNamesThatProperty)
{
    const FileList files = {{"a.css", "p { font-style: bold }\n"
                                      "q { font-weight: italic }\n"
                                      "r { clip-path: auto }\n"
                                      "s { font-style: heavy }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    const std::string invalid = "|-1|error|The value of the ";
    const char *const cases[][2] = {
        {"1:17", "\"font-style\" property is invalid. Should the property for this value be \"font-weight\" instead?"},
        {"2:18", "\"font-weight\" property is invalid. Should the property for this value be \"font-style\" instead?"},
        {"3:16", "\"clip-path\" property is invalid. Should the property for this value be \"clip\" instead?"},
        {"4:17", "\"font-style\" property is invalid. This value can be "},
    };
    for (const auto &[place, text] : cases)
        EXPECT_NE(out.find(place + invalid + text), std::string::npos) << place << "\n" << out;
}
