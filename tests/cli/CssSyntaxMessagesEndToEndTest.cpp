// Messages of the CSS syntax, selector and url() readers through qmcheck, each at its place: the
// missing-semicolon question, the notes of the number reader, bad escapes, type selectors that
// are markup, attribute operators, repeated pseudo-names, media queries of functions, the syntax
// of functional pseudo-classes, url() written with extra text or a space, and the places of a
// missing value, an SVG font and a misspelt property in @media.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_syntax_messages", files, args).out;
}

// Always uses the name a.css and the --css option; a test that needs an HTML page or other options
// has to call listed itself.
std::string sheet(const std::string &text)
{
    return listed({{"a.css", text}}, {"--css", "a.css"});
}

// A message line that begins with the text.
bool hasLineWith(const std::string &out, const std::string &start)
{
    // Calling rfind with position 0 can match only at the start of the line, so "1:14" is not
    // found inside "11:14". An empty start would match the first line there is.
    for (const std::string &line : messageLines(out))
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

// Both members point at string literals, so a table of cases can be copied or passed around
// without owning any text.
struct Case {
    const char *sheet;
    const char *line;  // the start of a line the listing holds
};

// Takes a pointer pair so that tables of different length can share it. qmcheck runs once for each
// case, even when two neighbouring cases hold the same sheet, and a failed case does not stop the
// ones after it.
void expectLines(const Case *begin, const Case *end)
{
    for (const Case *c = begin; c != end; ++c) {
        const std::string out = sheet(c->sheet);
        EXPECT_TRUE(hasLineWith(out, c->line)) << c->sheet << "\n" << c->line << "\n" << out;
    }
}

// Has no leading bar because it is appended to a start such as "1:17|-1|error|". The two constants
// after it begin with the bar and carry id and type themselves, so they are joined to a bare
// "line:col".
const char kSemicolon[] = "Is the previous declaration missing the ending semicolon? This appears to be a CSS "
                          "property or declaration.";
const char kBadNumber[] = "|-1|error|Found an incorrectly formatted number. If a decimal point is used in a number, "
                          "then one or more digits (0-9) must follow it.";
const char kBadEscape[] = "|2014010201|error|Bad escaped character?";

}  // namespace

TEST(CssSyntaxMessagesEndToEnd, APropertyNameInAValueAsksForTheMissingSemicolon)
{
    // The place is that of the swallowed property name, not of the value before it: in the first
    // sheet "10px" fills columns 12 to 15 and "color" begins at 17. In the second the name lies on
    // the next line, after two spaces, hence 2:3.
    const Case cases[] = {
        {"a { width: 10px color: red }\n", "1:17|-1|error|"},
        {"b { margin: 0 auto\n  padding: 1px; }\n", "2:3|-1|error|"},
    };
    for (const Case &c : cases) {
        const std::string out = sheet(c.sheet);
        EXPECT_TRUE(hasLineWith(out, std::string(c.line) + kSemicolon)) << out;
    }
    // Excluded names and words that are no property draw the plain sentence.
    const char *const plain[] = {"a { width: 10px top: 1px }\n", "a { width: 10px colr: red }\n"};
    // "top" is a real property yet must not raise the question, and "colr" is none at all. Both
    // must still get the plain sentence, so the check fails if the fault goes unreported
    // altogether.
    for (const char *text : plain) {
        const std::string out = sheet(text);
        EXPECT_EQ(out.find(kSemicolon), std::string::npos) << out;
        EXPECT_NE(out.find("It should be removed or corrected."), std::string::npos) << out;
    }
}

TEST(CssSyntaxMessagesEndToEnd, TheNumberReaderReportsPointsWithoutDigitsAndLongNumbers)
{
    // Each message has its own anchor. For "1.px" the number starts at 13 and the error stands on
    // the point at 14. For too many digits it is the number's first digit, column 12, and for too
    // many decimals the first digit after the point: 18 is the "1", 19 the point, 20 the place
    // expected.
    const Case cases[] = {
        {"a { margin: 1.px; }\n", "1:14|-1|error|Found an incorrectly formatted number."},
        {"a { line-height: 1.e5; }\n", "1:19|-1|error|Found an incorrectly formatted number."},
        {"a { width: 12345678px; }\n",
         "1:12|2022122100|warning|Possibly too many digits (8). Ensure that this is correct"},
        {"a { line-height: 1.1234567; }\n",
         "1:20|2022122700|warning|Possibly too many digits (7) after the decimal point."},
    };
    expectLines(std::begin(cases), std::end(cases));
    // The table above checks only the first sentence; here the whole text is compared, including
    // the advice on digits after the point.
    EXPECT_TRUE(hasLineWith(sheet("a { margin: 1.px; }\n"), std::string("1:14") + kBadNumber));
    // One note for a number, however many grammars read it; six digits are no note.
    const std::string once = sheet("a { line-height: 1.e5; width: 123456px; }\n");
    // Exactly one is wanted: zero would mean the fault was missed, and two that a second reading
    // of the same value reported it again.
    EXPECT_EQ(countOf(once, "Found an incorrectly formatted number."), 1u) << once;
    EXPECT_EQ(countOf(once, "Possibly too many digits"), 0u) << once;
    // The warnings stop after five of each kind.
    std::string many;
    // Seven rules with a seven-digit number each would give seven warnings without the limit.
    // Seven digits is also the shortest length that warns, since the six of "123456" above draw
    // nothing.
    for (int i = 0; i < 7; ++i)
        many += "p" + std::to_string(i) + " { width: 1234567px }\n";
    EXPECT_EQ(countOf(sheet(many), "|2022122100|"), 5u);
}

TEST(CssSyntaxMessagesEndToEnd, ABackslashBeforeALineEndIsABadEscapeOutsideStrings)
{
    const std::string out = sheet("a { width: 1px\\\n; }\n"
                                  "b\\\nc { color: red }\n"
                                  "d { content: \"x\\\ny\"; }\n"
                                  "e { content: \"\\\\\" }\n");
    EXPECT_TRUE(hasLineWith(out, std::string("1:15") + kBadEscape)) << out;
    EXPECT_TRUE(hasLineWith(out, std::string("3:2") + kBadEscape)) << out;
    // A string may go on past a line end; an escaped backslash is no escape of what follows.
    EXPECT_EQ(countOf(out, kBadEscape), 2u) << out;
}

TEST(CssSyntaxMessagesEndToEnd, MarkupWhereSelectorsShouldBeIsNamedForWhatItIs)
{
    // The same tag is worded differently by position: <html> after a doctype at the head of the
    // sheet questions the whole document, while after a rule it is called an unknown element. The
    // <style> sheet appears twice because it must give two messages at 1:1. In the operator case
    // "=~" begins at column 4, after "a[a".
    const Case cases[] = {
        {"<!DOCTYPE html>\n<html>\n", "1:1|-1|error|This type selector (element name) is invalid. Is this document "
                                      "being parsed as CSS when it's not CSS?"},
        {"p {}\n<html>\n", "2:1|-1|error|The <html> element is not a known element name in this selector. Is this "
                           "a tag or HTML where CSS should be?"},
        {"<style>\np { color: red }\n", "1:1|-1|error|It appears that the <style> element is being used in an "
                                        "external CSS file."},
        {"<style>\np { color: red }\n", "1:1|-1|error|The <style> element is not a known element name"},
        {"<!-- a { color: red } -->\n", "1:1|-1|error|CSS comments should begin with \"/*\" and end with \"*/\"."},
        {"<p { color: red }\n", "1:1|-1|error|The <p> element is not a known element name in this selector."},
        {"a.5 { color: red }\n", "1:1|-1|error|This selector appears to contain a class name that starts with an "
                                 "invalid character."},
        {"a[a=~b] { color: red }\n", "1:4|-1|error|\"=~\" is not a valid CSS attribute selector operator."},
    };
    expectLines(std::begin(cases), std::end(cases));
    // Markup draws no attribute-selector sentence; the operator is one fault, not a split selector.
    const char *const texts[] = {"<p { color: red }\n", "a[a=~b] { color: red }\n"};
    // These two sheets also occur in the table, where their proper message is required; here the
    // follow-on bracket and selector messages must be missing.
    for (const char *text : texts) {
        const std::string out = sheet(text);
        EXPECT_EQ(out.find("Expected a valid attribute selector"), std::string::npos) << out;
        EXPECT_EQ(out.find("Could not find the end bracket"), std::string::npos) << out;
    }
}

TEST(CssSyntaxMessagesEndToEnd, EachRepeatedPseudoNameIsReportedAtItsOwnPlace)
{
    const std::string out = sheet("a:hover:hover:HOVER { color: red }\n"
                                  "p::selection::selection { color: red }\n");
    const char *const lines[] = {
        "1:8|113|warning|The pseudo-class or pseudo-element \":hover\" has already been specified",
        "1:14|113|warning|The pseudo-class or pseudo-element \":HOVER\" has already been specified",
        "2:13|507|warning|The pseudo-element \"::selection\" has already been specified",
    };
    for (const char *line : lines)
        EXPECT_TRUE(hasLineWith(out, line)) << line << "\n" << out;
    // Two for three uses of hover: each repeat is reported once, not once for every earlier use it
    // matches.
    EXPECT_EQ(countOf(out, "|113|"), 2u) << out;

    // The summary counts what the list shows.
    const ProcessResult plain =
        qmcheckOnFiles("qm_css_syntax_messages", {{"a.css", "a:hover:hover:hover { }\n"}}, {"--css", "a.css"});
    const std::string counted = "Number of warnings: ";
    // This run uses the default report, not the bar-separated list, because it is the summary line
    // that is being compared with the warnings printed.
    const size_t at = plain.out.find(counted);
    // Has to be fatal: with npos the sum below would wrap round to a small offset, and stoul would
    // read some unrelated part of the output or throw.
    ASSERT_NE(at, std::string::npos) << plain.out;
    // stoul stops at the first character that is no digit, so the rest of the report after the
    // number does no harm.
    EXPECT_EQ(std::stoul(plain.out.substr(at + counted.size())), countOf(plain.out, "Warning number")) << plain.out;
    // Guards against the two sides agreeing on too low a number, such as 0 and 0. The sheet has
    // two repeats of ":hover", and the minimum asks for at least one warning more.
    EXPECT_GE(countOf(plain.out, "Warning number"), 3u) << plain.out;
}

TEST(CssSyntaxMessagesEndToEnd, AQuotedNamespaceNameDrawsNoQuotingAdvice)
{
    // Covers double quotes, single quotes and no quotes at all. The unquoted form matters most,
    // since it is the one that would earn the advice if it stood in an ordinary rule; the import
    // after the loop shows that the sentence still exists.
    const char *const texts[] = {
        "@namespace svg url(\"http://www.w3.org/2000/svg\");\nsvg|a { color: red }\n",
        "@namespace svg url('http://www.w3.org/2000/svg');\nsvg|a { color: red }\n",
        "@namespace url(http://www.w3.org/1999/xhtml);\n",
    };
    for (const char *text : texts) {
        const std::string out = sheet(text);
        EXPECT_EQ(out.find("It is recommended that URLs be enclosed"), std::string::npos) << out;
        EXPECT_EQ(out.find("|error|"), std::string::npos) << out;
    }
    // An @import's URL is still judged.
    EXPECT_NE(sheet("@import url(a.css);\n").find("It is recommended that URLs be enclosed"), std::string::npos);
}

TEST(CssSyntaxMessagesEndToEnd, AFunctionInAMediaQueryIsAConditionThatMatchesNothing)
{
    // The function stands alone, negated, second in a list and inside parentheses, so every
    // position where it is read as a condition is tried. The rules set a background along with the
    // colour, unlike the sheet after the loop, which is expected to fail.
    const char *const clean[] = {
        "@media size(x) { a { color: red; background: white } }\n",
        "@media not size(x) { a { color: red; background: white } }\n",
        "@media screen, size(x) { a { color: red; background: white } }\n",
        "@media (size(x)) { a { color: red; background: white } }\n",
    };
    for (const char *text : clean) {
        const std::string out = sheet(text);
        EXPECT_EQ(out.find("|error|"), std::string::npos) << out;
    }
    // A media type is still needed after "only".
    EXPECT_TRUE(hasLineWith(sheet("@media only size(x) { a { color: red } }\n"), "1:8|-1|error|Invalid <media"));
}

TEST(CssSyntaxMessagesEndToEnd, FunctionalPseudoClassErrorsEndWithTheirSyntax)
{
    // The column is that of the name, not of its colon: "dir" follows one colon at 3, "part"
    // follows two at 4. An empty argument, as in "::part()", is a syntax error just like a wrong
    // word.
    const Case cases[] = {
        {"a:dir(up) { color: red }\n",
         "1:3|2020051806|error|The dir() syntax is invalid. The syntax for the :dir() pseudo-class is :dir( ltr | "
         "rtl )."},
        {"a:nth-child(x) { color: red }\n",
         "1:3|2024031101|error|The nth-child() syntax is invalid. The syntax for the :nth-child() pseudo-class is "
         ":nth-child( <an+b> [ of <complex-selector-list> ]? )"},
        {"a::part() { color: red }\n",
         "1:4|2020051203|error|The part() syntax is invalid. The syntax for the ::part() pseudo-element is ::part( "
         "<ident>+ )."},
    };
    expectLines(std::begin(cases), std::end(cases));
}

TEST(CssSyntaxMessagesEndToEnd, UrlWrittenWithExtraTextOrASpaceGetsItsOwnError)
{
    // For extra text the error stands on the text itself, not on the function. In the first sheet
    // "url" begins at 17, the quoted value runs from 21 to 27, and "x" is at 29. For the space
    // before the parenthesis it is the "u" at 17 that is marked. Several extra words are quoted
    // together as "x y".
    const Case cases[] = {
        {"a { background: url(\"a.png\" x); }\n",
         "1:29|-1|error|The quoted value for \"url\" contains the extra text \"x\" between the quoted value and the "
         "right parenthesis."},
        {"a { background-image: url('a.png' x y); }\n", "1:35|-1|error|The quoted value for \"url\" contains the "
                                                        "extra text \"x y\""},
        {"a { background: url (a.png); }\n",
         "1:17|-1|error|One or more spaces were found between \"url\" and the '(' character."},
        {"@import url(\"a.css\" x);\n", "1:21|-1|error|The quoted value for \"url\" contains the extra text \"x\""},
    };
    expectLines(std::begin(cases), std::end(cases));
    // The quoted URL is no legacy unquoted one.
    const std::string out = sheet("a { background: url(\"a.png\" x); }\n");
    // These two ids are the legacy syntax error and the advice to use quotes. A reader that gave
    // up on the quoted form and tried the unquoted one would bring them out here.
    EXPECT_EQ(out.find("|2015052701|"), std::string::npos) << out;
    EXPECT_EQ(out.find("|2016053100|"), std::string::npos) << out;
}

TEST(CssSyntaxMessagesEndToEnd, MessagesStandWhereTheirCauseIs)
{
    // A missing value has no token of its own, so the error is placed at the colon, column 10. The
    // nested cases check that a block inside another still counts columns from the start of the
    // line: "colr" is at 21 after "@media screen { b { " and at 33 in the longer @supports rule.
    // In @font-face the same word is called a descriptor, with no suggestion expected.
    const Case cases[] = {
        {"a { color: ; }\n", "1:10|-1|error|The \"color\" property is missing a value."},
        {"@font-face { font-family: x; src: local(Arial), url(f.svg#x); }\n@media screen { a { color: red } }\n",
         "1:49|2019031400|warning|SVG fonts are deprecated"},
        {"@media screen { b { colr: red; } }\n",
         "1:21|-1|error|The \"colr\" property is not a recognized property. Should this property be \"color\"?"},
        {"@supports (display: grid) { b { colr: red; } }\n",
         "1:33|-1|error|The \"colr\" property is not a recognized property."},
        {"@font-face { colr: red; }\n", "1:14|-1|error|The \"colr\" descriptor is not a recognized descriptor for "
                                        "@font-face at-rules."},
    };
    expectLines(std::begin(cases), std::end(cases));
    const std::string page = listed({{"a.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>x</title></head>\n"
                                                "<body><p style=\"color:\">x</p></body></html>\n"}},
                                    {"a.html"});
    EXPECT_TRUE(hasLineWith(page, "3:22|-1|error|The \"color\" property is missing a value.")) << page;
}

// A sheet's top level passes over "<!--" and "-->" as browsers do; in a block they stay faults.
TEST(CssSyntaxMessagesEndToEnd, CommentMarksAtTheTopLevelOfAStyleElementAreNoSelectors)
{
    // One row is a style element's content with the result wanted from it. The rows run under each
    // of the page heads below, so a result must not depend on the doctype.
    struct Wrapper {
        const char *css;     // from line 4 of the page
        const char *errors;  // "line:col" of each error, in order
        bool advice;         // the hiding-in-a-comment advice is given
        bool inBlock;        // the mark stands in a block, where it is a fault
    };
    const Wrapper wrappers[] = {
        {"<!--\np { color: red }\n-->\n", "", true, false},
        {"<!--/*--><![CDATA[/*><!--*/\np { color: red }\n/*]]>*/-->\n", "", true, false},
        {"p { color: red }\n/* end */ -->\n", "", false, false},
        {"p { color: red }\n-->\nb { color: rde }\n", "6:12", false, false},
        {"p { color: red }\n<!-- b { color: red } -->\n", "", true, false},
        {"p { color: red; --> }\n", "4:17", false, true},
        {"@media screen { --> b { color: red } }\n", "4:17", false, true},
    };
    const char *const heads[] = {
        "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n",
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\"><head><title>t</title>\n",
    };
    for (const char *head : heads) {
        for (const Wrapper &w : wrappers) {
            const std::string page = std::string(head) + "<style type=\"text/css\">\n" + w.css +
                                     "</style>\n</head><body><p>x</p><b>y</b></body></html>\n";
            const std::string out = listed({{"a.html", page}}, {"a.html"});
            std::string errors;
            // Keeps the part before the first bar of each error line, so two errors would read
            // "4:17 6:12". Comparing the whole string catches an unexpected error as well as a
            // missing or misplaced one.
            for (const std::string &line : messageLines(out))
                if (line.find("|error|") != std::string::npos)
                    errors += (errors.empty() ? "" : " ") + line.substr(0, line.find('|'));
            EXPECT_EQ(errors, w.errors) << page << out;
            // Left out for marks in a block, since there the mark is a fault and a message may
            // quote it.
            if (!w.inBlock) {
                EXPECT_EQ(out.find("\"--\""), std::string::npos) << page << out;
            }
            // The advice counts as given if either the id or the words "hide CSS" appear, as its
            // form may differ between the two heads. It is compared with the expected value, so
            // unwanted advice fails too.
            EXPECT_EQ(out.find("|2021070503|") != std::string::npos || out.find("hide CSS") != std::string::npos,
                      w.advice)
                << page << out;
        }
    }
}

// A sheet of its own names its "<!--" for what it is; its "-->" is passed over.
TEST(CssSyntaxMessagesEndToEnd, ASheetsClosingCommentMarkIsNoSelector)
{
    // Unlike in a style element, the opening mark is an error at 1:1 here. The second sheet puts a
    // real fault after "-->", so the rule that follows the mark must have been read: "rde" is at
    // 3:12. The last start ends after the place because only the position in the block matters,
    // not the id or type.
    const Case cases[] = {
        {"<!--/*--><![CDATA[/*><!--*/\np { color: red; }\n/*]]>*/-->\n",
         "1:1|-1|error|CSS comments should begin with \"/*\" and end with \"*/\"."},
        {"p { color: red }\n/* end */ -->\nb { color: rde }\n", "3:12|-1|error|"},
        {"a { color: red; <!-- }\n", "1:17|"},
    };
    expectLines(std::begin(cases), std::end(cases));
    const char *const texts[] = {"<!-- a { color: red } -->\n", "p { color: red }\n-->\n",
                                 "<!--/*--><![CDATA[/*><!--*/\np { color: red; }\n/*]]>*/-->\n"};
    // The marks are tried around a rule, after one, and mixed with CDATA and comments. None may
    // leave behind a message that treats the mark as part of a selector or rule.
    for (const char *text : texts) {
        const std::string out = sheet(text);
        EXPECT_EQ(out.find("<-->"), std::string::npos) << text << out;
        EXPECT_EQ(out.find("combinator"), std::string::npos) << text << out;
        EXPECT_EQ(out.find("declaration block"), std::string::npos) << text << out;
    }
}
