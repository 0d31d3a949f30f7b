// Strings, attr() in their place, the path data of path() and the step easings.
#include <string>

#include "core/StrStore.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"
#include "vocab/SvgPathParser.h"

using namespace std::string_view_literals;

namespace {

const wchar_t *const kStepKeywords[] = {L"step-start", L"step-end", L""};

}  // namespace

// The keywords are tried before the function, and matchFunctionToken then deals with steps() and
// its arguments.
bool matchStepEasing(StyleObject &object)
{
    return matchKeywordTable(object, kStepKeywords) || matchFunctionToken(object, L"steps"sv);
}

bool matchStringOrAttr(StyleObject &object, int options)
{
    // Two conditions: the caller asked for a message, and the object is reporting at all. A quiet
    // trial stays silent even with the option set.
    const bool report = (options & StyleStringOption::reportMissing) != 0 && object.isReporting();
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr) {
        if (report) {
            // At the end of the value there is no token to point at, so the message is hung on the
            // previous one, with "after". If there is no previous token either, nothing is said.
            if (const StyleValueToken *previous = object.lastToken(); previous != nullptr)
                object.report(CheckMessage::cssStringExpected, previous, {}, {L"after"});
        }
        return false;
    }
    bool isString = false;
    {
        // Only the answer counts here: a failed try says nothing.
        StyleObjectQuietGuard quiet(object);
        isString = object.matchValueType(nullptr, StyleValueMask::string, 0);
    }
    if (isString)
        return true;
    // attr() counts only when the caller allows it; otherwise it falls through to the message like
    // any other token that is not a string.
    if ((options & StyleStringOption::allowAttr) != 0 && object.isFunctionToken(*token) &&
        matchFunctionToken(object, L"attr"sv))
        return true;
    if (report)
        object.report(CheckMessage::cssStringExpected, token, {}, {L"here"});
    return false;
}

bool checkSvgPathString(StyleObject &object, const StyleValueToken &token)
{
    std::wstring_view text = object.tokenText(token);
    // The length test keeps the subtraction below from wrapping round: with a single character,
    // size() - 2 would become a huge unsigned number.
    const bool quoted = object.isQuoted(token) && text.size() >= 2;
    if (quoted)
        text = text.substr(1, text.size() - 2);
    // Copied first because a view need not end in a null character, which c_str() guarantees.
    const StrStore path(std::wstring(text).c_str());
    SvgPathParser parser;
    if (parser.parsePathData(path))
        return true;
    // Without progress in the parser there is no message from here, only the false result.
    if (!parser.hasProgress() || object.isQuiet())
        return false;
    StrStore problem;
    describePathDataError(parser, problem);
    // At the character the parser stopped at (the opening quote counted), within the token.
    LocStore where = object.tokenLocation(token);
    if (where.isValid()) {
        // The parser counts within the text without quotes. In "M0 x" with its quotes the token is
        // 6 long, so an error offset of 3 becomes 4, and anything past 5 is held at 5, the closing
        // quote.
        int64_t offset = parser.getErrorOffset() + (quoted ? 1 : 0);
        const int64_t last = static_cast<int64_t>(token.length) - 1;
        if (offset > last)
            offset = last;
        if (offset > 0)
            where.advanceColumn(offset);
        where.setLength(1);
    }
    // With no valid location the message is still given, only without a place.
    object.reportAt(CheckMessage::cssPathDataError, where.isValid() ? &where : nullptr,
                    {.text1 = problem.getString() != nullptr ? problem.getString() : L""});
    return false;
}
