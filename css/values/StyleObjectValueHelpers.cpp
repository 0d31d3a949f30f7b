// The declaration's value notes, token queries, list commas and setup: the small members the
// grammars call most.
#include <string>

#include "core/AsciiCase.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueHelpers.h"
#include "vocab/AtRuleNames.h"

namespace {

// The function notation's name without a vendor prefix ("-webkit-calc" is "calc").
std::wstring_view withoutVendorPrefix(std::wstring_view name)
{
    // The second character keeps custom names whole: "--my-fn" is returned as it is. In
    // "-webkit-calc" the next dash is at index 7 and the name starts at 8. A name such as "-foo",
    // with no second dash, is unchanged.
    if (name.size() > 1 && name[0] == L'-' && name[1] != L'-') {
        const size_t dash = name.find(L'-', 1);
        if (dash != std::wstring_view::npos)
            return name.substr(dash + 1);
    }
    return name;
}

// Takes the next token when it is a comma; else leaves it and answers `otherwise` (false when no
// token is left).
bool takeCommaElse(StyleObject &object, bool otherwise)
{
    // The end of the value answers false even when `otherwise` is true, so a list that goes on
    // without commas still stops when its tokens run out.
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isDelimiter(*token, L','))
        return true;
    object.ungetToken();
    return otherwise;
}

}  // namespace

// ---- Value notes ----

bool addValueNote(StyleObject &object, int32_t number, const StrStoreEx *text, int64_t extra, int flags)
{
    // Bit 0x4 counts only together with 0x2: flags of 0x6 give option 1, flags of 0x4 alone give
    // 0.
    int options = (flags & 0x1) != 0 ? 1 : 0;
    if ((flags & 0x2) != 0) {
        // A note that a value is out of range (333) outranks the two that it is unusual.
        if ((number == 325 || number == 366) && hasValueNote(object, 333))
            return true;
        if ((flags & 0x4) != 0)
            options = 1;
    }
    return object.addPendingNote(number, text, extra, options) != 0;
}

// Looks only at notes already pending, so the outranking test in addValueNote depends on note 333
// having been added first.
bool hasValueNote(const StyleObject &object, int32_t number)
{
    for (size_t i = 0, n = object.pendingNoteCount(); i < n; ++i)
        if (pendingNoteNumber(object, i) == number)
            return true;
    return false;
}

const wchar_t *getValueNoteText(const StyleObject &object, size_t index)
{
    const StylePendingNote *note = object.pendingNoteAt(index);
    // Null means there is no note at that index, while a note without text gives an empty string,
    // so a caller can tell the two apart.
    if (note == nullptr)
        return nullptr;
    return note->text.getString() != nullptr ? note->text.getString() : L"";
}

// ---- Token queries ----

bool hasIdentToken(StyleObject &object)
{
    // A quoted token is text and not a keyword, whatever its kind says.
    for (const StyleValueToken &token : object.getTokens())
        if (token.kind == StyleTokenKind::ident && !object.isQuoted(token))
            return true;
    return false;
}

// The name is given without a vendor prefix and then finds both "calc(" and "-webkit-calc(". The
// location is written only on a match, for the first matching token.
bool hasFunctionToken(StyleObject &object, std::wstring_view name, LocStore *where)
{
    for (const StyleValueToken &token : object.getTokens()) {
        if (object.isFunctionToken(token) && equalsNoCase(withoutVendorPrefix(functionName(object, token)), name)) {
            if (where != nullptr)
                *where = object.tokenLocation(token);
            return true;
        }
    }
    return false;
}

bool hasFunctionTokenIn(StyleObject &object, const wchar_t *const *names, LocStore *where)
{
    // One pass over the tokens, however many names.
    for (const StyleValueToken &token : object.getTokens()) {
        if (!object.isFunctionToken(token))
            continue;
        const std::wstring_view name = withoutVendorPrefix(functionName(object, token));
        // The list ends with a null pointer, and a null list matches nothing. Tokens form the
        // outer loop, so the location is that of the earliest matching token and not of the first
        // name in the list.
        for (const wchar_t *const *n = names; n != nullptr && *n != nullptr; ++n) {
            if (equalsNoCase(name, *n)) {
                if (where != nullptr)
                    *where = object.tokenLocation(token);
                return true;
            }
        }
    }
    return false;
}

bool hasDashedFunctionToken(StyleObject &object)
{
    for (const StyleValueToken &token : object.getTokens())
        if (object.isFunctionToken(token) && functionName(object, token).starts_with(L"--"))
            return true;
    return false;
}

bool tokenRangesEqual(StyleObject &object, uint64_t a, uint64_t b, uint64_t c, uint64_t d)
{
    const uint64_t count = object.tokenCount();
    // Both ranges leave out their end. The order tests come before the subtraction because the
    // numbers are unsigned and a reversed range would wrap round; the count tests keep each index
    // used below within the tokens. Ranges 0 to 2 and 3 to 5 compare token 0 with 3 and 1 with 4.
    if (b < a || d < c || b > count || d > count || b - a != d - c)
        return false;
    for (uint64_t i = 0; i < b - a; ++i) {
        const StyleValueToken &x = *object.tokenAt(a + i);
        const StyleValueToken &y = *object.tokenAt(c + i);
        // The text is compared with its case, and a quoted word differs from the same word without
        // quotes. Two empty ranges are equal.
        if (object.isQuoted(x) != object.isQuoted(y) || object.tokenText(x) != object.tokenText(y))
            return false;
    }
    return true;
}

bool acceptListComma(StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    // A missing comma passes only while the reporter checks attribute CSS, and the token found
    // instead stays unread for the caller.
    return takeCommaElse(object, reporter != nullptr && reporter->attributeCssCheck());
}

bool acceptAttributeListComma(StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    // The order matters: outside an attribute check no token is taken and the cursor does not
    // move. Within one the comma is required, unlike in acceptListComma.
    return reporter != nullptr && reporter->attributeCssCheck() && takeCommaElse(object, false);
}

void StyleObject::rewind()
{
    // With no tokens there is no start to go back to, and the cursor is left alone.
    if (tokenCount() > 0)
        setPos(0);
}

// ---- Value messages ----

void suggestKeyword(StyleObject &object, const wchar_t *wrong, const wchar_t *right, CheckMessage message)
{
    if (object.isQuiet() || wrong == nullptr || right == nullptr)
        return;
    const StyleValueToken *token = object.findKeywordToken(wrong);
    if (token == nullptr)
        return;
    // Keeps the spelling found in the value for the message. The copy must live until the report,
    // as the arguments hold only a pointer to it.
    const std::wstring written(object.tokenText(*token));
    CheckArgs args;
    args.text1 = right;
    args.text2 = written.c_str();
    object.report(message, token, args);
}

// Takes a run of the same delimiter. While the record reports, each one draws its own message and
// the answer stays true; otherwise nothing is said and a single one makes the answer false, which
// leaves the decision to the caller.
bool checkExtraCharacter(StyleObject &object, wchar_t c)
{
    bool result = true;
    const wchar_t character[2] = {c, 0};
    for (const StyleValueToken *token = object.nextToken(); token != nullptr && object.isDelimiter(*token, c);
         token = object.nextToken()) {
        if (object.isReporting()) {
            CheckArgs args;
            args.text1 = character;
            const LocStore where = object.tokenEndLocation(*token);
            object.reportAt(CheckMessage::cssValueExtraCharacter, &where, args);
        } else {
            result = false;
        }
    }
    object.ungetToken();
    return result;
}

// ---- Setup ----

bool setFunctionParts(StyleObject &object, const StrStoreEx &text, size_t argumentsAt)
{
    const size_t length = text.length();
    // The arguments cannot start before index 2, as a name of at least one character and the "("
    // come first.
    if (argumentsAt < 2 || argumentsAt > length)
        return false;
    // "name(" ends just before the arguments; ")" ends the text.
    object.setPropertyName(text, 0, argumentsAt - 1);
    // For "calc(1px)" with the arguments at 5, the length is 9 and the ")" at 8 is cut off, so the
    // value runs from 5 to 8, "1px". Without a closing parenthesis it runs to the end of the text.
    // "calc(" and "calc()" both give an empty value.
    const size_t end = length > argumentsAt && text.getString()[length - 1] == L')' ? length - 1 : length;
    object.setValueSpan(text, static_cast<int64_t>(argumentsAt), static_cast<int64_t>(end));
    object.tokenize();
    return true;
}

void StyleObject::inheritDeclarationFlags(const StyleObject &declaration)
{
    // Quiet mode and the relative-colour channel keywords, and whether it is an @supports
    // condition.
    constexpr uint32_t stateBits = StyleFlagB::quiet | StyleFlagB::channelKeywords;
    constexpr uint32_t valueBits = StyleFlagA::supportsCondition;
    // The bits are cleared before they are copied, so a state that is off in the declaration is
    // turned off here too. Flags outside the two masks keep their values.
    flagsB = (flagsB & ~stateBits) | (declaration.flagsB & stateBits);
    flags = (flags & ~valueBits) | (declaration.flags & valueBits);
}

StrStore &getAtRuleContextName(StrStore &out, const StyleObject &declaration, int flags)
{
    // Cleared first, so that the early return below hands back an empty name and not the caller's
    // old text.
    out.clear();
    if ((flags & 0x2) != 0 && !isFontFaceContext(declaration))
        return out;
    // Bit 0x4 lets the inner context, when one is set, take the place of the record's own.
    const uint8_t context = (flags & 0x4) != 0 ? getEffectiveContextId(declaration) : getContextId(declaration);
    setAtRuleName(out, declaration.getAuxByte(), context);
    // A context without a name stays empty and does not become a lone "@".
    if ((flags & 0x1) != 0 && !out.isEmpty())
        out.prepend(L"@");
    return out;
}

bool isStyleUrlValue(const StyleObject &, std::wstring_view text)
{
    // url( ... ) as one notation: the closing parenthesis ends the text, outside any quotes.
    if (text.size() < 5 || !equalsNoCase(text.substr(0, 4), L"url(") || text.back() != L')')
        return false;
    wchar_t quote = 0;
    // Stops before the last character, which was already seen to be the closing parenthesis. In
    // "url(a) url(b)" the ")" at index 5 is outside quotes and gives false, so two notations are
    // not taken for one; in url("a)b") the inner one is quoted and passes.
    for (size_t i = 4; i + 1 < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\\') {
            ++i;
        } else if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (c == L')' || c == L'(') {
            return false;
        }
    }
    // A quote still open here means the last parenthesis belongs to the string, as in url("a), and
    // the notation is not closed.
    return quote == 0;
}
