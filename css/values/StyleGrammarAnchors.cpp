// Anchor positioning: property grammars, argument matchers, the anchored() condition grammar and
// the argument grammars of anchor(), anchor-size(), anchored() and inset-area().
#include "css/values/StyleGrammarAnchors.h"

#include <string>

#include "css/db/StylePropertyIds.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/syntax/StyleNesting.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleConditionGrammar.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kAnchorNameId = CssPropertyId::anchorName;
constexpr uint32_t kAnchorScopeId = CssPropertyId::anchorScope;

const wchar_t *const kAllNone[] = {L"all", L"none", nullptr};
const wchar_t *const kAnchorSides[] = {L"inside", L"outside", L"top",        L"left",     L"right",  L"bottom",
                                       L"start",  L"end",     L"self-start", L"self-end", L"center", L""};
const wchar_t *const kAnchorSizes[] = {L"width", L"height", L"block", L"inline", L"self-block", L"self-inline", L""};
// Words that cannot name a feature of the container-query fallback.
const wchar_t *const kQueryWords[] = {L"and", L"not", L"only", L"or", L"layer", nullptr};

bool matchDashedIdentList(StyleObject &object, uint32_t ownId)
{
    // Runs matchDashedIdent on each comma-separated item.
    StyleListMatcher list(&object, StyleListMatcher::commaItems, matchDashedIdent, 1, 0, nullptr);
    // The expected-syntax text is set only when the property being checked is the one the caller
    // names; for another property the list runs without it.
    if (object.isPropertyId(ownId))
        list.setExpected(L"<dashed-ident>");
    return list.run();
}

bool isKeywordIn(StyleObject &object, const StyleValueToken &token, const wchar_t *const *table)
{
    // Walks to the null pointer, which the table must therefore end with. A quoted word never
    // matches, even when its text equals a table entry.
    for (; *table != nullptr; ++table)
        if (!object.isQuoted(token) && equalsTableWord(object.tokenText(token), *table))
            return true;
    return false;
}

// <container-query-in-parens> as a fallback: a function notation, or "(" + an identifier that is
// no query word + a balanced value + ")". Parentheses are counted, not recursed.
bool matchContainerQueryFallback(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // There was no token to take, so there is nothing to restore.
    if (token == nullptr)
        return false;
    if (object.isFunctionToken(*token)) {
        // The result is not used: a function notation is accepted as a fallback whatever the check
        // of its arguments finds.
        checkFunction(object, *token);
        return object.accept();
    }
    if (!object.isDelimiter(*token, L'('))
        return object.restorePos(saved);
    const StyleValueToken *name = object.nextToken();
    // Refusing the query words keeps "(not ...)" or "(and ...)" from being swallowed as a feature
    // name. The restore also gives back the opening parenthesis.
    if (name == nullptr || object.isQuoted(*name) || name->kind != StyleTokenKind::ident ||
        isKeywordIn(object, *name, kQueryWords))
        return object.restorePos(saved);
    // Counts only the parentheses opened after the first one, which is already consumed. In "(a
    // (b) c)" the inner "(" raises depth to 1, the inner ")" finds 1 and lowers it to 0, and the
    // last ")" finds 0 and accepts. The decrement past zero does no harm, as the function returns
    // at that point.
    uint64_t depth = 0;
    for (const StyleValueToken *next = object.nextToken(); next != nullptr; next = object.nextToken()) {
        if (object.isDelimiter(*next, L'('))
            ++depth;
        else if (object.isDelimiter(*next, L')') && depth-- == 0)
            return object.accept();
    }
    // The tokens ran out while a parenthesis was still open, so everything taken is given back.
    return object.restorePos(saved);
}

bool matchAnchoredFeature(StyleObject &object)
{
    // Fixes the second argument, so that the function has the one-parameter form that the
    // condition grammar stores.
    return matchDeclaration(object, 0);
}

// Must stay constexpr, since matchAnchoredCondition passes it as a template argument. The values
// are positional, so their order has to follow the struct's members.
constexpr StyleConditionGrammar kAnchoredGrammar{matchAnchoredFeature,
                                                 true,
                                                 matchContainerQueryFallback,
                                                 CheckMessage::cssAnchoredMissingOperand,
                                                 CheckMessage::cssAnchoredRightParen,
                                                 CheckMessage::cssAnchoredExpectedAnd,
                                                 CheckMessage::cssAnchoredExpectedOr};

// The compatibility note of an anchor function, at its token's end (else at the arguments).
void noteAnchorFunction(StyleObject &arguments, CheckMessage message, const wchar_t *counter, int64_t limit,
                        const wchar_t *feature)
{
    // countNote is evaluated last, so quiet runs and suppressed notes do not use up the counter.
    if (!arguments.isReporting() || !supportNoteGiven(message, compatibilityNotes(arguments)) ||
        !arguments.countNote(counter, limit))
        return;
    StrStore support;
    appendSupportLinkFor(arguments, support, feature);
    const CheckArgs args = {.text1 = support.getString() != nullptr ? support.getString() : L""};
    // Starts with the location of the arguments and replaces it by the end of the function's token
    // when the object is a function object whose caller knows that token's location. The cast
    // gives null for another kind of object, and the first location then stays.
    LocStore where = arguments.getValueLocation();
    if (auto *function = dynamic_cast<StyleFunctionObject *>(&arguments);
        function != nullptr && tokenHasLocation(function->getCaller(), function->getToken()))
        where = function->getCaller().tokenEndLocation(function->getToken());
    arguments.reportAt(message, where.isValid() ? &where : nullptr, args);
}

// Steps 5 and 6 of anchor() and anchor-size(): the end, or ", <length-percentage>".
bool matchAnchorFallback(StyleObject &arguments)
{
    // A missing fallback is a success, provided that nothing else follows.
    if (arguments.atEnd())
        return arguments.accept();
    const uint64_t saved = arguments.getPos();
    // If the comma is there but no length or percentage follows, the restore below gives the comma
    // back too.
    if (matchCommaQuiet(arguments) && matchLengthPercentage(arguments))
        return true;
    return arguments.restorePos(saved);
}

// Up to two tries of the two parts, in either order, each at most once.
void matchTwoParts(StyleObject &arguments, bool (*first)(StyleObject &), bool (*second)(StyleObject &), bool &firstSeen,
                   bool &secondSeen)
{
    // Each pass takes one part, so two passes are enough for both orders. For "--a top" in
    // anchor(), the first pass fails on the side and takes the name, and the second takes the
    // side.
    for (int pass = 0; pass < 2; ++pass) {
        if (!firstSeen && first(arguments))
            firstSeen = true;
        else if (!secondSeen && second(arguments))
            secondSeen = true;
        else
            break;
    }
}

}  // namespace

bool checkAnchorName(StyleObject &object)
{
    // "none" is an alternative to the whole list, so it is tried first and cannot be one of its
    // items.
    return matchKeywordText(object, L"none"sv) || matchDashedIdentList(object, kAnchorNameId);
}

bool checkAnchorScope(StyleObject &object)
{
    return matchKeywordTable(object, kAllNone) || matchDashedIdentList(object, kAnchorScopeId);
}

bool matchAnchorName(StyleObject &object)
{
    return matchDashedIdentEx(object, 0);
}

bool matchAnchorSide(StyleObject &object)
{
    return object.matchValueType(kAnchorSides, StyleValueMask::percentage, 0);
}

bool matchAnchorSizeKeyword(StyleObject &object)
{
    return object.matchValueType(kAnchorSizes, 0, 0);
}

bool matchAnchoredCondition(StyleObject &object)
{
    return matchStyleCondition<kAnchoredGrammar>(object);
}

// ---- Argument grammars of the function table ----

bool checkAnchorArguments(StyleObject &arguments)
{
    // anchor() stands for a length wherever a calc() meets it.
    recordFunctionResultType(arguments, StyleValueTypeCode::length);
    // The note is given before the arguments are checked, so it does not depend on whether they
    // turn out valid.
    noteAnchorFunction(arguments, CheckMessage::cssAnchorFunctionNote, L"css_anchor_function_compat_msgcount", 1,
                       L"anchor()");
    const uint64_t saved = arguments.getPos();
    bool side = false, name = false;
    matchTwoParts(arguments, matchAnchorSide, matchAnchorName, side, name);
    // The side is required and the name optional: "--a" alone leaves side false, the fallback is
    // not tried, and the cursor returns to saved.
    return arguments.acceptOrRestore(side && matchAnchorFallback(arguments), saved);
}

bool checkAnchorSizeArguments(StyleObject &arguments)
{
    // So does anchor-size().
    recordFunctionResultType(arguments, StyleValueTypeCode::length);
    noteAnchorFunction(arguments, CheckMessage::cssAnchorSizeFunctionNote, L"css_anchor_size_function_compat_msgcount",
                       1, L"anchor-size()");
    const uint64_t saved = arguments.getPos();
    bool size = false, name = false;
    matchTwoParts(arguments, matchAnchorSizeKeyword, matchAnchorName, size, name);
    // Unlike in anchor(), neither part is required, so the two flags only steer matchTwoParts.
    // Empty arguments succeed, because matchAnchorFallback accepts at the end.
    return arguments.acceptOrRestore(matchAnchorFallback(arguments), saved);
}

bool checkAnchoredArguments(StyleObject &arguments)
{
    noteAnchorFunction(arguments, CheckMessage::cssAnchoredFunctionNote, L"css_anchored_function_compat_msgcount", 1,
                       L"anchored()");
    // No cursor is saved here; the result is whatever the condition matcher returns.
    return matchAnchoredCondition(arguments);
}

bool checkInsetAreaArguments(StyleObject &arguments)
{
    // The limit is 3 here, while the other three functions pass 1.
    noteAnchorFunction(arguments, CheckMessage::cssInsetAreaFunctionNote, L"css_inset_area_function_compat_msgcount", 3,
                       L"inset-area()");
    return matchInsetArea(arguments);
}
