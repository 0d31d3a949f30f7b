// The srcset splitting and descriptor checks of program 98, on located values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/programs/ResponsiveImagePrograms.h"
#include "core/LocStore.h"
#include "core/StrStoreEx.h"
#include "core/Utf8.h"

namespace {

// What one run of the parser gave. The entries of problems and texts with the same index belong to
// the same problem, while urls follows the order in which the parser handed the URLs over.
struct Parsed {
    std::vector<std::string> urls;
    std::vector<std::string> problems;  // "id@column" (column 0: the attribute)
    std::vector<std::string> texts;
};

Parsed parse(const std::wstring &value, bool hasSizes = false, const wchar_t *sizesName = L"sizes")
{
    StrStoreEx text(StrStore(value.c_str()));
    // Without a base place the problems would carry no line, and each would be written as column
    // 0.
    text.setBaseLoc(LocStore(1, 1));
    checks::SrcsetOptions options;
    options.hasSizes = hasSizes;
    options.sizesName = StrStore(sizesName);
    Parsed out;
    for (const checks::SrcsetProblem &p : checks::parseSrcset(
             text, options, [&](const StrStoreEx &url) { out.urls.push_back(toUtf8StdString(url.getString())); })) {
        // A problem that concerns the attribute as a whole has no line of its own. It gets column
        // 0, which no real place can have.
        out.problems.push_back(std::to_string(p.id) + "@" +
                               std::to_string(p.where.getLine() > 0 ? p.where.getColumn() : 0));
        out.texts.push_back(toUtf8StdString(p.text.getString()));
    }
    return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(Srcset, CandidatesAndDescriptorErrorsAsSpecified)
{
    struct Case {
        std::wstring value;
        bool hasSizes;
        Strings urls;
        Strings problems;
    };
    // In "a.jpg 1x, b.jpg 1x" the second descriptor starts at column 17. A candidate without a
    // descriptor counts as 1x, so in "a.jpg, b.jpg 1x" the written 1x at column 14 is the repeat.
    // Values are compared as numbers: 1.0x equals 1x and 0100w equals 100w. An empty candidate is
    // reported at the comma that ends it, column 11 in "a.jpg 1x, , b.jpg 2x".
    const Case cases[] = {
        {L"a.jpg 1x, b.jpg 2x", false, {"a.jpg", "b.jpg"}, {}},
        {L"a.jpg 1x, b.jpg 1x", false, {"a.jpg", "b.jpg"}, {"2014011300@17"}},
        {L"a.jpg, b.jpg 1x", false, {"a.jpg", "b.jpg"}, {"2014011300@14"}},
        {L"a.jpg 1x, b.jpg", false, {"a.jpg", "b.jpg"}, {"2014073000@11"}},
        {L"a.jpg 1.0x, b.jpg 1x", false, {"a.jpg", "b.jpg"}, {"2014011300@19"}},
        {L"a.jpg 100w 2x", false, {"a.jpg"}, {"2014011301@1", "2019052800@0"}},
        {L"a.jpg 100w", false, {"a.jpg"}, {"2019052800@0"}},
        {L"a.jpg 100w, b.jpg 200w", true, {"a.jpg", "b.jpg"}, {}},
        {L"a.jpg 100w, b.jpg 0100w", true, {"a.jpg", "b.jpg"}, {"2014011300@19"}},
        {L"a.jpg 0w", true, {"a.jpg"}, {"2014011300@7"}},
        {L"a.jpg 2x", true, {"a.jpg"}, {"2014073001@1"}},
        {L"a.jpg,b.jpg 2x", false, {"a.jpg,b.jpg"}, {}},
        {L"  \t ", false, {}, {"2016052404@0"}},
        {L"", false, {}, {"2016052404@0"}},
        {L"a.jpg 1x, , b.jpg 2x", false, {"a.jpg", "b.jpg"}, {"2014011300@11"}},
        {L"a.jpg big", false, {"a.jpg"}, {"2014011300@7"}},
        {L"a.jpg -1x", false, {"a.jpg"}, {"2014011300@7"}},
        // A comma may stand inside a URL, but not at either end of one.
        {L"a.jpg,", false, {"a.jpg,"}, {"2014011300@6"}},
        {L",", false, {","}, {"2014011300@1"}},
        {L"  ,a.jpg 2x", false, {",a.jpg"}, {"2014011300@3"}},
    };
    for (const Case &c : cases) {
        const Parsed p = parse(c.value, c.hasSizes);
        EXPECT_EQ(p.urls, c.urls) << toUtf8StdString(c.value.c_str());
        EXPECT_EQ(p.problems, c.problems) << toUtf8StdString(c.value.c_str());
    }
}

TEST(Srcset, TextsCarryTheirDetailsAndTheExplanation)
{
    Parsed p = parse(L"a.jpg 1x, b.jpg");
    ASSERT_EQ(p.texts.size(), 1u);
    // Position 0 means the text must begin with these sentences; the general explanation checked
    // next may stand anywhere in it.
    EXPECT_EQ(
        p.texts[0].find("This image candidate string is invalid. This image candidate string has no descriptors so "
                        "it is equivalent to having a 1x descriptor"),
        0u)
        << p.texts[0];
    EXPECT_NE(p.texts[0].find("Image descriptors may be one of the following: a positive integer followed by a "
                              "lowercase 'w' (for width)"),
              std::string::npos);
    p = parse(L"a.jpg 100w, b.jpg 100w", true);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_NE(p.texts[0].find("The width descriptor \"100w\" contains a value that has already been used"),
              std::string::npos)
        << p.texts[0];
    // With "imagesizes" the same two mistakes get ids of their own, 2019053001 instead of
    // 2014073001 and 2019053000 instead of 2019052800, and the texts name that attribute.
    p = parse(L"a.jpg 2x", true, L"imagesizes");
    ASSERT_EQ(p.problems, Strings{"2019053001@1"});
    EXPECT_EQ(p.texts[0], "This image candidate string requires a width descriptor (w) because the \"imagesizes\" "
                          "attribute has been used.");
    p = parse(L"a.jpg 10w", false, L"imagesizes");
    ASSERT_EQ(p.problems, Strings{"2019053000@0"});
    EXPECT_EQ(p.texts[0], "Because \"srcset\" uses width descriptors (w), the \"imagesizes\" attribute must also be "
                          "present or the \"srcset\" attribute will be ignored.");
}

// The size is the point here: comparing each descriptor with all earlier ones would take about
// five billion steps.
TEST(Srcset, ManyCandidatesStayLinear)
{
    std::wstring value;
    for (int i = 0; i < 100000; i++)
        value += L"i" + std::to_wstring(i) + L".png " + std::to_wstring(i + 1) + L"w, ";
    // The loop uses the widths 1 to 100,000 once each, so this 1w repeats the very first one and
    // is the single problem. Its two characters end the value, which puts its start at column size
    // minus 1.
    value += L"last.png 1w";
    const Parsed p = parse(value, true);
    EXPECT_EQ(p.urls.size(), 100001u);
    EXPECT_EQ(p.problems, Strings{"2014011300@" + std::to_string(value.size() - 1)});
}

// The text gets no base place here. The URLs and problems must still be found: the repeated 1x,
// the empty candidate, and c.jpg without a descriptor.
TEST(Srcset, AValueWithoutPlacesIsCheckedWithoutThem)
{
    const StrStoreEx text(StrStore(L"a.jpg 1x, b.jpg 1x, , c.jpg"));
    std::vector<std::string> urls;
    const std::vector<checks::SrcsetProblem> problems =
        checks::parseSrcset(text, checks::SrcsetOptions(),
                            [&](const StrStoreEx &url) { urls.push_back(toUtf8StdString(url.getString())); });
    EXPECT_EQ(urls, (Strings{"a.jpg", "b.jpg", "c.jpg"}));
    ASSERT_EQ(problems.size(), 3u);
    // A line of zero or less is how a problem says that it has no place.
    for (const checks::SrcsetProblem &p : problems)
        EXPECT_LE(p.where.getLine(), 0) << p.id;
}
