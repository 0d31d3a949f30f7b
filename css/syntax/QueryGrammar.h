#pragma once
// The grammars of media query lists and source size lists, as the HTML attribute checks ask
// for them (the "media" attributes, "sizes", "imagesizes" and "heights"), and of the container,
// style() and supports conditions of @container, @supports and their functions. The matchers walk a
// token cursor: each saves its position, consumes what it matched or restores the position
// and fails. Messages go to a QueryReporter, so the grammar can be tested without an engine.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CheckMessage.h"
#include "css/syntax/QueryValues.h"
#include "css/syntax/StyleAccessibilityOptions.h"
#include "css/syntax/StyleTokenizer.h"

class QueryReporter {
public:
    virtual ~QueryReporter() = default;
    // A check message about text[begin, end) of the checked value; begin == end == npos: the
    // whole value.
    virtual void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t end) = 0;
    // As report(), with the id the caller chose from its table (a row of many ids).
    virtual void reportWithId(CheckMessage message, int32_t /*id*/, const CheckArgs &args, CheckParts parts,
                              size_t begin, size_t end)
    {
        report(message, args, parts, begin, end);
    }
    // The engine's numbered CSS errors: 390 (text left over) and 462 (an extra character).
    virtual void engineError(int32_t number, const std::wstring &text1, size_t begin, size_t end) = 0;
    // Increments the document's counter of that name and answers its new value.
    virtual int64_t bumpCounter(const std::wstring &name) = 0;
    virtual bool referenceLinks() const = 0;
    virtual bool runFlag1() const = 0;
    // The media types Media Queries 4 deprecates are errors of the checked value, which the
    // caller reports itself (current HTML's media attributes): the grammar's warning about
    // them would name the same fault twice.
    virtual bool retiredMediaTypesReportedByCaller() const { return false; }
    // The options the accessibility note on "orientation" reads; all off by default.
    virtual StyleAccessibilityOptions accessibilityOptions() const { return {}; }

    // The feature notes (new syntax, compatibility) are wanted.
    virtual bool featureNotes() const { return false; }
    // The accessibility checks are on.
    virtual bool accessibilityChecking() const { return false; }
    // The document is one whose CSS3 media query note is not given (an AMP page).
    virtual bool css3NoteBarred() const { return false; }
    // The browser-support link of a feature while reference links are on; empty otherwise.
    virtual std::wstring supportNote(const wchar_t *) { return {}; }
    // A vendor-prefixed media feature name, for the document's summary of vendor names.
    virtual void recordVendorName(std::wstring_view) {}
    // The function notation at [begin, end) (style(), anchored(), selector(), font-format(),
    // font-tech()), checked by its own argument grammar; supports: it stands in a supports
    // condition.
    virtual void checkFunction(size_t, size_t, bool /*supports*/) {}
    // A declaration of a style() condition: name and value places, for the checker's pass.
    virtual void queueDeclaration(size_t, size_t, size_t, size_t) {}
    // A known CSS property name (a style() feature may be one alone).
    virtual bool isPropertyName(std::wstring_view) const { return false; }
    // A known media feature name close to an unknown one; empty when none.
    virtual std::wstring suggestMediaFeature(std::wstring_view) { return {}; }
    // The value recognisers on text[begin, end) (text: the checked text) as a value of the
    // kind: where what they took ends, or npos when it is none. report: their messages are
    // raised. Without an answer of the reporter's own: the installed quiet recogniser.
    virtual size_t recogniseValue(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end,
                                  bool /*report*/)
    {
        return recogniseQueryValueQuietly(kind, text, begin, end);
    }
};

// Raises nothing: answers whether a value is valid.
class SilentQueryReporter : public QueryReporter {
public:
    void report(CheckMessage, const CheckArgs &, CheckParts, size_t, size_t) override {}
    void engineError(int32_t, const std::wstring &, size_t, size_t) override {}
    int64_t bumpCounter(const std::wstring &) override { return 1; }
    bool referenceLinks() const override { return false; }
    bool runFlag1() const override { return false; }
};

// The media feature names: the range features with their min- and max- forms, the level-4
// discrete features, the level-5 features, the relatively new ones and the vendor-prefixed ones;
// each table ends with an empty entry, and "-" holds a position not used.
extern const wchar_t *const *const mediaFeatureNameTables[5];

// Mode 0: an HTML "media" attribute; 1: an @media prelude (adds the documentation link to the
// list error). True when the text is a media query list; text left over after the list is
// reported (error 390) and makes the answer false.
bool checkMediaQueryList(std::wstring_view text, int mode, QueryReporter &reporter);

// The prelude of @container: an optional container name and a container condition. Text left
// over is reported (error 390); false (after the invalid-condition error) when no condition
// matched.
bool checkContainerCondition(std::wstring_view text, QueryReporter &reporter);
// The prelude of @supports: true when it is a supports condition (text left over is reported);
// the caller reports a failed one.
bool checkSupportsCondition(std::wstring_view text, QueryReporter &reporter);
// The argument of style(): a style condition; inContainer: the function stands in @container.
bool checkStyleConditionText(std::wstring_view text, QueryReporter &reporter, bool inContainer);
// The argument of the supports() function of @import: a supports condition or a declaration.
bool checkSupportsArgumentText(std::wstring_view text, QueryReporter &reporter);

// Where a source size list stands: "auto" is allowed first on an img with loading="lazy" and
// on a source element.
struct SourceSizeContext {
    enum Element { img, source, other };
    Element element = other;
    bool lazyLoading = false;
    bool heights = false;  // the "heights" attribute: a percentage is a size too
};
// True when the text is a valid source size list (possibly after reporting details); text
// left over is reported (error 390) and makes the answer false.
bool checkSourceSizeList(std::wstring_view text, const SourceSizeContext &context, QueryReporter &reporter);
