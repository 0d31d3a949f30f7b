/*
 * Scans one piece of text from left to right for a function notation such as url(...) and records
 * where its name, arguments and closing parenthesis lie. A StyleFunctionTokenArgs record holds
 * both the request (caller, mode bits, read position) and the findings, so it can be read again
 * under another name. read() finishes the scan first; once the notation is accepted it passes the
 * arguments to the URL check or the colour reader and marks the caller last. The free functions
 * and StyleValueContext::readFunction build a record for one call and turn its offsets into their
 * own results.
 */
#include "css/values/StyleFunctionTokenReader.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StrStoreEx.h"
#include "css/syntax/StyleBracketCount.h"
#include "css/syntax/StyleCharScan.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleColorFunctions.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleUrls.h"
#include "css/values/StyleValueContext.h"

namespace {

bool isReadSpace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}

// ASCII ranges are compared directly, so the answer does not depend on the locale.
bool isHex(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool isLatinLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Past the escape at p (a backslash).
size_t skipEscapeAt(std::wstring_view t, size_t p)
{
    // A hex escape takes up to six digits and one white-space character that ends it. In "\29 x" p
    // goes from 0 over "29" and the space to 4, so an escaped ")" is not taken for a bracket.
    ++p;
    if (p >= t.size())
        return p;
    // One character is taken whatever it is: an escaped quotation mark does not close a string,
    // and an escaped line feed does not end it.
    if (!isHex(t[p]))
        return p + 1;
    const size_t limit = p + 6;
    while (p < t.size() && p < limit && isHex(t[p]))
        ++p;
    if (p < t.size() && isReadSpace(t[p]))
        ++p;
    return p;
}

// Past the string whose quotation mark is at p; ended tells whether its closing mark was found
// (a line break or the end of the text ends it unclosed).
size_t skipString(std::wstring_view t, size_t p, bool &ended)
{
    // t[p] must be the opening mark. The same character has to close the string, so an apostrophe
    // between double quotes is plain text.
    const wchar_t quote = t[p++];
    ended = false;
    while (p < t.size()) {
        const wchar_t c = t[p];
        if (c == quote) {
            ended = true;
            return p + 1;
        }
        if (c == L'\n' || c == L'\r' || c == L'\f')
            return p;
        p = c == L'\\' ? skipEscapeAt(t, p) : p + 1;
    }
    return p;
}

// Turns an offset into a source place for a message. The place stays empty when the text has no
// location data, and the length is set only on a place that was found.
LocStore placeOf(const StrStoreEx &text, size_t at, size_t length)
{
    LocStore where;
    if (!text.hasLocData())
        return where;
    text.getLocation(where, static_cast<int64_t>(at), 0);
    if (where.isValid())
        where.setLength(length);
    return where;
}

}  // namespace

// The record keeps a pointer to the text and a view of the name, not copies, so the name's
// characters must outlive it too.
StyleFunctionTokenArgs::StyleFunctionTokenArgs(StyleReporter *reporter, std::wstring_view name, const StrStoreEx &text)
    : reporter(reporter), tokenText(&text), functionName(name)
{}

// A view into the source text. It is empty both for "f()" and after a failed read, so the result
// of read() has to tell the two apart.
std::wstring_view StyleFunctionTokenArgs::arguments() const
{
    const wchar_t *s = tokenText->getString();
    if (s == nullptr || argsEnd <= argsBegin)
        return {};
    return std::wstring_view(s + argsBegin, argsEnd - argsBegin);
}

bool StyleFunctionTokenArgs::isQuiet() const
{
    return (modeFlags & StyleReadMode::quiet) != 0 || (caller != nullptr && caller->isQuiet());
}

// The mode is built anew from baseModeFlags, so bits of the previous name do not linger. readPos
// is kept, which lets several names be tried from one place.
bool StyleFunctionTokenArgs::readAs(std::wstring_view name, uint32_t mode)
{
    functionName = name;
    modeFlags = baseModeFlags | mode;
    return read();
}

// Only decides whether to speak: read() fails the notation in either case.
void StyleFunctionTokenArgs::reportMissingParen(size_t at)
{
    if (isQuiet() || reporter == nullptr)
        return;
    // A "(" written apart is a token of its own, which the caller's grammar meets next.
    if (caller != nullptr && caller->isTokenized() && caller->tokensLeft() > 0) {
        const StyleValueToken *next = caller->peekToken();
        if (next != nullptr && caller->isDelimiter(*next, L'('))
            return;
    }
    const std::wstring name(functionName);
    const LocStore where = placeOf(*tokenText, at, functionName.size());
    reporter->engineError(StyleEngineError::missingStartParenthesis, caller, &where, name.c_str(), nullptr, 0);
}

bool StyleFunctionTokenArgs::read()
{
    // A record may be read more than once, so the findings of the last read go first. readPos,
    // colorValue and colorOpaque are left as they are.
    flags = 0;
    nameStart = none;
    end = none;
    argsBegin = argsEnd = 0;
    if (tokenText == nullptr || (caller == nullptr && (modeFlags & StyleReadMode::withoutCaller) == 0))
        return false;
    const wchar_t *chars = tokenText->getString();
    // textEnd shortens the view at its end only. The view still begins at 0, so offsets found here
    // are offsets in the whole text.
    size_t length = chars != nullptr ? static_cast<size_t>(tokenText->length()) : 0;
    if (textEnd < length)
        length = textEnd;
    const std::wstring_view t(chars != nullptr ? chars : L"", length);
    const size_t startedAt = (modeFlags & StyleReadMode::fromReadPos) != 0 ? readPos : 0;
    const bool quiet = isQuiet();
    const bool reporting = !quiet && reporter != nullptr;
    size_t p = startedAt;
    while (p < t.size() && isReadSpace(t[p]))
        ++p;
    // The name is a prefix match: callers that try several names put the longer ones first.
    if (t.size() - p < functionName.size())
        return false;
    // A mismatch returns silently with flags still 0. "rgb" against "rgba(1)" matches here and
    // then stops at the "a", which gives noParen instead.
    for (size_t i = 0; i < functionName.size(); ++i)
        if (asciiToLower(t[p + i]) != asciiToLower(functionName[i]))
            return false;
    nameStart = p;
    // With an empty functionName this adds nothing, and the loop below may also take nothing:
    // "(a)" is accepted as a notation without a name. functionName stays empty; nameStart tells
    // where the written name begins.
    p += functionName.size();
    // Any name: the one written here.
    if (functionName.empty())
        while (p < t.size() &&
               (t[p] == L'-' || t[p] == L'_' || isLatinLetter(t[p]) || (t[p] >= L'0' && t[p] <= L'9') || t[p] >= 0x80))
            ++p;
    while (p < t.size() && isReadSpace(t[p])) {
        ++p;
        flags |= StyleReadFlag::spaceBeforeParen;
    }
    bool ok = true;
    if (p >= t.size() || t[p] != L'(') {
        flags |= StyleReadFlag::noParen;
        reportMissingParen(nameStart);
        ok = false;
    }
    std::wstring name(functionName);
    if (ok) {
        if ((flags & StyleReadFlag::spaceBeforeParen) != 0 && reporting) {
            const LocStore where = placeOf(*tokenText, nameStart, p + 1 - nameStart);
            reporter->engineError(StyleEngineError::spaceBeforeParenthesis, caller, &where, name.c_str(), nullptr, 0);
        }
        // The opening parenthesis is stepped over before the count is made, so the count deals
        // only with the parentheses inside the arguments.
        ++p;
        argsBegin = p;
        while (p < t.size() && isReadSpace(t[p]))
            ++p;
        bool stringFault = false;
        if ((modeFlags & StyleReadMode::quotedUrl) != 0 && p < t.size() && (t[p] == L'"' || t[p] == L'\'')) {
            flags |= StyleReadFlag::quotedArgument;
            bool ended = false;
            p = skipString(t, p, ended);
            // An unended string leaves p at the line break or the end of the text, and the loop
            // below still looks for a ")" from there.
            if (!ended) {
                flags |= StyleReadFlag::badString;
                stringFault = true;
            } else {
                while (p < t.size() && isReadSpace(t[p]))
                    ++p;
                if (p < t.size() && t[p] != L')') {
                    flags |= StyleReadFlag::textAfterQuoted;
                    if (reporting && !functionName.empty()) {
                        // The message quotes the text up to the next ")" without trailing space:
                        // for url("a" b ) it is "b". p itself does not move, so the main loop
                        // scans this text as well.
                        size_t stop = t.find(L')', p);
                        if (stop == std::wstring_view::npos)
                            stop = t.size();
                        size_t last = stop;
                        while (last > p && isReadSpace(t[last - 1]))
                            --last;
                        const std::wstring extra(t.substr(p, last - p));
                        const LocStore where = placeOf(*tokenText, p, last - p);
                        reporter->engineError(StyleEngineError::textAfterQuotedValue, caller, &where, name.c_str(),
                                              extra.c_str(), 0);
                    }
                }
            }
        }
        // Nesting is counted, not recursed: any depth costs no stack.
        StyleBracketCount parentheses(L'(', L')');
        bool closed = false;
        while (p < t.size()) {
            const wchar_t c = t[p];
            if (c == L'/') {
                if (p + 1 < t.size() && t[p + 1] == L'*') {
                    const size_t close = t.find(L"*/", p + 2);
                    p = close == std::wstring_view::npos ? t.size() : close + 2;
                } else {
                    ++p;
                }
            } else if (c == L'\\') {
                p = skipEscapeAt(t, p);
            } else if (c == L'"' || c == L'\'') {
                // In f("a)b") this mode decides the arguments: with it they are "a)b" in quotes;
                // without it only the mark is stepped over and the first ")" ends them.
                if ((modeFlags & StyleReadMode::skipStrings) != 0) {
                    bool ended = false;
                    p = skipString(t, p, ended);
                } else {
                    if (reporting && !functionName.empty()) {
                        CheckArgs args;
                        args.text1 = name.c_str();
                        const LocStore where = placeOf(*tokenText, p, 1);
                        reporter->report(CheckMessage::cssMisplacedQuotation, args, {}, &where);
                    }
                    ++p;
                }
            } else if (parentheses.closes(c)) {
                closed = true;
                break;
            } else {
                // Nothing but these characters changes what the loop does.
                p = findStyleChar<L'/', L'\\', L'"', L'\'', L'(', L')'>(t.data(), p + 1, t.size());
            }
        }
        argsEnd = p;
        end = p;
        if (!closed) {
            flags |= StyleReadFlag::unclosed;
            // A broken string already accounts for the missing ")", so no second fault is
            // reported; badString stays in flags. Unless the read is quiet, an unclosed notation
            // is still accepted, with its arguments running to the end of the text.
            if (!stringFault) {
                if (quiet) {
                    ok = false;
                } else if (reporting) {
                    CheckArgs args;
                    args.text1 = name.c_str();
                    const size_t from = textBegin < t.size() ? textBegin : 0;
                    const LocStore where = placeOf(*tokenText, from, t.size() - from);
                    reporter->report(CheckMessage::cssFunctionUnclosed, args,
                                     {functionName.empty() ? L"unnamed" : L"named"}, &where);
                }
            } else if (quiet) {
                ok = false;
            }
        } else if (stringFault && quiet) {
            ok = false;
        }
    }
    if (ok) {
        // For "a(b) c" end is 3 and readPos becomes 4. An unclosed notation has no ")" to pass, so
        // readPos stops at the text's end.
        if ((modeFlags & StyleReadMode::movePast) != 0)
            readPos = end < t.size() ? end + 1 : t.size();
    } else if ((modeFlags & (StyleReadMode::movePast | StyleReadMode::fromReadPos)) ==
               (StyleReadMode::movePast | StyleReadMode::fromReadPos)) {
        readPos = startedAt;
    }
    // The arguments are emptied on failure, but flags and nameStart remain and tell why it failed.
    if (!ok) {
        argsBegin = argsEnd = 0;
        return false;
    }
    if ((modeFlags & StyleReadMode::registerUrl) != 0 && reporting)
        registerUrl();
    // The colour reader's verdict counts only in a quiet read. Otherwise the notation stays found
    // even when its arguments are refused.
    if ((modeFlags & StyleReadMode::colour) != 0) {
        const bool taken = checkStyleColorFunction(*this);
        if (quiet)
            ok = taken;
    }
    // This comes last so that a colour refused in a quiet read leaves the caller unmarked.
    if (ok && (modeFlags & StyleReadMode::markValid) != 0 && caller != nullptr)
        setValid(*caller);
    return ok;
}

// Needs the offsets of a finished read. The place covers the name through the ")": for "url(a)"
// nameStart is 0 and end is 5, which gives 6 characters.
void StyleFunctionTokenArgs::registerUrl()
{
    if (reporter == nullptr)
        return;
    const uint32_t m = modeFlags;
    StyleUrlUse use;
    use.source = tokenText;
    use.begin = static_cast<int64_t>(argsBegin);
    use.between = arguments();
    use.tokenWhere = placeOf(*tokenText, nameStart, end - nameStart + 1);
    use.missingWhere = nullptr;
    use.description = linkDescription != nullptr               ? linkDescription
                      : (m & StyleReadMode::importUrl) != 0    ? L"@import url()"
                      : (m & StyleReadMode::namespaceUrl) != 0 ? L"@namespace url()"
                                                               : L"CSS url()";
    if ((m & StyleReadMode::importUrl) != 0)
        use.kinds |= StyleLinkRecord::importRule;
    if ((m & StyleReadMode::imageUrl) != 0)
        use.kinds |= StyleLinkRecord::image;
    // A namespace URL is an identifier that is not fetched, so the insecure-link check does not
    // apply to it.
    use.insecureCheck = (m & StyleReadMode::namespaceUrl) == 0;
    // The reader's notation is not a token of a declaration: the checks report through the
    // caller when there is one, else straight to the reporter.
    if (caller != nullptr) {
        checkUrlText(*caller, use);
    } else {
        StyleObject standIn(reporter);
        checkUrlText(standIn, use);
    }
}

bool checkStyleFunctionToken(StyleReporter *reporter, StyleObject *caller, const StrStoreEx &text,
                             std::wstring_view name, uint32_t mode, size_t *argsBegin, size_t *argsEnd,
                             uint32_t *flagsOut)
{
    // This early return leaves the three out parameters untouched. Leading white space or an empty
    // name goes on to the full read.
    const wchar_t *chars = text.getString();
    if (chars != nullptr && chars[0] != 0 && !name.empty() && isLatinLetter(chars[0]) && isLatinLetter(name[0]) &&
        asciiToLower(chars[0]) != asciiToLower(name[0]))
        return false;
    if (reporter == nullptr && caller != nullptr)
        reporter = caller->getValArgs();
    StyleFunctionTokenArgs record(reporter, name, text);
    record.caller = caller;
    record.modeFlags = mode;
    if (caller != nullptr && caller->isQuiet())
        record.modeFlags |= StyleReadMode::quiet;
    const bool found = record.read();
    // Written after a failed read too: the offsets are then both 0 and flags may give the cause.
    if (argsBegin != nullptr)
        *argsBegin = record.argsBegin;
    if (argsEnd != nullptr)
        *argsEnd = record.argsEnd;
    if (flagsOut != nullptr)
        *flagsOut = record.flags;
    return found;
}

namespace {

// The first character may begin the name, and a "(" follows somewhere.
bool mayHoldNotation(std::wstring_view t, size_t pos, std::wstring_view name)
{
    // Refusing a position at or past the end guarantees that read() starts inside the text.
    if (pos >= t.size())
        return false;
    // White space is let through because read() skips it before comparing the name.
    if (!name.empty() && asciiToLower(t[pos]) != asciiToLower(name[0]) && !isReadSpace(t[pos]))
        return false;
    return t.find(L'(', pos) != std::wstring_view::npos;
}

}  // namespace

bool readFunctionAt(StyleObject *caller, const StrStoreEx &text, size_t pos, std::wstring_view name, uint32_t mode,
                    size_t &end)
{
    const wchar_t *chars = text.getString();
    const std::wstring_view t(chars != nullptr ? chars : L"",
                              chars != nullptr ? static_cast<size_t>(text.length()) : 0);
    if (!mayHoldNotation(t, pos, name))
        return false;
    StyleFunctionTokenArgs record(caller != nullptr ? caller->getValArgs() : nullptr, name, text);
    record.caller = caller;
    record.readPos = pos;
    record.modeFlags = mode | StyleReadMode::fromReadPos | StyleReadMode::withoutCaller;
    if (caller != nullptr && caller->isQuiet())
        record.modeFlags |= StyleReadMode::quiet;
    if (!record.read())
        return false;
    // end is set only on success, so a caller trying several names keeps its old value after a
    // miss.
    end = record.end < t.size() ? record.end + 1 : t.size();
    return true;
}

bool StyleValueContext::readFunction(const wchar_t *text, size_t length, size_t pos, std::wstring_view name,
                                     uint32_t mode, size_t &end, int32_t &colour)
{
    colour = -1;
    // The cheap test runs before the copy, so names that cannot match cost no allocation.
    if (text == nullptr || !mayHoldNotation(std::wstring_view(text, length), pos, name))
        return false;
    // Only the rest of the text is copied: the colour recognisers try one name after another.
    StrStoreEx rest;
    rest.StrStore::append(text + pos, static_cast<int64_t>(length - pos));
    size_t restEnd = 0;
    if (!readFunctionAt(nullptr, rest, 0, name, quiet() ? mode | StyleReadMode::quiet : mode, restEnd))
        return false;
    // restEnd counts from the start of the copy: with pos 4 and "url(a)" it is 6, and end becomes
    // 10.
    end = pos + restEnd;
    return true;
}
