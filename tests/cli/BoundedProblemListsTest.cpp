// A message that lists the faults of one value lists the first ten and counts the rest, however
// many the value holds.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

// Joins count pieces, each with its index between before and after, so that no two are alike:
// "foo", "=1", ", " and 3 give "foo0=1, foo1=1, foo2=1". The separator goes only between pieces,
// and a count of 0 gives an empty string.
std::string repeated(const std::string &before, const std::string &after, const std::string &separator, int count)
{
    std::string out;
    for (int i = 0; i < count; i++)
        out += (i > 0 ? separator : "") + before + std::to_string(i) + after;
    return out;
}

// One property given that many times.
std::string repeatedName(int count)
{
    // Starts with another property, so the first initial-scale is not a repeat. That is why 5001
    // copies are asked for to get 5000 faults.
    std::string out = "width=device-width";
    for (int i = 0; i < count; i++)
        out += ", initial-scale=1";
    return out;
}

// A full page with language and title, so a row supplies only the part under test, in the head or
// in the body.
std::string page(const std::string &head, const std::string &body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>" + head + "</head><body>\n" + body +
           "\n</body></html>\n";
}

}  // namespace

TEST(BoundedProblemLists, AValueWithThousandsOfFaultsListsTenAndCountsTheRest)
{
    const struct {
        const char *label;
        // The faults the value holds, which is not always the number of pieces written into it.
        int faults;
        std::string document;
        const char *problem;  // the text each listed fault holds once
    } cases[] = {
        {"URL escapes", 5000, page("", "<a href=\"x" + repeated("%z", "", "", 5000) + "\">y</a>"),
         "bad '%' encoding sequence in path"},
        {"robots", 5000, page("<meta name=\"robots\" content=\"" + repeated("bad", "", ", ", 5000) + "\">", "<p>y</p>"),
         "is not a recognized directive"},
        // A hundred thousand properties, each looked at once.
        {"viewport", 100000,
         page("<meta name=\"viewport\" content=\"" + repeated("foo", "=1", ", ", 100000) + "\">", "<p>y</p>"),
         "unrecognized property"},
        {"security policy", 5000,
         page("<meta http-equiv=\"Content-Security-Policy\" content=\"" + repeated("bogus", " x", "; ", 5000) + "\">",
              "<p>y</p>"),
         "is unrecognized"},
        {"repeated viewport property", 5000,
         page("<meta name=\"viewport\" content=\"" + repeatedName(5001) + "\">", "<p>y</p>"),
         "property was used more than once"},
        // At the bound nothing is counted.
        {"ten URL escapes", 10, page("", "<a href=\"x" + repeated("%z", "", "", 10) + "\">y</a>"),
         "bad '%' encoding sequence in path"},
    };
    for (const auto &c : cases) {
        const ProcessResult r = qmcheckOnFiles("qm_bounded", {{"page.html", c.document}},
                                               {"-l", "--format", "%msgid%|%msgtext%", "page.html"});
        EXPECT_EQ(r.exitCode, 0) << c.label;
        std::string listing;
        // Keeps a single line, so the count below is taken within one message and not summed over
        // several.
        for (const std::string &line : messageLines(r.out))
            if (line.find(c.problem) != std::string::npos)
                listing = line;
        // Stops the test here, since the counts below mean nothing without a message. The output
        // is cut to 2000 characters because it could be very long.
        ASSERT_FALSE(listing.empty()) << c.label << "\n" << r.out.substr(0, 2000);
        EXPECT_EQ(countOf(listing, c.problem), 10u) << c.label;
        // For 5000 faults this is "and 4990 more problems". For ten it would be "and 0 more
        // problems", which must not appear.
        const std::string more = "and " + std::to_string(c.faults - 10) + " more problems";
        EXPECT_EQ(countOf(listing, more), c.faults > 10 ? 1u : 0u) << c.label << "\n" << listing.substr(0, 2000);
        // Looks for the words without the number, so a message with a wrong count, or any count at
        // the bound, fails too.
        EXPECT_EQ(countOf(listing, "more problems"), c.faults > 10 ? 1u : 0u) << c.label;
    }
}
