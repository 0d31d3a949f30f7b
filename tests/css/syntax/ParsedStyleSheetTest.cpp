// The parsed sheet's storage: rule lists that hold their first entry in place, and records made
// in blocks that stay where they were made and are destroyed with the sheet.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "css/syntax/ParsedStyleSheet.h"

namespace {

// Checks that a rule's child list, the sheet's records and their packed fields keep what was put
// into them while the storage grows. CountedDeclaration is made through countedMaker, and its
// constructor and destructor move one static counter, so live tells how many such records exist at
// any moment. The sheet must be given the maker while it holds no declarations, which is before
// the first one or after clear(). The counter is shared by the whole process, so a test that uses
// it has to bring it back to 0.
struct CountedDeclaration : StyleDeclaration {
    static inline int live = 0;
    CountedDeclaration() { ++live; }
    ~CountedDeclaration() override { --live; }
    // Makes the record larger than its base. Had the sheet reserved only the base's size, a
    // neighbouring record would overwrite these numbers, and the later check of payload[2] against
    // 3 would notice.
    long payload[3] = {1, 2, 3};
};

// Size and constructor must describe the same type: the lambda builds in the room it is handed and
// allocates nothing itself.
const StyleDeclarationMaker countedMaker{
    sizeof(CountedDeclaration), [](void *room) -> StyleDeclaration * { return new (room) CountedDeclaration(); }};

}  // namespace

TEST(ParsedStyleSheet, ARulesListsKeepEveryEntryInOrderInPlaceAndPastIt)
{
    StyleRule rules[70];
    // 0 is the empty list, 1 fills the place inside the list, 2 is the first to outgrow it, and 65
    // lies one past a power of two.
    for (size_t count : {0u, 1u, 2u, 3u, 65u}) {
        StyleRule owner;
        for (size_t k = 0; k < count; ++k)
            owner.addChildRule(&rules[k]);
        ASSERT_EQ(owner.childRules().size(), count);
        EXPECT_EQ(owner.childRules().empty(), count == 0);
        // Copied through begin() and end(), so iteration is checked apart from the indexing below.
        std::vector<StyleRule *> seen(owner.childRules().begin(), owner.childRules().end());
        ASSERT_EQ(seen.size(), count);
        for (size_t k = 0; k < count; ++k) {
            EXPECT_EQ(owner.childRules()[k], &rules[k]) << count;
            EXPECT_EQ(seen[k], &rules[k]) << count;
            EXPECT_EQ(rules[k].parentRule(), &owner);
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
            // Each record carries its own index, so two records sharing memory would show up as a
            // wrong flag in the second loop.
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
        // The 200 counted records still exist, so a maker of another size is refused, and the
        // count must stay 200 after the throw.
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
        // These two are left uncleared on purpose: the closing brace destroys the sheet, and live
        // has to fall from 2 to 0 by that alone.
        EXPECT_EQ(CountedDeclaration::live, 2);
    }
    EXPECT_EQ(CountedDeclaration::live, 0);
}

// The records pack a 32-bit field into the spare bytes after each list's count: every field
// keeps its extreme value while the lists grow past their place and over several doublings,
// and the lists keep their entries when the fields are written afterwards.
TEST(ParsedStyleSheet, PackedRecordFieldsRoundTripAtTheirExtremesBesideGrowingLists)
{
    constexpr uint32_t largest = UINT32_MAX;
    StyleDeclaration declarations[70];
    StyleRule parent;
    for (size_t count : {1u, 2u, 3u, 5u, 65u}) {
        ParsedStyleSheet sheet;
        StyleRule &rule = *sheet.addRule();
        rule.selector = StyleSpan{largest - 1, largest};
        rule.flags = largest;
        rule.marks = UINT16_MAX;
        rule.setContext(StyleDeclContext::scope);
        for (size_t k = 0; k < count; ++k) {
            rule.declarations.push_back(&declarations[k]);
            // Offsets differ by selector, so a mixed-up entry is seen: for k = 2 the offset is
            // largest - 2.
            StyleSelector &selector = *sheet.addSelector(rule, largest - k, largest);
            StyleSelectorSimple &part = *sheet.addCompound(selector);
            part.sourceOffset = largest;
            part.compoundLength = largest;
            part.flags = largest;
            // Part k gets k + 1 class names, so within one sheet the class lists have different
            // lengths, up to 65.
            for (size_t c = 0; c <= k; ++c)
                part.addClassName(CssString(L"x"), largest - c);
            part.countPseudoElement();
            EXPECT_EQ(part.sourceOffset, largest);
            EXPECT_EQ(part.compoundLength, largest);
            EXPECT_EQ(part.flags, largest);
            ASSERT_EQ(part.getClassCount(), k + 1);
            // Written after the class list has grown: a write that spilled into the count beside
            // it would change getClassCount(), which is read again at the end.
            part.flags = 0;
            part.sourceOffset = 0;
            EXPECT_EQ(part.acceptedPseudoElements(), 1u);
            EXPECT_EQ(part.getOwner(), &selector);
        }
        EXPECT_EQ(rule.flags, largest);
        EXPECT_EQ(rule.marks, UINT16_MAX);
        EXPECT_EQ(rule.getContext(), StyleDeclContext::scope);
        EXPECT_EQ(rule.selector.begin, largest - 1);
        EXPECT_EQ(rule.selector.end, largest);
        EXPECT_EQ(rule.parentRule(), nullptr);
        // The parent is set only after the lists have grown, and must leave their counts and
        // entries alone.
        rule.setParentRule(&parent);
        rule.flags = 0;
        rule.marks = 0;
        ASSERT_EQ(rule.declarationCount(), count);
        ASSERT_EQ(rule.selectorCount(), count);
        for (size_t k = 0; k < count; ++k) {
            EXPECT_EQ(rule.declarations[k], &declarations[k]);
            const StyleSelector *selector = rule.selectorAt(k);
            EXPECT_EQ(selector->sourceOffset, largest - k);
            EXPECT_EQ(selector->textLength, largest);
            ASSERT_EQ(selector->partCount(), 1u);
            const StyleSelectorSimple *part = selector->partAt(0);
            ASSERT_EQ(part->getClassCount(), k + 1);
            EXPECT_EQ(part->compoundLength, largest);
            EXPECT_EQ(part->getRule(), &rule);
        }
        EXPECT_EQ(rule.parentRule(), &parent);
        rule.setParentRule(nullptr);
        EXPECT_EQ(rule.parentRule(), nullptr);
    }
}
