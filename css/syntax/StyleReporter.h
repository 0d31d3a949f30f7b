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

    // A check message about the text at [begin, end); answers notKept when it was dropped.
    virtual int32_t report(CheckMessage, const CheckArgs &, CheckParts, size_t, size_t) { return 0; }
    // As report(), with the id the caller chose from its table (a row of many ids).
    virtual int32_t reportWithId(CheckMessage message, int32_t, const CheckArgs &args, CheckParts parts, size_t begin,
                                 size_t end)
    {
        return report(message, args, parts, begin, end);
    }
    // The engine's numbered CSS errors (346 an unended comment, 356 an unended at-rule, 462 an
    // extra character named by text1).
    virtual void engineError(int32_t, const std::wstring &, size_t, size_t) {}
    // The same with the number argument the error's text chooses by (418: 1 the quoting hint).
    virtual void engineErrorWith(int32_t number, const std::wstring &text1, int32_t, size_t begin, size_t end)
    {
        engineError(number, text1, begin, end);
    }
    // An internal failure of the parser: the run reports it and stops.
    virtual void internalError(int32_t, const std::wstring &) {}
    // The document's counter of that name: add delta and answer the new value.
    virtual int64_t bumpCounter(const std::wstring &, int64_t = 1) { return 1; }
    // Adds to one of the result's numbered counters (10 hacked names, 16 hacked values).
    virtual void addResultCounter(int) {}

    // The browser-support link of a feature, while reference links are on; empty otherwise.
    virtual std::wstring supportNote(const wchar_t *) { return {}; }

    virtual bool referenceLinks() const { return false; }
    virtual bool standardsCompliant() const { return false; }
    virtual bool ampDocument() const { return false; }
    // The browser-compatibility notes (CSS nesting and the like) are wanted.
    virtual bool compatibilityNotes() const { return false; }
    // The run dropped a message for its error or warning limit: nothing more is parsed.
    virtual bool messageLimitReached() const { return false; }

    // What the parser asks of the CSS vocabulary; the property and function tables answer once
    // they exist, and nothing is known until then.
    virtual bool isKnownPropertyName(std::wstring_view) const { return false; }
    virtual bool isKnownPseudoClassName(std::wstring_view) const { return false; }
    virtual bool isFunctionName(std::wstring_view) const { return false; }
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
    virtual bool accessibilityChecking() const { return false; }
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
    virtual bool htmlDocument() const { return false; }
    // The offset of the text is the document's first character (line 1, column 1).
    virtual bool atDocumentStart(size_t offset) const { return offset == 0; }
    virtual bool mobileChecking() const { return false; }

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
