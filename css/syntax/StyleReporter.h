#pragma once
// Where the CSS parser's findings go. The parser reports places in the text it reads; the CSS
// adapter above the engine turns reports into the run's messages, and tests use a reporter of
// their own, so the parser is tested without an engine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/CheckMessage.h"
#include "css/syntax/QueryValues.h"
#include "css/syntax/StyleAccessibilityOptions.h"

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
};

// The kinds of name the CSS vocabulary knows.
enum class StyleNameKind : uint8_t { property, pseudoClass, function };

class StyleReporter {
public:
    // What a nesting limit counts: blocks ("{ }") or values nested in values ("( )", functions).
    enum class Nesting { blocks, values };
    // Answer bit of report(): the message was not kept (a limit or a filter dropped it).
    static constexpr int32_t notKept = 0x1;

    virtual ~StyleReporter() = default;
    // The text at [begin, end) opens one level more than the limit allows; the parser skips
    // what is nested deeper. Reported once per text and kind.
    virtual void nestedTooDeep(Nesting kind, size_t begin, size_t end) = 0;

    // A check message about the text at [begin, end), under the id the caller chose from its
    // table (a row of many ids; -1 keeps the row's own); answers notKept when it was dropped.
    virtual int32_t report(CheckMessage, int32_t /*id*/, const CheckArgs &, CheckParts, size_t, size_t) { return 0; }
    int32_t report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t end)
    {
        return report(message, -1, args, parts, begin, end);
    }
    int32_t reportWithId(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts, size_t begin,
                         size_t end)
    {
        return report(message, id, args, parts, begin, end);
    }
    // The engine's numbered CSS errors (346 an unended comment, 356 an unended at-rule, 462 an
    // extra character named by text1), with the number argument the error's text chooses by
    // (418: 1 the quoting hint).
    virtual void engineError(int32_t, const std::wstring &, int32_t /*int1*/, size_t, size_t) {}
    void engineError(int32_t number, const std::wstring &text1, size_t begin, size_t end)
    {
        engineError(number, text1, 0, begin, end);
    }
    void engineErrorWith(int32_t number, const std::wstring &text1, int32_t int1, size_t begin, size_t end)
    {
        engineError(number, text1, int1, begin, end);
    }
    // An internal failure of the parser: the run reports it and stops.
    virtual void internalError(int32_t, const std::wstring &) {}
    // The document's counter of that name: add delta and answer the new value.
    virtual int64_t bumpCounter(const std::wstring &, int64_t = 1) { return 1; }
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

    // What the parser asks of the CSS vocabulary; the property and function tables answer once
    // they exist, and nothing is known until then.
    virtual bool knowsName(StyleNameKind, std::wstring_view) const { return false; }
    bool isKnownPropertyName(std::wstring_view name) const { return knowsName(StyleNameKind::property, name); }
    bool isKnownPseudoClassName(std::wstring_view name) const { return knowsName(StyleNameKind::pseudoClass, name); }
    bool isFunctionName(std::wstring_view name) const { return knowsName(StyleNameKind::function, name); }
    // A known media feature name close to an unknown one; empty when none.
    virtual std::wstring suggestMediaFeature(std::wstring_view) { return {}; }

    // ---- What the query conditions ask of the layers above the parser ----
    // The function notation at [begin, end) of a condition, checked by its own argument
    // grammar; supports: in an @supports condition, container: in an @container one.
    virtual void checkQueryFunction(size_t, size_t, bool /*supports*/, bool /*container*/) {}
    // The value recognisers on [begin, end) of a query (QueryValues.h), with their messages:
    // false when the reporter has none to give; else taken is where what they took ends, or npos.
    virtual bool recogniseQueryValue(QueryValueKind, size_t, size_t, size_t & /*taken*/) { return false; }
    // A vendor-prefixed media feature name, for the document's summary of vendor names.
    virtual void recordVendorName(std::wstring_view) {}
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
    // A family name of @font-feature-values, for the document's font-family list.
    virtual void addFontFamilyName(const std::wstring &) {}
    // The code page the document was decoded with (negative: unknown) and the charset the HTTP
    // header named (empty: none).
    virtual int32_t documentCodePage() const { return -1; }
    virtual std::wstring headerCharset() const { return {}; }
    // The offset of the text is the document's first character (line 1, column 1).
    virtual bool atDocumentStart(size_t offset) const { return offset == 0; }

    // ---- Notes that several readers give, one copy each ----
    // CSS nesting (a nested rule, the nesting selector) at the character: once a document while
    // the compatibility notes are on.
    void addNestingNote(size_t at);
    // Namespaces in use, at the character: mode 1 an @namespace rule (while the compatibility
    // notes are on), mode 2 a vertical bar in a selector; once a document each. Other modes give
    // nothing.
    void addNamespaceNote(size_t at, int mode);

    // True the first time a bad escape at that place of the text is met: the scanner may read a
    // text more than once. Remembered by place, for the text this reporter reports on.
    virtual bool firstBadEscapeAt(size_t offset) { return badEscapesSeen.insert(offset).second; }

private:
    std::unordered_set<size_t> badEscapesSeen;
};

// Reports nothing.
class SilentStyleReporter : public StyleReporter {
public:
    void nestedTooDeep(Nesting, size_t, size_t) override {}
};
