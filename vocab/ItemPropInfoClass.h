#pragma once
// What the structured-data vocabulary says about one item-property name: its value types, how
// the value is to be checked and whether the name is outdated.
#include <cstdint>

class StrStore;

// Value-type bits: one per type a property's values may have.
inline constexpr uint64_t ITEMPROP_ARTICLE = 0x1;
inline constexpr uint64_t ITEMPROP_BOOLEAN = 0x2;
inline constexpr uint64_t ITEMPROP_COUNTRY = 0x4;
inline constexpr uint64_t ITEMPROP_CREATIVEWORK = 0x8;
inline constexpr uint64_t ITEMPROP_DATE = 0x10;
inline constexpr uint64_t ITEMPROP_DATETIME = 0x20;
inline constexpr uint64_t ITEMPROP_DEFINEDTERM = 0x40;
inline constexpr uint64_t ITEMPROP_DISTANCE = 0x80;
inline constexpr uint64_t ITEMPROP_DURATION = 0x100;
inline constexpr uint64_t ITEMPROP_IMAGEOBJECT = 0x200;
inline constexpr uint64_t ITEMPROP_INTEGER = 0x400;
inline constexpr uint64_t ITEMPROP_ITEMLIST = 0x800;
inline constexpr uint64_t ITEMPROP_LANGUAGE = 0x1000;
inline constexpr uint64_t ITEMPROP_LISTITEM = 0x2000;
inline constexpr uint64_t ITEMPROP_MEDIAOBJECT = 0x4000;
inline constexpr uint64_t ITEMPROP_MEDIASUBSCRIPTION = 0x8000;
inline constexpr uint64_t ITEMPROP_MONETARYAMOUNT = 0x10000;
inline constexpr uint64_t ITEMPROP_NUMBER = 0x20000;
inline constexpr uint64_t ITEMPROP_OTHER = 0x40000;  // any other item type of the vocabulary
inline constexpr uint64_t ITEMPROP_PERSON = 0x80000;
inline constexpr uint64_t ITEMPROP_PLACE = 0x100000;
inline constexpr uint64_t ITEMPROP_PROPERTYVALUE = 0x200000;
inline constexpr uint64_t ITEMPROP_QUALITATIVEVALUE = 0x400000;
inline constexpr uint64_t ITEMPROP_QUANTITATIVEVALUE = 0x800000;
inline constexpr uint64_t ITEMPROP_RATING = 0x1000000;
inline constexpr uint64_t ITEMPROP_STRUCTUREDVALUE = 0x2000000;
inline constexpr uint64_t ITEMPROP_TEXT = 0x4000000;
inline constexpr uint64_t ITEMPROP_THING = 0x8000000;
inline constexpr uint64_t ITEMPROP_TIME = 0x10000000;
inline constexpr uint64_t ITEMPROP_URL = 0x20000000;
inline constexpr uint64_t ITEMPROP_WEBCONTENT = 0x40000000;
inline constexpr uint64_t ITEMPROP_WEBPAGE = 0x80000000;
inline constexpr uint64_t ITEMPROP_CONTACTPOINT = 0x100000000;
inline constexpr uint64_t ITEMPROP_POSTALADDRESS = 0x200000000;
inline constexpr uint64_t ITEMPROP_ORGANIZATION = 0x400000000;
inline constexpr uint64_t ITEMPROP_ACTION = 0x800000000;
inline constexpr uint64_t ITEMPROP_GEOSHAPE = 0x1000000000;
inline constexpr uint64_t ITEMPROP_PRODUCT = 0x2000000000;
inline constexpr uint64_t ITEMPROP_EVENT = 0x4000000000;
inline constexpr uint64_t ITEMPROP_SERVICE = 0x8000000000;

// The result of lookupItemPropType; owned by the caller, owns nothing.
class ItemPropInfoClass {
public:
    static constexpr uint32_t defaultLinkKind = 32;
    static constexpr uint32_t imageLinkKind = 0x200;  // ORed in for the image properties
    static constexpr uint32_t noMessageId = 0xFFFFFFFF;

    ItemPropInfoClass() { reset(); }

    // The name to look up; not owned, never changed by the lookup.
    void setName(const StrStore *memberName) { name = memberName; }
    // Everything but the name back to "nothing known".
    void reset();
    // Compares the whole name with a vocabulary entry (exactly, or ignoring ASCII case when the
    // lookup is not case-sensitive); on equality the entry becomes the canonical name.
    bool matchName(const wchar_t *entry);

    bool isFound() const { return canonicalName != nullptr; }
    bool hasNote() const { return noteText != nullptr; }
    bool isBooleanOnly() const { return types == ITEMPROP_BOOLEAN; }
    bool isIntegerOnly() const { return types == ITEMPROP_INTEGER; }
    bool isNumberOnly() const { return types == ITEMPROP_NUMBER; }
    bool isTextOnly() const { return types == ITEMPROP_TEXT; }
    bool isUrlOnly() const { return types == ITEMPROP_URL; }
    bool isTextAllowed() const { return textAllowed || ((types & ITEMPROP_TEXT) != 0 && types != ITEMPROP_TEXT); }
    bool isUrlAllowed() const { return urlAllowed || ((types & ITEMPROP_URL) != 0 && types != ITEMPROP_URL); }

    const wchar_t *canonicalName = nullptr;  // the vocabulary's spelling; constant data
    const StrStore *name = nullptr;
    const wchar_t *noteText = nullptr;  // constant data
    uint64_t types = 0;
    uint32_t linkKind = defaultLinkKind;
    uint32_t noteMessageId = noMessageId;
    bool expectsEmail = false;
    bool prose = false;  // free text, to be spell-checked
    bool caseSensitive = true;
    bool urlAllowed = false;
    bool textAllowed = false;  // no vocabulary entry sets it
};

// Flags of lookupItemPropType.
inline constexpr unsigned ITEMPROP_LOOKUP_LINK_FALLBACK = 1;  // "homepage" and "item" take URLs
inline constexpr unsigned ITEMPROP_LOOKUP_IGNORE_CASE = 2;

// Fills the record for its name. Allocates nothing after the first call (which indexes the
// vocabulary once).
void lookupItemPropType(ItemPropInfoClass &info, unsigned flags);
