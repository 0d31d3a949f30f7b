#pragma once
// One item of the document outline as the engine hands it to StructureStore::addItem: a start
// tag, an end tag, a character reference or a piece of text. The caller owns the record.
#include <cstdint>

class StrStoreEx;
class ZrNodeClass;

class StructureItem {
public:
    enum Kind : int32_t {
        kindStartTag = 0,
        kindCharacterReference = 3,
        kindEndTag = 4,
        kindCharacterData = 5,
        kindDeclaration = 6,
        kindRawText = 7,
        kindCdata = 8,
        kindImpliedStartTag = 9,
    };
    enum : uint32_t { textPlaceholder = 0x1 };
    enum : uint32_t { tagImplied = 0x1, tagEndInSource = 0x2 };

    void setOption(int64_t index, int8_t value)
    {
        optionIndex = index;
        optionValue = value;
    }
    void setImplied() { tagFlags |= tagImplied; }
    void setEndTagInSource() { tagFlags |= tagEndInSource; }
    bool isImplied() const { return (tagFlags & tagImplied) != 0; }

    ZrNodeClass *result = nullptr;  // the node the item created or closed
    StrStoreEx *text = nullptr;     // tag name, or the token text; may be null for a placeholder
    int64_t optionIndex = -1;
    int32_t kind = kindStartTag;
    int32_t optionValue = 0;
    uint32_t flags2 = 0;  // copied to the element's second flag word
    uint32_t textFlags = 0;
    uint32_t tagFlags = 0;
};
