/*
 * Gives the function grammars their link back to the notation being read, and two kinds of help
 * built on it. The notation is found by a cast of the arguments object, and its name, token and
 * caller then supply the text and place of a message. The matchers at the end work on the token
 * cursor alone and try two parts in either order. Each helper that looks for the notation also
 * copes with finding none.
 */
#include "css/values/StyleFunctionGrammarNotes.h"

#include "css/syntax/CssString.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleSharedValues.h"

StyleFunctionObject *functionOfArguments(StyleObject &arguments)
{
    // The cast gives null for an object of another type, so each user has to test the result.
    return dynamic_cast<StyleFunctionObject *>(&arguments);
}

std::wstring writtenFunctionName(StyleObject &arguments)
{
    const StyleFunctionObject *function = functionOfArguments(arguments);
    return function != nullptr ? std::wstring(function->getWrittenName()) : std::wstring();
}

bool hasPrefixedFunctionName(StyleObject &arguments)
{
    const StyleFunctionObject *function = functionOfArguments(arguments);
    return function != nullptr && function->getFunctionPrefixKind() != 0;
}

bool functionHasPlaces(StyleObject &arguments)
{
    const StyleFunctionObject *function = functionOfArguments(arguments);
    // The token belongs to the caller's text, so the caller is asked about it and not the
    // arguments object.
    return function != nullptr && tokenHasLocation(function->getCaller(), function->getToken());
}

LocStore functionNotePlace(StyleObject &arguments, StyleNotePlace place)
{
    const StyleFunctionObject *function = functionOfArguments(arguments);
    if (function != nullptr) {
        StyleObject &caller = function->getCaller();
        const StyleValueToken &token = function->getToken();
        if (tokenHasLocation(caller, token)) {
            // A place other than name means the end of the function token.
            LocStore where =
                place == StyleNotePlace::name ? caller.tokenLocation(token) : caller.tokenEndLocation(token);
            if (where.isValid())
                return where;
        }
    }
    // Reached without a notation, without token places or with an invalid place; the arguments'
    // own location is the fallback.
    return arguments.getLocation();
}

void giveFunctionNote(StyleObject &arguments, const StyleFunctionNote &note)
{
    // countNote comes last, so a quiet run or a note that is switched off leaves the counter
    // alone.
    if (!arguments.isReporting() || !supportNoteGiven(note.message, compatibilityNotes(arguments)) ||
        !arguments.countNote(note.counter, note.limit))
        return;
    StrStore support;
    // Null passes this test and is handed on; only the empty string leaves the support link out.
    if (note.feature == nullptr || *note.feature != 0)
        appendSupportLinkFor(arguments, support, note.feature);
    CheckArgs args;
    args.text1 = support.getString() != nullptr ? support.getString() : L"";
    const LocStore where = functionNotePlace(arguments, note.place);
    arguments.reportAt(note.message, where.isValid() ? &where : nullptr, args);
}

bool reportFunctionType(StyleObject &arguments, CheckMessage message, uint32_t typeCode)
{
    // False means that nothing was reported, so the caller has to fail the match itself.
    if (!arguments.isReporting())
        return false;
    const std::wstring name = writtenFunctionName(arguments);
    CheckArgs args;
    args.text1 = name.c_str();
    args.text2 = getValueTypeName(typeCode);
    const LocStore where = functionNotePlace(arguments, StyleNotePlace::function);
    arguments.reportAt(message, where.isValid() ? &where : nullptr, args);
    return true;
}

bool consumeNonEmptyArguments(StyleObject &arguments)
{
    arguments.getTokens();
    if (arguments.atEnd())
        return false;
    arguments.consumeAll();
    return arguments.accept();
}

bool matchPercentage0To100(StyleObject &object)
{
    return matchPercentageInRange(object, 0, 100);
}

// Each pass takes at most one part, so two passes cover both orders. With a colour first and a
// percentage second, "30% red" takes the percentage in pass one and the colour in pass two.
bool matchEitherOrder(StyleObject &object, bool (*first)(StyleObject &), bool (*second)(StyleObject &),
                      bool firstRequired)
{
    object.getTokens();
    const uint64_t saved = object.getPos();
    bool a = false;
    bool b = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (!a && first(object))
            a = true;
        else if (!b && second(object))
            b = true;
        else
            break;
    }
    // With firstRequired, "30%" alone sets only b, so the cursor goes back and the match fails.
    return a || !firstRequired || object.restorePos(saved);
}

bool matchOneOrBoth(StyleObject &object, bool (*first)(StyleObject &), bool (*second)(StyleObject &))
{
    object.getTokens();
    const uint64_t saved = object.getPos();
    matchEitherOrder(object, first, second, false);
    // The call above matches even when it takes nothing, so a moved cursor is the only sign that a
    // part was found.
    return object.getPos() != saved;
}

bool matchWithPercentage(StyleObject &object, bool (*part)(StyleObject &))
{
    return matchEitherOrder(object, part, matchPercentage0To100, true);
}
