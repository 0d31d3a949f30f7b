// The source line printed above each message: whole when it is of ordinary length, an excerpt
// around the message's column when it is long, with the marker under the same character.
#include "tests/engine/HtmlRunFixture.h"

namespace {

class SourceExcerptTest : public HtmlRunFixture {};

// The printed source line and the marker line below it, for the first message at that column.
struct Shown {
    std::wstring source;
    std::wstring marker;
};

Shown shownFor(const std::vector<std::wstring> &output, int64_t column)
{
    const std::wstring header = L":" + std::to_wstring(column) + L":";
    for (size_t i = 3; i < output.size(); i++)
        if (output[i].rfind(L"[QOR] ", 0) == 0 && output[i].size() >= header.size() &&
            output[i].compare(output[i].size() - header.size(), header.size(), header) == 0)
            return {output[i - 3], output[i - 2]};
    return {};
}

TEST_F(SourceExcerptTest, LongLinesAreShownAroundTheColumnWithTheMarkerAligned)
{
    struct Case {
        size_t before;  // characters before the stray '<'
        size_t after;
        bool excerpt;
    };
    for (const Case &c : {Case{20, 20, false}, Case{900, 50, false}, Case{5000, 5000, true}, Case{3, 5000, true},
                          Case{5000, 3, true}}) {
        SCOPED_TRACE(c.before);
        const std::string line = std::string(c.before, 'x') + "<<" + std::string(c.after, 'y');
        ResultClass *result = html(line + "\n");
        ASSERT_NE(result, nullptr);
        const std::vector<Seen> found = withText(result, "is not the start of a tag");
        ASSERT_FALSE(found.empty());
        const int64_t column = found[0].column;
        const Shown shown = shownFor(lines(result->outputText), column);
        ASSERT_EQ(shown.source.rfind(L"   1: ", 0), 0u) << narrow(shown.source.c_str());
        if (!c.excerpt) {
            EXPECT_EQ(shown.source, L"   1: " + std::wstring(line.begin(), line.end()));
        } else {
            EXPECT_LT(shown.source.size(), 400u);
            EXPECT_EQ(shown.source.find(L"...") == 6, c.before > 200);
            EXPECT_EQ(shown.source.size() - shown.source.rfind(L"...") == 3, c.after > 200);
        }
        // The marker's first bar stands under the character the message points at.
        const size_t bar = shown.marker.find(L'|');
        ASSERT_NE(bar, std::wstring::npos);
        EXPECT_EQ(shown.marker.find_first_not_of(L'-'), bar);
        ASSERT_LT(bar, shown.source.size());
        EXPECT_EQ(shown.source[bar], line[static_cast<size_t>(column - 1)]);
        EXPECT_EQ(shown.source[bar], L'<');
    }
}

TEST_F(SourceExcerptTest, AMessagePerCharacterOfALongLineKeepsTheReportLinear)
{
    maximumErrors(100000);
    ResultClass *result = html(std::string(20000, '<') + "\n");
    ASSERT_NE(result, nullptr);
    EXPECT_GT(findings(result).size(), 10000u);
    size_t characters = 0;
    for (const std::wstring &l : lines(result->outputText)) {
        EXPECT_LT(l.size(), 400u);
        characters += l.size();
    }
    // A few hundred characters per message, not the 20,000 of the whole line.
    EXPECT_LT(characters / findings(result).size(), 1000u);
}

}  // namespace
