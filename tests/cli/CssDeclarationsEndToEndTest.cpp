// Declarations through qmcheck: unknown and misplaced names in a style sheet, a <style>
// element and a style attribute, the user function that rewrites their message, and
// proprietary values under --std.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Lists one run with the message text in the last field, so the tests can check the wording as
// well as the place, id and type. The caller's options follow the listing arguments.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_decl", files, args).out;
}

}  // namespace

TEST(CssDeclarationsEndToEnd, UnknownAndMisplacedNamesArePlacedInEveryKindOfStyleText)
{
    // The three faults sit at the start of their property names: column 5 after "p { ", column 3
    // after the two spaces of the second line, and column 5 again after "q { ".
    const std::string sheet =
        listed({{"a.css", "p { unicode-range: U+0025;\n  src: url(a.woff) }\nq { zzqq: 1; color: red }\n"}},
               {"--css", "a.css"});
    EXPECT_TRUE(hasLine(sheet, "1:5|-1|error|The \"unicode-range\" property is not valid or accepted here. Should "
                               "this property be in an @font-face at-rule?"))
        << sheet;
    EXPECT_TRUE(hasLine(sheet, "2:3|-1|error|The \"src\" property is not valid or accepted here. This property "
                               "should only be used in an @font-face or @color-profile at-rule."))
        << sheet;
    EXPECT_TRUE(hasLine(sheet, "3:5|-1|error|The \"zzqq\" property is not a recognized property. Is it misspelled?"))
        << sheet;
    // Three errors for three faults: a misplaced property gets no second error for its value, and
    // "color: red" after the unknown name is still read as valid.
    EXPECT_EQ(countOf(sheet, "|error|"), 3u) << sheet;

    // The same kind of fault in a style element and in a style attribute. Places are those of the
    // HTML document: the attribute's text starts at column 11 of its line and "margin: 0; " takes
    // 11 columns, so "widht" is expected at column 22.
    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n"
                             "<style>\n  p { colr: red }\n</style></head><body>\n"
                             "<p style=\"margin: 0; widht: 1px\">x</p>\n</body></html>\n";
    const std::string html = listed({{"page.html", page}}, {"page.html"});
    EXPECT_TRUE(hasLine(html, "4:7|-1|error|The \"colr\" property is not a recognized property. Should this "
                              "property be \"color\"?"))
        << html;
    EXPECT_TRUE(hasLine(html, "6:22|-1|error|The \"widht\" property is not a recognized property. Should this "
                              "property be \"width\"?"))
        << html;
}

// The user function runs before the message is listed and can change it through the $oucpm_
// variables. Each case sets one or two of them and checks what is left of the message.
TEST(CssDeclarationsEndToEnd, AUserFunctionCancelsRetypesOrFailsTheMessage)
{
    struct Case {
        const char *body;
        const char *line;  // a line the listing must have; null: no line about zzqq
    };
    // Flags of 0 drop the message, a type of 8 lists it as a warning with its text unchanged, and
    // a new text and id replace the old ones while the type stays error.
    const Case cases[] = {
        {"$oucpm_msgflags = 0;", nullptr},
        {"$oucpm_msgtype = 8;", "1:5|-1|warning|The \"zzqq\" property is not a recognized property. Is it misspelled?"},
        {"$oucpm_msgtext = 'Unknown: ' + $oucpm_property; $oucpm_msgid = 2099010101;",
         "1:5|2099010101|error|Unknown: zzqq"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        // The case's body is placed inside the function whose name ties it to this message, and
        // --uf loads the file that holds it.
        const std::string functions = std::string("function onUnknownCSSPropertyMessage()\n{\n    ") + c.body + "\n}\n";
        const std::string out =
            listed({{"a.css", "p { zzqq: 1 }\n"}, {"uf.txt", functions}}, {"--uf", "uf.txt", "--css", "a.css"});
        // For a cancelled message the property name must not appear anywhere in the listing, which
        // also rules out the message under another type or id.
        if (c.line == nullptr)
            EXPECT_EQ(out.find("zzqq"), std::string::npos) << out;
        else
            EXPECT_TRUE(hasLine(out, c.line)) << out;
    }

    // Reading a variable that was never set makes the function fail while it runs.
    const std::string failed = listed(
        {{"a.css", "p { zzqq: 1 }\n"}, {"uf.txt", "function onUnknownCSSPropertyMessage()\n{\n    $y = $nosuch;\n}\n"}},
        {"--uf", "uf.txt", "--css", "a.css"});
    EXPECT_NE(failed.find("|The onUnknownCSSPropertyMessage() function generated an error while executing: "),
              std::string::npos)
        << failed;
    // A failing function does not cost the user the message: it is still listed with its own type
    // and text, next to the row that reports the failure.
    EXPECT_TRUE(hasLine(failed, "1:5|-1|error|The \"zzqq\" property is not a recognized property. Is it misspelled?"))
        << failed;
}

TEST(CssDeclarationsEndToEnd, VendorPrefixedNamesAndValuesAreErrorsOnlyUnderStd)
{
    // The same sheet is run twice and only --std differs, so the errors in the second run come
    // from the standards-compliant mode.
    const FileList files = {{"a.css", "p { -webkit-appearance: none; display: -webkit-box; *zoom: 1 }\n"}};
    const std::string plain = listed(files, {"--css", "a.css"});
    EXPECT_EQ(countOf(plain, "|error|"), 0u) << plain;
    const std::string std = listed(files, {"--std", "--css", "a.css"});
    // Column 40 is the value "-webkit-box" and not the property name "display" at column 31, since
    // it is the value that is proprietary.
    EXPECT_TRUE(hasLine(std, "1:40|2013020511|error|This value is (or contains) a proprietary value and therefore is "
                             "not standards-compliant (standards-compliant mode is on)."))
        << std;
    EXPECT_NE(std.find("|The \"*zoom\" property is not a recognized property. Is this an IE hack?"), std::string::npos)
        << std;
}

TEST(CssDeclarationsEndToEnd, EveryDeclarationMeetsItsPropertysGrammarInASheetAndAStyleAttribute)
{
    // Faulty and acceptable declarations are mixed in one rule, so the test also shows that
    // checking goes on after an invalid value.
    const std::string sheet =
        listed({{"a.css", "p { table-layout: fixd; vertical-align: auto; *vertical-align: auto;\n"
                          "  mso-foo: 1; mso-bar: 2; var-x: 1; bookmark-label: 12 !; z-index: 2 }\n"}},
               {"--css", "a.css"});
    // The invalid-value sentence carries the property's syntax from the database.
    EXPECT_NE(sheet.find("\n1:19|-1|error|The value of the \"table-layout\" property is invalid. This value can be "
                         "\"auto | fixed\"."),
              std::string::npos)
        << sheet;
    EXPECT_NE(sheet.find("\n1:41|-1|error|The value of the \"vertical-align\" property is invalid. This value can be "
                         "\"[ first | last ] || <'alignment-baseline'> || <'baseline-shift'>\"."),
              std::string::npos)
        << sheet;
    EXPECT_TRUE(hasLine(sheet, "2:3|2003070700|message|Found the Microsoft Office property \"mso-foo\". Quillmark "
                               "ignores these proprietary properties that begin with \"mso-\". There may be other "
                               "proprietary properties. This message is displayed only once."))
        << sheet;
    // Two mso- properties are present, mso-foo and mso-bar, but only the first one found is
    // reported.
    EXPECT_EQ(countOf(sheet, "|2003070700|"), 1u) << sheet;
    EXPECT_EQ(countOf(sheet, "|2016052400|error|The \"var-x\" property is not a recognized style property."), 1u)
        << sheet;
    // The three errors are those of table-layout, vertical-align and var-x. So "*vertical-align:
    // auto" adds none, although the same value without the star is invalid, and neither do the
    // mso- properties or the unfinished "12 !".
    EXPECT_EQ(countOf(sheet, "|error|"), 3u) << sheet;

    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                             "<p style=\"table-layout: fixd; border-top-color: red\">x</p>\n</body></html>\n";
    const std::string html = listed({{"page.html", page}}, {"page.html"});
    EXPECT_NE(html.find("\n3:25|-1|error|The value of the \"table-layout\" property is invalid. This value can be "),
              std::string::npos)
        << html;
    // Only the misspelled "fixd" is an error; the valid border-top-color after it in the same
    // attribute adds nothing.
    EXPECT_EQ(countOf(html, "|error|"), 1u) << html;
}

TEST(CssDeclarationsEndToEnd, UnderStdAVendorValueIsOneProprietaryValueError)
{
    // "-webkit-foo" is no keyword of table-layout, so it could fail both as proprietary and as
    // invalid.
    const FileList files = {{"a.css", "p { table-layout: -webkit-foo }\n"}};
    const std::string std = listed(files, {"--std", "--css", "a.css"});
    EXPECT_TRUE(hasLine(std, "1:19|2013020511|error|This value is (or contains) a proprietary value and therefore is "
                             "not standards-compliant (standards-compliant mode is on)."))
        << std;
    // One error in all: the invalid-value message that "fixd" gets is not added to the proprietary
    // one.
    EXPECT_EQ(countOf(std, "|error|"), 1u) << std;
    const std::string plain = listed(files, {"--css", "a.css"});
    EXPECT_EQ(countOf(plain, "|error|"), 0u) << plain;
    // Without --std the same value is reduced to a single warning under a different id, so it is
    // still reported.
    EXPECT_EQ(countOf(plain, "|2026121724|warning|"), 1u) << plain;
}
