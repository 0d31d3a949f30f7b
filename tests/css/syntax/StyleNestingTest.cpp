// The CSS side's depth counters: blocks nest up to 256 deep and values up to 64; the first level
// past a limit is reported once, and the counters come back down as levels end.
#include <gtest/gtest.h>

#include <vector>

#include "css/syntax/StyleNesting.h"

namespace {

class RecordingReporter : public StyleReporter {
public:
    void nestedTooDeep(Nesting kind, size_t begin, size_t end) override { reports.push_back({kind, begin, end}); }
    struct Report {
        Nesting kind;
        size_t begin;
        size_t end;
    };
    std::vector<Report> reports;
};

// Descends `levels` levels of the kind the way a recursive parser does; answers how many were
// allowed.
int descend(StyleNesting &nesting, StyleReporter::Nesting kind, int levels, int at = 0)
{
    if (at == levels)
        return 0;
    StyleNesting::Level level(nesting, kind, static_cast<size_t>(at), static_cast<size_t>(at) + 1);
    if (!level)
        return 0;
    return 1 + descend(nesting, kind, levels, at + 1);
}

}  // namespace

TEST(StyleNesting, EachKindStopsAtItsOwnLimitWithOneReport)
{
    using N = StyleReporter::Nesting;
    struct Case {
        N kind;
        int levels;
        int allowed;
        size_t reports;
    };
    const Case cases[] = {
        {N::blocks, 256, 256, 0}, {N::blocks, 257, 256, 1}, {N::blocks, 100000, 256, 1},
        {N::values, 64, 64, 0},   {N::values, 65, 64, 1},   {N::values, 100000, 64, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.levels);
        RecordingReporter reporter;
        StyleNesting nesting(reporter);
        EXPECT_EQ(descend(nesting, c.kind, c.levels), c.allowed);
        ASSERT_EQ(reporter.reports.size(), c.reports);
        if (c.reports == 1) {
            EXPECT_EQ(reporter.reports[0].kind, c.kind);
            EXPECT_EQ(reporter.reports[0].begin, static_cast<size_t>(c.allowed));  // the first level too deep
        }
        EXPECT_EQ(nesting.depth(c.kind), 0);
    }
}

TEST(StyleNesting, TheKindsCountApartAndEachIsReportedOncePerText)
{
    using N = StyleReporter::Nesting;
    RecordingReporter reporter;
    StyleNesting nesting(reporter);
    {
        StyleNesting::Level block(nesting, N::blocks, 0, 1);
        EXPECT_EQ(descend(nesting, N::values, 64), 64);  // values inside a block have their own limit
        EXPECT_EQ(nesting.depth(N::blocks), 1);
    }
    EXPECT_EQ(descend(nesting, N::values, 70), 64);
    EXPECT_EQ(descend(nesting, N::values, 70), 64);
    EXPECT_EQ(descend(nesting, N::blocks, 300), 256);
    ASSERT_EQ(reporter.reports.size(), 2u);
    EXPECT_EQ(reporter.reports[0].kind, N::values);
    EXPECT_EQ(reporter.reports[1].kind, N::blocks);
}
