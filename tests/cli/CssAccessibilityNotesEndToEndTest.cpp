// The accessibility notes on CSS through qmcheck, from the callers that have landed: the
// property notes of font-weight, animation-name, transition and transition-property, and the
// media-feature check of an HTML media attribute, with -a, --wcag2=0 and --wcag2=3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Puts the list format first and the case's options after it, so that a message comes back in the
// form "line:column|id|type|text". The message constants below begin at the "|" after the column,
// which lets a test put the expected position in front of them.
std::string listed(const char *stem, const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles(stem, files, args).out;
}

const char kSheet[] = "p { font-weight: 100 }\n"
                      "p { animation-name: spin }\n"
                      "q { transition: none }\n"
                      "q { transition-property: opacity }\n"
                      "b { font-weight: 300 }\n"
                      "i { font-weight: 301 }\n";

// Stops before the level citation because that part differs between runs: with --wcag2=3 it is "
// [AAA, 1.4.8]." and with --wcag2=0 it is absent.
const char kThin[] = "Some people may have difficulty reading text with a low font-weight like 100 (thin/hairline), "
                     "200 (extra light/ultra light), or any weight below 300, especially if the font has a low "
                     "contrast color ratio.";
const char kSeizure[] = "|2013032200|message|Ensure that the animation or transition does not cause dynamically "
                        "changing content that can trigger seizures or physical reactions in some users. [A, 2.3]. "
                        "Use the \"prefers-reduced-motion\" CSS media feature to honor user requests for minimized "
                        "non-essential motion. Visit https://www.w3.org/TR/WCAG21/#seizures-and-physical-reactions "
                        "for more information. This message is displayed only once.";

}  // namespace

TEST(CssAccessibilityNotesEndToEnd, ThePropertyNotesFollowTheAccessibilityOptions)
{
    struct Case {
        std::vector<std::string> options;
        const char *thinId;  // null: no thin-weight note
        const char *thinEnd;
        bool seizure;
    };
    // Each row is a separate run on the same sheet. The two notes are switched independently: "-a"
    // alone gives the seizure note without the thin one, adding --wcag2=0 reverses that, and
    // --wcag2=3 gives both, with the thin note under another id.
    const Case cases[] = {
        {{}, nullptr, "", false},
        // WCAG 2 at Levels A and AA: the thin weights counted, not shown.
        {{"-a"}, nullptr, "", true},
        {{"-a", "--wcag2=0"}, "2019031600", "", false},
        {{"--wcag2=3"}, "2019031601", " [AAA, 1.4.8].", true},
    };
    for (const Case &c : cases) {
        std::string label;
        for (const std::string &o : c.options)
            label += o + " ";
        SCOPED_TRACE(label);
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--css", "a.css"});
        const std::string out = listed("qm_css_access", {{"a.css", kSheet}}, options);
        if (c.thinId == nullptr) {
            // The id is cut one digit short so that it matches both 2019031600 and 2019031601. A
            // thin note under either id would fail the row.
            EXPECT_EQ(countOf(out, "|201903160"), 0u) << out;
        } else {
            const std::string line = std::string("|") + c.thinId + "|warning|" + kThin + c.thinEnd +
                                     " This message is displayed up to 3 times.";
            // Column 18 is the value: "p { " takes 4 columns, "font-weight:" runs from 5 to 16,
            // and a space follows.
            EXPECT_TRUE(hasLine(out, "1:18" + line)) << out;
            EXPECT_TRUE(hasLine(out, "5:18" + line)) << out;
            EXPECT_EQ(countOf(out, "|" + std::string(c.thinId) + "|"), 2u) << out;
        }
        EXPECT_EQ(hasLine(out, std::string("2:5") + kSeizure), c.seizure) << out;
        EXPECT_EQ(countOf(out, "|2013032200|"), c.seizure ? 1u : 0u) << out;
    }
}

TEST(CssAccessibilityNotesEndToEnd, AnOrientationMediaAttributeGetsTheLockNoteAtLevelAa)
{
    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n"
                             "<link rel=\"stylesheet\" href=\"a.css\" media=\"(orientation: portrait)\">\n"
                             "<link rel=\"stylesheet\" href=\"b.css\" media=\"(orientation: landscape)\">\n"
                             "</head><body><p>x</p></body></html>\n";
    // Expected at 3:45, where the feature name starts inside the first link's media value, just
    // after the quote at column 43 and the parenthesis at 44. The second link also queries
    // orientation, so the page can tell a note shown once from one shown per attribute.
    const std::string note = "|2019042500|warning|The \"orientation\" media feature is sometimes used to lock the "
                             "display orientation. Avoid locking the display orientation and ensure that content is "
                             "operable in either orientation. [AA, 1.3.4]. Visit "
                             "https://www.w3.org/WAI/WCAG21/Understanding/orientation.html for more information. "
                             "This message is displayed only once.";
    struct Case {
        std::vector<std::string> options;
        bool noted;
    };
    // The note cites level AA, so --wcag2=1 must leave it out while --wcag2=3 and plain "-a" show
    // it. The row with --wcag2=0 checks that "-a" does not bring it back.
    const Case cases[] = {
        {{}, false}, {{"-a"}, true}, {{"--wcag2=3"}, true}, {{"-a", "--wcag2=0"}, false}, {{"--wcag2=1"}, false},
    };
    for (const Case &c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back("page.html");
        const std::string out = listed("qm_css_orient", {{"page.html", page}}, options);
        // Taken after page.html was appended, so front() has an element even in the row without
        // options, where the trace reads "page.html".
        SCOPED_TRACE(options.front());
        EXPECT_EQ(hasLine(out, "3:45" + note), c.noted) << out;
        EXPECT_EQ(countOf(out, "|2019042500|"), c.noted ? 1u : 0u) << out;
    }
}
