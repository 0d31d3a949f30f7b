// The condition grammar that container functions such as anchored() and scroll-state() share:
// "not", and/or chains of parenthesised conditions, and the function's own features. Each
// function gives its feature matcher, its messages and what a parenthesis that holds no
// condition may be instead.
#pragma once

#include <string>
#include <string_view>

#include "css/syntax/StyleNesting.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"

struct StyleConditionGrammar {
    bool (*feature)(StyleObject &);
    // Tried after a condition inside a parenthesis; false: the condition alone.
    bool featureInParens;
    // What a parenthesis that is no condition may be instead (null: nothing).
    bool (*fallback)(StyleObject &);
    CheckMessage missingOperand;
    CheckMessage rightParen;
    CheckMessage expectedAnd;
    CheckMessage expectedOr;
};

template <const StyleConditionGrammar &G>
bool matchStyleCondition(StyleObject &object);

template <const StyleConditionGrammar &G>
bool matchStyleConditionInParens(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isDelimiter(*token, L'(')) {
        // Each parenthesis is a value level, so that deep nesting ends at the value limit.
        StyleValueDepth::Level level(valueDepth(object));
        if (!level) {
            reportTooComplex(object, *token);
            return object.restorePos(saved);
        }
        if (matchStyleCondition<G>(object) || (G.featureInParens && G.feature(object))) {
            const StyleValueToken *close = object.nextToken();
            if (close != nullptr && object.isDelimiter(*close, L')'))
                return object.accept();
            if (close != nullptr && object.isReporting())
                object.report(G.rightParen, close);
            return object.restorePos(saved);
        }
    }
    if (G.fallback == nullptr)
        return object.restorePos(saved);
    object.setPos(saved);
    return object.acceptOrRestore(G.fallback(object), saved);
}

// "and" (or "or") followed by a parenthesised condition; the other operator is reported while
// reporting and the chain goes on.
template <const StyleConditionGrammar &G, bool And>
bool matchStyleConditionChainItem(StyleObject &object)
{
    using namespace std::string_view_literals;
    const std::wstring_view own = And ? L"and"sv : L"or"sv;
    const std::wstring_view other = And ? L"or"sv : L"and"sv;
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, own))
        return matchStyleConditionInParens<G>(object);
    if (object.isKeyword(*token, other) && object.isReporting()) {
        const std::wstring written(object.tokenText(*token));
        object.report(And ? G.expectedAnd : G.expectedOr, token, {.text1 = written.c_str()});
        return matchStyleConditionInParens<G>(object);
    }
    return object.restorePos(saved);
}

template <const StyleConditionGrammar &G>
bool matchStyleCondition(StyleObject &object)
{
    using namespace std::string_view_literals;
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    bool ok = false;
    if (object.isKeyword(*token, L"not"sv)) {
        if (object.atEnd() && object.isReporting()) {
            const std::wstring written(object.tokenText(*token));
            object.report(G.missingOperand, token, {.text1 = written.c_str()});
            return object.accept();
        }
        ok = matchStyleConditionInParens<G>(object);
    } else {
        object.ungetToken();
        if (matchStyleConditionInParens<G>(object)) {
            const StyleValueToken *next = object.peekToken();
            if (next != nullptr && object.isKeyword(*next, L"and"sv))
                matchSpaceList(object, matchStyleConditionChainItem<G, true>, 0, 0, nullptr, 0);
            else if (next != nullptr && object.isKeyword(*next, L"or"sv))
                matchSpaceList(object, matchStyleConditionChainItem<G, false>, 0, 0, nullptr, 0);
            ok = true;
        } else {
            ok = G.feature(object);
        }
    }
    return object.acceptOrRestore(ok, saved);
}
