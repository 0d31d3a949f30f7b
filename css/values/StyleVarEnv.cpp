// The argument grammars of var() and env(): a custom-property name or an environment variable's
// name, then an optional fallback after a comma.
#include <array>
#include <string>
#include <string_view>

#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "vocab/SupportNotes.h"

namespace {

// Environment variables are named case-sensitively.
constexpr std::array<std::wstring_view, 4> kStandardEnvNames = {L"safe-area-inset-top", L"safe-area-inset-right",
                                                                L"safe-area-inset-bottom", L"safe-area-inset-left"};

// In this order: the position gives the note's id.
constexpr std::array<std::wstring_view, 10> kExperimentalEnvNames = {
    L"titlebar-area-height", L"titlebar-area-width",  L"titlebar-area-x",       L"titlebar-area-y",
    L"keyboard-inset-top",   L"keyboard-inset-right", L"keyboard-inset-bottom", L"keyboard-inset-left",
    L"keyboard-inset-width", L"keyboard-inset-height"};

// checkEnvName finds a name's position in the list above and uses it as the index here, so both
// arrays must keep the same order and length. L"keyboard-inset-top" sits at index 4 and so gets
// cssEnvExperimental4. A name inserted in the middle of one list only would shift the notes of the
// names after it.
constexpr std::array<CheckMessage, 10> kExperimentalNotes = {
    CheckMessage::cssEnvExperimental0, CheckMessage::cssEnvExperimental1, CheckMessage::cssEnvExperimental2,
    CheckMessage::cssEnvExperimental3, CheckMessage::cssEnvExperimental4, CheckMessage::cssEnvExperimental5,
    CheckMessage::cssEnvExperimental6, CheckMessage::cssEnvExperimental7, CheckMessage::cssEnvExperimental8,
    CheckMessage::cssEnvExperimental9};

// A once-per-document note about the variable (the counter's name carries it).
void noteEnvName(StyleObject &arguments, const StyleValueToken &token, std::wstring_view name,
                 const wchar_t *counterStart, const wchar_t *counterEnd, CheckMessage message)
{
    // The name sits between the two parts, so each variable has its own count: L"titlebar-area-x"
    // with the experimental parts gives "css_exp_env_var_titlebar-area-x_msgcount".
    const std::wstring counter = counterStart + std::wstring(name) + counterEnd;
    if (!arguments.countNote(counter.c_str(), 1))
        return;
    // A string view need not end in a null, so the name is copied. args keeps raw pointers into
    // this copy and into support, so both must live until report() has returned.
    const std::wstring shown(name);
    StrStore support;
    if (referenceLinks(arguments))
        appendBrowserSupportNote(support, (L"env() " + shown).c_str(), 0);
    CheckArgs args;
    args.text1 = shown.c_str();
    args.text2 = support.getString();
    arguments.report(message, &token, args);
}

// Gives messages only and returns nothing, so a name found in neither list does not by itself make
// checkEnvArguments fail. The comparisons are exact: L"Safe-Area-Inset-Top" matches no entry and
// ends at the unknown-name report.
void checkEnvName(StyleObject &arguments, const StyleValueToken &token, std::wstring_view name)
{
    for (const std::wstring_view known : kStandardEnvNames)
        if (name == known)
            return;
    for (size_t i = 0; i < kExperimentalEnvNames.size(); i++) {
        if (name != kExperimentalEnvNames[i])
            continue;
        // A known experimental name leaves here without a message when compatibility notes are
        // off. It must not fall out of the loop, or it would be reported as unknown.
        if (!compatibilityNotes(arguments))
            return;
        noteEnvName(arguments, token, name, L"css_exp_env_var_", L"_msgcount", kExperimentalNotes[i]);
        // The titlebar names can get a second note. Its counter has a different start and end, so
        // the experimental note just given does not use up its count.
        if (name.starts_with(L"titlebar-"))
            noteEnvName(arguments, token, name, L"css_env_var_", L"_compat_msgcount",
                        CheckMessage::cssEnvTitlebarSupport);
        return;
    }
    const std::wstring shown(name);
    CheckArgs args;
    args.text1 = shown.c_str();
    arguments.report(CheckMessage::cssEnvNameUnknown, &token, args);
}

// After the name: nothing, or a comma and an optional <declaration-value>.
bool matchFallback(StyleObject &arguments)
{
    if (arguments.atEnd())
        return arguments.accept();
    if (!arguments.acceptComma())
        return false;
    // A comma with nothing after it is a valid, empty fallback, as in env(x,).
    if (arguments.atEnd())
        return arguments.accept();
    return matchDeclarationValue(arguments, 0) && arguments.accept();
}

}  // namespace

// Reads the first token only to choose a precise message, then puts it back so that
// matchDashedIdent does the real match from the same position. A path that skipped ungetToken
// would leave that matcher looking at the token after the name.
bool checkVarArguments(StyleObject &arguments)
{
    const StyleValueToken *first = arguments.nextToken();
    if (first == nullptr)
        return false;
    if (arguments.isQuoted(*first)) {
        arguments.ungetToken();
        return false;
    }
    const std::wstring_view text = arguments.tokenText(*first);
    // Two failures are told apart: the bare L"--" gets the only-dashes message, and a name such as
    // L"color" gets the without-dashes one. L"--x" passes on to the matcher.
    if (!text.starts_with(L"--") || text == L"--") {
        arguments.report(text == L"--" ? CheckMessage::cssVarNameOnlyDashes : CheckMessage::cssVarNameWithoutDashes,
                         first);
        arguments.ungetToken();
        return false;
    }
    arguments.ungetToken();
    if (!matchDashedIdent(arguments))
        return false;
    if (arguments.atEnd())
        return arguments.accept();
    // A missing comma is reported by the comma's matcher.
    if (!matchComma(arguments, StyleObject::reportMissing))
        return false;
    // var(--x,) ends here and is accepted with an empty fallback. Without this test
    // matchDeclarationValue would be asked to match with no tokens left.
    if (arguments.atEnd())
        return arguments.accept();
    return matchDeclarationValue(arguments, 0) && arguments.accept();
}

// Unlike checkVarArguments, this keeps the first token consumed whatever it is. A quoted name is
// reported, but the check goes on with the text inside the quotes, so the name and the rest of the
// arguments are still looked at.
bool checkEnvArguments(StyleObject &arguments)
{
    const StyleValueToken *first = arguments.nextToken();
    if (first == nullptr)
        return false;
    std::wstring_view name = arguments.tokenText(*first);
    if (arguments.isQuoted(*first)) {
        arguments.report(CheckMessage::cssEnvNameQuoted, first);
        // Takes off the opening quote, then a closing one if there is one: "abc" in quotes becomes
        // abc. A token that is a single quote mark leaves an empty view, and back() on that would
        // be undefined, hence the test for empty first.
        name.remove_prefix(1);
        if (!name.empty() && (name.back() == L'"' || name.back() == L'\''))
            name.remove_suffix(1);
    }
    if (arguments.isReporting())
        checkEnvName(arguments, *first, name);
    // The token is only peeked at, because matchFallback has to consume the comma itself. With no
    // token left, the name alone is a complete argument list.
    const StyleValueToken *next = arguments.peekToken();
    if (next == nullptr)
        return arguments.accept();
    if (!arguments.isDelimiter(*next, L',')) {
        arguments.report(CheckMessage::cssEnvCommaOrParenExpected, next);
        return false;
    }
    return matchFallback(arguments);
}
