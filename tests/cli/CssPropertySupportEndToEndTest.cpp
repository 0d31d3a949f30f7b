// The property support and status notes through qmcheck --css: the support notes behind the
// compatibility option (a --veo file with output flag 0x800), the grid-gap family, and the
// status notes turned errors by --std.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

const char *const kSheet = "p { margin-block: 1px; margin-inline: 1px; grid-gap: 1px }\n"
                           "q { grid-row-gap: 1px; overflow-wrap: break-word }\n"
                           "s { grid-column-gap: 1px; grid-gap: 2px; display: flex }\n";

std::string listed(std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("a.css");
    return qmcheckOnFiles("qm_css_support", {{"a.css", kSheet}, {"compat.veo", kCompatibilityNotes}}, args).out;
}

}  // namespace

TEST(CssPropertySupportEndToEnd, CompatibilityOptionBringsTheSupportNotes)
{
    const std::string plain = listed({"--css"});
    for (const char *id : {"|2020012308|", "|2017013106|", "|2014091212|"})
        EXPECT_EQ(countOf(plain, id), 0u) << id << plain;
    // The grid-gap family: three notes in all, at the names.
    EXPECT_EQ(countOf(plain, "|2023040402|warning|The \"grid-gap\", \"grid-column-gap\", and \"grid-row-gap\" CSS "
                             "properties are legacy aliases of the standard"),
              3u)
        << plain;
    EXPECT_EQ(countOf(plain, "1:44|2023040402|"), 1u) << plain;

    const std::string compat = listed({"--veo", "compat.veo", "--css"});
    EXPECT_TRUE(hasLine(compat, "1:5|2020012308|warning|The \"margin-block\" and \"margin-inline\" properties now have "
                                "good support but some older browsers may not support them. This message is displayed "
                                "only once."))
        << compat;
    EXPECT_EQ(countOf(compat, "|2017013106|message|"), 1u) << compat;
    EXPECT_EQ(countOf(compat, "|2014091212|message|The flexible box layout (flexbox)"), 1u) << compat;
}

TEST(CssPropertySupportEndToEnd, StandardsModeMakesTheFamilyErrors)
{
    const std::string standards = listed({"--std", "--css"});
    EXPECT_EQ(countOf(standards, "|2023040403|error|The \"grid-gap\""), 4u) << standards;
    EXPECT_EQ(countOf(standards, "|2023040402|"), 0u) << standards;
}
