// The parsed sheet's storage: rule lists that hold their first entry in place, and records made
// in blocks that stay where they were made and are destroyed with the sheet.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "css/syntax/ParsedStyleSheet.h"

namespace {

struct CountedDeclaration : StyleDeclaration {
    static inline int live = 0;
    CountedDeclaration() { ++live; }
    ~CountedDeclaration() override { --live; }
    long payload[3] = {1, 2, 3};
};

const StyleDeclarationMaker countedMaker{sizeof(CountedDeclaration),
                                         [](void *room) -> StyleDeclaration * { return new (room) CountedDeclaration(); }};

}  // namespace

TEST(ParsedStyleSheet, ARulesListsKeepEveryEntryInOrderInPlaceAndPastIt)
{
    StyleRule rules[70];
    for (size_t count : {0u, 1u, 2u, 3u, 65u}) {
        StyleRule owner;
        for (size_t k = 0; k < count; ++k)
            owner.addChildRule(&rules[k]);
        ASSERT_EQ(owner.childRules().size(), count);
        EXPECT_EQ(owner.childRules().empty(), count == 0);
        std::vector<StyleRule *> seen(owner.childRules().begin(), owner.childRules().end());
        ASSERT_EQ(seen.size(), count);
        for (size_t k = 0; k < count; ++k) {
            EXPECT_EQ(owner.childRules()[k], &rules[k]) << count;
            EXPECT_EQ(seen[k], &rules[k]) << count;
            EXPECT_EQ(rules[k].parentrule, &owner);
        }
    }
}

TEST(ParsedStyleSheet, RecordsStayWhereTheyWereMadeAndGoWithTheSheet)
{
    {
        ParsedStyleSheet sheet;
        sheet.makeDeclaration = countedMaker;
        std::vector<StyleDeclaration *> made;
        std::vector<StyleRule *> rules;
        for (int k = 0; k < 200; ++k) {  // several blocks
            made.push_back(sheet.addDeclaration());
            made.back()->flags = static_cast<uint32_t>(k);
            rules.push_back(sheet.addRule());
            rules.back()->flags = static_cast<uint32_t>(k);
        }
        EXPECT_EQ(CountedDeclaration::live, 200);
        ASSERT_EQ(sheet.declarationCount(), 200u);
        ASSERT_EQ(sheet.ruleCount(), 200u);
        for (size_t k = 0; k < 200; ++k) {
            EXPECT_EQ(sheet.declarationAt(k), made[k]);
            EXPECT_EQ(sheet.declarationAt(k)->flags, k);
            EXPECT_EQ(static_cast<CountedDeclaration *>(made[k])->payload[2], 3);
            EXPECT_EQ(sheet.ruleAt(k), rules[k]);
            EXPECT_EQ(sheet.ruleAt(k)->flags, k);
        }
        // Records of another size only after the sheet was cleared.
        sheet.makeDeclaration = StyleDeclarationMaker{};
        EXPECT_THROW(sheet.addDeclaration(), std::logic_error);
        EXPECT_EQ(sheet.declarationCount(), 200u);
        sheet.clear();
        EXPECT_EQ(CountedDeclaration::live, 0);
        EXPECT_EQ(sheet.declarationCount(), 0u);
        EXPECT_EQ(sheet.ruleCount(), 0u);
        EXPECT_NE(sheet.addDeclaration(), nullptr);
        sheet.clear();
        sheet.makeDeclaration = countedMaker;
        sheet.addDeclaration();
        sheet.addDeclaration();
        EXPECT_EQ(CountedDeclaration::live, 2);
    }
    EXPECT_EQ(CountedDeclaration::live, 0);
}
