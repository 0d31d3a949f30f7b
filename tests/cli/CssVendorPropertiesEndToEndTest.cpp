// Vendor-prefixed and proprietary property names through qmcheck: notes and warnings outside
// --std, errors under it, and the warning for a form of a property that has no effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Runs qmcheck on the given files and returns what it wrote to standard output. The format puts a
// message on a line as line:column|id|type|text, so a search such as "1:31|2002080401|warning|"
// pins place, id and severity together. Callers pass the mode switches and the file name in the
// options, which end the argument list.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_vendor", files, args).out;
}

}  // namespace

TEST(CssVendorPropertiesEndToEnd, PrefixedNamesAreNotesOutsideStdAndErrorsUnderIt)
{
    // Columns count from 1. The "p { " prefix puts -webkit-appearance at 1:5, and its 26
    // characters up to the next name put -foo-bar at 1:31. On the second line two spaces put
    // -o-transform at 2:3 and -webkit-touch-callout lands at 2:31. Editing a declaration moves the
    // places expected below.
    const FileList files = {
        {"a.css",
         "p { -webkit-appearance: none; -foo-bar: 1;\n  -o-transform: none; --v: 1; -webkit-touch-callout: none }\n"}};
    const std::string plain = listed(files, {"--css", "a.css"});
    EXPECT_EQ(countOf(plain, "|error|"), 0u) << plain;
    // Reference links are on: each message explains itself. Firefox takes -webkit-appearance, so
    // the note that names a WebKit-only property waits for -webkit-touch-callout.
    EXPECT_EQ(countOf(plain, "|2009111104|"), 1u) << plain;
    EXPECT_TRUE(hasLine(plain,
                        "2:31|2009111104|message|[611] Found the proprietary Chrome/Safari/WebKit property "
                        "\"-webkit-touch-callout\". Proprietary WebKit properties may only work in Chrome, Edge, "
                        "Opera, Safari, and other WebKit-based browsers (depending on the version), and are "
                        "unlikely to work in other browsers like Firefox. There may be other proprietary "
                        "WebKit properties. This message is displayed only once."))
        << plain;
    EXPECT_TRUE(hasLine(plain, "1:31|2002080401|warning|Found the unknown proprietary property \"-foo-bar\". Unknown "
                               "proprietary properties that begin with a dash are ignored and their values are not "
                               "checked. Is the CSS vendor prefix correct? Common prefixes include \"-webkit-\", "
                               "\"-moz-\", and \"-ms-\". This message is displayed up to 3 times."))
        << plain;
    EXPECT_NE(plain.find("2:3|2017102225|warning|The \"-o-transform\" vendor prefixed property is now considered "
                         "obsolete and/or useless."),
              std::string::npos)
        << plain;
    // The custom property sits between two vendor-prefixed names, so this shows that its double
    // dash is not taken for a prefix. The search covers the whole output, whatever the message.
    EXPECT_EQ(plain.find("--v"), std::string::npos) << plain;

    const std::string std = listed(files, {"--std", "--css", "a.css"});
    // Here -webkit-appearance is itself an error, although the run without --std gave it no
    // proprietary-property note. The ids differ between the modes too, so a search for the plain
    // id would find nothing here.
    EXPECT_NE(std.find("1:5|2013020503|error|Found the proprietary Chrome/Safari/WebKit property "
                       "\"-webkit-appearance\"."),
              std::string::npos)
        << std;
    EXPECT_NE(std.find("1:31|2013020510|error|Found the unknown proprietary property \"-foo-bar\"."), std::string::npos)
        << std;
    // A prefixed name must get its vendor message instead of the general one for unrecognized
    // names.
    EXPECT_EQ(std.find("is not a recognized property"), std::string::npos) << std;
}

TEST(CssVendorPropertiesEndToEnd, AFormWithNoEffectSuggestsTheOneThatHas)
{
    // Both forms start at column 5 of their own line, so the line number alone tells which of them
    // drew a message.
    const FileList files = {{"a.css", "p { block-progression: tb }\nq { -ms-block-progression: tb }\n"}};
    const std::string plain = listed(files, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(plain, "1:5|2013112104|warning|Should this \"block-progression\" property be "
                               "\"-ms-block-progression\" instead? The \"block-progression\" property is not known "
                               "to have any effect in any browser. This message is displayed up to 5 times."))
        << plain;
    // The suggested form must not draw the same warning, or following the advice would leave the
    // user where they began.
    EXPECT_EQ(plain.find("2:5|2013112104"), std::string::npos) << plain;
    const std::string std = listed(files, {"--std", "--css", "a.css"});
    EXPECT_NE(std.find("1:5|-1|error|The \"block-progression\" property is not standards-compliant."),
              std::string::npos)
        << std;
}

TEST(CssVendorPropertiesEndToEnd, WebkitLineBreakTakesItsEnginesOwnValueOnlyUnderItsPrefix)
{
    // The value is accepted in either letter case, but not with a second keyword after it. Under
    // no prefix, -moz- or -o- it is invalid, so a change that shares one value list among all the
    // forms fails three rows.
    const struct {
        const char *declaration;
        bool invalid;
    } cases[] = {
        {"-webkit-line-break: after-white-space", false},
        {"-webkit-line-break: AFTER-WHITE-SPACE", false},
        {"-webkit-line-break: strict", false},
        {"-webkit-line-break: after-white-space strict", true},
        {"-webkit-line-break: bogus", true},
        {"line-break: after-white-space", true},
        {"-moz-line-break: after-white-space", true},
        {"-o-line-break: after-white-space", true},
        {"line-break: anywhere", false},
    };
    for (const auto &c : cases) {
        const std::string sheet = std::string("p { ") + c.declaration + " }\n";
        const std::string out = listed({{"a.css", sheet}}, {"--css", "a.css"});
        // The searched text starts in the middle of the property name, so it matches line-break
        // with or without a prefix. Since a sheet holds one declaration, the count is 1 or 0.
        EXPECT_EQ(countOf(out, "line-break\" property is invalid."), c.invalid ? 1u : 0u) << c.declaration << "\n"
                                                                                          << out;
        // A valid row must be free of every error, whereas an invalid row is held just to its
        // value message and may carry others beside it.
        if (!c.invalid) {
            EXPECT_EQ(countOf(out, "|error|"), 0u) << c.declaration << "\n" << out;
        }
    }
}
