// The shared value notes through qmcheck --css: the first var() of a document and the env()
// notes at their tokens while a --veo file asks for browser-compatibility notes, and none without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

const char *const kSheet = "p { z-index: var(--a) }\n"
                           "q { z-index: var(--b) }\n"
                           "r { z-index: env(safe-area-inset-top) }\n"
                           "s { z-index: calc(env(safe-area-inset-top) + 1) }\n"
                           "t { z-index: env(safe-area-inset-top) }\n"
                           "u { z-index: env(safe-area-inset-top) }\n";

std::string listed(std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_value_notes", {{"a.css", kSheet}, {"compat.veo", kCompatibilityNotes}}, args).out;
}

}  // namespace

TEST(CssValueNotesEndToEnd, FirstVarAndEnvNotesFollowTheCompatibilityOption)
{
    const std::string out = listed({"--veo", "compat.veo", "--css", "a.css"});
    // The support site is a setting of the build: its address is left out here.
    EXPECT_EQ(countOf(out, "\n1:14|2017053100|warning|Found a CSS var() function. CSS custom properties (variables) "
                           "and the var() function are not supported by old and obsolete browsers. Also, note that "
                           "validation is limited when using CSS variables due to technical constraints. Visit "),
              1u)
        << out;
    EXPECT_EQ(countOf(out, "/#search=CSS%20var%28%29 for more information. This message is displayed only once.\n"), 2u)
        << out;  // and the runner's note on the value
    EXPECT_EQ(countOf(out, "|2017053100|"), 1u) << out;
    // Three in the document: the fourth env() declaration has none.
    const std::string env = "|2022042400|warning|Found an env() CSS function. The env() CSS function now has good "
                            "support but is not supported in some older browsers. Also, note that validation is "
                            "limited when using env() due to technical constraints. Support appropriate fallback CSS "
                            "if more browser compatibility is required. Visit ";
    for (const char *place : {"\n3:14", "\n4:19", "\n5:14"})
        EXPECT_EQ(countOf(out, place + env), 1u) << place << out;
    EXPECT_EQ(countOf(out, "|2022042400|"), 3u) << out;
    EXPECT_EQ(countOf(out, "|error|"), 0u) << out;

    const std::string plain = listed({"--css", "a.css"});
    for (const char *id : {"|2017053100|", "|2022042400|", "|2019052202|"})
        EXPECT_EQ(countOf(plain, id), 0u) << id << plain;
}
