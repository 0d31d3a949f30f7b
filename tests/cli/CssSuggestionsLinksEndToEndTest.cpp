// Through qmcheck: unknown property and media feature names with the names meant, namespace
// prefixes no @namespace declared, and the insecure-content note of a sheet presumed served
// with HTTPS (its name begins "https:").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Runs qmcheck over small sheets written for each test and looks for messages in the text it
// prints. The helper hands listEverything a format that joins line, column, id, type and text with
// bars, adds the test's own options after it, and returns the output alone. Expected strings
// therefore follow the same field order, and each test pairs the messages that must appear with
// counts or absences that rule out extra ones.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_suggest", files, args).out;
}

}  // namespace

TEST(CssSuggestionsLinksEndToEnd, UnknownNamesGetTheNameMeant)
{
    // Columns point at the first letter of the unknown name: "colour" follows "p { " and so stands
    // at 5, while "widht" stands at 9, just after the parenthesis at 8.
    const FileList files = {{"a.css", "p { colour: red; webkittransform: none; text-size: 2em }\n"
                                      "@media (widht: 10px) { a { color: red } }\n"
                                      "@media (transform-3d) { a { color: red } }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    for (const char *expected : {
             "1:5|-1|error|The \"colour\" property is not a recognized property. Should this property be \"color\"?",
             "1:18|-1|error|The \"webkittransform\" property is not a recognized property. Should this property "
             "be \"-webkit-transform\"?",
             "1:41|-1|error|The \"text-size\" property is not a recognized property. Should this property be "
             "\"font-size\"?",
             "2:9|2010020202|error|Bad or unknown media feature \"widht\". Should this be \"width\"?",
             "3:9|2010020202|error|Bad or unknown media feature \"transform-3d\". Should this be "
             "\"-webkit-transform-3d\"?",
         })
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}

TEST(CssSuggestionsLinksEndToEnd, UndeclaredNamespacePrefixesAreErrorsEveryTime)
{
    const FileList files = {{"n.css", "@namespace svg url(http://www.w3.org/2000/svg);\n"
                                      "svg|a { color: red }\n"
                                      "html|b { color: red }\n"
                                      "[xl|href] { color: red }\n"}};
    const std::string out = listed(files, {"--css", "n.css"});
    const std::string error = "|2010010803|error|The \"";
    EXPECT_NE(out.find("3:1" + error + "html\" namespace prefix is invalid."), std::string::npos) << out;
    EXPECT_NE(out.find("4:2" + error + "xl\" namespace prefix is invalid."), std::string::npos) << out;
    EXPECT_EQ(countOf(out, error), 2u) << out;
    // The vertical bar's note, once.
    EXPECT_EQ(countOf(out, "|2010011101|"), 1u) << out;
}

TEST(CssSuggestionsLinksEndToEnd, InsecureLinksOfASecureSheetAreNotedUpToFiveTimes)
{
    // The import puts its quote at column 9, so the link itself is expected at 1:10. The https
    // import must not use up one of the five notes.
    std::string sheet = "@import \"http://i.example/a.css\";\n"
                        "@import url(https://s.example/b.css);\n";
    // Together with the http import these make six insecure links. The import and images 1 to 4
    // take the five notes, so image 5 is the first that must stay silent.
    for (int i = 1; i <= 5; ++i)
        sheet +=
            "p" + std::to_string(i) + " { background-image: url(http://h.example/" + std::to_string(i) + ".png) }\n";
    sheet += "q { background-image: url(ftp://f.example/x.png) }\n";
    const std::string out = listed({{"https:t.css", sheet}}, {"--css", "https:t.css"});
    EXPECT_EQ(countOf(out, "|2014091000|warning|"), 5u) << out;
    EXPECT_NE(out.find("1:10|2014091000|warning|The content link \"http://i.example/a.css\" is not secure"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("http://h.example/4.png\" is not secure but this document was (or is presumed to be) "
                       "securely requested with HTTPS."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("This is the last time this message will be displayed."), std::string::npos) << out;
    EXPECT_EQ(out.find("h.example/5.png\" is not secure"), std::string::npos) << out;

    // The same sheet under another name is not presumed secure.
    EXPECT_EQ(countOf(listed({{"t.css", sheet}}, {"--css", "t.css"}), "|2014091000|"), 0u);
}
