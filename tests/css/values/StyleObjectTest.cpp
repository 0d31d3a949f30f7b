// A declaration's vendor-prefix kind, unprefixed name and property id, computed from its name.
#include <gtest/gtest.h>

#include <string>

#include "css/values/StyleObject.h"

namespace {

struct Sheet {
    ParsedStyleSheet sheet;
    Sheet() { sheet.makeDeclaration = StyleObject::make; }

    // A declaration named by the whole of `name`.
    StyleObject &declare(const wchar_t *name)
    {
        const StrStoreEx &source = sheet.addSource(StrStoreEx(name));
        auto *declaration = static_cast<StyleObject *>(sheet.addDeclaration());
        declaration->source = &source;
        declaration->name = {0, static_cast<uint32_t>(source.length())};
        return *declaration;
    }
};

}  // namespace

TEST(StyleObject, ADeclarationTakesItsIdFromItsNameWithoutTheVendorPrefix)
{
    struct Case {
        const wchar_t *name;
        uint8_t kind;
        const wchar_t *unprefixed;  // null: none
        uint32_t id;
    };
    const Case cases[] = {
        {L"color", 0, nullptr, 165},
        {L"Z-Index", 0, nullptr, 805},
        {L"-moz-border-radius-topleft", 4, L"border-radius-topleft", 134},
        {L"-webkit-border-radius-topleft", 8, L"border-radius-topleft", 0},
        {L"-webkit-box-shadow", 8, L"box-shadow", 150},
        {L"-MS-Overflow-X", 5, L"Overflow-X", 518},
        {L"-foo-color", 10, nullptr, 0},
        {L"--main-color", 10, nullptr, 0},
        {L"mso-line-height-rule", 0, nullptr, 483},
        {L"col\\6f r", 0, nullptr, 165},  // the escapes are decoded first
        {L"", 0, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        Sheet s;
        StyleObject &declaration = s.declare(c.name);
        EXPECT_EQ(declaration.updatePropertyId(), c.id);
        EXPECT_EQ(declaration.getPropertyId(), c.id);
        EXPECT_EQ(declaration.getVendorPrefixKind(), c.kind);
        if (c.unprefixed == nullptr) {
            EXPECT_EQ(declaration.getUnprefixedName(), nullptr);
        } else {
            ASSERT_NE(declaration.getUnprefixedName(), nullptr);
            EXPECT_EQ(std::wstring(declaration.getUnprefixedName()->getString()), c.unprefixed);
        }
    }
}

TEST(StyleObject, ARenamedDeclarationGetsTheIdOfItsNewName)
{
    Sheet s;
    StyleObject &declaration = s.declare(L"-webkit-transform");
    EXPECT_EQ(declaration.updatePropertyId(), 746u);
    declaration.source = &s.sheet.addSource(StrStoreEx(L"-moz-outline-radius"));
    declaration.name = {0, 19};
    EXPECT_EQ(declaration.updatePropertyId(), 506u);
    EXPECT_EQ(declaration.getVendorPrefixKind(), 4);
    EXPECT_EQ(std::wstring(declaration.getUnprefixedName()->getString()), L"outline-radius");
}
