// Matching against candidate lists, regular expressions, hashing, HTML and URL escapes, and
// JSON text of values.
#include <string>

#include "core/Hash.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/Escapes.h"
#include "text/RegexSearch.h"

namespace {

constexpr uint32_t jsonReferenceError = MessageId::jsonReferenceErrorId;

// matchCase (own '(') and matchNoCase (the tokenizer took it): the first candidate whose text
// equals the value's text.
int64_t matchText(BuiltinCall &call, bool ignoreCase)
{
    const wchar_t *context = ignoreCase ? L" for matchNoCase()" : L" for matchCase()";
    StrStore value;
    if (!ignoreCase && !call.open(context))
        return 0;
    if (!call.argText(value))
        return 0;
    // Positions count from 1, which leaves 0 free to mean no match. With the value b and the
    // candidates a, b, c the second round matches, c is skipped and the answer is 2.
    for (int64_t position = 1; call.view.acceptComma(); position++) {
        StrStore candidate;
        if (!call.argCandidate(candidate))
            return 0;
        const bool match = ignoreCase
                               ? value.equalsNoCase(candidate.getString(), static_cast<int64_t>(candidate.size()))
                               : StrStoreBase::equals(value, candidate);
        if (match) {
            // Skipping takes the place of close() on this path. It can run into a syntax error
            // itself, so failed() is asked before the position is handed out.
            call.skipRest();
            return call.failed() ? 0 : position;
        }
    }
    call.close(context);
    return 0;
}

int64_t process_matchCase(BuiltinCall &call)
{
    return matchText(call, false);
}

int64_t process_matchNoCase(BuiltinCall &call)
{
    return matchText(call, true);
}

// Works like matchText, but compares integers. There is no open() call, so the opening parenthesis
// must have been consumed before this runs. For the value 5 and the candidates 3, 5, 7 the answer
// is 2, and 7 is skipped.
int64_t process_matchNumber(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for matchNumber()";
    int64_t n = 0;
    if (!call.argInt(n))
        return 0;
    for (int64_t position = 1; call.view.acceptComma(); position++) {
        int64_t candidate = 0;
        if (!call.argInt(candidate))
            return 0;
        if (candidate == n) {
            call.skipRest();
            return call.failed() ? 0 : position;
        }
    }
    call.close(context);
    return 0;
}

// A pattern that does not compile matches nothing; the compiled pattern is kept for the next
// call with the same pattern.
int64_t process_matchRegEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for matchRegEx()";
    StrStore pattern;
    int64_t flags = 0;
    if (!call.open(context) || !call.argText(pattern) || !call.comma(context) || !call.argInt(flags))
        return 0;
    RegexPattern &regex = call.interpreter.regex();
    // Only the lowest bit of flags is looked at: flags 3 gives 3 & 1 = 1 and ignores case, flags 2
    // respects it.
    const bool compiled = regex.compile(pattern.getString(), (flags & 1) != 0 ? kRegexIgnoreCase : 0);
    // The loop also runs when the pattern did not compile. The subjects must still be read so that
    // the program position ends up behind the closing parenthesis; the answer is then 0.
    for (int64_t position = 1; call.view.acceptComma(); position++) {
        StrStore subject;
        if (!call.argText(subject))
            return 0;
        if (compiled && regex.search(subject.getString(), subject.size())) {
            call.skipRest();
            return call.failed() ? 0 : position;
        }
    }
    call.close(context);
    return 0;
}

// The subject is evaluated straight into call.result and edited there. A pattern that does not
// compile therefore hands the subject back unchanged, as text. The flags are optional and come
// last, whereas matchRegEx requires them before its subjects.
int64_t process_replaceRegEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for replaceRegEx()";
    StrStore pattern, replacement;
    int64_t flags = 0;
    if (!call.open(context) || !call.argValue(call.result))
        return 0;
    // The replacement works on the string buffer of the result, so a number has to become text
    // first.
    call.result.convertToString();
    if (!call.comma(context) || !call.argText(pattern) || !call.comma(context) || !call.argText(replacement))
        return 0;
    if (call.view.acceptComma() && !call.argInt(flags))
        return 0;
    if (!call.close(context))
        return 0;
    // The interpreter keeps the compiled pattern between calls. Compiling only after the arguments
    // are read means that an argument which itself uses a regular expression cannot swap the
    // pattern before replace() runs.
    RegexPattern &regex = call.interpreter.regex();
    if (regex.compile(pattern.getString(), (flags & 1) != 0 ? kRegexIgnoreCase : 0))
        regex.replace(call.result.getStringForWrite(), replacement.getString());
    return 0;
}

// The hash covers the narrow bytes that getStdStringA produces, not the wide characters, so
// changing that conversion would change the hashes. The result is the SHA-256 digest as 64
// hexadecimal digits. When the arguments fail, call.text() is not touched.
int64_t process_getHashString(BuiltinCall &call)
{
    StrStore text;
    if (!call.argText(text) || !call.close(L" for getHashString()"))
        return 0;
    std::string bytes;
    text.getStdStringA(bytes);
    call.text().setStringA(sha256HexDigest(bytes).c_str());
    return 0;
}

int64_t process_htmlspecialchars(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for htmlspecialchars()";
    int64_t flags = 0;
    StrStore text;
    if (!call.open(context) || !call.argInt(flags) || !call.comma(context) || !call.argText(text) ||
        !call.close(context))
        return 0;
    StrStore escaped;
    // Rule code can switch only the bits 0x02, 0x04 and 0x20; other bits are dropped and 0x10 is
    // set in each call. Flags 0x07 become 0x06 and then 0x16.
    escaped.setHtmlEscaped(text, nullptr, (static_cast<uint32_t>(flags) & (0x02 | 0x04 | 0x20)) | 0x10);
    call.text().move(escaped);
    return 0;
}

int64_t process_encodeUrl(BuiltinCall &call)
{
    StrStore text;
    if (!call.open(L" for encodeUrl()") || !call.argText(text) || !call.close(L" for encodeUrl()"))
        return 0;
    // The encoder writes directly into the result text, with the local as its source. decodeUrl
    // instead changes its local in place and moves it out afterwards.
    urlEncode(call.text(), text.getString(), 0);
    return 0;
}

int64_t process_decodeUrl(BuiltinCall &call)
{
    StrStore text;
    if (!call.open(L" for decodeUrl()") || !call.argText(text) || !call.close(L" for decodeUrl()"))
        return 0;
    urlDecode(text, 0);
    call.text().move(text);
    return 0;
}

int64_t process_json_encode(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for json_encode()";
    VarStore &result = call.result;
    if (!call.open(context)) {
        result.clear();
        return 0;
    }
    // The argument must be a variable reference, not an expression. The error path clears the
    // result, so no earlier value is mistaken for JSON.
    if (!call.view.acceptVariableMarker()) {
        call.view.reportErrorText(jsonReferenceError,
                                  StrStore(textRow(TextRow::matchBuiltinVariableReferenceRequiredJsonEncode)));
        result.clear();
        return 0;
    }
    StrStore name;
    const VarStore *value = call.interpreter.resolveVariableReference(name, call.view, false);
    if (call.failed())
        return 0;
    // An unknown variable was not created by the lookup and comes back as null. It is encoded as
    // the JSON word null and is not treated as an error.
    StrStore json;
    if (value != nullptr)
        value->toJson(json, false);
    else
        json.setString(L"null");
    // The result is stored before the closing parenthesis is checked, so a missing one is reported
    // while the JSON text stays in place.
    result.setStrStoreMove(json);
    call.close(context);
    return 0;
}

int64_t process_json_decode(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for json_decode()";
    VarStore &result = call.result;
    if (!call.open(context)) {
        result.clear();
        return 0;
    }
    // The argument gets its own store, because the result is about to be filled by the parser. It
    // is made a string first, so a numeric argument such as 12 is parsed as the text 12.
    VarStore text;
    if (!call.argValue(text))
        return 0;
    text.convertToString();
    result.fromJsonStrStore(text.getString());
    call.close(context);
    return 0;
}

// Rows marked text fill call.text(), rows marked writes fill call.result, and integer rows return
// their answer. A function moved to another form has to change where it puts its result.
const BuiltinEntry kMatchBuiltins[] = {
    {L"decodeUrl", tkDecodeUrl, BuiltinForm::text, 0, 0, process_decodeUrl, MessageId::decodeurlId},
    {L"encodeUrl", tkEncodeUrl, BuiltinForm::text, 0, 0, process_encodeUrl, MessageId::encodeurlId},
    {L"getHashString", tkGetHashString, BuiltinForm::text, 0, 0, process_getHashString, MessageId::gethashstringId},
    {L"htmlspecialchars", tkHtmlspecialchars, BuiltinForm::text, 0, 0, process_htmlspecialchars,
     MessageId::htmlspecialcharsId},
    {L"json_decode", tkJsonDecode, BuiltinForm::writes, 0, 0, process_json_decode, MessageId::jsonDecodeId},
    {L"json_encode", tkJsonEncode, BuiltinForm::writes, 0, 0, process_json_encode, MessageId::jsonEncodeId},
    {L"matchCase", tkMatchCase, BuiltinForm::integer, 0, 0, process_matchCase, MessageId::matchcaseId},
    {L"matchNoCase", tkMatchNoCase, BuiltinForm::integer, 0, 0, process_matchNoCase, MessageId::matchnocaseId},
    {L"matchNumber", tkMatchNumber, BuiltinForm::integer, 0, 0, process_matchNumber, MessageId::matchnumberId},
    {L"matchRegEx", tkMatchRegEx, BuiltinForm::integer, 0, 0, process_matchRegEx, MessageId::matchregexId},
    {L"replaceRegEx", tkReplaceRegEx, BuiltinForm::writes, 0, 0, process_replaceRegEx, MessageId::matchregexId},
};

}  // namespace

void registerMatchBuiltins()
{
    registerBuiltinFamily({L"matching", kMatchBuiltins});
}
