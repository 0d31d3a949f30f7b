// The argument grammars of the functional pseudo-classes and pseudo-elements (:dir(), :has(),
// :heading(), :host(), :host-context(), :lang(), ::cue(), ::highlight()), of layer() and of the
// generated-content functions counter(), counters() and leader().
#include "css/values/StylePseudoFunctions.h"

#include <string>

#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleGrammarContent.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"
#include "vocab/SupportNotes.h"

namespace {

using M = CheckMessage;
using Place = StyleNotePlace;

const wchar_t *const kDirections[] = {L"ltr", L"rtl", L""};
const wchar_t *const kLeaderStyles[] = {L"dotted", L"solid", L"space", L""};

// Selector arguments: the selector checks make the argument a rule of its own and check it there,
// so the grammar only marks the object and takes the text.
bool selectorArguments(StyleObject &arguments, uint32_t kind)
{
    setFlagsA(arguments, kind);
    return consumeNonEmptyArguments(arguments);
}

// Runs item over the arguments as a comma-separated list. The wording in expected is handed to the
// matcher, and so is count, which may be null: checkLangArguments reads the number of codes from
// it, checkHeadingArguments passes null.
bool commaList(StyleObject &arguments, bool (*item)(StyleObject &), const wchar_t *expected, uint64_t *count)
{
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, item, 1, 0, count);
    list.setReportMissingComma();
    list.setExpected(expected);
    return list.run();
}

// Takes off one pair of matching quotes: "en" in quotes gives en, while a text that opens with one
// kind and ends with the other stays as it is. The result is a view into the caller's text, so
// that text must outlive it.
std::wstring_view unquoted(std::wstring_view text)
{
    // The length test comes first: a lone quote is both front and back, and its size of 1 less 2
    // would wrap to a huge count.
    if (text.size() >= 2 && (text.front() == L'"' || text.front() == L'\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

// The code is the text from the token's start to end (a wildcard code is several tokens).
void reportLanguageCode(StyleObject &object, const StyleValueToken &token, uint32_t end)
{
    const std::wstring written(object.getValueText().substr(token.offset, end - token.offset));
    StyleReporter *reporter = object.getValArgs();
    std::wstring hint;
    // Without a reporter the code counts as holding and the check is not asked, so hint stays
    // empty and the two branches for rejected codes are skipped.
    const bool holds = reporter == nullptr ||
                       reporter->checkText(StyleReporter::TextCheck::languageCodeHolds, unquoted(written), &hint);
    // The messages put their own quotation marks around the code.
    const std::wstring shown(unquoted(written));
    // The wildcard branch stands before the general one, so a rejected code with a "*" never gets
    // the invalid-code message. One that the check accepts falls through to the quotation test.
    if (!holds && written.find(L'*') != std::wstring::npos) {
        // Wildcards are a matter of support, which a supports test asks about anyway.
        if (isSupportsCondition(object) || !object.countNote(L"css_lang_pseudo_wildcard_lang_code_compat_msgcount", 1))
            return;
        // The message arguments are bare pointers, so shown and page are named strings that live
        // until the report call is done.
        const std::wstring page = std::wstring(browserSupportBaseAddress()) + L"/mdn-css_selectors_lang_wildcards";
        object.report(M::cssLangWildcardCode, &token, {.text1 = shown.c_str(), .text2 = page.c_str()});
    } else if (!holds) {
        const M message = isSupportsCondition(object) ? M::cssLangInvalidCodeSupports : M::cssLangInvalidCode;
        const CheckArgs args{.text1 = shown.c_str(), .text2 = hint.c_str()};
        // The part named hint is asked for only when the check filled one in.
        if (hint.empty())
            object.report(message, &token, args);
        else
            object.report(message, &token, args, {L"hint"});
    } else if (object.isQuoted(token) && object.countNote(L"css_lang_pseudo_quoted_lang_code_compat_msgcount", 1)) {
        // The store may still hold no string after the append, so a null pointer is replaced by an
        // empty text before it reaches the message.
        StrStore support;
        appendSupportLinkFor(object, support, L":lang()");
        object.report(M::cssLangQuotedCode, &token,
                      {.text1 = support.getString() != nullptr ? support.getString() : L""});
    }
}

}  // namespace

// Reads one token and splits its text at the dots, so a name with spaces around a dot is not
// joined here. Each failing path puts the reading position back to where it was on entry.
bool matchLayerName(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr || object.isQuoted(*token))
        return object.restorePos(saved);
    const std::wstring_view text = object.tokenText(*token);
    // A name without a dot passes or fails as a whole, with no report from here; only the parts of
    // a dotted name can be reported and still taken.
    if (text.find(L'.') == std::wstring_view::npos)
        return object.acceptOrRestore(isCssIdentifierText(text, 0), saved);
    size_t from = 0;
    for (;;) {
        const size_t dot = text.find(L'.', from);
        // For "a.b" the first round finds the dot at 1 and takes "a"; the second starts at 2,
        // finds no dot, and the count npos takes the rest, "b".
        const std::wstring_view part = text.substr(from, dot == std::wstring_view::npos ? dot : dot - from);
        // "a..b" gives an empty second part. "a." does too: from is then 2, the text's size, where
        // substr still returns an empty view.
        if (part.empty())
            return object.restorePos(saved);
        if (!isCssIdentifierText(part, 0)) {
            // A bad part is forgiven only when it can be reported at a place. Otherwise the whole
            // name fails, so the same text can match while reporting and not match in a quiet run.
            if (!object.isReporting() || !tokenHasLocation(object, *token))
                return object.restorePos(saved);
            // The part is a view into the middle of the token and has no terminator of its own, so
            // it is copied for the message.
            const std::wstring shown(part);
            object.report(CheckMessage::cssBadIdentifier, token, {.text1 = shown.c_str()});
        }
        if (dot == std::wstring_view::npos)
            break;
        from = dot + 1;
    }
    return object.accept();
}

bool matchLanguageCode(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // A comma here means an item without a code, as the second one in "en,,fr"; the position is
    // put back so that the comma is not consumed.
    if (token == nullptr || token->length == 0 || object.isDelimiter(*token, L','))
        return object.restorePos(saved);
    // The scanner ends a token at "*": "*-CH" and "en-*" are one code, their tokens touching.
    uint32_t end = token->offset + token->length;
    // For "*-CH" the first token ends at 1 and the next starts at 1, so it is joined and end
    // becomes 4. In "en fr" the second token starts at 3 while end is 2, so the code stops at
    // "en". A quoted token is not joined to a neighbour on either side.
    while (const StyleValueToken *next = object.peekToken()) {
        if (next->offset != end || object.isDelimiter(*next, L',') || object.isQuoted(*next) || object.isQuoted(*token))
            break;
        object.skipToken();
        end = next->offset + next->length;
    }
    // The report does not change the result: a code the check rejects is accepted as well.
    if (object.isReporting())
        reportLanguageCode(object, *token, end);
    return object.accept();
}

// ---- Pseudo-classes and pseudo-elements ----

bool checkDirArguments(StyleObject &arguments)
{
    setFlagsA(arguments, StyleFlagA::pseudoClassArgs);
    return matchKeywordTable(arguments, kDirections);
}

bool checkHasArguments(StyleObject &arguments)
{
    return selectorArguments(arguments, StyleFlagA::pseudoClassArgs);
}
bool checkHostArguments(StyleObject &arguments)
{
    return selectorArguments(arguments, StyleFlagA::pseudoClassArgs);
}
bool checkHostContextArguments(StyleObject &arguments)
{
    return selectorArguments(arguments, StyleFlagA::pseudoClassArgs);
}
bool checkCueArguments(StyleObject &arguments)
{
    return selectorArguments(arguments, StyleFlagA::pseudoElementArgs);
}

bool checkHeadingArguments(StyleObject &arguments)
{
    // The mark is set before the empty test, so arguments that fail as empty carry it too.
    setFlagsA(arguments, StyleFlagA::pseudoClassArgs);
    if (arguments.tokenCount() == 0)
        return false;
    return commaList(arguments, matchInteger, L"<integer> value", nullptr);
}

// Takes a single identifier. Tokens after it are not tested here and stay unread at the cursor.
bool checkHighlightArguments(StyleObject &arguments)
{
    setFlagsA(arguments, StyleFlagA::pseudoElementArgs);
    if (arguments.tokenCount() == 0)
        return false;
    return matchIdent(arguments);
}

bool checkLangArguments(StyleObject &arguments)
{
    setFlagsA(arguments, StyleFlagA::pseudoClassArgs);
    if (arguments.tokenCount() == 0)
        return false;
    uint64_t codes = 0;
    const bool matched = commaList(arguments, matchLanguageCode, L"<language-code> value", &codes);
    // The count is looked at before the result is returned, so ":lang(en, fr)" gets the note for
    // its two codes, and a list that fails after its second code can get it too.
    if (codes > 1)
        giveFunctionNote(arguments, {M::cssLangListNote, L"css_lang_pseudo_more_than_1_compat_msgcount", 3, L":lang()",
                                     Place::function});
    return matched;
}

// ---- layer() and generated content ----

// An empty layer() is accepted: the anonymous layer.
bool checkLayerArguments(StyleObject &arguments)
{
    if (arguments.tokenCount() == 0)
        return arguments.accept();
    return matchLayerName(arguments);
}

// A counter function's style may be none (nothing shown), as list-style-type may; browsers take it.
static bool matchCounterFunctionStyle(StyleObject &arguments)
{
    // The token is only peeked at, so when it is not none the counter-style matcher starts at the
    // same token.
    if (const StyleValueToken *token = arguments.peekToken();
        token != nullptr && arguments.isKeyword(*token, L"none")) {
        arguments.skipToken();
        return arguments.accept();
    }
    return matchCounterStyleItem(arguments);
}

// <counter-name> [ , [ <counter-style> | none ] ]?
bool checkCounterArguments(StyleObject &arguments)
{
    // Each step reads on from where the last one stopped: counter(a) is accepted at the end test,
    // counter(a, none) needs the comma and then the style. A failure returns without moving the
    // cursor back.
    if (!matchCounterName(arguments))
        return false;
    if (arguments.atEnd())
        return arguments.accept();
    return expectComma(arguments) && matchCounterFunctionStyle(arguments);
}

// <counter-name> , <string> [ , [ <counter-style> | none ] ]?
bool checkCountersArguments(StyleObject &arguments)
{
    // The chained tests must keep this order, since each consumes its tokens and the next one
    // starts after them. The string is required; only the style may be left out.
    if (!matchCounterName(arguments) || !expectComma(arguments) ||
        !matchStringOrAttr(arguments, StyleStringOption::reportMissing))
        return false;
    if (arguments.atEnd())
        return arguments.accept();
    return expectComma(arguments) && matchCounterFunctionStyle(arguments);
}

// dotted | solid | space | <string>
bool checkLeaderArguments(StyleObject &arguments)
{
    // The note is given before the argument is matched, so it does not depend on the argument
    // being valid.
    giveFunctionNote(arguments, {M::cssLeaderFunctionNote, L"css_leader_func_compat_msgcount", 3, L"", Place::name});
    return arguments.matchValueType(kLeaderStyles, StyleValueMask::string, 0);
}
