#pragma once
// A dissected tag: entry 0 is the tag name, entries 1 and up the attributes in source order.
// Entries are created on first use and kept from tag to tag; only those below count belong to
// the tag being parsed.
#include <cstdint>

#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "engine/TagDisAtt.h"

class StyleRule;
class ValEngine;
class VarStore;

class TagDis {
public:
    // The name and at most this many attributes minus one.
    static constexpr uint64_t maxEntries = 1001;

    enum : uint32_t {
        flagPrefixedName = 0x1,  // a prefixed name not checked against the elements
        flagServerCustomTag = 0x2,
        flagSelfClosing = 0x40,       // written with "/>"
        flagUnmatchedEndTag = 0x100,  // an end tag whose element is not open
        flagStyleChecked = 0x200,
        flagCheckProgram = 0x2000,
        flagUnknownCustom = 0x4000,
    };

    TagDis();
    TagDis(const TagDis &) = delete;
    TagDis &operator=(const TagDis &) = delete;
    ~TagDis();

    void reset();
    // As a new one: the entries go, a fresh name entry without an engine takes their place.
    void renew();

    // A fresh entry at the index, replacing one that was there; an index of maxEntries or more
    // throws ValEngine::TooManyTagDis_Exception.
    TagDisAtt *getOrCreateAtt(uint64_t index);
    // The entry kept at the index, or a fresh one. Inline: every rule asks for entries by index.
    TagDisAtt *getAtt(uint64_t index)
    {
        TagDisAtt *entry = entries.get(index);
        return entry != nullptr ? entry : getOrCreateAtt(index);
    }
    // The stored entry; null for a slot never used.
    TagDisAtt *getEntry(uint64_t index) const { return entries.get(index); }
    uint64_t slotCount() const { return entries.getAllocated(); }

    // ---- Attribute look-ups: first match from index 1 below count ----
    // Letter case ignored, equal length; 0 when none (entry 0 is never matched).
    int64_t findAtt(const StrStoreBase &name) const;
    int64_t findAttNoCase(const wchar_t *name) const;
    int64_t findAttNoCaseLen(const wchar_t *name, int64_t length) const;
    // Exact letter case, equal length; 0 when none.
    int64_t findAttExactLen(const wchar_t *name, int64_t length) const;
    // From start (which may be 0, the tag name); -1 when none.
    int64_t findAttNoCaseFrom(const wchar_t *name, int64_t start) const;
    int64_t findAttFrom(const StrStoreBase &name, int64_t start) const;
    // An integer value gives itself (0 when negative; the caller checks the range), a string
    // the index of that attribute name (0 when none), anything else 0.
    int64_t attIndexFromValue(const VarStore &value) const;
    TagDisAtt *getAttByName(const wchar_t *name, int64_t length) const;

    uint64_t lastIndex() const { return count == 0 ? 0 : count - 1; }
    bool isValidIndex(uint64_t i) const { return i < count; }
    int64_t findAtt2(const StrStoreBase &name) const { return findAtt(name); }
    int64_t findAttLen(const wchar_t *name, int64_t length) const { return findAttExactLen(name, length); }
    bool isNameNotLookedUp() const { return (flags & flagPrefixedName) != 0; }
    void setFlag0x100() { flags |= 0x100; }
    void setFlag0x4000() { flags |= 0x4000; }
    bool hasAttNoCase(const wchar_t *name) const { return findAttNoCase(name) != 0; }
    bool isFlag0x40() const { return (flags & flagSelfClosing) != 0; }
    bool isSelfClosing() const { return (flags & flagUnmatchedEndTag) != 0; }
    // The tag's ARIA role number, computed once per tag: the 1-based place of its role
    // attribute's value among the ARIA roles, else its implicit role; 0 none, 301 svg.
    int32_t roleNumber() { return cachedRoleNumber < 0 ? computeRoleNumber() : cachedRoleNumber; }
    int32_t computeRoleNumber();
    // The implicit ARIA role of the element, -1 for none.
    int32_t implicitRoleNumber() const;
    bool isSelfClosingSyntax() const { return (flags & flagSelfClosing) != 0; }
    bool isUnmatchedEndTag() const { return (flags & flagUnmatchedEndTag) != 0; }
    void setSelfClosing(bool on)
    {
        if (on)
            flags |= flagSelfClosing;
        else
            flags &= ~uint32_t{flagSelfClosing};
    }
    // Sets the owner of the entries made from now on, and of entry 0.
    void setEngine(ValEngine *owner);

    uint64_t count = 0;       // entries filled while parsing, the name included
    uint64_t entryCount = 0;  // entries of the parsed tag, set by the start-tag rules
    ValEngine *engine = nullptr;
    StrStoreEx item{0, 1024};  // the item the tag parser read last
    // The token the tag parser consumes, up to sourceEnd (the closing slash of self-closing
    // syntax left out), from sourcePos on: the tag's own text, read in place.
    const StrStoreEx *source = nullptr;
    int64_t sourceEnd = 0;
    int64_t sourcePos = 0;
    LocStore namePlace;      // the tag name's place as read, before the rules edit the name
    int32_t sourceKind = 0;  // the token's kind and marks, copied with source
    int32_t sourceMarks = 0;
    uint32_t flags = 0;
    StyleRule *style = nullptr;  // the parsed "style" attribute; not owned
    TagDisAtt *nameEntry = nullptr;
    int32_t cachedRoleNumber = -1;  // -1 not yet computed

private:
    int64_t findNoCase(const wchar_t *name, int64_t length, int64_t start) const;

    PointerArrayManagerT<TagDisAtt> entries{true};
};
