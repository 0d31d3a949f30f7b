#pragma once
// The token being validated: its text with source places as the scanner cut it, its kind and
// marks, the configuration definitions the element rules picked for it, and the dissected tag.
// One per engine, reset for every token.
#include <cstdint>
#include <memory>

#include "core/IntStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStoreEx.h"
#include "engine/TagDis.h"

#include "config/TagStore.h"
class ZrNodeClass;

class TagClass {
public:
    enum Kind : int32_t { kindMarkup = 0, kindText = 1, kindCData = 2 };
    enum : int32_t {
        markQuoteClosed = 0x1,     // the scanner assumed a missing quotation mark
        markQuoteSkipped = 0x2,    // the scanner skipped an extra quotation mark
        markFromComment = 0x4,     // rewritten from an ignore comment into a tag
        markHasLang = 0x8,         // a "lang" or "xml:lang" attribute
        markImplied = 0x10,        // made by the engine, not written
        markCheck61 = 0x20,        // set and read by check program 61
        markUnknownCustom = 0x40,  // uses the unknown custom element definition
    };
    static constexpr uint8_t endTagRequirementUnknown = 255;

    TagClass();
    TagClass(const TagClass &) = delete;
    TagClass &operator=(const TagClass &) = delete;
    ~TagClass();

    // Before each token.
    void resetToken();
    // Before each run and before a made-up tag.
    void reset();
    // Back to the state of a new record, its buffers kept; the dissected tag's attribute entries
    // are freed, as they belong to the engine that made them.
    void renew();
    // After the tag name.
    void clearTagState()
    {
        tagFinished = 0;
        tagReplaced = 0;
    }
    void setHasLang() { marks |= markHasLang; }

    // ---- The token record's slots: 0 the kind, 1 the marks ----
    int32_t getSlotInt(int index) const { return index == 0 ? kind : index == 1 ? marks : 0; }
    bool testSlotBits(int index, int32_t mask) const { return (getSlotInt(index) & mask) != 0; }
    void setSlotBits(int index, int32_t mask)
    {
        if (index == 0)
            kind |= mask;
        else if (index == 1)
            marks |= mask;
    }
    bool hasLang() const { return (marks & markHasLang) != 0; }
    void setMark0x10() { marks |= 0x10; }
    void setMark0x40() { marks |= 0x40; }
    bool isMark0x40() const { return (marks & 0x40) != 0; }
    bool isLastEntry(uint64_t index) const { return index + 1 == tagDis.entryCount; }
    void clearDefinitionLists()
    {
        candidates.clear();
        secondary.clear();
    }
    // The '/' that ends the tag when there is one, else the tag name.
    LocStore messageLocation() const;
    bool isImplied() const { return (marks & markImplied) != 0; }
    bool isExplicit() const { return (marks & markImplied) == 0; }
    bool isFlag32() const { return (marks & markCheck61) != 0; }
    void setFlag32() { marks |= markCheck61; }
    // Program 61 looks at a tag's attributes once, however often the configuration calls it.
    bool isHtml5AttributeCheckDone() const { return isFlag32(); }
    void setHtml5AttributeCheckDone() { setFlag32(); }
    // Null for an index outside the list.
    TagStore *getDefinition(int64_t index) const
    {
        return index >= 0 && static_cast<uint64_t>(index) < candidates.getCount() ? candidates.get(index) : nullptr;
    }
    TagStore *getDefinitionUnchecked(int64_t index) const { return candidates.get(static_cast<uint64_t>(index)); }

    // ---- The candidate definitions ----
    uint64_t definitionCount() const { return candidates.getCount(); }
    bool hasDefinitions() const { return candidates.getCount() != 0; }
    int64_t findDefinition(const TagStore *definition) const { return candidates.indexOf(definition); }
    // False when the index is outside the list.
    bool setDefinitionAt(uint64_t index, TagStore *definition);
    // Nothing is stored when the old definition is not in the list.
    void replaceDefinition(const TagStore *oldDefinition, TagStore *newDefinition);

    PointerArrayManagerT<TagStore> candidates{false, 64};
    PointerArrayManagerT<TagStore> secondary{false, 64};
    IntStore ruleLists[3];
    PointerArrayManagerT<TagStore> accepted{false, 64};
    ZrNodeClass *matchingNode = nullptr;  // the open element an end tag closes; not owned
    ZrNodeClass *startTagNode = nullptr;  // the structure node of the current start tag
    StrStoreEx text{0, 2048};             // the token without its '<' and '>'
    int32_t kind = kindMarkup;
    int32_t marks = 0;
    const wchar_t *textPos = nullptr;  // first character after leading white space
    uint32_t kindAtDispatch = 0;
    // Per-tag working state of the element rules.
    uint8_t tagFinished = 0;
    uint8_t tagReplaced = 0;
    uint8_t ignoreAgreement = 0;
    uint8_t fourthFlag = 0;
    uint8_t endTagRequirement = endTagRequirementUnknown;
    uint8_t sixthFlag = 0;
    TagDis tagDis;

    // ---- What the element rules decided for the current start tag ----
    // candidates: the active definitions that apply; secondary: those of them whose name
    // matches in letter case; rejected: the active ones the placement rejected.
    PointerArrayManagerT<TagStore> rejected{false, 64};
    bool unknownElement = false;       // no definition applies
    bool placementReported = false;    // an unknown, misplaced or inactive message was issued
    bool skipAttributes = false;       // every definition lists "(ignore all)"
    bool anyAttribute = false;         // every definition lists "(ignore unknown)"
    bool value3Flag = false;           // attributes are normally used with the element
    bool attributesOnOutline = false;  // the outline node got the attributes
    // ruleLists: 0 present attributes whose definition has a message (value 2), 1 attributes
    // whose value was not accepted and whose definition has a message for it (value 3), 2 the
    // configuration messages being shown.
    void clearPlacementState()
    {
        rejected.clear();
        unknownElement = placementReported = skipAttributes = anyAttribute = value3Flag = false;
        attributesOnOutline = false;
    }
};

// Tag records kept between engines: each holds about 15 KB of buffers, and a run of a small page
// uses three (its own and two for implied tags), which every run would otherwise allocate and
// free again. Both may be called from any thread.
std::unique_ptr<TagClass> takeTagRecord();
// The record is renewed and kept, unless enough are kept or a long tag grew its buffers.
void keepTagRecord(std::unique_ptr<TagClass> record) noexcept;
