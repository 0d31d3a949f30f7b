// The content and counter grammars.
#include "css/values/StyleGrammarContent.h"

#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarText.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kCounterResetId = CssPropertyId::counterReset;
constexpr uint8_t kNumberTypeCode = 99;

// matchContentItem walks this table until it meets an entry whose first character is zero, so the
// last entry must remain such an end mark; without it the loop would run past the array.
const wchar_t *const kContentKeywords[] = {L"contents",      L"open-quote",     L"close-quote",
                                           L"no-open-quote", L"no-close-quote", L""};

// Empty text counts as blank, because the loop then finds no character to object to.
bool isBlank(std::wstring_view text)
{
    for (const wchar_t c : text)
        if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r' && c != L'\f')
            return false;
    return true;
}

// A quoted token whose text between its quotes is empty or white space only.
bool isBlankString(const StyleObject &object, const StyleValueToken &token)
{
    const std::wstring_view text = object.tokenText(token);
    // The length test protects the subtraction: a lone quote has size 1, and size - 2 would wrap
    // around. For "" the size is 2, the inner text is empty, and the string is blank.
    return object.isQuoted(token) && text.size() >= 2 && isBlank(text.substr(1, text.size() - 2));
}

bool isFunctionNamed(const StyleObject &object, const StyleValueToken &token, std::wstring_view name)
{
    return object.isFunctionToken(token) && !object.isQuoted(token) &&
           equalsAsciiNoCase(functionName(object, token), name);
}

// A function of the content items that is never an image, so that the <image> try leaves it to
// its own item.
bool isContentFunction(StyleObject &object)
{
    static const std::wstring_view names[] = {L"counter"sv,        L"counters"sv,        L"attr"sv,       L"leader"sv,
                                              L"target-counter"sv, L"target-counters"sv, L"target-text"sv};
    // Only peeks, so the position is unchanged whatever the answer, and the matcher that follows
    // still sees the function.
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr)
        return false;
    for (const std::wstring_view name : names)
        if (isFunctionNamed(object, *token, name))
            return true;
    return false;
}

bool matchImageItem(StyleObject &object)
{
    return !isContentFunction(object) && matchImage(object);
}

// A number literal: [+-]? digits [. digits]? [eE [+-]? digits]?; fraction tells whether it has a
// fraction or an exponent.
bool isNumberLiteral(std::wstring_view text, bool &fraction)
{
    size_t i = 0;
    // Advances over a run of digits and returns how many there were; zero tells the caller that a
    // required run is missing.
    const auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9')
            ++i;
        return i - from;
    };
    fraction = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        ++i;
    size_t whole = digits();
    if (i < text.size() && text[i] == L'.') {
        ++i;
        // Digits must follow the dot, so "5." is no number here.
        if (digits() == 0)
            return false;
        // Stays set even if the text is refused further on: "1.5px" returns false with fraction
        // true, and matchCounterValue relies on that to report it.
        fraction = true;
        // The digits behind the dot are enough, so ".5" passes the next test without a whole part.
        whole = 1;
    }
    if (whole == 0)
        return false;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
            ++i;
        if (digits() == 0)
            return false;
        fraction = true;
    }
    // The whole text must be used up, which refuses "10px" although it begins with a number.
    return i == text.size();
}

// The optional <integer> after a counter name.
void matchCounterValue(StyleObject &object)
{
    // Returns no result because the integer is optional: each path either takes one token or
    // leaves the position where it was.
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return;
    if (!object.isQuoted(*token)) {
        bool fraction = false;
        // A literal with a fraction or an exponent is not taken as an integer, so "2" and "-1"
        // pass here but "2.0" and "1e3" do not.
        if (isNumberLiteral(object.tokenText(*token), fraction) && !fraction) {
            object.accept();
            return;
        }
        if (object.isFunctionToken(*token)) {
            // var(), env() and if() stand for a value unknown until later, and a math function can
            // yield a number, so they are taken in place of the integer.
            const std::wstring_view name = functionName(object, *token);
            if (equalsAsciiNoCase(name, L"var") || equalsAsciiNoCase(name, L"env") || equalsAsciiNoCase(name, L"if") ||
                isStyleMathToken(&object, *token, kNumberTypeCode)) {
                object.accept();
                return;
            }
        }
        if (fraction && object.isReporting()) {
            // Reported and taken, so that the rest of the list is still checked.
            object.report(CheckMessage::cssCounterIntegerExpected, token);
            object.accept();
            return;
        }
    }
    // The token may begin the next pair: in "a b 2" the b is no number, goes back, and is read as
    // the second counter name.
    object.ungetToken();
}

bool matchCounterPair(StyleObject &object)
{
    // reversed() can take the place of a name for counter-reset alone; under other properties the
    // pair fails.
    if (!matchCounterName(object) &&
        !(object.isPropertyId(kCounterResetId) && matchFunctionToken(object, L"reversed"sv)))
        return false;
    matchCounterValue(object);
    return true;
}

// <string> | <counter> | attr()
bool matchAltTextItem(StyleObject &object)
{
    return matchString(object) || matchCounterItem(object) || matchFunctionToken(object, L"attr"sv);
}

// The value's rule uses a generated-content pseudo-element.
bool ruleHasGeneratedContent(const StyleObject &object)
{
    return object.rule != nullptr && object.rule->hasGeneratedContent();
}

void addContentNotes(StyleObject &object, bool accessibilityNote)
{
    if (object.isQuiet())
        return;
    // The rule is tested for null here because ruleHasGeneratedContent answers false for a missing
    // rule, which would otherwise bring the note for a value that stands in no rule. The counter
    // is last, so it is used only when the note is due.
    if (compatibilityNotes(object) && object.rule != nullptr && !ruleHasGeneratedContent(object) &&
        object.countNote(L"contentcsspropusedwithoutbeforeorafter_msgcount", 3)) {
        const std::wstring name(object.getPropertyNameText());
        const LocStore where = object.getLocation();
        object.reportAt(CheckMessage::cssContentWithoutBeforeAfter, where.isValid() ? &where : nullptr,
                        {.text1 = name.c_str()});
    }
    const StyleReporter *reporter = object.getValArgs();
    const StyleAccessibilityOptions options =
        reporter != nullptr ? reporter->accessibilityOptions() : StyleAccessibilityOptions{};
    // Both wordings share this one counter with a limit of 1, so only one of the two is given; the
    // WCAG option merely chooses which.
    if (accessibilityNote && options.accessibility && object.countNote(L"content_css_prop_access_msgcount", 1)) {
        const LocStore where = object.getLocation();
        if (options.wcag2)
            object.reportAt(CheckMessage::cssContentAccessibilityWcag2, where.isValid() ? &where : nullptr, {},
                            {L"links-more", L"wcag"});
        else
            object.reportAt(CheckMessage::cssContentAccessibility, where.isValid() ? &where : nullptr, {},
                            {L"links-more"});
    }
}

}  // namespace

bool matchCounterItem(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // Any other token is given back, so that the caller can try its next alternative from the same
    // place.
    if (!isFunctionNamed(object, *token, L"counter") && !isFunctionNamed(object, *token, L"counters"))
        return object.restorePos(saved);
    // The result of the check is not used: once the name is counter or counters the function is
    // taken as the item, whatever its arguments.
    checkFunction(object, *token);
    return object.accept();
}

bool matchCounterName(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (!matchCustomIdent(object))
        return false;
    const StyleValueToken *token = object.lastToken();
    // none is a valid identifier and was therefore taken by the match above, so it has to be
    // refused afterwards and the position restored.
    if (token != nullptr && object.isKeyword(*token, L"none"sv))
        return object.restorePos(saved);
    return true;
}

bool matchCounterStyleName(StyleObject &object)
{
    return matchCounterName(object);
}

bool matchCounterStyleItem(StyleObject &object)
{
    return matchFunctionToken(object, L"symbols"sv) || matchCounterStyleName(object);
}

bool matchContentItem(StyleObject &object)
{
    if (matchStringOrAttr(object, StyleStringOption::allowAttr))
        return true;
    const uint64_t saved = object.getPos();
    if (const StyleValueToken *token = object.nextToken()) {
        // A quoted "open-quote" is a string and no keyword, hence the quote test beside the
        // comparison.
        for (const wchar_t *const *entry = kContentKeywords; **entry != 0; ++entry)
            if (!object.isQuoted(*token) && equalsTableWord(object.tokenText(*token), *entry))
                return object.accept();
        if (isFunctionNamed(object, *token, L"leader")) {
            checkFunction(object, *token);
            return object.accept();
        }
        // The keyword and leader tests have read a token, which must go back before the image,
        // target and counter matchers try it.
        object.restorePos(saved);
    }
    return matchImageItem(object) || matchTargetFunction(object) || matchCounterItem(object);
}

bool checkContent(StyleObject &object)
{
    const uint64_t start = object.getPos();
    // Reading the first token up front lets an empty value fail at once and gives the blank-string
    // and keyword tests something to look at.
    const StyleValueToken *first = object.nextToken();
    if (first == nullptr)
        return false;
    // One quoted text that shows nothing conveys nothing.
    bool accessibilityNote = !(object.tokenCount() == 1 && isBlankString(object, *first));
    bool matched = false;
    // none generates no content, so there is nothing for the accessibility note to warn about.
    if (object.isKeyword(*first, L"none"sv)) {
        accessibilityNote = false;
        matched = true;
    } else if (object.isKeyword(*first, L"normal"sv)) {
        matched = true;
    } else {
        // The first token was read merely to be inspected; the matchers have to start from it
        // again.
        object.ungetToken();
        matched = matchImageItem(object) || matchSpaceList(object, matchContentItem, 1, 0, nullptr, 0);
        // A slash is looked for only behind a matched content part, so "/ alt" without content is
        // not treated as alternative text.
        const StyleValueToken *slash = matched ? object.peekToken() : nullptr;
        if (slash != nullptr && object.isDelimiter(*slash, L'/')) {
            object.skipToken();
            if (object.isReporting() && supportNoteGiven(CheckMessage::cssContentAltText, compatibilityNotes(object)) &&
                object.countNote(L"css_content_alttextused_msgcount", 3)) {
                StrStore support;
                appendSupportLinkFor(object, support, L"content alternative");
                object.report(CheckMessage::cssContentAltText, slash,
                              {.text1 = support.getString() != nullptr ? support.getString() : L""});
            }
            // A missing alternative text does not undo the match. While reporting, the slash is
            // reported and stays taken; in a quiet run it is put back.
            if (!matchSpaceList(object, matchAltTextItem, 1, 0, nullptr, 0)) {
                if (object.isReporting())
                    object.report(CheckMessage::cssContentAltTextExpected, slash);
                else
                    object.ungetToken();
            }
        }
    }
    // The notes come before the position is settled and do not depend on matched, so a value that
    // fails can get them too.
    addContentNotes(object, accessibilityNote);
    return object.acceptOrRestore(matched, start);
}

bool checkCounterList(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    // One or more pairs, each a name with an optional integer: "a 2 b" is read as a with 2, then b
    // without a value. none is no counter name, so it ends the list if it comes later.
    return matchSpaceList(object, matchCounterPair, 1, 0, nullptr, 0);
}
