// The arguments that are selectors: selector() of @supports, a selector list inside a value (an
// @scope boundary), ::slotted() and :where(). A selector read here becomes a rule of the sheet
// through the reporter, so that the selector checks judge it like any other; nothing is parsed
// twice. The rows are those of data/messages/css-selector-arguments.msgsrc.
#include <string_view>

#include "css/syntax/CssString.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleSelectorFunctions.h"

namespace {

// The located text of the value from offset begin to offset end.
CssString valueTextFrom(StyleObject &object, uint32_t begin, uint32_t end)
{
    StyleValueToken span;
    span.offset = begin;
    span.length = end > begin ? end - begin : 0;
    return tokenString(object, span);
}

// The rule made of the text while the object reports; null otherwise.
StyleRule *addRuleOf(StyleObject &object, const CssString &text, uint32_t origin)
{
    StyleReporter *reporter = object.getValArgs();
    if (!object.isReporting() || reporter == nullptr || text.length() == 0)
        return nullptr;
    return reporter->addArgumentRule(text, origin);
}

// The offset of the ")" that closes at depth 0 from begin (the text's end without one), and the
// commas at depth 0 before it. Strings and escapes of a selector (an attribute value ")") hold
// neither; counting, not recursing, so any depth costs no stack.
size_t closingParenthesis(std::wstring_view text, size_t begin, uint64_t *commas = nullptr)
{
    int64_t depth = 0;
    for (size_t p = begin; p < text.size(); ++p) {
        const wchar_t c = text[p];
        if (c == L'\\') {
            ++p;
        } else if (c == L'"' || c == L'\'') {
            for (++p; p < text.size() && text[p] != c; ++p)
                if (text[p] == L'\\')
                    ++p;
        } else if (c == L'/' && p + 1 < text.size() && text[p + 1] == L'*') {
            const size_t close = text.find(L"*/", p + 2);
            p = close == std::wstring_view::npos ? text.size() : close + 1;
        } else if (c == L'(') {
            ++depth;
        } else if (c == L')' && depth-- == 0) {
            return p;
        } else if (c == L',' && depth == 0 && commas != nullptr) {
            ++*commas;
        }
    }
    return text.size();
}

// selector(): exactly one complex selector, made a rule marked as an @supports test.
bool matchSelectorFunctionArgument(StyleObject &arguments)
{
    if (arguments.tokenCount() == 0)
        return false;
    const std::wstring_view text = arguments.getValueText();
    uint64_t count = 0;
    if (StyleRule *rule = addRuleOf(arguments, valueTextFrom(arguments, 0, static_cast<uint32_t>(text.size())), 0)) {
        rule->setSupportsSelector();
        count = rule->selectorCount();
    } else {
        // A run that makes no rule counts the selectors by their commas.
        closingParenthesis(text, 0, &count);
        ++count;
    }
    if (count != 1) {
        if (arguments.isReporting()) {
            const LocStore where = arguments.getValueLocation();
            arguments.reportAt(CheckMessage::cssSelectorFunctionOneComplex, where.isValid() ? &where : nullptr,
                               {.int1 = static_cast<int64_t>(count)});
        }
        return false;
    }
    arguments.moveToEnd();
    return arguments.accept();
}

}  // namespace

bool matchSelectorListArgument(StyleObject &object, uint32_t mode)
{
    const StyleValueToken *first = object.nextToken();
    if (first == nullptr)
        return false;
    const uint32_t begin = first->offset;
    auto end = static_cast<uint32_t>(object.getValueText().size());
    object.ungetToken();
    if ((mode & StyleSelectorListMode::toCloseParen) != 0) {
        end = static_cast<uint32_t>(closingParenthesis(object.getValueText(), begin));
        // The cursor stops at the token that holds the ")", which the caller reads.
        while (const StyleValueToken *token = object.peekToken()) {
            if (token->offset + token->length > end)
                break;
            object.skipToken();
        }
    } else {
        object.moveToEnd();
    }
    if (StyleRule *rule = addRuleOf(object, valueTextFrom(object, begin, end), 0)) {
        if ((mode & StyleSelectorListMode::nthOfList) != 0)
            rule->setNthOfList();
        if ((mode & StyleSelectorListMode::forgiving) != 0)
            rule->setForgivingList();
        else
            rule->setNotList();
    }
    return object.accept();
}

// Every engine has shipped selector() in @supports since 2021: no support note.
bool checkSelectorArguments(StyleObject &arguments)
{
    return matchSelectorFunctionArgument(arguments);
}

// ::slotted() and :where(): the selector checks of the pseudo-element or pseudo-class make the
// argument a rule of its own (one per argument), so here any argument is taken.
bool checkSlottedArguments(StyleObject &arguments)
{
    setFlagsA(arguments, StyleFlagA::pseudoElementArgs);
    return consumeNonEmptyArguments(arguments);
}

bool checkWhereArguments(StyleObject &arguments)
{
    setFlagsA(arguments, StyleFlagA::pseudoClassArgs);
    return consumeNonEmptyArguments(arguments);
}
