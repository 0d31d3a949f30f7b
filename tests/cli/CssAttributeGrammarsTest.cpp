// The media query lists of "media" attributes and the source size lists of "sizes" and
// "imagesizes", checked by the CSS grammars through the attribute rules of the default
// configuration.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

// One page to check. The two markup pieces are placed in the head and the body, so a case can test
// an attribute in either place and leave the other piece empty.
struct GrammarCase {
    const char *head;  // inside <head>, after the title
    const char *body;
    const char *error;  // a piece of the expected error's JSON, or null for a page without errors
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter, and would
// print the struct's raw bytes without it. The error field is left out because it may be null,
// which must not be streamed as a string.
void PrintTo(const GrammarCase &c, std::ostream *out)
{
    *out << c.head << c.body;
}

class CssAttributeGrammars : public ::testing::TestWithParam<GrammarCase> {};

// A null error means that no message of type ERROR may appear, though warnings are allowed.
// Otherwise the given fragment has to occur somewhere in the JSON, and further errors do not fail
// the case.
TEST_P(CssAttributeGrammars, ValuesAreJudgedByTheirGrammar)
{
    const std::string page = std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n") +
                             GetParam().head + "\n</head><body>\n" + GetParam().body + "\n</body></html>\n";
    const ProcessResult r = qmcheckOnFiles("qm_cssattr", {{"a.html", page}}, {"--json", "a.html"});
    if (GetParam().error == nullptr) {
        EXPECT_EQ(r.out.find("\"messagetype\":\"ERROR\""), std::string::npos) << r.out;
    } else {
        EXPECT_NE(r.out.find(GetParam().error), std::string::npos) << r.out;
    }
}

// The first case gathers valid forms: stray spaces, an upper-case AND, a range with two bounds,
// and media on style, meta and source. An empty list is valid as well. In "print and(color)" the
// missing space makes "and(" the start of a function, so the whole "and(color)" is reported.
// Fragments that quote a value carry backslashes because the quotes are escaped in the JSON text.
INSTANTIATE_TEST_SUITE_P(
    MediaAttributes, CssAttributeGrammars,
    ::testing::Values(
        GrammarCase{
            "<style media=\"  print,  screen AND (max-width:40em)\"></style>"
            "<meta name=\"theme-color\" media=\"(prefers-color-scheme: dark)\" content=\"#000\">",
            "<picture><source media=\"(30em <= width < 60em)\" srcset=\"a.png\"><img src=\"x\" alt=\"\"></picture>",
            nullptr},
        GrammarCase{"<style media=\"\"></style>", "", nullptr},
        GrammarCase{"<style media=\"handheld-ish\"></style>", "", "\"messageid\":2019022601"},
        GrammarCase{"<style media=\"print and (colour)\"></style>", "", "\"messageid\":2010020202"},
        GrammarCase{"<meta name=\"theme-color\" media=\"(prefers-color-scheme: darkish)\" content=\"#fff\">", "",
                    "has an invalid value \\\"darkish\\\""},
        GrammarCase{
            "", "<picture><source media=\"(min-width: 40em) and\" srcset=\"a.png\"><img src=\"x\" alt=\"\"></picture>",
            "\"messageid\":2019022503"},
        GrammarCase{"<link rel=\"stylesheet\" href=\"a.css\" media=\"print and(color)\">", "",
                    "This part of the value is invalid: \\\"and(color)\\\""},
        GrammarCase{"<link rel=\"stylesheet\" href=\"a.css\" media=\"20px\">", "", "Invalid <media-query-list>."}));

// The invalid lists each break one rule: 12dppx is a resolution and not a length, 40em without a
// condition stands before the last entry, and -2px is negative. "auto" is accepted in the first
// case, where the image has loading="lazy", and reported in the last, where it has not. Imagesizes
// on a preload link is held to the same grammar, as the shared id 2014102801 shows.
INSTANTIATE_TEST_SUITE_P(
    SizesAttributes, CssAttributeGrammars,
    ::testing::Values(
        GrammarCase{
            "<link rel=\"preload\" as=\"image\" href=\"a\" imagesrcset=\"a 100w, b 200w\" "
            "imagesizes=\"(orientation: portrait) 90vw, 40em\">",
            "<img src=\"x\" alt=\"\" loading=\"lazy\" sizes=\"auto, (min-width: 30em) calc(50vw - 1em), 100vw\" "
            "srcset=\"y 100w, z 300w\">",
            nullptr},
        GrammarCase{"", "<img src=\"x\" alt=\"\" sizes=\"12dppx\" srcset=\"y 100w\">", "\"messageid\":2014102801"},
        GrammarCase{"", "<img src=\"x\" alt=\"\" sizes=\"40em, (min-width: 30em) 50vw\" srcset=\"y 100w\">",
                    "\"messageid\":2014102801"},
        GrammarCase{"<link rel=\"preload\" as=\"image\" href=\"a\" imagesrcset=\"a 100w\" imagesizes=\"(width > 9em) "
                    "-2px, 1px\">",
                    "", "\"messageid\":2014102801"},
        GrammarCase{"", "<img src=\"x\" alt=\"\" sizes=\"auto, 50vw\" srcset=\"y 100w\">",
                    "\"messageid\":2025013002"}));

}  // namespace
