// The property dispatch table against an independent transcription, id by id: the kind, the
// grammar's name (own, shared or property function), the value-type arguments, option 4, the
// IE-hack rule and the vendor-prefix variants.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "css/db/StylePropertyDispatch.h"
#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "tests/css/db/DataFileReaders.h"

namespace {

std::string narrow(const wchar_t *text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out += static_cast<char>(*text);
    return out;
}

std::string hex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

std::string describeKeywords(const StyleValueTypeArgs &types)
{
    std::string keywords;
    for (const wchar_t *const *k = types.keywords; k != nullptr && **k != 0; ++k)
        keywords += (keywords.empty() ? "" : "|") + narrow(*k);
    return keywords.empty() ? std::string("-") : keywords;
}

std::string describeTypes(const StyleValueTypeArgs &types)
{
    return "types keywords=" + describeKeywords(types) + " mask=" + hex(types.mask) + " options=" + hex(types.options);
}

std::string nameOf(uint32_t id)
{
    const auto names = stylePropertyNamesById();
    return id < names.size() ? narrow(names[id]) : std::string();
}

std::vector<std::string> describe(uint32_t id, const StyleDispatchRecord &r)
{
    std::string line = std::to_string(id) + " ";
    switch (r.kind) {
    case StyleDispatchKind::unknown: line += "unknown"; break;
    case StyleDispatchKind::own:
        line += "own " + nameOf(r.callback);
        EXPECT_EQ(r.callback, id);
        break;
    case StyleDispatchKind::shared: line += "shared " + nameOf(r.callback); break;
    case StyleDispatchKind::color: line += "color"; break;
    case StyleDispatchKind::valueTypes: line += describeTypes(r.types); break;
    case StyleDispatchKind::keywords:
        line += "keywords " + describeKeywords(r.types);
        EXPECT_EQ(r.types.mask, 0u);
        EXPECT_EQ(r.types.options, 0u);
        break;
    case StyleDispatchKind::function: line += "function " + narrow(r.function); break;
    case StyleDispatchKind::noGrammar: line += "none"; break;
    case StyleDispatchKind::accept: line += "accept"; break;
    case StyleDispatchKind::mso: line += "mso"; break;
    case StyleDispatchKind::var: line += "var"; break;
    case StyleDispatchKind::tabStops: line += "tab-stops"; break;
    }
    if ((r.marks & StyleDispatchMark::noWideKeywords) != 0)
        line += " option4";
    if ((r.marks & StyleDispatchMark::hackAuto) != 0)
        line += " hack-auto";
    std::vector<std::string> lines{line};
    for (uint8_t i = 0; i < r.prefixedCount; ++i) {
        const StyleDispatchPrefixed &p = r.prefixed[i];
        const std::string kind =
            p.prefixKind == StyleDispatchRecord::kAnyOtherPrefix ? "other" : std::to_string(p.prefixKind);
        lines.push_back(std::to_string(id) + " prefix=" + kind + " " + describeTypes(p.types));
    }
    return lines;
}

// The record lines of every id, prefix lines after their id's line.
std::vector<std::string> presentLines()
{
    const auto records = styleDispatchRecords();
    std::vector<std::string> present;
    for (uint32_t id = 1; id < records.size(); ++id)
        for (const std::string &line : describe(id, records[id]))
            present.push_back(line);
    return present;
}

std::vector<std::string> transcription()
{
    std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/property-dispatch.expect");
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            expected.push_back(line);
    return expected;
}

// The last id the transcription records; ids after it were added later.
uint32_t lastTranscribedId()
{
    const auto expected = transcription();
    return expected.empty() ? 0 : static_cast<uint32_t>(std::stoul(expected.back()));
}

}  // namespace

// The transcription records the ids that exist: the records of its ids are the ones it holds, line
// for line.
TEST(StylePropertyDispatch, EveryIdHasTheRecordTheTranscriptionHolds)
{
    const std::vector<std::string> expected = transcription();
    ASSERT_FALSE(expected.empty());
    const auto records = styleDispatchRecords();
    ASSERT_EQ(records.size(), kLastStylePropertyId + 1);
    EXPECT_EQ(records[0].kind, StyleDispatchKind::unknown);
    std::vector<std::string> present;
    for (uint32_t id = 1; id <= lastTranscribedId() && id < records.size(); ++id)
        for (const std::string &line : describe(id, records[id]))
            present.push_back(line);
    ASSERT_EQ(present.size(), expected.size());
    for (size_t i = 0; i < present.size(); ++i)
        EXPECT_EQ(present[i], expected[i]);
}

// Every line of the dispatch file, read apart from the generator (a keywords line with the
// keywords of its property's grammar), is the record of its id.
TEST(StylePropertyDispatch, EveryLineOfTheDispatchFileIsTheRecordOfItsId)
{
    const std::vector<std::string> fromFile = cssdbtest::readDispatchDescriptions();
    const std::vector<std::string> present = presentLines();
    ASSERT_EQ(present.size(), fromFile.size());
    for (size_t i = 0; i < present.size(); ++i)
        EXPECT_EQ(present[i], fromFile[i]);
}

// The counts of the transcribed ids.
TEST(StylePropertyDispatch, TheKindsHaveTheCountsOfTheirLists)
{
    size_t unknown = 0, accept = 0, valueTypes = 0, keywords = 0, color = 0, noGrammar = 0, option4 = 0;
    for (const StyleDispatchRecord &r : styleDispatchRecords().subspan(1, lastTranscribedId())) {
        unknown += r.kind == StyleDispatchKind::unknown;
        accept += r.kind == StyleDispatchKind::accept;
        valueTypes += r.kind == StyleDispatchKind::valueTypes;
        keywords += r.kind == StyleDispatchKind::keywords;
        color += r.kind == StyleDispatchKind::color;
        noGrammar += r.kind == StyleDispatchKind::noGrammar || r.kind == StyleDispatchKind::mso ||
                     r.kind == StyleDispatchKind::var || r.kind == StyleDispatchKind::tabStops;
        option4 += (r.marks & StyleDispatchMark::noWideKeywords) != 0;
    }
    EXPECT_EQ(unknown, 41u);
    EXPECT_EQ(accept, 5u);
    EXPECT_EQ(color, 20u);
    // Of 161 entries; binding's and user-select's are prefix variants, and y, row-gap, grid-row-gap
    // and mask-box-image-source share the grammar of another entry.
    EXPECT_EQ(valueTypes, 161u);
    EXPECT_EQ(keywords, 54u);   // 53 entries and mask-type, which shares mask-source-type's
    EXPECT_EQ(noGrammar, 42u);  // the 41 listed and binding, whose other forms are not checked
    EXPECT_EQ(option4, 0u);     // every property takes the CSS-wide keywords
}

TEST(StylePropertyDispatch, APrefixPicksItsOwnVariantThenTheAnyPrefixOne)
{
    const StyleDispatchRecord &userSelect = styleDispatchRecord(768);
    EXPECT_EQ(userSelect.typesForPrefix(0), nullptr);
    ASSERT_NE(userSelect.typesForPrefix(4), nullptr);
    EXPECT_EQ(narrow(userSelect.typesForPrefix(4)->keywords[5]), "-moz-none");
    EXPECT_EQ(narrow(userSelect.typesForPrefix(5)->keywords[2]), "element");
    EXPECT_EQ(userSelect.typesForPrefix(8), userSelect.typesForPrefix(7));
    EXPECT_EQ(narrow(userSelect.typesForPrefix(8)->keywords[4]), "element");
    const StyleDispatchRecord &binding = styleDispatchRecord(51);
    EXPECT_NE(binding.typesForPrefix(4), nullptr);
    EXPECT_EQ(binding.typesForPrefix(8), nullptr);
    // line-break's variant is WebKit's alone.
    const StyleDispatchRecord &lineBreak = styleDispatchRecord(383);
    ASSERT_NE(lineBreak.typesForPrefix(8), nullptr);
    EXPECT_EQ(narrow(lineBreak.typesForPrefix(8)->keywords[5]), "after-white-space");
    EXPECT_EQ(lineBreak.typesForPrefix(4), nullptr);
    EXPECT_EQ(lineBreak.typesForPrefix(6), nullptr);
    EXPECT_EQ(styleDispatchRecord(0).kind, StyleDispatchKind::unknown);
    EXPECT_EQ(styleDispatchRecord(kLastStylePropertyId + 1).kind, StyleDispatchKind::unknown);
}
