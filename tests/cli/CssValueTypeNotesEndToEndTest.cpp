// The words of value messages through qmcheck --css: the type hints after a failed value, the
// limited-support note's reference, and the category of a CSS note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const std::string &sheet, const std::string &format = "%linenum%:%colnum%|%msgid%|%type%|%msgtext%")
{
    std::vector<std::string> args = listEverything(format);
    args.insert(args.end(), {"--css", "a.css"});
    return qmcheckOnFiles("qm_css_value_type_notes", {{"a.css", sheet}}, args).out;
}

}  // namespace

TEST(CssValueTypeNotesEndToEnd, HintsNameNoTypeTheValueAlreadyHasOrWasNeverMeantToHave)
{
    const std::string out = listed("p { transition-duration: -1s }\n"
                                   "p { width: min(1px,,2px) }\n"
                                   "p { animation-duration: auto, 2s }\n");
    EXPECT_EQ(out.find("Should this be (or resolve to) a <time> value?"), std::string::npos) << out;
    EXPECT_EQ(countOf(out, "2:12|2020081303|error|The min() syntax is invalid."), 1u) << out;
    // The limited-support note of auto sends the reader to one page, once.
    EXPECT_EQ(countOf(out, "3:25|2023072300|warning|The \"auto\" value has limited or no support."), 1u) << out;
    EXPECT_EQ(countOf(out, "for more information."), 1u) << out;
}

TEST(CssValueTypeNotesEndToEnd, ACustomElementTypeSelectorIsFiledAsCss)
{
    const std::string out = listed("x-foo { margin: 0 }\n", "%msgid%|%category2%|%msgtext%");
    EXPECT_EQ(countOf(out, "2018050901|(CSS > General Compatibility) |The \"x-foo\" CSS type selector"), 1u) << out;
}
