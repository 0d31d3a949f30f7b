#pragma once
// Where the findings of the CSS layers go, and what they ask of the run. The parser reports
// places in the text it reads, the value checks places in the document (StylePlace holds
// either); the CSS adapter above the engine turns reports into the run's messages, and tests
// use a reporter of their own, so the CSS layers are tested without an engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/CheckMessage.h"
#include "core/StrStore.h"
#include "css/syntax/QueryValues.h"
#include "css/syntax/StyleAccessibilityOptions.h"
#include "css/syntax/StyleReportRecords.h"
#include "css/syntax/StyleValueDepth.h"

class LocStore;
class StrStoreEx;
class StylePositionTrees;
class StyleRule;

// The run's yes-or-no answers that the CSS checks ask for.
enum class StyleRunQuestion : uint8_t {
    referenceLinks,       // notes get reference links
    standardsCompliant,   // standards-compliant mode (the run flag the rule programs set)
    ampDocument,          // an AMP HTML document
    compatibilityNotes,   // the browser-compatibility notes (CSS nesting and the like) are wanted
    messageLimitReached,  // a message was dropped for the error or warning limit: nothing more is parsed
    accessibilityChecking,
    htmlDocument,
    mobileChecking,
    securityChecks,     // the run's security checks are on
    svgAttributeValue,  // an SVG presentation attribute's value is being checked
    attributeCssCheck,  // the CSS value of an HTML attribute, where lists may be lenient
    // The media types Media Queries 4 deprecates are errors of the checked value, which the
    // caller reports itself (current HTML's media attributes): the grammar's warning about them
    // would name the same fault twice.
    retiredMediaTypesReported,
};

// The kinds of name the CSS vocabulary knows.
// attribute: the configuration knows the attribute name (attr()), known unless the reporter
// says otherwise; counterStyle: the document's @counter-style rules define it (ASCII case
// ignored).
enum class StyleNameKind : uint8_t { property, pseudoClass, function, attribute, counterStyle };

class StyleReporter {
public:
    // What a nesting limit counts: blocks ("{ }") or values nested in values ("( )", functions).
    enum class Nesting { blocks, values };
    // Answer bit of report(): the message was not kept (a limit or a filter dropped it).
    static constexpr int32_t notKept = 0x1;

    virtual ~StyleReporter() = default;
    // The text at [begin, end) opens one level more than the limit allows; the parser skips
    // what is nested deeper. Reported once per text and kind.
    virtual void nestedTooDeep(Nesting, size_t, size_t) {}

    // A check message at the place, under the id the caller chose from its table (a row of many
    // ids; -1 keeps the row's own); answers notKept when it was dropped. The row gives type,
    // category, flag word and whether its id is gated.
    virtual int32_t report(CheckMessage, int32_t /*id*/, const CheckArgs &, CheckParts, const StylePlace &)
    {
        return 0;
    }
    int32_t report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t end)
    {
        return report(message, -1, args, parts, StylePlace::span(begin, end));
    }
    int32_t reportWithId(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts, size_t begin,
                         size_t end)
    {
        return report(message, id, args, parts, StylePlace::span(begin, end));
    }
    int32_t report(CheckMessage message, const CheckArgs &args, CheckParts parts, const LocStore *where)
    {
        return report(message, -1, args, parts, StylePlace::at(where));
    }
    int32_t reportWithId(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                         const LocStore *where)
    {
        return report(message, id, args, parts, StylePlace::at(where));
    }
    // The engine's numbered CSS errors (346 an unended comment, 356 an unended at-rule, 390 text
    // left over, 462 an extra character named by text1; the value checks' StyleEngineError), with
    // the number argument the error's text chooses by (418: 1 the quoting hint).
    virtual void engineError(int32_t, const StyleErrorWords &, const StylePlace &) {}
    void engineError(int32_t number, const std::wstring &text1, size_t begin, size_t end)
    {
        engineError(number, {.text1 = text1.c_str()}, StylePlace::span(begin, end));
    }
    void engineErrorWith(int32_t number, const std::wstring &text1, int32_t int1, size_t begin, size_t end)
    {
        engineError(number, {.text1 = text1.c_str(), .int1 = int1}, StylePlace::span(begin, end));
    }
    void engineError(StyleEngineError number, StyleObject *declaration, const LocStore *where, const wchar_t *text1,
                     const wchar_t *text2, int32_t int1)
    {
        engineError(static_cast<int32_t>(number), {declaration, text1, text2, int1}, StylePlace::at(where));
    }
    // An internal failure of the parser: the run reports it and stops.
    virtual void internalError(int32_t, const std::wstring &) {}
    // The document's counter of that name ("..._msgcount"): add delta and answer the new value.
    virtual int64_t bumpCounter(const wchar_t *, int64_t) { return 1; }
    int64_t bumpCounter(const wchar_t *name) { return bumpCounter(name, 1); }
    int64_t bumpCounter(const std::wstring &name, int64_t delta = 1) { return bumpCounter(name.c_str(), delta); }
    // Adds to one of the result's numbered counters (10 hacked names, 16 hacked values).
    virtual void addResultCounter(int) {}

    // The browser-support link of a feature, while reference links are on; empty otherwise.
    virtual std::wstring supportNote(const wchar_t *) { return {}; }

    // The run's answer to the question; no by default.
    virtual bool holds(StyleRunQuestion) const { return false; }
    bool referenceLinks() const { return holds(StyleRunQuestion::referenceLinks); }
    bool standardsCompliant() const { return holds(StyleRunQuestion::standardsCompliant); }
    bool ampDocument() const { return holds(StyleRunQuestion::ampDocument); }
    bool compatibilityNotes() const { return holds(StyleRunQuestion::compatibilityNotes); }
    bool messageLimitReached() const { return holds(StyleRunQuestion::messageLimitReached); }
    bool accessibilityChecking() const { return holds(StyleRunQuestion::accessibilityChecking); }
    bool htmlDocument() const { return holds(StyleRunQuestion::htmlDocument); }
    bool mobileChecking() const { return holds(StyleRunQuestion::mobileChecking); }
    bool securityChecks() const { return holds(StyleRunQuestion::securityChecks); }
    bool svgAttributeValue() const { return holds(StyleRunQuestion::svgAttributeValue); }
    bool attributeCssCheck() const { return holds(StyleRunQuestion::attributeCssCheck); }
    bool retiredMediaTypesReported() const { return holds(StyleRunQuestion::retiredMediaTypesReported); }

    // What the CSS checks ask of the vocabulary and the document; the property and function
    // tables answer once they exist, and nothing is known until then.
    virtual bool knowsName(StyleNameKind kind, std::wstring_view) const { return kind == StyleNameKind::attribute; }
    bool isKnownPropertyName(std::wstring_view name) const { return knowsName(StyleNameKind::property, name); }
    bool isKnownPseudoClassName(std::wstring_view name) const { return knowsName(StyleNameKind::pseudoClass, name); }
    bool isFunctionName(std::wstring_view name) const { return knowsName(StyleNameKind::function, name); }
    bool attributeNameKnown(std::wstring_view name) const { return knowsName(StyleNameKind::attribute, name); }
    bool documentCounterStyle(std::wstring_view name) const { return knowsName(StyleNameKind::counterStyle, name); }
    // A known media feature name close to an unknown one; empty when none.
    virtual std::wstring suggestMediaFeature(std::wstring_view) { return {}; }

    // ---- What the query conditions ask of the layers above the parser ----
    // The function notation at [begin, end) of a condition (style(), anchored(), selector(),
    // font-format(), font-tech()), checked by its own argument grammar; supports: in a supports
    // condition, container: in an @container one.
    virtual void checkQueryFunction(size_t, size_t, bool /*supports*/, bool /*container*/) {}
    // The value recognisers on text[begin, end) (text: the checked text; QueryValues.h), with
    // their messages: false when the reporter has none to give; else taken is where what they
    // took ends, or npos.
    virtual bool recogniseQueryValue(QueryValueKind, std::wstring_view /*text*/, size_t, size_t, size_t & /*taken*/)
    {
        return false;
    }
    // The same without messages, on text[begin, end): by default the installed quiet recogniser.
    virtual size_t recogniseQuietly(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end)
    {
        return recogniseQueryValueQuietly(kind, text, begin, end);
    }
    // The query grammars' question: with messages (report) where the reporter has an answer of
    // its own, else quietly.
    size_t recogniseValue(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end, bool report)
    {
        size_t taken = std::wstring_view::npos;
        if (report && recogniseQueryValue(kind, text, begin, end, taken))
            return taken;
        return recogniseQuietly(kind, text, begin, end);
    }
    // A declaration of a style() condition: name and value places, for the checker's pass.
    virtual void queueConditionDeclaration(size_t, size_t, size_t, size_t) {}
    // A vendor-prefixed media feature name, for the document's summary of vendor names.
    virtual void recordVendorName(std::wstring_view) {}
    // The options the accessibility notes read (StyleAccessibilityNotes.h, the note on
    // "orientation"); all off by default.
    virtual StyleAccessibilityOptions accessibilityOptions() const { return {}; }

    // ---- What the at-rule checks ask of the layers above the parser ----
    // The grammars of at-rule preludes that run on value objects, on [begin, end) of the text.
    enum class Prelude { importConditions, layerNames, positionTryName, scope, timelineName, propertyName };
    // Answers whether the prelude matched; text left over is reported there.
    virtual bool checkPrelude(Prelude, size_t, size_t) { return true; }
    // The url() notation at [begin, end) of an @import (import true) or @namespace: its URL is
    // judged and, for @import, handed to the document's links.
    virtual void checkPreludeUrl(size_t, size_t, bool) {}
    // The quoted URL of an @import, [begin, end) its contents: handed to the document's links.
    virtual void addImportLink(size_t, size_t) {}
    // A family name of @font-feature-values or of an @font-face block, for the document's
    // font-family list and its later checks of used fonts.
    virtual void addFontFamilyName(std::wstring_view) {}
    // The code page the document was decoded with (negative: unknown) and the charset the HTTP
    // header named (empty: none).
    virtual int32_t documentCodePage() const { return -1; }
    virtual std::wstring headerCharset() const { return {}; }
    // The offset of the text is the document's first character (line 1, column 1).
    virtual bool atDocumentStart(size_t offset) const { return offset == 0; }

    // ---- Notes that several readers give, one copy each ----
    // Namespaces in use, at the character: mode 1 an @namespace rule (while the compatibility
    // notes are on), mode 2 a vertical bar in a selector; once a document each. Other modes give
    // nothing.
    void addNamespaceNote(size_t at, int mode);

    // True the first time a bad escape at that place of the text is met: the scanner may read a
    // text more than once. Remembered by place, for the text this reporter reports on.
    virtual bool firstBadEscapeAt(size_t offset) { return badEscapesSeen.insert(offset).second; }

    // ---- What the value checks ask of the run ----
    // The report of a value no grammar accepted, through the invalid-value event: the text given,
    // or (null) the property database's wording.
    virtual void invalidValue(StyleObject &, const StrStore *, const LocStore *) {}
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
    // The run's checks of a text of the value (checkText).
    enum class TextCheck {
        dataUriHolds,         // the format check of a data: URI holds
        imageMediaTypeHolds,  // the image media type ("image/png") is known
        languageCodeHolds,    // the language-code check (:lang()) holds
        linkExcluded,         // the run's link filters cover the text
        acceptedPlaceholder,  // template placeholders are accepted and the text holds one
    };
    // The answer of the run's check of the text; a refused data: URI or language code may leave
    // the check's explanation in detail (null: not wanted). Without a run every text holds, and
    // none is excluded or an accepted placeholder.
    virtual bool checkText(TextCheck check, std::wstring_view /*text*/, std::wstring * /*detail*/)
    {
        return check != TextCheck::linkExcluded && check != TextCheck::acceptedPlaceholder;
    }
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

    // The colours a grammar collects while it keeps a list (null: none kept); every colour the
    // colour recogniser accepts is appended.
    std::vector<StyleColorUse> *colorList = nullptr;
    // The resolutions of the image-set() whose options are being checked (null: none kept).
    std::unordered_set<std::wstring> *resolutionList = nullptr;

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
    // The run's position grammar trees (null: the value checks keep a set for the thread); a
    // reporter made for one call hands out its checker's.
    virtual StylePositionTrees *positionTrees() { return nullptr; }

private:
    std::unordered_set<size_t> badEscapesSeen;
    StyleValueDepth depth;
};

// Reports nothing and answers every question with no.
class SilentStyleReporter : public StyleReporter {};

// The words of a message row for text the value checks compose (the database's words on a
// value): the row's texts with the arguments, as while reference links are off. The engine's
// message table sits above this layer, so the CSS adapter installs the composer once at start-up
// (installStyleObjectAnswers); until then every wording is empty.
using StyleWordingComposer = StrStore (*)(CheckMessage, const CheckArgs &, CheckParts);
void setStyleWordingComposer(StyleWordingComposer composer);
StrStore styleWording(CheckMessage message, const CheckArgs &args, CheckParts parts = {});
