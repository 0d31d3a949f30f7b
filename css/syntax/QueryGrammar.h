#pragma once
// The grammars of media query lists and source size lists, as the HTML attribute checks ask
// for them (the "media" attributes, "sizes", "imagesizes" and "heights"), and of the container,
// style() and supports conditions of @container, @supports and their functions. The matchers walk a
// token cursor: each saves its position, consumes what it matched or restores the position
// and fails. Messages go to a StyleReporter, so the grammar can be tested without an engine.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CheckMessage.h"
#include "css/syntax/QueryValues.h"
#include "css/syntax/StyleAccessibilityOptions.h"
#include "css/syntax/StyleReporter.h"
#include "css/syntax/StyleTokenizer.h"

// The media feature names: the range features with their min- and max- forms, the level-4
// discrete features, the level-5 features, the relatively new ones and the vendor-prefixed ones;
// each table ends with an empty entry, and "-" holds a position not used.
extern const wchar_t *const *const mediaFeatureNameTables[5];

// Mode 0: an HTML "media" attribute; 1: an @media prelude (adds the documentation link to the
// list error). True when the text is a media query list; text left over after the list is
// reported (error 390) and makes the answer false.
bool checkMediaQueryList(std::wstring_view text, int mode, StyleReporter &reporter);

// The prelude of @container: an optional container name and a container condition. Text left
// over is reported (error 390); false (after the invalid-condition error) when no condition
// matched.
bool checkContainerCondition(std::wstring_view text, StyleReporter &reporter);
// The prelude of @supports: true when it is a supports condition (text left over is reported);
// the caller reports a failed one.
bool checkSupportsCondition(std::wstring_view text, StyleReporter &reporter);
// The argument of style(): a style condition; inContainer: the function stands in @container.
bool checkStyleConditionText(std::wstring_view text, StyleReporter &reporter, bool inContainer);
// The argument of the supports() function of @import: a supports condition or a declaration.
bool checkSupportsArgumentText(std::wstring_view text, StyleReporter &reporter);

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
bool checkSourceSizeList(std::wstring_view text, const SourceSizeContext &context, StyleReporter &reporter);
