// A declaration's vendor-prefix kind, unprefixed name and property id, computed from its name.
#include <gtest/gtest.h>

#include <string>

#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"

namespace {

// Holds a parsed sheet and hands out declarations whose name is a whole source text. The factory
// is set in the constructor because declare() casts what addDeclaration() returns to StyleObject,
// which is only valid when StyleObject::make built it. The declarations refer to text and storage
// held here, so each test keeps its Sheet alive for as long as it uses the returned reference.
struct Sheet {
    ParsedStyleSheet sheet;
    Sheet() { sheet.makeDeclaration = StyleObject::make; }

    // A declaration named by the whole of `name`.
    StyleObject &declare(const wchar_t *name)
    {
        // The declaration stores a pointer to its source, so it must point at the text the sheet
        // holds, not at the temporary passed to addSource().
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
    // The id depends on the prefix as well as the rest of the name: border-radius-topleft is 134
    // after -moz- but 0 after -webkit-. Matching ignores case, while the unprefixed name keeps its
    // spelling, as in Overflow-X. An unlisted prefix and a custom property both give kind 10 with
    // no unprefixed name, and mso-, which has no leading hyphen, counts as no prefix.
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
        // declare() fills the name fields directly, so the id has to be computed here before the
        // getters are asked.
        EXPECT_EQ(declaration.updatePropertyId(), c.id);
        EXPECT_EQ(declaration.getPropertyId(), c.id);
        EXPECT_EQ(declaration.getVendorPrefixKind(), c.kind);
        if (c.unprefixed == nullptr) {
            EXPECT_EQ(declaration.getUnprefixedName(), nullptr);
        } else {
            // An assertion rather than an expectation, since the next line dereferences the
            // pointer.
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
    // The name is a range into the source, so both are replaced together; 19 is the length of the
    // new text. Nothing is renumbered until updatePropertyId() runs again, and that call must also
    // replace the kind and unprefixed name left from -webkit-transform.
    declaration.source = &s.sheet.addSource(StrStoreEx(L"-moz-outline-radius"));
    declaration.name = {0, 19};
    EXPECT_EQ(declaration.updatePropertyId(), 506u);
    EXPECT_EQ(declaration.getVendorPrefixKind(), 4);
    EXPECT_EQ(std::wstring(declaration.getUnprefixedName()->getString()), L"outline-radius");
}

TEST(StyleObject, ANameSetOnItsOwnIsCopiedWithItsPlacesAndNumbered)
{
    Sheet s;
    StyleObject &declaration = s.declare(L"color");
    StrStoreEx located{StrStore(L"x; -moz-border-radius-topleft: 1px")};
    located.setBaseLoc(LocStore(3, 7));
    // The range is start and end, with the end excluded: the name begins at index 3, after "x; ",
    // and its 26 characters end at 29. No updatePropertyId() call is needed after this setter.
    declaration.setPropertyName(located, 3, 29);
    EXPECT_EQ(declaration.getPropertyId(), 134u);
    EXPECT_EQ(declaration.getVendorPrefixKind(), 4);
    EXPECT_EQ(declaration.nameText(), L"-moz-border-radius-topleft");
    LocStore where;
    const CssString name = declaration.propertyName();
    name.getLocationOf(where, name.getString());
    EXPECT_EQ(where.getLine(), 3);
    EXPECT_EQ(where.getColumn(), 10);
    located.setText(L"overwritten", false);  // the name was copied
    EXPECT_EQ(declaration.nameText(), L"-moz-border-radius-topleft");

    // An escaped name is decoded when read; the value keeps its own text.
    declaration.setPropertyName(StrStoreEx(StrStore(L"col\\6f r")), 0, 8);
    EXPECT_EQ(declaration.getPropertyId(), 165u);
    declaration.setPropertyNameText(L"Fill");
    EXPECT_EQ(declaration.getPropertyId(), 245u);
    EXPECT_EQ(declaration.nameText(), L"Fill");
    // A null name clears the old one: the id drops from 245 to 0 and the text reads as empty, not
    // null.
    declaration.setPropertyNameText(nullptr);
    EXPECT_EQ(declaration.getPropertyId(), 0u);
    EXPECT_EQ(declaration.nameText(), L"");
    // Past the end of the text: up to its end.
    declaration.setPropertyName(StrStoreEx(StrStore(L"a: width")), 3, 99);
    EXPECT_EQ(declaration.getPropertyId(), 793u);
}

TEST(StyleObject, TheKindWordFollowsTheContext)
{
    struct Case {
        StyleDeclContext context;
        StyleDeclContext second;
        const wchar_t *word;
    };
    using C = StyleDeclContext;
    // The second context can change the word: media alone gives "property", but media with
    // function inside gives "descriptor".
    const Case cases[] = {
        {C::styleRule, C::none, L"property"},     {C::media, C::none, L"property"},
        {C::keyframes, C::none, L"property"},     {C::fontFace, C::none, L"descriptor"},
        {C::page, C::none, L"descriptor"},        {C::property, C::none, L"descriptor"},
        {C::media, C::function, L"descriptor"},   {C::swash, C::none, L"declaration"},
        {C::annotation, C::none, L"declaration"}, {C::viewport, C::none, L"property"},
    };
    for (const Case &c : cases) {
        Sheet s;
        StyleObject &declaration = s.declare(L"x");
        declaration.context = c.context;
        declaration.secondContext = c.second;
        EXPECT_STREQ(declaration.getNodeKindText(), c.word) << static_cast<int>(c.context);
    }
}

TEST(StyleObject, ReleasingTheCheckStateKeepsWhatLaterQuestionsReadAndRemakesTokensOnDemand)
{
    // One name has a vendor prefix, the other an escape and mixed case, so both the unprefixed
    // name and the decoded lower-case name are checked after the release.
    for (const wchar_t *name : {L"-webkit-box-shadow", L"Col\\6f R"}) {
        Sheet s;
        StyleObject &declaration = s.declare(name);
        const uint32_t id = declaration.updatePropertyId();
        // Copied before the release so that the comparison does not rely on the declaration's own
        // buffer.
        const std::wstring lower(declaration.getLowerPropertyName().getString());
        setValid(declaration);
        declaration.addIssuedMessage(7);
        declaration.releaseCheckState();
        EXPECT_EQ(declaration.getPropertyId(), id);
        EXPECT_TRUE(isValid(declaration));
        EXPECT_TRUE(declaration.hasIssuedMessage(7));
        EXPECT_EQ(std::wstring(declaration.getLowerPropertyName().getString()), lower);
        EXPECT_EQ(declaration.getUnprefixedName() != nullptr, std::wstring(name).starts_with(L"-webkit-"));
        // A second release in a row must be harmless, and it drops whatever the questions above
        // may have remade, so tokenCount() starts from the released state.
        declaration.releaseCheckState();
        EXPECT_EQ(declaration.tokenCount(), 0u);  // the record's value is empty
    }
}
