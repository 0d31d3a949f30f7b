// The robots directive checks of programs 22, 94 and 95.
#include <gtest/gtest.h>

#include <string>

#include "checks/programs/RobotsDirectivePrograms.h"
#include "core/Utf8.h"

namespace {

// Returns the whole problem list as one string, with the problems joined by a comma and a space,
// so an empty result means that nothing was reported. The number picks the rules. In the cases
// below, 94 names googlebot in its messages, and 95 takes a crawler's name from the front of the
// content itself.
std::string check(const wchar_t *content, int32_t number)
{
    return toUtf8StdString(checks::checkRobotsDirectives(content, number).c_str());
}

}  // namespace

// Whole strings are compared, so each case fixes the wording, the order and the number of its
// problems at once.
TEST(RobotsDirectives, ProblemsOfEachListAsSpecified)
{
    struct Case {
        const wchar_t *content;
        int32_t number;
        const char *result;
    };
    // In "noindex,,," the gaps between the first and second and the second and third comma each
    // count as missing after a comma, and the end of the text as missing after the last one. With
    // 95, "max-snippets" is no directive that takes a value, so it is read as a crawler's name and
    // the "-1" behind it is judged.
    const Case cases[] = {
        {L"noindex, nofollow", 22, ""},
        {L"noindex,, nofollow", 22, "missing directive after a comma"},
        {L",noindex", 22, "missing directive before first comma"},
        {L"noindex,", 22, "missing directive after last comma"},
        {L"   ", 22, "no directives found"},
        {L"noindex,,,", 22,
         "missing directive after a comma, missing directive after a comma, missing directive after last comma"},
        {L"index, noindex", 22, "\"index\" and \"noindex\" were both used (these are conflicting directives)"},
        {L"NOINDEX, noindex, noindex", 22, "the \"noindex\" directive is specified more than once"},
        {L"follow", 94, "\"follow\" is not a recognized directive for googlebot"},
        {L"follow, nofollow", 94,
         "\"follow\" is not a recognized directive for googlebot, \"follow\" and \"nofollow\" were both used (these "
         "are conflicting directives)"},
        {L"max-snippet:-1", 22, ""},
        {L"max-snippet:abc", 22, "\"max-snippet\" appears to specify an invalid number"},
        {L"max-snippet:1, max-snippet: 2 ", 22, "the \"max-snippet:[number]\" directive is specified more than once"},
        {L"max-video-preview:1.5", 22, ""},
        {L"max-video-preview:1.", 22, "\"max-video-preview\" appears to specify an invalid number"},
        {L"max-image-preview:LARGE", 22, ""},
        {L"max-image-preview:big", 22,
         "\"max-image-preview\" appears to specify an invalid setting (expected \"none\", \"standard\", or \"large\")"},
        {L"unavailable_after: 2030-01-01", 22, ""},
        {L"googlebot: noindex", 95, ""},
        {L"googlebot: noimageclick", 95, "\"noimageclick\" is not a recognized directive for googlebot"},
        {L"bingbot: noimageclick", 95, ""},
        // A directive with a value in front is no crawler's name.
        {L"max-snippet:-1", 95, ""},
        {L"MAX-VIDEO-PREVIEW:-1, noimageindex", 95, ""},
        {L"unavailable_after: 2030-01-01", 95, ""},
        {L"max-snippet:abc", 95, "\"max-snippet\" appears to specify an invalid number"},
        {L"max-snippets:-1", 95, "\"-1\" is not a recognized directive"},
        {L"noindex, nofollow: googlebot", 95, "\"nofollow: googlebot\" is not a recognized directive"},
        {L"indexifembedded", 22, "\"indexifembedded\" only has an effect if it's accompanied by \"noindex\""},
        {L"nocache, noodp, noydir", 22,
         "\"noarchive\" is recommended instead of \"nocache\" (\"nocache\" is only supported by Bing/bingbot), "
         "\"noodp\" is obsolete (the Open Directory Project/DMOZ was shut down in 2017), \"noydir\" is obsolete (the "
         "Yahoo Directory was shut down in 2014)"},
        {L"all, none, nofollow", 22,
         "\"all\" was used but it conflicts with \"nofollow\", \"all\" was used but it conflicts with \"none\", "
         "\"none\" was used so \"nofollow\" is unnecessary"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check(c.content, c.number), c.result) << toUtf8StdString(c.content) << " / " << c.number;
}

TEST(RobotsDirectives, RepeatsOfManyDirectivesAreReportedOncePerName)
{
    // Even turns add "noindex" and odd turns "x", 50,000 of each. The closing "follow" stands
    // behind the last comma, so no missing directive is added to the counts.
    std::wstring content;
    for (int i = 0; i < 100000; i++)
        content += i % 2 == 0 ? L"noindex," : L"x,";
    content += L"follow";
    const std::string result = check(content.c_str(), 22);
    auto count = [&](const std::string &piece) {
        size_t n = 0;
        for (size_t at = result.find(piece); at != std::string::npos; at = result.find(piece, at + 1))
            n++;
        return n;
    };
    // One report for "noindex" and one for "x", although each is repeated 49,999 times.
    EXPECT_EQ(count("directive is specified more than once"), 2u);
    // The first ten problems are listed, the other 49,992 counted.
    EXPECT_EQ(count("\"x\" is not a recognized directive"), 8u);
    // The 50,000 unrecognized "x" and the two repeat reports make 50,002 problems, and 50,002 less
    // the ten listed leaves 49,992.
    EXPECT_EQ(count(", and 49992 more problems"), 1u);
}
