#pragma once
// What the number and colour recognisers ask of the declaration they check and of the run:
// the declaration's state (present, reporting, quiet), its deferred notes and marks, the run's
// options and counters, and where a message goes. The declaration record answers for a value
// of a declaration; with no declaration (an attribute value, a media feature) the defaults
// below hold, and tests record what a recogniser did through an implementation of their own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/CheckMessage.h"
#include "css/values/StyleNumbers.h"

// A colour's alpha is below 1 (or not known): a bit of collectColor's roles, and of the colour
// readFunction computes (above its 0xRRGGBB).
inline constexpr uint32_t styleColorNotOpaque = 0x2000000;

class StyleValueContext {
public:
    virtual ~StyleValueContext() = default;

    // ---- The declaration ----
    virtual bool hasDeclaration() const { return false; }
    // The declaration's value text: what the length and flex recognisers read when given none.
    virtual StyleValueText declarationValueText() const { return {}; }
    // Present and not quiet.
    virtual bool reporting() const { return false; }
    // Present and quiet (an alternative being tried).
    virtual bool quiet() const { return false; }
    virtual void setValid() {}
    // A deferred note: a number of the engine's CSS error table quoting the text at [begin,
    // end). Options 1 clear the pending list first, 6 keep only this note (an unknown-unit
    // note 325 is dropped while a 333 is pending), 0 append.
    virtual void addPendingNote(int32_t, size_t, size_t, uint32_t) {}
    virtual void setVarUsed() {}
    // The declaration's first flag word: 0x2000 an absolute unit, 0x1000000 a length tried.
    virtual void addDeclarationFlags(uint32_t) {}
    // Second flag word bits set on the declaration and every outer one.
    virtual void addOuterFlags(uint32_t) {}
    // The token after the one being checked is a length unit written apart; skip it.
    virtual bool skipFollowingUnitToken() { return false; }
    // The property of the outermost declaration contains "color" (ignoring case).
    virtual bool outermostPropertyNamesColor() const { return false; }
    virtual bool inPageContext() const { return false; }
    // The rule's selectors name a form control element (button, input, ...).
    virtual bool ruleNamesFormControl() const { return false; }
    // Note 129 (absolute units) once per declaration: answers whether it was given before and
    // marks it given.
    virtual bool markAbsoluteUnitNoteGiven() { return false; }
    virtual std::wstring_view propertyName() const { return {}; }
    // The value text of the declaration covered by a link filter or holding "<?php".
    virtual bool valueIsExcluded() const { return false; }
    // A colour value for the contrast checks: 0x100000 the rule's foreground, 0x200000 its
    // background (both at the property name), and the checker's colour list.
    // styleColorNotOpaque among the bits: the colour's alpha is below 1 (or not known).
    virtual void collectColor(int32_t, uint32_t) {}
    virtual bool keepsColorList() const { return false; }

    // ---- The run ----
    // isCompatNoteOn1 ... isCompatNoteOn7.
    virtual bool compatNote(int) const { return false; }
    virtual bool referenceLinks() const { return false; }
    virtual bool standardsMode() const { return false; }
    virtual bool programFlag(int32_t) const { return false; }
    // The value is an attribute value of an element inside svg.
    virtual bool svgAttributeValue() const { return false; }
    // The document's counter of that name: add one and answer the new value.
    virtual int64_t bumpCounter(std::wstring_view) { return 1; }
    // A check message about the text at [begin, end).
    virtual void report(CheckMessage, const CheckArgs &, CheckParts, size_t, size_t) {}
    // Note 129 of the absolute units, for the unit text and property.
    virtual void absoluteUnitNote(std::wstring_view, bool) {}
    // A colour keyword for the engine's colour-name advisories (mode 2 named and vendor, 14
    // system colours).
    virtual void noteColorName(std::wstring_view, int) {}

    // The number at [begin, end) of the text, just read: while the declaration reports, what
    // its writing draws (a decimal point no digit follows, more than six digits before or after
    // the point), once for the token it stands in.
    virtual void noteNumberText(StyleValueText, size_t, size_t) {}

    // ---- Forward calls (the function-token reader, math functions) ----
    // The text at pos is a math function computing the value-type code; end after it.
    virtual bool isMathFunction(const wchar_t *text, size_t length, size_t pos, uint32_t type, size_t &end);
    // The text at pos is the function notation name(...) accepted by the function-token reader
    // in the mode (StyleReadMode); end after its ")" (or the text's end); colour its computed
    // colour (with styleColorNotOpaque when translucent) or -1. Without a declaration nothing is reported (StyleFunctionTokenReader.cpp).
    virtual bool readFunction(const wchar_t *text, size_t length, size_t pos, std::wstring_view name, uint32_t mode,
                              size_t &end, int32_t &colour);
};

// readStyleNumber for a recogniser: a number found is handed to the context's noteNumberText.
StyleNumberRead readRecognisedNumber(StyleValueContext &ctx, StyleValueText t, size_t pos, uint32_t options = 0);
