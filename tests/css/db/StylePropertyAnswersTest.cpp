// The shared answers the engine interface gives, and databases used from several threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "css/db/StylePropertyAnswers.h"
#include "css/db/StylePropertyStore.h"
#include "tests/css/db/DataFileReaders.h"

TEST(StylePropertyAnswers, TheAnswersComeFromTheFirstRecordOfTheAskedSort)
{
    EXPECT_STREQ(styleNameLabel(L"font-smooth"),
                 L"\"auto | never | always | <absolute-size> | <length>\" [AVOID] [OBSOLETE]");
    EXPECT_EQ(styleNameLabel(L"calc"), nullptr);
    EXPECT_EQ(styleNameLabel(nullptr), nullptr);
    EXPECT_STREQ(styleFunctionSyntax(L"dir"), L":dir( ltr | rtl )");
    EXPECT_EQ(styleFunctionSyntax(L"color-scheme"), nullptr);
    EXPECT_STREQ(stylePropertyDescription(L"ascent-override"),
                 L"This @font-face descriptor defines the ascent metric of the font.");
    // A note alone is no description.
    EXPECT_EQ(stylePropertyDescription(L"background-color"), nullptr);
    EXPECT_EQ(styleFunctionDescription(L"-moz-linear-gradient"), nullptr);
    EXPECT_STREQ(styleFunctionDescription(L"has"),
                 L"Selects an element if any of the selectors passed as parameters (relative to the :scope of the "
                 L"given element) match at least one element.");
    EXPECT_STREQ(stylePropertySummary(L"scrollbar-face-color"), L"a color");
    EXPECT_STREQ(styleFunctionSummary(L"matrix"), L"matrix( <number>#{6} )");
    EXPECT_EQ(stylePropertySummary(L"no-such-name"), nullptr);
    EXPECT_TRUE(isStyleFunctionName(L"Font-Tech"));
    EXPECT_FALSE(isStyleFunctionName(L"background"));
    EXPECT_FALSE(isStyleFunctionName(nullptr));
}

TEST(StylePropertyAnswers, DatabasesAndTheSharedAnswersServeSeveralThreadsAtOnce)
{
    const std::wstring label = styleNameLabel(L"box-ordinal-group");
    const size_t rows = cssdbtest::readTableRows().size();
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, rows, &wrong, &label] {
            for (int round = 0; round < 20; ++round) {
                StylePropertyStore store;
                if (!store.isFunctionName(L"calc") || store.getCount() != rows)
                    ++wrong[t];
                if (std::wstring(store.getLabel(L"box-ordinal-group")) != label)
                    ++wrong[t];
                if (styleNameLabel(L"box-ordinal-group") == nullptr || !isStyleFunctionName(L"rotate"))
                    ++wrong[t];
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    EXPECT_EQ(label, L"<integer> [OBSOLETE]");
}

TEST(StylePropertyAnswers, ADescriptorNameGivesTheContextOfItsFirstAtRule)
{
    EXPECT_EQ(styleDescriptorContext(L"unicode-range"), 19);  // @font-face
    EXPECT_EQ(styleDescriptorContext(L"Font-Display"), 19);
    EXPECT_EQ(styleDescriptorContext(L"syntax"), 48);  // @property
    EXPECT_EQ(styleDescriptorContext(L"color"), 0);    // a property only
    EXPECT_EQ(styleDescriptorContext(L"calc"), 0);     // a function
    EXPECT_EQ(styleDescriptorContext(L"no-such-name"), 0);
    EXPECT_EQ(styleDescriptorContext(nullptr), 0);
}
