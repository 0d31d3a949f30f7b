/*
 * Judges a piece of query text as one kind of value and answers with the offset where the match
 * ends, or npos. A caller with a record of its own calls recogniseQueryValue directly and gets
 * messages through that record's reporter. The installed callback wraps a bare text in a temporary
 * silent record and takes the same path. The kinds differ in which matcher runs and in the sign
 * and notation tests made on the flags it fills.
 */
#include "css/values/StyleQueryValues.h"

#include <string>

#include "core/StrStoreEx.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleNumbers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleValueTypes.h"

namespace {

constexpr size_t kNone = std::wstring_view::npos;

// Where the record's next token starts, or the end of its value.
size_t endOfMatch(StyleObject &object, bool matched)
{
    if (!matched)
        return kNone;
    const StyleValueToken *next = object.peekToken();
    return next != nullptr ? next->offset : object.getValueText().size();
}

// The value is one token, which the recogniser takes; flags and value as it reads them.
bool recogniseOne(StyleObject &object, StyleTokenRecogniser recogniser, uint64_t &flags, double &value)
{
    // A second token makes the value fail before the recogniser is asked. The first token stays
    // consumed on failure, so a caller that tries again must reset the position.
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr || object.peekToken() != nullptr)
        return false;
    return recogniseToken(object, *token, recogniser, &flags, 0, nullptr, &value);
}

bool isNumber(StyleObject &object, bool nonNegative, bool integer, double *read = nullptr)
{
    uint64_t flags = 0;
    double value = 0;
    if (!recogniseOne(object, StyleTokenRecogniser::number, flags, value))
        return false;
    // The number is handed out before the sign and notation tests, so read can be filled although
    // the result is false.
    if (read != nullptr)
        *read = value;
    if (nonNegative && (flags & StyleNumberFlag::negative) != 0)
        return false;
    // The test is on the notation, not the amount: 1.0 and 1e0 are refused as integers although
    // both equal 1.
    return !integer || (flags & (StyleNumberFlag::decimalPoint | StyleNumberFlag::exponent)) == 0;
}

size_t recogniseQuietly(QueryValueKind kind, std::wstring_view value)
{
    SilentStyleReporter silent;
    StyleObject object(&silent);
    object.setValue(StrStoreEx(StrStore(std::wstring(value).c_str())));
    object.makeQuiet();
    StyleValueDepth &depth = valueDepth(object);
    // The record opens a declaration of its own only when none is open; at a deeper level null is
    // passed in its place.
    const StyleDeclarationScope scope(depth, depth.level() == 0 ? &object : nullptr);
    return recogniseQueryValue(object, kind);
}

}  // namespace

size_t recogniseQueryValue(StyleObject &object, QueryValueKind kind)
{
    namespace Mask = StyleValueMask;
    object.setPos(0);
    uint64_t flags = 0;
    double value = 0;
    // Feature values and ratios may leave tokens over, so their answer can lie inside the text.
    // The kinds read through recogniseOne match the whole text or nothing.
    switch (kind) {
    case QueryValueKind::featureValue:
        return endOfMatch(object, object.matchValueType(nullptr,
                                                        Mask::length | Mask::number | Mask::angle | Mask::time |
                                                            Mask::frequency | Mask::resolution,
                                                        StyleValueOption::resolutionOption2));
    case QueryValueKind::ratio: return endOfMatch(object, matchRatio(object));
    case QueryValueKind::length:
    case QueryValueKind::nonNegativeLength:
        if (!recogniseOne(object, StyleTokenRecogniser::length, flags, value))
            return kNone;
        return endOfMatch(object, kind == QueryValueKind::length || (flags & StyleNumberFlag::negative) == 0);
    case QueryValueKind::number: return endOfMatch(object, isNumber(object, false, false));
    case QueryValueKind::nonNegativeNumber: return endOfMatch(object, isNumber(object, true, false));
    case QueryValueKind::nonNegativeInteger: return endOfMatch(object, isNumber(object, true, true));
    case QueryValueKind::zeroOrOne:
        // isNumber must come first, as it fills the value that the comparisons read. 0 and 1 pass,
        // 2 fails on its value and 1.0 on its notation.
        return endOfMatch(object, isNumber(object, true, true, &value) && (value == 0 || value == 1));
    case QueryValueKind::sourceSize:
    case QueryValueKind::sourceSizeOrPercentage: {
        // A size is never negative.
        if (recogniseOne(object, StyleTokenRecogniser::length, flags, value))
            return endOfMatch(object, (flags & StyleNumberFlag::negative) == 0);
        if (kind == QueryValueKind::sourceSize)
            return kNone;
        // The failed try as a length has consumed the token and may have set flags, so both are
        // reset before the percentage is tried. A negative length does not get this far: it was
        // recognised, and refused at once.
        object.setPos(0);
        flags = 0;
        return endOfMatch(object, recogniseOne(object, StyleTokenRecogniser::percentage, flags, value) &&
                                      (flags & StyleNumberFlag::negative) == 0 && !(value < 0));
    }
    }
    return kNone;
}

void installQueryValueRecogniser()
{
    setQueryValueRecogniser(recogniseQuietly);
}
