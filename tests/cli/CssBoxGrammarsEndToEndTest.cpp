// The transition, inset, touch, bidi, margin and sizing grammars through qmcheck --css: the
// error of "none" among several transitions, the missing time unit, the notes behind the
// compatibility option and WCAG 2 Level AA, the invalid-value hints the grammars enable, and the
// counters that start again with each document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

// Runs qmcheck on the given files and returns only the text it lists, so each test searches one
// string. The caller's options go after the listing arguments.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    // The listing format fixes what the tests search for. A row reads like
    // "1:17|2014092502|error|text", so a pattern with bars on both sides, such as "|2014092502|",
    // matches the whole id field and not digits inside a message.
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    FileList all = files;
    // The options file joins the files of each run, but it is only named on the command line when
    // a test passes --veo compat.veo. Runs without that option therefore keep the default flags.
    all.push_back({"compat.veo", kCompatibilityNotes});
    return qmcheckOnFiles("qm_css_box", all, args).out;
}

}  // namespace

TEST(CssBoxGrammarsEndToEnd, TransitionErrorsAndTheHintsOfInvalidSizesAndMargins)
{
    // Each rule stands on its own line, so the line number in a row names the rule it came from.
    // In "p { transition: none, opacity 1s }" the property starts at column 5 and its value at
    // column 17, which is where the first error is expected.
    const FileList files = {{"a.css", "p { transition: none, opacity 1s }\n"
                                      "q { transition: none; transition-delay: -1s }\n"
                                      "b { transition: opacity 5 }\n"
                                      "i { max-width: auto; margin-left: 10 px }\n"
                                      "a { min-width: auto; max-height: none; margin: -5% auto; inset: 0 auto }\n"
                                      "em { transition-duration: -1s }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(out, "1:17|2014092502|error|The value for the \"transition\" property contains more than one "
                             "transition and uses \"none\". Using \"none\" for any transition when there is more "
                             "than one transition invalidates the entire declaration."))
        << out;
    EXPECT_EQ(countOf(out, "|2014092502|"), 1u) << out;
    // Column 25 is the bare 5 itself, not the start of the value at column 17, so the hint points
    // at the number that lacks its unit.
    EXPECT_TRUE(hasLine(out, "3:25|2014102400|error|Should this be a time value like 5s or 5ms? Is the \"s\" or \"ms\" "
                             "time unit missing?"))
        << out;
    // The text goes on after this sentence, so the row is matched by its beginning with find() and
    // not as a whole line with hasLine().
    EXPECT_NE(out.find("4:16|-1|error|Should this value be \"none\"? The value of the \"max-width\" property is "
                       "invalid."),
              std::string::npos)
        << out;
    // Only the type and the text are matched here. The pattern starts at the bar before the type,
    // so the row's place and id are left open.
    EXPECT_NE(out.find("|error|If this value should be a length, then a number should immediately precede \"px\", "
                       "with no whitespace between the number and the unit. The value of the \"margin-left\" "
                       "property is invalid."),
              std::string::npos)
        << out;
    // A negative duration is no duration: the list says what it expected there.
    EXPECT_TRUE(hasLine(out, "6:27|-1|error|Expected a valid non-negative <time> value here.")) << out;
    // Line 2 is valid: only the note on the shorthand beside its longhand.
    EXPECT_EQ(countOf(out, "\n2:"), 1u) << out;
    EXPECT_EQ(countOf(out, "\n2:23|2016101301|message|"), 1u) << out;
    EXPECT_EQ(countOf(out, "\n5:"), 0u) << out;
}

TEST(CssBoxGrammarsEndToEnd, NotesFollowTheirOptionsAndCountPerDocument)
{
    // The number of repeats matters. "user-select: contain" stands in four rules, one more than
    // the three notes a document gets, while "pan-left", "stretch" and "touch-action: none" stand
    // once each.
    const char *const sheet = "p { touch-action: none; unicode-bidi: isolate; user-select: contain }\n"
                              "q { touch-action: pan-left; transition: opacity 1s allow-discrete }\n"
                              "r { user-select: contain; max-inline-size: stretch }\n"
                              "s { user-select: contain }\n"
                              "t { user-select: contain }\n";
    // Both files hold the same text, so a counter that did not start again would show up as a
    // smaller total in the second document's share.
    const FileList files = {{"a.css", sheet}, {"b.css", sheet}};

    const std::string plain = listed(files, {"--css", "a.css", "b.css"});
    for (const char *id : {"|2022102800|", "|2016101801|", "|2020072901|", "|2024010402|"})
        EXPECT_EQ(countOf(plain, id), 0u) << id << plain;
    // Without the option: the pan note and the user-select note, per document within its limit.
    EXPECT_EQ(countOf(plain, "|2018112201|warning|"), 2u) << plain;
    // Four uses in each sheet are cut to three, and two sheets make 6. A limit kept over the whole
    // run would give 3, and no limit would give 8.
    EXPECT_EQ(countOf(plain, "|2024041503|warning|The \"contain\" value has limited or no support."), 6u) << plain;
    EXPECT_EQ(countOf(plain, "|2025092500|warning|The \"stretch\" value has limited or no support."), 2u) << plain;

    // The same sheets again, now with both the options file and -a. The four ids that had to be
    // absent above must appear in this run.
    const std::string noted = listed(files, {"--veo", "compat.veo", "-a", "--css", "a.css", "b.css"});
    EXPECT_TRUE(hasLine(noted, "1:19|2022102800|warning|A value of \"none\" for the \"touch-action\" CSS property may "
                               "inhibit a browser's zooming capability. This may prevent people with low vision "
                               "conditions from being able to read and understand page content. [AA, 1.4.4]. Visit "
                               "https://developer.mozilla.org/en-US/docs/Web/CSS/touch-action#accessibility for more "
                               "information. This message is displayed only once."))
        << noted;
    // The message says it is displayed only once, and that is counted per document: each sheet has
    // one "touch-action: none", so two rows are expected from one run.
    EXPECT_EQ(countOf(noted, "|2022102800|"), 2u) << noted;
    EXPECT_EQ(countOf(noted, "|2016101801|message|Safari and Chrome for iOS 9.3 - 12.4 have only partial support"), 2u)
        << noted;
    EXPECT_EQ(countOf(noted, "|2020072901|warning|"), 2u) << noted;
    EXPECT_EQ(countOf(noted, "|2024010402|warning|The \"allow-discrete\" part of this value is gaining support"), 2u)
        << noted;
}

// Many declarations share one rule, so a single error from any of them fails the test. Only rows
// of type error are counted, which leaves warnings and notes free to appear.
TEST(CssBoxGrammarsEndToEnd, ValidValuesOfEveryFamilyPass)
{
    const FileList files = {
        {"a.css", "p { transition: opacity 1s ease-in 2s, transform 1s; transition-property: all, opacity;\n"
                  "  transition-behavior: allow-discrete, normal; transition-timing-function: ease, step-end;\n"
                  "  top: anchor(--a top); left: -10%; inset-block: 1px 2px; inset-area: span-all start;\n"
                  "  timeline-scope: --a, --b; touch-action: pan-x pinch-zoom; touch-callout: none;\n"
                  "  unicode-bidi: plaintext; user-modify: read-only; vector-effect: non-scaling-stroke;\n"
                  "  margin-trim: block-end block-start; marker-start: url(#m); margin-block: 1em auto;\n"
                  "  min-block-size: fit-content(10px); max-logical-width: -moz-fit-content; min-height: 0 }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_EQ(countOf(out, "|error|"), 0u) << out;
}

TEST(CssBoxGrammarsEndToEnd, TheLogicalMarginLonghandsTakeWhatTheirPhysicalOnesTake)
{
    struct Case {
        const char *value;
        bool valid;
    };
    // A margin longhand takes one length, percentage, "auto" or anchor-size(), and may be
    // negative. The two invalid cases are a second value, which only a shorthand could take, and a
    // keyword that margins do not have.
    const Case cases[] = {
        {"anchor-size(inline)", true},
        {"calc(anchor-size(width) / 2)", true},
        {"-1em", true},
        {"10%", true},
        {"auto", true},
        {"anchor-size(inline) 1px", false},
        {"none", false},
    };
    // margin-top is the physical property that sets the standard, and the four logical ones must
    // give the same answer for each value.
    for (const char *property :
         {"margin-top", "margin-block-start", "margin-block-end", "margin-inline-start", "margin-inline-end"}) {
        for (const Case &c : cases) {
            // One run for each pair of property and value, so an error can only belong to that
            // pair. The rule is absolutely positioned because CSS gives anchor-size() a meaning
            // only on such boxes.
            const std::string out =
                listed({{"a.css", std::string("p { position: absolute; ") + property + ": " + c.value + " }\n"}},
                       {"--css", "a.css"});
            // Comparing the two truth values tests both directions at once: a valid value must
            // give no error, and an invalid one must give at least one, however many.
            EXPECT_EQ(countOf(out, "|error|") == 0, c.valid) << property << ": " << c.value << "\n" << out;
        }
    }
}
