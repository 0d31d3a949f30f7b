// The ruby, quotes, resize, rotate and scale grammars and the keyframes name through qmcheck: the
// accessibility note on a textarea that cannot be resized, the non-standard ruby alignment under
// --std, the quoted keyword as an animation name, and the values the grammars refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Puts the listing arguments first and the test's own options after them, then returns what
// qmcheck printed. A message is listed as line:column|id|type|text, so a search such as
// "|2020021100|", with both bars, meets the id field and not digits elsewhere.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_ruby_quotes", files, args).out;
}

const char kSheet[] =
    "textarea { resize: none; }\n"
    "rt { ruby-align: left; ruby-position: alternate over; }\n"
    "div { animation-name: 'none'; rotate: x; scale: 1 2 3 4; }\n"
    "q { quotes: '<' '>' '[' ']'; math-depth: add(2); font-variant-numeric: ordinal slashed-zero; }\n";

}  // namespace

TEST(CssRubyQuotesGrammarsEndToEnd, NotesFollowTheirOptionsAndBadValuesAreErrors)
{
    const std::string plain = listed({{"a.css", kSheet}}, {"--css", "a.css"});
    EXPECT_EQ(countOf(plain, "|2020021100|"), 0u) << plain;
    EXPECT_EQ(countOf(plain, "|2023040500|"), 0u) << plain;
    EXPECT_TRUE(hasLine(plain, "2:39|2023022705|warning|The \"alternate\" value for the \"ruby-position\" property has "
                               "very limited support. Visit https://caniuse.com/#search=ruby%20alternate for more "
                               "information. This message is displayed up to 3 times."))
        << plain;
    EXPECT_NE(plain.find("3:23|2023041402|warning|Accepting \"none\" as a <string> value for <keyframes-name>."),
              std::string::npos)
        << plain;
    // rotate: x and the fourth scale factor; on line 4 only math-depth's support note.
    EXPECT_NE(plain.find("3:39|-1|error|The value of the \"rotate\" property is invalid."), std::string::npos) << plain;
    EXPECT_NE(plain.find("3:55|-1|error|This part of the property value is invalid"), std::string::npos) << plain;
    // The leading newline ties the match to the line number that starts a list line. A count of 1
    // also shows that quotes and font-variant-numeric draw no message.
    EXPECT_EQ(countOf(plain, "\n4:"), 1u) << plain;
    EXPECT_TRUE(hasLine(plain, "4:30|2022061701|message|The \"math-depth\" property is a relatively new property. "
                               "Some browsers (especially older ones) may not support (or fully support) this "
                               "property. This message is displayed up to 3 times."))
        << plain;

    const std::string access = listed({{"a.css", kSheet}}, {"-a", "--css", "a.css"});
    EXPECT_TRUE(hasLine(access, "1:20|2020021100|warning|Disabling resizing for <textarea> elements may reduce "
                                "accessibility and make it more difficult for users to enter data. Consider limiting "
                                "sizes by using the \"min-width\", \"min-height\", \"max-width\", and/or "
                                "\"max-height\" properties instead. This message is displayed up to 3 times."))
        << access;

    // From here on the plain name std is this string, so std.find searches the output. std::string
    // still compiles because name lookup before :: ignores variables.
    const std::string std = listed({{"a.css", kSheet}}, {"--std", "--css", "a.css"});
    EXPECT_NE(std.find("2:18|2023040500|"), std::string::npos) << std;
}

TEST(CssRubyQuotesGrammarsEndToEnd, RubyMergeTakesMergeAndItsErrorQuotesThatGrammar)
{
    const std::string out =
        listed({{"a.css", "rt { ruby-merge: merge; }\nrt { ruby-merge: collapse; }\n"}}, {"--css", "a.css"});
    EXPECT_EQ(countOf(out, "\n1:"), 0u) << out;
    // Column 18 is the refused value, collapse, not the property name at column 6.
    EXPECT_NE(out.find("2:18|-1|error|The value of the \"ruby-merge\" experimental property is invalid. This value "
                       "can be \"separate | merge | auto\"."),
              std::string::npos)
        << out;
}
