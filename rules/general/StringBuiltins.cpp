// The string built-ins: length, search, comparison, trimming, case, substrings, replacement,
// prefix and suffix lists and plural endings.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Answers -1 when the arguments fail, which no real length can be. Other values are measured as
// text, so the number 123 has length 3.
int64_t process_strlen(BuiltinCall &call)
{
    VarStore value;
    if (!call.open(L" for strlen()") || !call.argValue(value))
        return -1;
    if (!call.close(L" for strlen()"))
        return -1;
    value.convertToString();
    return static_cast<int64_t>(value.stringLength());
}

// strpos, and stripos/getStringStartIndex (the tokenizer took the '(' of the latter).
int64_t findIn(BuiltinCall &call, bool ignoreCase, const wchar_t *context)
{
    StrStore text, search;
    if (!ignoreCase && !call.open(context))
        return -1;
    if (!call.argText(text) || !call.comma(context) || !call.argText(search) || !call.close(context))
        return -1;
    // An empty search text is answered as not found instead of matching at position 0. Otherwise
    // the answer is a zero-based index: searching banana for na gives 2.
    if (search.isEmpty())
        return -1;
    return ignoreCase ? text.findNoCase(search.getString()) : text.find(search);
}

int64_t process_strpos(BuiltinCall &call)
{
    return findIn(call, false, L" for strpos()");
}

int64_t process_stripos(BuiltinCall &call)
{
    return findIn(call, true, L" for stripos()");
}

// strcmp 0, stricmp 1, strncmp 2, strnicmp 3: bit 0 ignores case, bit 1 limits the length.
int64_t process_strcmp(BuiltinCall &call)
{
    static const wchar_t *const contexts[] = {L" for strcmp()", L" for stricmp()", L" for strncmp()",
                                              L" for strnicmp()"};
    const int32_t variant = call.entry.variant;
    // The mask keeps the index inside the four contexts, whatever the table row holds. The order
    // of the contexts must follow the variant numbers.
    const wchar_t *context = contexts[variant & 3];
    StrStore a, b;
    int64_t n = 0;
    if (!call.argText(a) || !call.comma(context) || !call.argText(b))
        return 0;
    // Only the variants 2 and 3 have a third argument, and for them it is required. For the other
    // two, a third argument makes close() fail.
    if ((variant & 2) != 0 && (!call.comma(context) || !call.argInt(n)))
        return 0;
    if (!call.close(context))
        return 0;
    // A negative count compares no characters, so the texts count as equal. Cast directly, -1
    // would become a huge size_t and the limit would vanish.
    const size_t limit = n < 0 ? 0 : static_cast<size_t>(n);
    switch (variant & 3) {
    // Only the sign of the answer has a meaning, and 0 means equal. Failed arguments also return
    // 0, so callers cannot tell these two apart by the value alone.
    case 0: return std::wcscmp(a.getString(), b.getString());
    case 1: return wcscasecmp(a.getString(), b.getString());
    case 2: return std::wcsncmp(a.getString(), b.getString(), limit);
    default: return wcsncasecmp(a.getString(), b.getString(), limit);
    }
}

// trim, ltrim, rtrim, toLower and toUpper change their argument in the result itself.
int64_t editInPlace(BuiltinCall &call, bool ownParenthesis, const wchar_t *context, void (VarStore::*edit)())
{
    if (ownParenthesis && !call.open(context))
        return 0;
    // The argument is evaluated into the result, so no copy is needed. The edit runs only after
    // close() succeeded; on a failure the result keeps whatever was read so far, unedited.
    if (!call.argValue(call.result) || !call.close(context))
        return 0;
    (call.result.*edit)();
    return 0;
}

int64_t process_trim(BuiltinCall &call)
{
    return editInPlace(call, true, L" for trim()", &VarStore::trimHtmlWhitespace);
}

int64_t process_ltrim(BuiltinCall &call)
{
    return editInPlace(call, true, L" for ltrim()", &VarStore::trimLeft);
}

int64_t process_rtrim(BuiltinCall &call)
{
    return editInPlace(call, true, L" for rtrim()", &VarStore::trimRight);
}

// Passing false means that the opening parenthesis was already consumed, as it is for toUpper. The
// three trim functions pass true and read it themselves.
int64_t process_toLower(BuiltinCall &call)
{
    return editInPlace(call, false, L" for toLower()", &VarStore::toLowerCase);
}

int64_t process_toUpper(BuiltinCall &call)
{
    return editInPlace(call, false, L" for toUpper()", &VarStore::toUpperCase);
}

// Markup keywords are ASCII and fold by ASCII rules: toLower's fold would make U+0130 an "i"
// and the Kelvin sign a "k".
int64_t process_toAsciiLower(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for toAsciiLower()";
    StrStore text;
    if (!call.open(context) || !call.argText(text) || !call.close(context))
        return 0;
    // The local copy is folded in place, one character for one, so its length does not change. The
    // null test covers a text that has no buffer.
    wchar_t *c = text.data();
    for (size_t i = 0; c != nullptr && i < text.size(); i++)
        c[i] = asciiToLower(c[i]);
    call.text().move(text);
    return 0;
}

// Gives length characters from the zero-based start. A start beyond the end gives an empty text,
// and a negative length means everything up to the end.
int64_t process_getMidString(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getMidString()";
    StrStore text;
    int64_t start = 0, length = 0;
    if (!call.argText(text) || !call.comma(context) || !call.argInt(start) || !call.comma(context) ||
        !call.argInt(length) || !call.close(context))
        return 0;
    StrStore &out = call.text();
    out.clear();
    if (start < 0) {
        // The part before the text is taken from the length.
        if (length >= 0) {
            // For abcdef with start -2 and length 5, two characters lie before the text, so the
            // length becomes 3 and the result is abc. With length 1 it would become -1: the wanted
            // part lies wholly before the text and the result stays empty. This early return also
            // keeps that -1 from being read as up to the end.
            length += start;
            if (length < 0)
                return 0;
        }
        start = 0;
    }
    const int64_t size = static_cast<int64_t>(text.size());
    if (start >= size)
        return 0;
    // The limit is written as size - start, so a huge length cannot overflow a sum. With size 6,
    // start 4 and length 10 the length becomes 2.
    if (length < 0 || length > size - start)
        length = size - start;
    out.setStringN(text.getString() + start, static_cast<size_t>(length));
    return 0;
}

int64_t process_getStringBetween(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getStringBetween()";
    StrStore text, first, last;
    int64_t flags = 0;
    if (!call.argText(text) || !call.comma(context) || !call.argText(first) || !call.comma(context) ||
        !call.argText(last))
        return 0;
    if (call.view.acceptComma() && !call.argInt(flags))
        return 0;
    if (!call.close(context))
        return 0;
    // Clearing here makes each later early return answer an empty text, whether a marker is empty
    // or is not found.
    StrStore &out = call.text();
    out.clear();
    if (first.isEmpty() || last.isEmpty())
        return 0;
    const bool ignoreCase = (flags & 1) != 0;
    const int64_t open = ignoreCase ? text.findNoCase(first.getString()) : text.find(first);
    if (open < 0)
        return 0;
    const int64_t from = open + static_cast<int64_t>(first.size());
    // The search for the end marker starts behind the start marker, so both may be the same. In
    // a|b|c with | for both, open is 1, from is 2, close is 3 and the result is b.
    const int64_t close = ignoreCase ? text.findNoCaseFrom(last.getString(), from) : text.find(last, from);
    if (close < 0)
        return 0;
    out.setStringN(text.getString() + from, static_cast<size_t>(close - from));
    return 0;
}

// replaceStringCase 1 respects case, replaceStringNoCase 0 ignores it. One pass: the scan goes
// on behind each replacement.
int64_t process_replaceString(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for replaceString[No]Case()";
    StrStore text, search, replacement;
    if (!call.open(context) || !call.argText(text) || !call.comma(context) || !call.argText(search) ||
        !call.comma(context) || !call.argText(replacement) || !call.close(context))
        return 0;
    StrStore &out = call.text();
    // An empty search text would match without moving the scan forward, and the loop would not
    // end. The text is handed back unchanged instead.
    if (text.isEmpty() || search.isEmpty()) {
        out.move(text);
        return 0;
    }
    // Here variant 1 means that case counts, the opposite of its meaning in affixList.
    const bool exact = call.entry.variant == 1;
    StrStore result;
    int64_t from = 0;
    // Replacements are not searched again. Replacing aa by a in aaa matches at 0, appends a and
    // goes on at 2; the remaining a has no match and is appended as the tail, giving aa.
    for (;;) {
        const int64_t at = exact ? text.find(search, from) : text.findNoCaseFrom(search, from);
        if (at < 0)
            break;
        result.append(text.getString() + from, at - from);
        result.append(replacement);
        from = at + static_cast<int64_t>(search.size());
    }
    // Copies what follows the last match. Without any match from is still 0, so this is the whole
    // text.
    result.append(text.getString() + from);
    out.move(result);
    return 0;
}

// beginsWith/endsWith: the tokenizer took the '('; variant 1 ignores case. A list built-in:
// the first matching candidate ends it, the rest is skipped unevaluated.
int64_t affixList(BuiltinCall &call, bool suffix)
{
    const wchar_t *context = suffix ? L" for endsWith()" : L" for beginsWith()";
    const bool ignoreCase = call.entry.variant == 1;
    StrStore text;
    if (!call.argText(text))
        return 0;
    for (int64_t position = 1; call.view.acceptComma(); position++) {
        if (call.failed())
            return 0;
        // A string literal standing alone, the common candidate, is compared where it stands.
        const ProgramTokenClass *next = call.view.peekToken();
        // A token is itself a string store, so its text can be compared without a copy. If the
        // token is missing or is not a plain literal, the else branch below replaces this pointer
        // before it is used.
        const StrStoreBase *candidate = next;
        // Declared outside the branch because candidate may point to it until the comparison is
        // done.
        StrStore evaluated;
        if (next != nullptr && next->isStringLiteral() && next->hasFlag(ProgramTokenClass::standaloneStringFlag)) {
            // The literal is stepped over by hand, since argCandidate is not called for it. The
            // pointer into the program is still used after this step.
            call.view.skipToken();
        } else {
            if (!call.argCandidate(evaluated))
                return 0;
            candidate = &evaluated;
        }
        bool match;
        // The size is compared first for suffixes, so a candidate longer than the text is rejected
        // before the ends are compared.
        if (suffix)
            match = candidate->size() <= text.size() &&
                    (ignoreCase ? text.endsWithNoCase(*candidate) : text.endsWith(*candidate));
        else
            match = ignoreCase ? text.beginsWithNoCase(*candidate) : text.beginsWith(*candidate);
        if (match) {
            call.skipRest();
            return call.failed() ? 0 : position;
        }
    }
    call.close(context);
    return 0;
}

int64_t process_beginsWith(BuiltinCall &call)
{
    return affixList(call, false);
}

int64_t process_endsWith(BuiltinCall &call)
{
    return affixList(call, true);
}

int64_t process_pluralize(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for pluralize()";
    StrStore word;
    int64_t count = 0, mode = 0;
    if (!call.open(context) || !call.argText(word) || !call.comma(context) || !call.argInt(count))
        return 0;
    if (call.view.acceptComma() && !call.argInt(mode))
        return 0;
    if (!call.close(context))
        return 0;
    // Mode 0 takes the full word and leaves it alone for a count of 1: page with 0 gives pages,
    // class with 2 gives classes. Mode 1 takes the stem without its ending: entr gives entry for 1
    // and entries for 2. In any other mode the word comes back unchanged.
    if (mode == 0 && count != 1)
        word.append(word.endsWithChar(L's') ? L"es" : L"s");
    else if (mode == 1)
        word.append(count == 1 ? L"y" : L"ies");
    call.text().move(word);
    return 0;
}

// The last number in a row is the variant that the shared functions read, and its meaning depends
// on the function. For beginsWith and endsWith 1 ignores case, for replaceString 1 respects it,
// and for the strcmp rows it is a pair of bits. Copying a row to another function therefore needs
// a new variant.
const BuiltinEntry kStringBuiltins[] = {
    {L"beginsWithCase", tkBeginsWithCase, BuiltinForm::integer, 0, 0, process_beginsWith, MessageId::beginswithcaseId},
    {L"beginsWithNoCase", tkBeginsWithNoCase, BuiltinForm::integer, 0, 1, process_beginsWith,
     MessageId::beginswithcaseId},
    {L"endsWithCase", tkEndsWithCase, BuiltinForm::integer, 0, 0, process_endsWith, MessageId::endswithcaseId},
    {L"endsWithNoCase", tkEndsWithNoCase, BuiltinForm::integer, 0, 1, process_endsWith, MessageId::endswithcaseId},
    {L"getMidString", tkGetMidString, BuiltinForm::text, 0, 0, process_getMidString, MessageId::getmidstringId},
    {L"getStringBetween", tkGetStringBetween, BuiltinForm::text, 0, 0, process_getStringBetween,
     MessageId::getstringbetweenId},
    {L"getStringStartIndex", tkGetStringStartIndex, BuiltinForm::integer, 0, 0, process_stripos,
     MessageId::getstringstartindexId},
    {L"ltrim", tkLtrim, BuiltinForm::writes, 0, 0, process_ltrim, MessageId::ltrimId},
    {L"pluralize", tkPluralize, BuiltinForm::text, 0, 0, process_pluralize, MessageId::pluralizeId},
    {L"replaceStringCase", tkReplaceStringCase, BuiltinForm::text, 0, 1, process_replaceString,
     MessageId::replacestringcaseId},
    {L"replaceStringNoCase", tkReplaceStringNoCase, BuiltinForm::text, 0, 0, process_replaceString,
     MessageId::replacestringcaseId},
    {L"rtrim", tkRtrim, BuiltinForm::writes, 0, 0, process_rtrim, MessageId::rtrimId},
    {L"strcmp", tkStrcmp, BuiltinForm::integer, 0, 0, process_strcmp, MessageId::strcmpId},
    {L"stricmp", tkStricmp, BuiltinForm::integer, 0, 1, process_strcmp, MessageId::strcmpId},
    {L"strlen", tkStrlen, BuiltinForm::integer, 0, 0, process_strlen, MessageId::strlenId},
    {L"strncmp", tkStrncmp, BuiltinForm::integer, 0, 2, process_strcmp, MessageId::strcmpId},
    {L"strnicmp", tkStrnicmp, BuiltinForm::integer, 0, 3, process_strcmp, MessageId::strcmpId},
    {L"strpos", tkStrpos, BuiltinForm::integer, 0, 0, process_strpos, MessageId::strposId},
    {L"toAsciiLower", tkToAsciiLower, BuiltinForm::text, 0, 0, process_toAsciiLower, MessageId::tolowerId},
    {L"toLower", tkToLower, BuiltinForm::writes, 0, 0, process_toLower, MessageId::tolowerId},
    {L"toUpper", tkToUpper, BuiltinForm::writes, 0, 0, process_toUpper, MessageId::toupperId},
    {L"trim", tkTrim, BuiltinForm::writes, 0, 0, process_trim, MessageId::trimId},
};

}  // namespace

void registerStringBuiltins()
{
    registerBuiltinFamily({L"strings", kStringBuiltins});
}
