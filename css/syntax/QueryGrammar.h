#pragma once
// The grammars of media query lists and source size lists, as the HTML attribute checks ask
// for them (the "media" attributes, "sizes", "imagesizes" and "heights"). The matchers walk a
// token cursor: each saves its position, consumes what it matched or restores the position
// and fails. Messages go to a QueryReporter, so the grammar can be tested without an engine.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CheckMessage.h"
#include "css/syntax/StyleAccessibilityOptions.h"
#include "css/syntax/StyleTokenizer.h"

class QueryReporter {
public:
    virtual ~QueryReporter() = default;
    // A check message about text[begin, end) of the checked value; begin == end == npos: the
    // whole value.
    virtual void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t end) = 0;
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

// Mode 0: an HTML "media" attribute; 1: an @media prelude (adds the documentation link to the
// list error). True when the text is a media query list; text left over after the list is
// reported (error 390) and makes the answer false.
bool checkMediaQueryList(std::wstring_view text, int mode, QueryReporter &reporter);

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
