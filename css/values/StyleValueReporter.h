#pragma once
// Where the value checks' findings go, and what they ask of the run: the options that switch
// notes and reference links, the document's note counters and whether an SVG presentation
// attribute is being checked. The CSS adapter above the engine gives the run's answers; tests
// pass a reporter of their own, so that the value grammars are tested without an engine.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/CheckMessage.h"
#include "core/StrStore.h"
#include "css/syntax/StyleAccessibilityOptions.h"
#include "css/syntax/StyleNesting.h"
#include "css/values/StylePositions.h"

class LocStore;
class StrStoreEx;
class StyleObject;
class StyleRule;

// A colour met in a value, for the contrast checks: its role (0 none yet, 1 foreground, 2
// background, 3 scrollbar thumb, 4 scrollbar track) and its 0xRRGGBB value, -1 when unknown.
struct StyleColorUse {
    int32_t role = 0;
    int32_t value = -1;
    explicit StyleColorUse(int32_t colour = -1) : value(colour) {}
    void set(int32_t colour, int32_t to)
    {
        value = colour;
        role = to;
    }
    void setRole(int32_t to) { role = to; }
};

// The engine's worded CSS errors that the value checks send (rows of the engine's error table,
// worded there by the declaration's kind); the engine's side checks the numbers against its own.
enum class StyleEngineError : int32_t {
    extraTextAfterValue = 335,  // text1: the token
    inheritNotAlone = 388,
    negativeValue = 465,            // text1: the property or "", text2: the token
    spaceBeforeParenthesis = 349,   // text1: the function's name
    textAfterQuotedValue = 351,     // text1: the function's name, text2: the extra text
    missingStartParenthesis = 353,  // text1: the function's name
    pointWithoutDigits = 360,       // a decimal point that no digit follows
    zeroValue = 504,                // text1: the property or "", text2: the token; int1 bit 0x1: "must be positive"
    fontNameWithComma = 447,        // text1: the quoted family name
    whitespaceAround = 457,         // text1: the quoted text, text2: its quote character
};

// A URL met in a value, for the document's links.
struct StyleLinkRecord {
    enum : uint32_t {
        fragment = 0x1,    // the URL begins with "#": a link into the document
        fontSource = 0x2,  // the src of an @font-face block
        dataUri = 0x4,     // a data: URI, whose content may be a document of its own
        importRule = 0x8,  // the url() of an @import rule
        image = 0x10,      // an image is wanted there
    };
    std::wstring_view url;          // escapes resolved
    std::wstring_view description;  // where it was used: "background-image url()"
    uint32_t kinds = 0;
    const LocStore *where = nullptr;  // the URL's characters, null without places
};

class StyleValueReporter {
public:
    // Answer bit of report(): the message was not kept (a limit or a filter dropped it).
    static constexpr int32_t notKept = 0x1;

    virtual ~StyleValueReporter() = default;

    // A check message at the place (null: none). The row gives type, category, flag word and
    // whether its id is gated (only shown while the engine-wide id switch is on).
    virtual int32_t report(CheckMessage message, const CheckArgs &args, CheckParts parts, const LocStore *where) = 0;
    // The same under the message id the caller gives (the rows of notes whose id each caller
    // chooses); -1 keeps the row's own. A reporter that keeps no ids may drop it.
    virtual int32_t reportWithId(CheckMessage message, int32_t /*messageId*/, const CheckArgs &args, CheckParts parts,
                                 const LocStore *where)
    {
        return report(message, args, parts, where);
    }
    // One of the engine's worded CSS errors about the declaration (may be null), at the place.
    virtual void engineError(StyleEngineError, StyleObject *, const LocStore *, const wchar_t * /*text1*/,
                             const wchar_t * /*text2*/, int32_t /*int1*/)
    {}
    // The report of a value no grammar accepted, through the invalid-value event: the text given,
    // or (null) the property database's wording.
    virtual void invalidValue(StyleObject &, const StrStore *, const LocStore *) {}
    // Standards-compliant mode (the run flag the rule programs set).
    virtual bool standardsMode() const { return false; }
    // The document's counter of that name ("..._msgcount"): add delta and answer the new value.
    virtual int64_t bumpCounter(const wchar_t *, int64_t = 1) { return 1; }

    // The run's security checks are on (the engine's default).
    virtual bool securityChecks() const { return false; }
    // A counter style of that name was defined by the document's @counter-style rules (ASCII
    // case ignored).
    virtual bool documentCounterStyle(std::wstring_view) const { return false; }

    // Output flag word 1001, bit 0x200: notes get reference links.
    virtual bool referenceLinks() const { return false; }
    // Output flag word 1001, bit 0x800: notes about support in browsers.
    virtual bool compatibilityNotes() const { return false; }
    // The options the accessibility notes read (StyleAccessibilityNotes.h); all off by default.
    virtual StyleAccessibilityOptions accessibilityOptions() const { return {}; }
    // An SVG presentation attribute's value is being checked.
    virtual bool svgAttributeValue() const { return false; }
    // An AMP HTML document whose output is not suppressed (the overflow grammars mark auto and
    // scroll there for the property notes).
    virtual bool ampDocument() const { return false; }
    // The row's texts of those parts (and "text" and "text-..." ones) with the arguments, as
    // the message of that row would read: for messages put together from several rows. By
    // default the installed wording composer's words (styleWording, below).
    virtual StrStore composeText(CheckMessage message, const CheckArgs &args, CheckParts parts) const;
    // The value text holds server-side code ("<?php"): such a value is not failed.
    virtual bool containsServerCode(std::wstring_view text) const
    {
        return text.find(L"<?php") != std::wstring_view::npos;
    }
    // The URL goes to the document's links (recorded as text: nothing opens it).
    virtual void addLink(const StyleLinkRecord &) {}
    // The note on an insecure URL (http:, ftp:) on a page served securely, at the place.
    virtual void checkInsecureLink(std::wstring_view, const LocStore *) {}
    // The run's format check of a data: URI: true when the URI holds; otherwise details may
    // receive the check's explanation.
    virtual bool dataUriHolds(std::wstring_view, std::wstring &) { return true; }
    // The run's check of an image media type ("image/png"): true when the type is known.
    virtual bool imageMediaTypeHolds(std::wstring_view) { return true; }
    // The run's language-code check (:lang()): true when the code holds; otherwise hint may
    // receive the check's explanation.
    virtual bool languageCodeHolds(std::wstring_view, std::wstring &) { return true; }
    // The configuration knows the attribute name (attr()): "data-" names, its attribute table
    // and a few fixed names.
    virtual bool attributeNameKnown(std::wstring_view) const { return true; }
    // The run's link filters cover the text.
    virtual bool linkExcluded(std::wstring_view) const { return false; }
    // Template placeholders are accepted and the text holds one.
    virtual bool acceptedPlaceholder(std::wstring_view) const { return false; }
    // The engine's colour-name advisories for a colour keyword (mode 2 named and vendor
    // colours, 14 system colours) met at the place.
    virtual void noteColorName(const wchar_t *, const LocStore *, int) {}
    // Note 129 once per declaration: an absolute unit (text1) in the property's value (text2,
    // empty without a declaration); formControls: the rule names a form control element.
    virtual void absoluteUnitNote(const wchar_t *, const wchar_t *, bool, const LocStore *) {}
    // The notes on the forms of the declaration's property (a mask of unprefixed 0x1, -khtml- 0x4,
    // -moz- 0x8, -ms- 0x10, -o- 0x20, -webkit- 0x40) that its rule lacks, with the message id and
    // the mode bits of the CSS adapter's vendor-prefix notes.
    virtual void vendorPrefixNote(StyleObject &, uint32_t /*forms*/, int32_t /*messageId*/, uint32_t /*mode*/) {}
    // The contrast check of two colours that are not text (a scrollbar's thumb and track, by
    // their roles) at the place.
    virtual void checkNonTextContrast(const StyleColorUse &, const StyleColorUse &, const LocStore *) {}
    // A family name an @font-face block declares, for the document's later checks of used fonts.
    virtual void addUsedFontFamily(std::wstring_view) {}

    // The colours a grammar collects while it keeps a list (null: none kept); every colour the
    // colour recogniser accepts is appended.
    std::vector<StyleColorUse> *colorList = nullptr;
    // The resolutions of the image-set() whose options are being checked (null: none kept).
    std::unordered_set<std::wstring> *resolutionList = nullptr;

    // The run is checking the CSS value of an HTML attribute (an attribute whose value type is
    // a CSS one), where lists may be lenient.
    virtual bool attributeCssCheck() const { return false; }
    // A declaration read inside a condition, for the checker's declaration walk to check in
    // full; a taker moves it out and answers true. By default nobody takes it.
    virtual bool queueDeclaration(std::unique_ptr<StyleObject> &) { return false; }
    // A selector list a grammar read (a selector() condition, an @scope boundary), made a rule
    // of the run's sheet with the origin bits (StyleRule::origin*): the sheet keeps a copy of
    // the located text and its check pass checks the rule's selectors with the others. Null
    // when no sheet takes it.
    virtual StyleRule *addArgumentRule(const StrStoreEx &, uint32_t /*origin*/) { return nullptr; }
    // The run's value counter: a reporter made for one call hands out its checker's.
    virtual StyleValueDepth &valueDepth() { return depth; }
    // The run's position grammar trees: a reporter made for one call hands out its checker's.
    virtual StylePositionTrees &positionTrees() { return trees; }

private:
    StyleValueDepth depth;
    StylePositionTrees trees;
};

// Reports nothing and answers every question with no.
class SilentStyleValueReporter : public StyleValueReporter {
public:
    int32_t report(CheckMessage, const CheckArgs &, CheckParts, const LocStore *) override { return 0; }
};

// The words of a message row for text the value checks compose (the database's words on a
// value): the row's texts with the arguments, as while reference links are off. The engine's
// message table sits above this layer, so the CSS adapter installs the composer once at start-up
// (installStyleObjectAnswers); until then every wording is empty.
using StyleWordingComposer = StrStore (*)(CheckMessage, const CheckArgs &, CheckParts);
void setStyleWordingComposer(StyleWordingComposer composer);
StrStore styleWording(CheckMessage message, const CheckArgs &args, CheckParts parts = {});
