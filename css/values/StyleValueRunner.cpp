#include "css/values/StyleValueRunner.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf8.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleCharScan.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleVendorExtension.h"
#include "vocab/SupportNotes.h"

namespace {

// The standard-error line of an internal failure: no control characters (a property name must
// not drive the terminal) and at most this long.
constexpr size_t kErrorLineLimit = 200;

std::wstring_view unquoted(std::wstring_view text)
{
    if (text.size() >= 2 && (text.front() == L'"' || text.front() == L'\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    if (!text.empty() && (text.front() == L'"' || text.front() == L'\''))
        return text.substr(1);  // an unterminated string
    return text;
}

struct WideKeywordNote {
    std::wstring_view keyword;  // measured once, not per value
    const wchar_t *counter;
    int64_t limit;
    CheckMessage message;
    const wchar_t *feature;
};

const WideKeywordNote kWideKeywordNotes[] = {
    {L"initial", L"csswide_initial_keyword_used_msgcount", 1, CheckMessage::cssInitialKeywordNote, L"initial value"},
    {L"unset", L"csswide_unset_keyword_used_msgcount", 1, CheckMessage::cssUnsetKeywordNote, L"unset value"},
    {L"revert", L"csswide_revert_keyword_used_msgcount", 3, CheckMessage::cssRevertKeywordNote, L"revert value"},
    {L"revert-layer", L"csswide_revert_layer_keyword_used_msgcount", 3, CheckMessage::cssRevertLayerKeywordNote,
     L"revert-layer"},
};

// Gives a note whatever the quiet state: the notes of the keywords and of var() and env() are
// about the document, not about one try of a grammar.
void giveNote(StyleObject &object, CheckMessage message, const wchar_t *feature, const LocStore &where,
              CheckParts parts)
{
    StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr)
        return;
    StrStore support;
    if (reporter->referenceLinks())
        appendBrowserSupportNote(support, feature, 0);
    CheckArgs args;
    args.text1 = support.getString();
    reporter->report(message, args, parts, &where);
}

// The runner's internal-error message and its standard-error line.
void reportGrammarFailure(StyleRunnerHost &host, StyleObject &object)
{
    const std::wstring name(object.asPropertyName());
    CheckArgs args;
    args.text1 = name.c_str();
    const LocStore where = object.getValueLocation();
    if (StyleReporter *reporter = object.getValArgs())
        reporter->report(CheckMessage::cssGrammarFailed, args, {}, &where);
    std::wstring line = textRow(TextRow::cssValuesGrammarFailedFor) + name + L"\".";
    for (wchar_t &c : line)
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            c = L'?';
    if (line.size() > kErrorLineLimit)
        line.resize(kErrorLineLimit);
    host.writeErrorLine(line.c_str());
}

// The runner's steps 3 and 4: the keyword or the grammar, then what is left over.
bool runGrammar(StyleRunnerHost &host, StyleObject &object, StyleGrammarRef grammar, const StyleValueToken &first)
{
    bool matched = false;
    try {
        if (matchCssWideKeyword(object, first, StyleWideKeyword::quotedToo)) {
            if (!object.isQuoted(first)) {
                object.skipToken();
                matched = true;
            } else if (grammar(object)) {
                matched = true;
            } else if (object.isReporting()) {
                const std::wstring keyword(unquoted(object.tokenText(first)));
                CheckArgs args;
                args.text1 = keyword.c_str();
                const LocStore where = object.getValueLocation();
                object.reportAt(CheckMessage::cssQuotedWideKeyword, &where, args);
            }
        } else {
            matched = grammar(object);
        }
    } catch (const std::bad_alloc &) {
        throw;  // running out of memory ends the run
    } catch (const Exception &) {
        reportGrammarFailure(host, object);
        matched = false;
    } catch (const std::exception &) {
        reportGrammarFailure(host, object);
        matched = false;
    }
    if (matched && !isVarUsed(object) && !valueDepth(object).isExhausted()) {
        object.syncTextPos();
        if (checkAsValue(host, object, 0))
            matched = false;
    }
    return matched;
}

// The host of the declaration being judged, for the function arguments checked inside it.
thread_local StyleRunnerHost *runningHost = nullptr;

// The tokens of the value with those nested in its function notations: the top-level tokens,
// and inside each notation every "(", "," and run of spaces, each of which begins one more.
uint64_t nestedTokenEstimate(StyleObject &object)
{
    const uint64_t count = object.tokenCount();
    uint64_t tokens = count;
    for (uint64_t i = 0; i < count; i++) {
        const StyleValueToken &token = *object.tokenAt(i);
        if (!object.isFunctionToken(token))
            continue;
        const std::wstring_view text = object.tokenText(token);
        tokens += countStyleBreaks(text.data(), text.data() + text.size());
    }
    return tokens;
}

}  // namespace

StyleDeclarationScope::StyleDeclarationScope(StyleValueDepth &depth, StyleObject *object)
    : depth(object != nullptr ? &depth : nullptr)
{
    if (object != nullptr)
        depth.beginDeclaration(nestedTokenEstimate(*object));
}

StyleDeclarationScope::~StyleDeclarationScope()
{
    if (depth != nullptr)
        depth->endDeclaration();
}

RunningHostScope::RunningHostScope(StyleRunnerHost &host) : previous(runningHost)
{
    runningHost = &host;
}

RunningHostScope::~RunningHostScope()
{
    runningHost = previous;
}

StyleRunnerHost &currentRunnerHost()
{
    static StyleRunnerHost plain;
    return runningHost != nullptr ? *runningHost : plain;
}

void noteVarOrEnvFunction(StyleObject &object, bool env)
{
    const wchar_t *kind = isFunctionArgs(object) ? L"function" : L"property";
    if (!env && compatibilityNotes(object) && object.countNote(L"css_var_notationinvalueused_msgcount", 1))
        giveNote(object, CheckMessage::cssVarFunctionNote, L"CSS var()", object.getValueLocation(), {kind});
    if (env && compatibilityNotes(object) && object.countNote(L"css_env_functioninvalueused_msgcount", 3))
        giveNote(object, CheckMessage::cssEnvFunctionNote, L"css env()", object.getValueLocation(), {kind});
}

void StyleRunnerHost::writeErrorLine(const wchar_t *line)
{
    writeLineToStderr(line);
}

namespace {

// Where the first '#' of the value text starts a hash that is no hex colour (3, 4, 6 or 8 hex
// digits), with its length; npos when none does. Strings, comments and url()s are stepped over.
size_t badHashAt(std::wstring_view v, size_t &length)
{
    size_t i = 0;
    while (i < v.size()) {
        const wchar_t c = v[i];
        if (c == L'"' || c == L'\'') {
            i = v.find(c, i + 1);
            i = i == std::wstring_view::npos ? v.size() : i + 1;
        } else if (c == L'/' && i + 1 < v.size() && v[i + 1] == L'*') {
            i = v.find(L"*/", i + 2);
            i = i == std::wstring_view::npos ? v.size() : i + 2;
        } else if (c == L'\\') {
            i += 2;
        } else if ((c == L'u' || c == L'U') && (i == 0 || !isCssNameChar(v[i - 1])) && i + 4 <= v.size() &&
                   equalsAsciiNoCase(v.substr(i, 4), L"url(")) {
            i = v.find(L')', i + 4);
            i = i == std::wstring_view::npos ? v.size() : i + 1;
        } else if (c == L'#') {
            size_t j = i + 1;
            bool hex = true;
            while (j < v.size() && isCssNameChar(v[j])) {
                hex = hex && ((v[j] >= L'0' && v[j] <= L'9') || ((v[j] | 0x20) >= L'a' && (v[j] | 0x20) <= L'f'));
                ++j;
            }
            const size_t digits = j - i - 1;
            if (digits > 0 && !(hex && (digits == 3 || digits == 4 || digits == 6 || digits == 8))) {
                length = j - i;
                return i;
            }
            i = j;
        } else {
            ++i;
        }
    }
    return std::wstring_view::npos;
}

// A value that uses var() is taken whatever it substitutes, but what stands among its own
// tokens stays in every substitution. A ':' fits no property's grammar (most often the ';' of the
// declaration before it is missing): the text from the name before it is reported. So does a
// hash that is no hex colour, in a var() fallback too, since a property's value holds a hash only
// as a colour.
bool reportFaultBesideVar(StyleRunnerHost &host, StyleObject &object)
{
    if (isCustomPropertyValue(object) || !isPlainDeclaration(object) || object.hasOuter())
        return false;
    size_t hashLength = 0;
    const std::wstring_view text = object.getValueText();
    if (const size_t hash =
            text.find(L'#') != std::wstring_view::npos ? badHashAt(text, hashLength) : std::wstring_view::npos;
        hash != std::wstring_view::npos) {
        if (!matchVarFunction(object))
            return false;
        if (!object.isQuiet()) {
            CssString located = object.getTextLoc();
            located.setPos(static_cast<int64_t>(hash));
            checkRemainingText(host, &object, &located, -1, static_cast<int64_t>(hash + hashLength) - 1,
                               StyleLeftoverMode::fromReadPosition | StyleLeftoverMode::invalidPart |
                                   StyleLeftoverMode::varLeftoverToo);
        }
        return true;
    }
    const uint64_t count = object.tokenCount();
    for (uint64_t k = 1; k < count; ++k) {
        if (!object.isDelimiter(*object.tokenAt(k), L':'))
            continue;
        if (!matchVarFunction(object))
            return false;
        if (!object.isQuiet()) {
            const uint64_t saved = object.getPos();
            object.setPos(k - 1);
            checkAsValue(host, object, 0);
            object.setPos(saved);
        }
        return true;
    }
    return false;
}

}  // namespace

bool runCheckFunc(StyleRunnerHost &host, StyleObject &object, StyleGrammarRef grammar, int options)
{
    const RunningHostScope scope(host);
    StyleValueDepth &depth = valueDepth(object);
    // A declaration of its own (not one read inside another value) gets a fresh budget.
    const StyleDeclarationScope declaration(depth, !object.hasOuter() && depth.level() == 0 ? &object : nullptr);
    if (reportFaultBesideVar(host, object))
        return false;
    // A value that uses var() is valid when parsed, whatever it substitutes: no grammar can say
    // how many components, or which, a custom property stands for. What no substitution mends
    // is still reported: an unknown function, a malformed var(), the arguments of a function
    // notation that holds no var().
    if (!isCustomPropertyValue(object) && object.usesVarFunction() && !depth.isExhausted()) {
        checkFunctionTokens(object);
        matchVarFunction(object);
        setVarUsed(object);
        if (!depth.isExhausted()) {
            setValid(object);
            return true;
        }
    }
    bool matched = false;
    if (object.tokenCount() > 0) {
        const StyleValueToken first = *object.firstToken();
        if ((options & StyleRunOption::noCssWideKeywords) != 0 && matchCssWideKeyword(object, first, 0)) {
            if (object.isQuiet())
                return false;
            StrStore database;
            host.appendInvalidValueText(object, database, 2);
            if (database.endsWithChar(L' '))
                database.removeLast(1);
            const std::wstring keyword(object.tokenText(first));
            CheckArgs args;
            args.text1 = object.getNodeKindText();
            args.text2 = keyword.c_str();
            args.text3 = database.getString();
            const LocStore where = object.getValueLocation();
            if (database.isEmpty())
                object.reportAt(CheckMessage::cssWideKeywordNotAllowed, &where, args);
            else
                object.reportAt(CheckMessage::cssWideKeywordNotAllowed, &where, args, {L"database"});
            return false;
        }
        matched = runGrammar(host, object, grammar, first);
    }
    // Past the nesting limit or the budget the value had its one report: nothing more is said.
    if (depth.isExhausted()) {
        const StyleValueToken *at =
            object.getPos() < object.tokenCount() ? object.tokenAt(object.getPos()) : object.finalToken();
        if (at != nullptr)
            reportTooComplex(object, *at);
        setValid(object);
        return true;
    }
    if (!matched) {
        checkFunctionTokens(object);
        if (matchVarFunction(object))
            matched = true;
        else if (isCustomPropertyValue(object) && object.tokenCount() == 0)
            matched = true;
    }
    if (matched) {
        setValid(object);
        return true;
    }
    if (object.isQuiet())
        return false;
    if (acceptVendorExtensionValue(host, object))
        return true;
    // In standards-compliant mode a declaration's vendor value gets one message: the
    // proprietary-value error the declaration checks give for the mark.
    const bool proprietaryOnly = host.isStandardsMode() && isProprietaryValue(object) && !isFunctionArgs(object);
    if (!isCallerReporting(object) && !proprietaryOnly)
        host.reportInvalidValue(object);
    hintQuotedHexColor(object);
    return false;
}

bool matchCssWideKeyword(StyleObject &object, const StyleValueToken &token, int flags)
{
    const bool quoted = object.isQuoted(token);
    if (quoted && (flags & StyleWideKeyword::quotedToo) == 0)
        return false;
    const std::wstring_view text = quoted ? unquoted(object.tokenText(token)) : object.tokenText(token);
    if (text.size() < 5 || text.size() > 12)
        return false;
    // Every one of them begins with 'i', 'u' or 'r': most tokens are turned away at once.
    const wchar_t first = asciiToLower(text[0]);
    if (first != L'i' && first != L'u' && first != L'r')
        return false;
    if (equalsAsciiNoCase(text, std::wstring_view(L"inherit", 7)))
        return true;
    for (const WideKeywordNote &note : kWideKeywordNotes) {
        if (!equalsAsciiNoCase(text, note.keyword))
            continue;
        if ((flags & StyleWideKeyword::noNotes) == 0 && tokenHasLocation(object, token) && compatibilityNotes(object) &&
            object.countNote(note.counter, note.limit))
            giveNote(object, note.message, note.feature, object.tokenLocation(token), {});
        return true;
    }
    return false;
}

bool matchVarFunction(StyleObject &object)
{
    bool computedNow = false;
    if (!object.usesVarFunction(&computedNow))
        return false;
    if (!computedNow)
        return true;
    const uint64_t count = object.tokenCount();
    for (uint64_t i = 0; i < count; i++) {
        const StyleValueToken &token = *object.tokenAt(i);
        if (!object.isFunctionToken(token))
            continue;
        const std::wstring_view name = functionName(object, token);
        if (equalsAsciiNoCase(name, L"var") || equalsAsciiNoCase(name, L"env") || equalsAsciiNoCase(name, L"if") ||
            equalsAsciiNoCase(name, L"attr")) {
            // The dispatcher gives the var() and env() notes after a match.
            checkFunction(object, token);
        }
    }
    setVarUsed(object);
    return true;
}

bool matchVarToken(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token != nullptr && object.isFunctionToken(*token)) {
        const std::wstring_view name = functionName(object, *token);
        if (equalsAsciiNoCase(name, L"var") || equalsAsciiNoCase(name, L"env")) {
            checkFunction(object, *token);
            return object.accept();
        }
    }
    return object.restorePos(saved);
}

bool textUsesVarFunction(StyleObject &owner, const StrStoreEx &text)
{
    StyleObject arguments(owner.getValArgs());
    arguments.setValue(text);
    setFunctionArgs(arguments);
    return matchVarFunction(arguments);
}

bool hintQuotedHexColor(StyleObject &object)
{
    if (object.isQuiet())
        return false;
    const std::wstring_view name = object.asPropertyName();
    bool colour = false;
    for (size_t i = 0; i + 5 <= name.size() && !colour; i++)
        colour = equalsAsciiNoCase(name.substr(i, 5), L"color");
    if (!colour)
        return false;
    std::wstring_view value = object.getValueText();
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() != 3 && value.size() != 4 && value.size() != 6 && value.size() != 8)
        return false;
    for (wchar_t c : value)
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F')))
            return false;
    const std::wstring digits(value);
    CheckArgs args;
    args.text1 = digits.c_str();
    const LocStore where = object.getValueLocation();
    object.reportAt(CheckMessage::cssQuotedHexColor, &where, args);
    return true;
}
