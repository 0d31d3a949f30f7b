#pragma once
// Repeated items of a value: comma-separated lists (the # multiplier) and space-separated
// sequences (+ and {m,n}), matched by a grammar or by a value type. Counts the items, keeps to
// the bounds, says what was expected where an item is missing and points out a separator of the
// wrong kind; SVG presentation attributes, where commas and spaces are often interchangeable,
// get their own leniency. A short-lived value on a grammar's stack; it owns nothing.
#include <cstdint>

#include "css/values/StyleObject.h"

class StyleListMatcher {
public:
    // 1 comma list of grammar items, 2 space list of grammar items, 3 comma list of a value
    // type, 4 space list of a value type.
    enum Mode : uint32_t { commaItems = 1, spaceItems = 2, commaTypes = 3, spaceTypes = 4 };
    enum Flag : uint32_t {
        svgSpaces = 0x2,            // comma list: spaces may separate the items of an SVG attribute value
        spacesAllowed = 0x4,        // comma list: spaces may always separate the items
        svgCommas = 0x8,            // space list: commas may separate the items of an SVG attribute value
        reportCommas = 0x10,        // space list: commas between items are reported
        reportMissingComma = 0x20,  // comma list: a missing comma is reported below the minimum
    };

    StyleListMatcher(StyleObject *object, uint32_t mode, StyleGrammarRef item, uint64_t minimum, uint64_t maximum,
                     uint64_t *count)
        : object(object), mode(mode), item(item), minimum(minimum), maximum(maximum), countout(count)
    {}
    StyleListMatcher(StyleObject *object, uint32_t mode) : object(object), mode(mode) {}

    // The items of modes 3 and 4; range (may be null, the owner's) bounds the numbers and
    // percentages of every item and keeps what the checker writes back (the last item's).
    void setValueType(const wchar_t *const *keywords, uint32_t mask, uint32_t flags, StyleValueRange *range = nullptr)
    {
        typekeywords = keywords;
        typemask = mask;
        typeflags = flags;
        typerange = range;
    }
    void setRange(uint64_t min, uint64_t max)
    {
        minimum = min;
        maximum = max;
    }
    void setSvgSpaces() { flags |= svgSpaces; }
    void setSpacesAllowed() { flags |= spacesAllowed; }
    void setSvgCommas() { flags |= svgCommas; }
    void setReportCommas() { flags |= reportCommas; }
    void setReportMissingComma() { flags |= reportMissingComma; }
    // The grammar named in "Expected ..." messages, such as "<length>".
    void setExpected(const wchar_t *text) { expected = text; }

    // Tokenises on demand and matches the list; true when it matched. A failed list leaves the
    // cursor where it began.
    bool run();

    bool commasAllowed() const;
    bool spacesAllowedHere() const;
    // 1 while SVG spacing applies, else 3.
    int getMessageFlags() const;
    // Items tried so far (each try at most twice per separator: a quiet probe and the real one).
    uint64_t itemTries() const { return tries; }

private:
    bool matchItem();
    bool matchList();
    void checkSpaceListComma();
    void reportMissingItem();
    CheckMessage placed(CheckMessage general, CheckMessage svg, CheckMessage svgSpaced, CheckMessage attribute) const;

    StyleObject *object;
    uint32_t mode;
    StyleGrammarRef item;
    uint64_t minimum = 1;
    uint64_t maximum = 0;
    uint64_t *countout = nullptr;
    const wchar_t *const *typekeywords = nullptr;
    uint32_t typemask = 0;
    uint32_t typeflags = 0;
    StyleValueRange *typerange = nullptr;
    const wchar_t *expected = nullptr;
    uint64_t lastgoodpos = 0;
    uint32_t flags = 0;
    uint64_t tries = 0;
};

// Options: matchCommaList 0x2 lets spaces separate the items of an SVG attribute value;
// matchSpaceList 0x1 reports commas between the items.
bool matchCommaList(StyleObject &object, StyleGrammarRef item, uint64_t minimum, uint64_t maximum, uint64_t *count,
                    int options);
bool matchSpaceList(StyleObject &object, StyleGrammarRef item, uint64_t minimum, uint64_t maximum, uint64_t *count,
                    int options);
