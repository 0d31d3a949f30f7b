#pragma once
// One entry of a dissected tag: entry 0 holds the tag name, every other entry one attribute
// with its value as written, the value with its character references resolved, and the
// working state the attribute rules keep for it. Entries are reused from tag to tag.
#include <cstdint>
#include <memory>

#include "core/IntStore.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "engine/ValueLocation.h"

class ValEngine;

class TagDisAtt {
public:
    // Bits of flags that this record itself gives a meaning; the attribute rules own the others.
    enum : uint32_t {
        flagLiteralValue = 0x1,  // no character reference: the resolved value is the value
        flagSourceName = 0x800,  // the name was shortened; the written one is sourceName
    };
    // How the value (for entry 0: the name) was written.
    enum : int32_t { quoteNone = 0, quoteSingle = 1, quoteDouble = 2 };
    static constexpr int32_t defaultProblemNumber = 85;

    TagDisAtt(ValEngine *owner, uint64_t slot);
    TagDisAtt(const TagDisAtt &) = delete;
    TagDisAtt &operator=(const TagDisAtt &) = delete;
    ~TagDisAtt();

    void reset();

    // ---- Name ----
    // For an attribute entry the engine may shorten a framework-prefixed name; the written
    // form is then kept as the source name.
    void setName(const StrStoreEx &text);
    // As setName, but the text is exchanged for the old name: the tag parser's scratch item
    // is left holding a spent buffer that its next read clears.
    void takeName(StrStoreEx &text);
    void setNameText(const wchar_t *text);
    const StrStoreEx &name() const { return nameStr; }
    // The name as written: the kept copy when the name was shortened.
    const StrStoreEx &nameText() const { return writtenName(); }
    const StrStoreEx &nameLocEx() const { return writtenName(); }
    const StrStoreEx &writtenName() const;
    bool hasDecodedName() const { return (flags & flagSourceName) != 0; }
    // The place of the written name at the index (StrStoreEx::getLocation modes); cleared
    // when the name carries no places.
    void fillNameLocationEx(LocStore &out, int64_t at, int mode) const;
    void fillNameLocation(LocStore &out) const { fillNameLocationEx(out, 0, 1); }
    LocStore getNameLocation() const;
    // Called by the name normalisation only.
    void keepSourceName(const StrStoreEx &written);
    StrStoreEx &nameForEdit()
    {
        nameStamp = nextNameStamp();
        return nameStr;
    }
    // Changes whenever the name may have changed, and differs between entries: an index of
    // the names made earlier still holds while the stamps of its entries are those it saw.
    uint64_t nameEditStamp() const { return nameStamp; }

    // ---- Value ----
    // Stores the value with its places and resolves its character references (unless the
    // literal bit says there are none).
    void setValue(const StrStoreEx &text);
    // As setValue, but the text is exchanged for the old value, so that neither is copied (a
    // value may be as long as the page); text is left holding a spent buffer.
    void takeValue(StrStoreEx &text);
    void clearValue();
    const StrStoreEx &valueEx() const { return valueStr; }
    const StrStore &value() const { return valueStr; }
    const StrStore &resolvedValue() const { return resolvedIsValue ? valueStr : resolvedStr; }
    const StrStore &resolvedValueStr() const { return resolvedValue(); }
    // The value as written when it holds no reference, else the leniently resolved form.
    const StrStoreEx &valueText();
    void setMissingValue() { skipValueCheck = 1; }
    void setHasValue() { hasValue = 1; }
    // hasValue: 1 when the attribute was written with '=' and a value.
    uint8_t stateByte() const { return hasValue; }
    bool hasNoValue() const { return hasValue == 0; }
    // Written with a value that resolves to nothing or HTML white space only.
    bool hasBlankValue() const;
    bool isValueQuoted() const { return hasValue != 0 && (quoteKind == quoteSingle || quoteKind == quoteDouble); }
    bool hasFlags(uint32_t mask) const { return (flags & mask) != 0; }
    // 1 when the resolved value holds a server-code marker (the entry is then accepted), 0
    // otherwise; worked out on first use.
    int32_t hasServerCode();
    bool isAccepted() const { return accepted != 0; }
    // The value's place at the index: an empty quoted value covers its two quotation marks; a
    // value-less attribute is placed at its name; without places the location is cleared.
    void fillValueLocationEx(LocStore &out, int64_t at, int mode) const;
    void fillValueLocation(LocStore &out) const { fillValueLocationEx(out, 0, 2); }
    void fillValueLocation2(LocStore &out) const { fillValueLocation(out); }
    LocStore getValueLocation() const;
    LocStore getValueLocation2() const { return getValueLocation(); }
    void fillValueStartLocation(LocStore &out) const { fillValueLocationEx(out, 0, 1); }
    LocStore getValueStartLocation() const;
    uint64_t valueLocationCount() const { return valueLocs.count(); }
    const ValueLocation *valueLocationAt(uint64_t at) const { return valueLocs.at(at); }

    // ---- Message numbers the attribute rules record ----
    void addMessageNumber(int32_t number);
    void addMessageNumbers(const IntStore &numbers);
    bool hasMessageNumber(int32_t number) const { return msgNumbers.contains(number); }
    uint64_t removeMessageNumber(int32_t number) { return msgNumbers.removeAll(number); }
    const IntStore &messageNumbers() const { return msgNumbers; }

    bool isFlagSet(uint32_t bits) const { return (flags & bits) != 0; }
    // The bits the attribute rules give a meaning, by number.
    void setFlag0x8() { flags |= 0x8; }
    uint32_t setFlag0x10() { return flags |= 0x10; }
    void setFlag0x40() { flags |= 0x40; }
    void setFlag0x80() { flags |= 0x80; }
    void setFlag0x100() { flags |= 0x100; }
    void setFlag0x200() { flags |= 0x200; }
    void setFlag0x400() { flags |= 0x400; }
    void setFlag0x1000() { flags |= 0x1000; }
    void setFlag0x2000() { flags |= 0x2000; }
    void setFlag0x4000() { flags |= 0x4000; }
    uint32_t setFlag0x20To(bool on) { return on ? flags |= 0x20 : flags &= ~uint32_t{0x20}; }
    void setFlag0x4Unless(bool on) { on ? flags &= ~uint32_t{0x4} : flags |= 0x4; }
    bool isFlag0x20() const { return (flags & 0x20) != 0; }
    bool isFlag0x40() const { return (flags & 0x40) != 0; }
    bool isFlag0x80() const { return (flags & 0x80) != 0; }
    bool isFlag0x100() const { return (flags & 0x100) != 0; }
    bool isFlag0x400() const { return (flags & 0x400) != 0; }
    bool isFlag0x1000() const { return (flags & 0x1000) != 0; }
    bool isFlag0x2000() const { return (flags & 0x2000) != 0; }
    bool isFlag0x4000() const { return (flags & 0x4000) != 0; }
    bool isNotFlag0x20() const { return (flags & 0x20) == 0; }
    bool isFlag0x4OrNot0x200() const { return (flags & 0x4) != 0 || (flags & 0x200) == 0; }
    // The name holds a letter A to Z and neither 0x100 nor 0x4 is set.
    bool hasUpperCaseUnflagged() const;
    bool isColdFusionTag() const { return nameStr.beginsWithNoCase(L"cf"); }
    bool isColdFusionEndTag() const { return nameStr.beginsWithNoCase(L"/cf"); }
    void setSkipValueCheck(uint8_t value) { skipValueCheck = value; }
    bool isValueChecked() const { return skipValueCheck == 0; }
    void setHandled() { handled = 1; }
    bool isHandled() const { return handled != 0; }
    bool isNotHandled() const { return handled == 0; }
    void markServerCode()
    {
        skipValueCheck = 1;
        serverCodeState = 1;
    }
    void clearServerCode() { serverCodeState = 0; }
    void setFlag(uint32_t bits) { flags |= bits; }
    void clearFlag(uint32_t bits) { flags &= ~bits; }

    // ---- Working state; the meanings belong to the rules that set them ----
    IntStore ruleLists[2];
    StrStore spareText;
    uint64_t resolveResult = 0;
    uint64_t index = 0;
    ValEngine *engine = nullptr;
    uint32_t flags = 0;
    int32_t serverCodeState = -1;  // -1 not yet known, 0 no, 1 the value holds server code
    int32_t quoteKind = quoteNone;
    int32_t problemNumber = defaultProblemNumber;
    uint8_t ruleByte = 0;
    uint8_t skipValueCheck = 0;
    uint8_t handled = 0;
    uint8_t hasValue = 0;
    uint8_t accepted = 0;  // a value check accepted the value
    // A check already gave the attribute's one error (an attribute obsolete in HTML5): its value
    // gets none of its own.
    uint8_t reportedAsWhole = 0;

private:
    static uint64_t nextNameStamp();

    IntStore msgNumbers;
    uint64_t nameStamp = nextNameStamp();
    StrStoreEx nameStr{0, 32};
    std::unique_ptr<StrStoreEx> sourceName;
    StrStoreEx valueStr;
    StrStoreEx lenientStr;
    StrStore resolvedStr;
    ValueLocationList valueLocs;
    // A value without references resolves to itself: valueStr stands for resolvedStr.
    bool resolvedIsValue = false;

    void resolveValue();
    void resolveToValue();
};
