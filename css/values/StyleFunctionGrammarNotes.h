#pragma once
// What the function grammars share: the function notation whose arguments a grammar reads, the
// places of its notes (the function token's end, or its name), the counted compatibility note
// that most of them give first, and two small matchers. The rows are those of
// data/messages/css-function-grammars.msgsrc.
#include <cstdint>
#include <string>

#include "core/CheckMessage.h"
#include "core/LocStore.h"

class StyleObject;
class StyleFunctionObject;

// The notation the arguments belong to; null for a record that is no function's arguments.
StyleFunctionObject *functionOfArguments(StyleObject &arguments);
// The function's name as written (vendor prefix included); empty without a notation.
std::wstring writtenFunctionName(StyleObject &arguments);
// The notation's name carries a vendor prefix.
bool hasPrefixedFunctionName(StyleObject &arguments);
// The notation's token has places in the source.
bool functionHasPlaces(StyleObject &arguments);

enum class StyleNotePlace : uint8_t { function, name };
LocStore functionNotePlace(StyleObject &arguments, StyleNotePlace place);

// A counted note: raised only while the arguments report; its counter is raised each time and
// the note given while the counter is at most the limit. feature names the browser-support
// note added while reference links are on (null: the function's own name with "()"; "" none);
// the row's "links" text quotes it as text1.
struct StyleFunctionNote {
    CheckMessage message;
    const wchar_t *counter;
    int64_t limit;
    const wchar_t *feature;
    StyleNotePlace place;
};
void giveFunctionNote(StyleObject &arguments, const StyleFunctionNote &note);

// Any non-empty argument list, its tokens taken unchecked.
bool consumeNonEmptyArguments(StyleObject &arguments);
// A percentage from 0% to 100% (a value outside is reported).
bool matchPercentage0To100(StyleObject &object);
// first || second in either order, each at most once. With firstRequired, the match needs the
// first part (else the cursor goes back); otherwise it always matches.
bool matchEitherOrder(StyleObject &object, bool (*first)(StyleObject &), bool (*second)(StyleObject &),
                      bool firstRequired);
// first || second, at least one of them: false (the cursor back) when neither matched.
bool matchOneOrBoth(StyleObject &object, bool (*first)(StyleObject &), bool (*second)(StyleObject &));
// <percentage [0,100]>? beside the part: the items of cross-fade(), color-mix() and palette-mix().
bool matchWithPercentage(StyleObject &object, bool (*part)(StyleObject &));

// The error of a type rule (text1 the function's name as written, text2 the type's name) at the
// function token. False when the arguments are quiet: there the rule fails the match.
bool reportFunctionType(StyleObject &arguments, CheckMessage message, uint32_t typeCode);
