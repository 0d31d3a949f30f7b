// Finding a declaration's record, with the retries without the vendor prefix and in any kind.
#include <gtest/gtest.h>

#include <string>

#include "css/values/StyleDeclarationLookup.h"

namespace {

namespace K = StyleRecordKind;

}  // namespace

TEST(StyleDeclarationLookup, ADeclarationIsRetriedWithoutItsPrefixAndInAnyKind)
{
    struct Case {
        StyleDeclarationKey key;
        const wchar_t *foundName;  // null: nothing found
        uint8_t foundKind;
        bool foundFunction;
    };
    const Case cases[] = {
        {{L"color", L"", K::styleRule, false}, L"color", K::styleRule, false},
        {{L"-webkit-animation", L"animation", K::styleRule, false}, L"animation", K::styleRule, false},
        // A prefixed name of its own is found as itself.
        {{L"-webkit-background-clip", L"background-clip", K::styleRule, false},
         L"-webkit-background-clip",
         K::styleRule,
         false},
        {{L"-webkit-nothing", L"nothing", K::styleRule, false}, nullptr, 0, false},
        // In @font-face: the descriptor first, then any kind.
        {{L"font-family", L"", K::fontFace, false}, L"font-family", K::fontFace, false},
        {{L"color", L"", K::fontFace, false}, L"color", K::styleRule, false},
        {{L"width", L"", K::page, false}, L"width", K::viewport, false},
        // In a style rule there is no retry in another kind.
        {{L"src", L"", K::styleRule, false}, nullptr, 0, false},
        {{L"color", L"", K::media, false}, L"color", K::styleRule, false},
        // The arguments of a function find the function record.
        {{L"rotate", L"", K::styleRule, true}, L"rotate", K::styleRule, true},
        {{L"font-tech", L"", K::supports, true}, L"font-tech", K::supports, true},
        {{L"font-tech", L"", K::fontFace, true}, L"font-tech", K::supports, true},
        {{L"-webkit-linear-gradient", L"linear-gradient", K::styleRule, true},
         L"-webkit-linear-gradient",
         K::styleRule,
         true},
        {{L"-webkit-calc", L"calc", K::styleRule, true}, L"calc", K::styleRule, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key.name.begin(), c.key.name.end()) + " in " + std::to_string(c.key.contextId));
        StylePropertyStore store;
        const StylePropertyClass *record = findStyleRecordForDeclaration(store, c.key);
        if (c.foundName == nullptr) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->getName(), c.foundName);
        EXPECT_EQ(record->getKind(), c.foundKind);
        EXPECT_EQ(record->isFunction(), c.foundFunction);
    }
    StylePropertyStore store;
    EXPECT_EQ(store.find(L"-webkit-animation", K::styleRule, 0), nullptr);
}
