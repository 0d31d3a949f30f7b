#pragma once
// The record of one declaration as the value checks see it: what the parser filled in (name,
// value, flags, context, rule; css/syntax/ParsedStyleSheet.h) and, as the value grammars come,
// what they learn about the value.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/StrStore.h"
#include "css/syntax/ParsedStyleSheet.h"

class StyleObject : public StyleDeclaration {
public:
    StyleObject() = default;

    // The parsed sheet's maker of declaration records.
    static std::unique_ptr<StyleDeclaration> make() { return std::make_unique<StyleObject>(); }

    // Recomputes the vendor-prefix kind, the unprefixed name and the property id from the
    // property name (css/db/StylePropertyNames.h); returns the id. A name without a prefix
    // leaves an earlier unprefixed name in place.
    uint32_t updatePropertyId();
    // Names the declaration by the part [start, end) of a located text, copied with its places
    // (decoded when read), and recomputes the id.
    void setPropertyName(const StrStoreEx &text, size_t start, size_t end);
    // Names the declaration by a plain text without places and recomputes the id.
    void setPropertyNameText(const wchar_t *text);
    uint32_t getPropertyId() const { return propertyid; }
    uint8_t getVendorPrefixKind() const { return prefixkind; }
    // The name after a removed vendor prefix; null when none was removed.
    const StrStore *getUnprefixedName() const { return unprefixedname.get(); }

    // The value flags the declaration checks read and set (the parser's flags beside them are
    // those of ParsedStyleSheet.h).
    enum : uint32_t {
        valueMatched = 0x2,   // the value matched its grammar
        vendorValue = 0x1000, // the value is or contains a proprietary (vendor-prefixed) value
    };
    bool isValueValid() const { return (flags & valueMatched) != 0; }
    void setValueValid() { flags |= valueMatched; }
    bool isVendorValue() const { return (flags & vendorValue) != 0; }
    void setFlag0x1000() { flags |= vendorValue; }
    // The name was written with an old hack character in front ('*', '_' or '#').
    bool hasHackPrefix() const { return (flags & declNameHack) != 0; }
    // The context that decides the checks: the second context when set, else the block's.
    StyleDeclContext effectiveContext() const
    {
        return secondContext != StyleDeclContext::none ? secondContext : context;
    }
    // In an at-rule's block: a context other than none and a style rule.
    bool isInAtRule() const { return context != StyleDeclContext::none && context != StyleDeclContext::styleRule; }
    // The word that names the declaration in messages: "descriptor", "declaration" or "property".
    const wchar_t *getNodeKindText() const;

    // Problems the value grammars recorded: an engine error number with its detail text, in
    // the order they were recorded.
    void addValueNote(int32_t number, const wchar_t *text);
    size_t getValueNoteCount() const { return valuenotes.size(); }
    int32_t getValueNoteNumber(size_t i) const { return valuenotes[i].number; }
    const std::wstring &getValueNoteText(size_t i) const { return valuenotes[i].text; }

private:
    struct ValueNote {
        int32_t number;
        std::wstring text;
    };
    std::unique_ptr<StrStoreEx> ownedname;
    std::vector<ValueNote> valuenotes;
    std::unique_ptr<StrStore> unprefixedname;
    uint8_t prefixkind = 0;
    uint32_t propertyid = 0;
};
