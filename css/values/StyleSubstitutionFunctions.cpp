// The argument grammars of the notations that stand for other values: attr() (an attribute of
// the element, whose name the configuration should know), ident() (an identifier built from
// parts) and if() (a value chosen by conditions, whose "and" and "or" may not mix without
// parentheses).
#include <array>
#include <string>

#include "core/AsciiCase.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"

using namespace std::string_view_literals;

namespace {

using Place = StyleNotePlace;

// The units attr() may convert to, in this order.
constexpr std::array<std::wstring_view, 59> kAttrUnits = {
    L"%",   L"cap", L"ch",    L"em",    L"ex",  L"ic",  L"lh",    L"px",    L"cm",    L"mm",    L"Q",    L"in",
    L"pc",  L"pt",  L"rcap",  L"rch",   L"rem", L"rex", L"ric",   L"rlh",   L"vh",    L"vw",    L"vmax", L"vmin",
    L"vb",  L"vi",  L"cqw",   L"cqh",   L"cqi", L"cqb", L"cqmin", L"cqmax", L"deg",   L"grad",  L"rad",  L"turn",
    L"s",   L"ms",  L"Hz",    L"kHz",   L"fr",  L"dvb", L"dvh",   L"dvi",   L"dvmax", L"dvmin", L"dvw",  L"lvb",
    L"lvh", L"lvi", L"lvmax", L"lvmin", L"lvw", L"svb", L"svh",   L"svi",   L"svmax", L"svmin", L"svw"};

// A null token gives an empty location, so callers can pass the result of lastToken() on without
// testing it themselves.
LocStore placeOf(StyleObject &object, const StyleValueToken *token)
{
    return token != nullptr ? object.tokenLocation(*token) : LocStore();
}

// A counted note with its browser-support note (text1; feature null or empty: none), at the
// place.
void giveNoteAt(StyleObject &object, CheckMessage message, const wchar_t *counter, int64_t limit,
                const wchar_t *feature, const LocStore &where)
{
    // Reporting is tested before the counter, so quiet trials do not reach it. The limit goes to
    // countNote, whose answer decides whether the note is given.
    if (!object.isReporting() || !object.countNote(counter, limit))
        return;
    StrStore support;
    if (feature != nullptr && *feature != 0)
        appendSupportLinkFor(object, support, feature);
    CheckArgs args;
    // The string may be null when no support text was added, and the message then gets an empty
    // text.
    args.text1 = support.getString() != nullptr ? support.getString() : L"";
    object.reportAt(message, where.isValid() ? &where : nullptr, args);
}

// [ <ident>? '|' ]? <ident>: the token of the name, null when there is none.
const StyleValueToken *matchAttrName(StyleObject &object)
{
    // Three forms pass: "href", "|href" and "xlink|href". The token handed back is always the last
    // identifier, "href" in each of them, so the prefix never reaches the check of the attribute
    // name.
    const uint64_t saved = object.getPos();
    const bool first = matchIdent(object);
    if (matchKeywordText(object, L"|"sv)) {
        if (!matchIdent(object)) {
            // A bar with no name after it undoes everything, including a prefix already taken.
            object.restorePos(saved);
            return nullptr;
        }
        return object.lastToken();
    }
    // Neither a bar nor an identifier was found, so there is no name.
    if (!first) {
        object.restorePos(saved);
        return nullptr;
    }
    return object.lastToken();
}

bool matchAttrUnit(StyleObject &object)
{
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr || object.isQuoted(*token))
        return false;
    const std::wstring_view text = object.tokenText(*token);
    // The whole token is compared without regard to ASCII case, so "PX" counts as px while "pxx"
    // fits no entry. The list is short enough to be walked for each call.
    for (const std::wstring_view unit : kAttrUnits) {
        if (equalsAsciiNoCase(text, unit)) {
            object.skipToken();
            return object.accept();
        }
    }
    return false;
}

// The type is optional, which is why nothing is returned: with no match the cursor stays put and
// the fallback is tried from there.
void matchAttrType(StyleObject &object)
{
    if (matchKeywordText(object, L"raw-string"sv) || matchFunctionToken(object, L"type"sv) || matchAttrUnit(object))
        return;
    // "string" is taken like the other types, but it alone goes on to the counted note below.
    if (!matchKeywordText(object, L"string"sv))
        return;
    giveNoteAt(object, CheckMessage::cssAttrStringKeyword, L"css_attr_string_for_raw_string_compat_msgcount", 3, L"",
               placeOf(object, object.lastToken()));
}

void matchAttrFallback(StyleObject &object)
{
    // Only a comma opens a fallback. Without one nothing is taken and no note is given.
    if (!matchCommaQuiet(object))
        return;
    // The place has to be read now: matchDeclarationValue moves on, and the last token would no
    // longer be the comma.
    const LocStore comma = placeOf(object, object.lastToken());
    // The result is ignored, so a comma with nothing usable after it does not make attr() fail.
    matchDeclarationValue(object, 0);
    giveNoteAt(object, CheckMessage::cssAttrFallbackNote, L"css_attr_fallback_compat_msgcount", 1, L"attr() fallback",
               comma);
}

// ---- if() ----

bool matchCondition(StyleObject &object);

// One test of an if() condition: supports(), media() or style().
bool matchIfTest(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // A test must be a function token; a bare word or a quoted string is given back.
    if (token == nullptr || object.isQuoted(*token) || !object.isFunctionToken(*token))
        return object.restorePos(saved);
    const std::wstring_view name = functionName(object, *token);
    if (!equalsAsciiNoCase(name, L"supports") && !equalsAsciiNoCase(name, L"media") &&
        !equalsAsciiNoCase(name, L"style"))
        return object.restorePos(saved);
    // The function's arguments are checked by its own grammar, but the outcome does not matter
    // here: the name alone makes it a test.
    checkFunction(object, *token);
    return object.accept();
}

bool matchConditionInParens(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // Without an opening parenthesis the operand has to be one of the test functions.
    if (!matchKeywordText(object, L"("sv))
        return matchIfTest(object);
    // Parentheses nest within one argument list: they count on the value's levels.
    StyleValueDepth::Level level(valueDepth(object));
    // matchCondition calls back into this function for each inner parenthesis, so the depth of the
    // input drives the recursion. The level is held until this call returns; when none is left,
    // the opening parenthesis is reported and the group refused.
    if (!level) {
        reportTooComplex(object, *object.lastToken());
        return object.restorePos(saved);
    }
    const bool inner = matchCondition(object);
    const bool closed = inner && matchRightParen(object, StyleObject::reportMissing);
    // While reporting, a group that lacks only its closing parenthesis is still accepted, as that
    // has been asked to be reported, and checking can go on. A quiet trial refuses it.
    if (closed || (inner && object.isReporting()))
        return object.accept();
    return object.restorePos(saved);
}

// "and" (or "or") and an operand, as often as they come; a following word of the other kind is
// reported. True when an operand was added.
bool matchChain(StyleObject &object, const wchar_t *word, const wchar_t *other, CheckMessage mixed)
{
    bool added = false;
    for (;;) {
        const uint64_t before = object.getPos();
        if (!matchKeywordText(object, word))
            break;
        if (!matchConditionInParens(object)) {
            // The word has no operand after it, so it is given back while the operands taken
            // before it stay taken.
            object.restorePos(before);
            break;
        }
        added = true;
    }
    // In "a and b or c" both operands of "and" are taken, then "or" is taken and reported, and "c"
    // is left where it stands. Nothing is looked for unless the chain had at least one link, since
    // a lone operand may be followed by either word.
    if (added && object.isReporting() && matchKeywordText(object, other))
        object.report(mixed, object.lastToken());
    return added;
}

bool matchCondition(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // "not" governs a single operand and starts no chain: after "not a" a following "and b" is
    // left untouched.
    if (matchKeywordText(object, L"not"sv))
        return matchConditionInParens(object) || object.restorePos(saved);
    if (!matchConditionInParens(object))
        return object.restorePos(saved);
    // The "or" chain is tried only when the "and" chain added nothing, so one level holds one kind
    // of word. To combine them, one chain goes inside parentheses, where matchCondition starts
    // afresh.
    if (!matchChain(object, L"and", L"or", CheckMessage::cssIfExpectedAnd))
        matchChain(object, L"or", L"and", CheckMessage::cssIfExpectedOr);
    return true;
}

// Takes "else" or a condition, then a colon and a value. Only the first part can fail the branch;
// once it is there, a missing colon or an empty value no longer undoes it.
bool matchIfBranch(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (!matchKeywordText(object, L"else"sv) && !matchCondition(object))
        return object.restorePos(saved);
    matchColon(object, StyleObject::reportMissing);
    // Stopping at the semicolon leaves it for the loop in checkIfArguments, which uses it to tell
    // one branch from the next.
    matchDeclarationValue(object, StyleMatchOption::stopAtSemicolon);
    return true;
}

}  // namespace

bool checkAttrArguments(StyleObject &arguments)
{
    arguments.getTokens();
    const StyleValueToken *name = matchAttrName(arguments);
    // Only the name is required. The type and the fallback are both optional and cannot turn the
    // result to false.
    if (name == nullptr)
        return false;
    if (arguments.isReporting()) {
        // attr() may stand inside other functions, so the property name is asked of the outermost
        // object. For "content", in whatever case, no experimental note is given.
        const StyleObject *outermost = getOutermost(arguments);
        if (!equalsAsciiNoCase(outermost->getPropertyNameText(), L"content"))
            giveNoteAt(arguments, CheckMessage::cssAttrExperimental, L"css_attr_compat_msgcount", 3,
                       L"attr() properties", functionNotePlace(arguments, Place::name));
        const StyleReporter *reporter = arguments.getValArgs();
        const std::wstring text(arguments.tokenText(*name));
        // There may be no reporter, and then the name goes unchecked. An unknown name is only
        // reported, and the match carries on.
        if (reporter != nullptr && !reporter->attributeNameKnown(text))
            arguments.report(CheckMessage::cssAttrNameUnknown, name, {.text1 = text.c_str()});
    }
    matchAttrType(arguments);
    matchAttrFallback(arguments);
    return true;
}

bool checkIdentArguments(StyleObject &arguments)
{
    // Given before the arguments are read, so the note does not depend on whether they turn out to
    // be valid.
    giveNoteAt(arguments, CheckMessage::cssIdentFunctionNote, L"css_ident_func_compat_msgcount", 3, L"ident()",
               arguments.getLocation());
    return consumeNonEmptyArguments(arguments);
}

bool checkIfArguments(StyleObject &arguments)
{
    giveNoteAt(arguments, CheckMessage::cssIfFunctionNote, L"css_if_func_compat_msgcount", 3, L"if()",
               functionNotePlace(arguments, Place::name));
    arguments.getTokens();
    // "a: x; else: y" runs twice and stops at the end of the arguments. After a final semicolon
    // the next branch finds no tokens, which ends the loop too. The result is true however the
    // loop ended, so faults inside if() show only as messages.
    while (matchIfBranch(arguments) && !arguments.atEnd())
        if (!matchSemicolon(arguments, StyleObject::reportMissing))
            break;
    return true;
}
