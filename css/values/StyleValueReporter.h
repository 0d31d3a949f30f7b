#pragma once
// Where the value checks' findings go, and what they ask of the run: the options that switch
// notes and reference links, the document's note counters and whether an SVG presentation
// attribute is being checked. The CSS adapter above the engine gives the run's answers; tests
// pass a reporter of their own, so that the value grammars are tested without an engine.
#include <cstdint>
#include <memory>

#include "core/CheckMessage.h"
#include "css/syntax/StyleNesting.h"

class LocStore;
class StrStore;
class StyleObject;

// The engine's worded CSS errors that the value checks send (rows of the engine's error table,
// worded there by the declaration's kind); the engine's side checks the numbers against its own.
enum class StyleEngineError : int32_t {
    extraTextAfterValue = 335,  // text1: the token
    inheritNotAlone = 388,
    negativeValue = 465,  // text1: the property or "", text2: the token
    zeroValue = 504,      // text1: the property or "", text2: the token; int1 bit 0x1: "must be positive"
};

class StyleValueReporter {
public:
    // Answer bit of report(): the message was not kept (a limit or a filter dropped it).
    static constexpr int32_t notKept = 0x1;

    virtual ~StyleValueReporter() = default;

    // A check message at the place (null: none). The row gives type, category, flag word and
    // whether its id is gated (only shown while the engine-wide id switch is on).
    virtual int32_t report(CheckMessage message, const CheckArgs &args, CheckParts parts, const LocStore *where) = 0;
    // One of the engine's worded CSS errors about the declaration (may be null), at the place.
    virtual void engineError(StyleEngineError, StyleObject *, const LocStore *, const wchar_t * /*text1*/,
                             const wchar_t * /*text2*/, int32_t /*int1*/)
    {
    }
    // The report of a value no grammar accepted, through the invalid-value event: the text given,
    // or (null) the property database's wording.
    virtual void invalidValue(StyleObject &, const StrStore *, const LocStore *) {}
    // Standards-compliant mode (the run flag the rule programs set).
    virtual bool standardsMode() const { return false; }
    // The document's counter of that name ("..._msgcount"): add delta and answer the new value.
    virtual int64_t bumpCounter(const wchar_t *, int64_t = 1) { return 1; }

    // Output flag word 1001, bit 0x200: notes get reference links.
    virtual bool referenceLinks() const { return false; }
    // Output flag word 1001, bit 0x800: notes about support in browsers.
    virtual bool compatibilityNotes() const { return false; }
    // An SVG presentation attribute's value is being checked.
    virtual bool svgAttributeValue() const { return false; }
    // A declaration read inside a condition, for the checker's declaration walk to check in
    // full; a taker moves it out and answers true. By default nobody takes it.
    virtual bool queueDeclaration(std::unique_ptr<StyleObject> &) { return false; }
    // The run's value counter: a reporter made for one call hands out its checker's.
    virtual StyleValueDepth &valueDepth() { return depth; }

private:
    StyleValueDepth depth;
};

// Reports nothing and answers every question with no.
class SilentStyleValueReporter : public StyleValueReporter {
public:
    int32_t report(CheckMessage, const CheckArgs &, CheckParts, const LocStore *) override { return 0; }
};
