// checkString: one small test per bit of a word, in table order, and the mailto address list
// of bit 0x200, which leaves its findings in "checkstring512..." variables.
#include <cwchar>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringCheckText.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/EmailProblems.h"
#include "rules/lang/VarStore.h"
#include "text/CharacterReferences.h"
#include "text/Escapes.h"
#include "text/UrlClass.h"
#include "vocab/EmailAddress.h"
#include "vocab/KeywordSets.h"
#include "vocab/MediaTypeClasses.h"

// The mailto address list of checkString bit 0x200; the answer is 1 or 0.
static void checkMailtoUrl(InterpreterW &interpreter, int64_t &answer, int32_t bits, const StrStore &text);

namespace {

// Domain-like link text (bit 4): 1 with the extension in "checkstring4domain", 0 at once, or -1
// to go on with the other bits.
int64_t domainLikeText(InterpreterW &in, const StrStore &text)
{
    // Both decoders change their text, so they work on a copy. Character references go first, so a
    // percent sign written as a reference can still start an escape for urlDecode.
    StrStore copy(text);
    decodeCharacterReferences(copy, 0);
    urlDecode(copy, 1);
    const wchar_t *s = copy.getString();
    const wchar_t *lastDot = nullptr;
    const wchar_t *p = s;
    // The scan ends at the first character that cannot stand in a plain host name. For
    // example.com/page it stops at the slash, with lastDot in front of com.
    for (; *p != 0; ++p) {
        wchar_t c = *p;
        bool fits = c <= 255 && ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                                 c == L'.' || c == L'-');
        if (!fits)
            break;
        if (c == L'.')
            lastDot = p;
    }
    // Without a dot, or with nothing behind the last one, the text does not look like a domain.
    // The 0 ends checkString at once, without its other bits.
    if (lastDot == nullptr || lastDot + 1 == p)
        return 0;
    StrStore extension;
    extension.setStringN(lastDot + 1, static_cast<size_t>(p - lastDot - 1));
    static const wchar_t *const fileExtensions[] = {L"html", L"htm", L"jpg", L"gif", L"pl",
                                                    L"zip",  L"au",  L"py",  nullptr};
    static const wchar_t *const commonDomains[] = {L"com", L"org", L"net", L"edu", nullptr};
    // File extensions must be tested before the domains, because pl, au and py are country domains
    // as well. A text like script.pl is taken for a file and answers 0.
    if (extension.isInListNoCase(fileExtensions))
        return 0;
    if (extension.isInListNoCase(commonDomains) || isKnownTopLevelDomain(extension.getString())) {
        in.getVariables().setStringValue(L"checkstring4domain", extension);
        return 1;
    }
    return -1;
}

bool isHtml4NameStart(wchar_t c)
{
    return isWideLetter(c);
}
bool isHtml4NameChar(wchar_t c)
{
    return isWideLetterOrDigit(c) || c == L'-' || c == L'_' || c == L':' || c == L'.';
}

// The name-token test of bit 8: one name, or with a list names separated by HTML white space
// (white space at the end included). HTML5 names are runs of anything but white space; older
// ones begin with a letter.
bool isDocumentNameTokens(const StrStore &text, bool html5, bool list)
{
    const wchar_t *p = text.getString();
    if (*p == 0)
        return false;
    int names = 0;
    while (*p != 0) {
        // Only white space at the very start can trigger this. Between names it is skipped at the
        // end of each round, so later rounds begin on a name character.
        if (isHtmlSpace(*p))
            return false;
        if (!html5 && !isHtml4NameStart(*p))
            return false;
        ++p;
        while (*p != 0 && !isHtmlSpace(*p)) {
            if (!html5 && !isHtml4NameChar(*p))
                return false;
            ++p;
        }
        ++names;
        if (*p == 0)
            break;
        // A single name may not be followed by anything, not even a trailing space. With a list,
        // the text "a b " counts two names, skips the last space and ends the loop with the answer
        // true.
        if (!list)
            return false;
        while (isHtmlSpace(*p))
            ++p;
    }
    return names > 0;
}

// Bit 0x200000 has no test of its own; it only tells this one to accept a list of names.
bool nameToken(InterpreterW &in, int32_t bits, const StrStore &text)
{
    const StringCheckServices &services = stringCheckServices();
    ValEngine *engine = in.getEngine();
    // The service pointers may be null, so each is tested before its call. When isRunFlag1 is
    // present and answers false, a text that begins with _ctl passes without the name rules.
    if (engine != nullptr && services.isRunFlag1 != nullptr && !services.isRunFlag1(*engine) &&
        text.beginsWith(L"_ctl"))
        return true;
    // Without a document there is no DOCTYPE, and that means HTML5 rules.
    bool html5 = engine == nullptr || services.isHtml5OrNoDocType == nullptr || services.isHtml5OrNoDocType(*engine);
    return isDocumentNameTokens(text, html5, (bits & 0x200000) != 0);
}

int64_t serverCodeMarker(InterpreterW &in, const StrStore &text, int64_t answer)
{
    // With an engine its finding replaces the earlier answer, so a 1 from a previous bit can fall
    // back to 0. Without an engine the earlier answer is kept unless one of the enabled marker
    // texts occurs.
    if (in.getEngine() != nullptr)
        return in.hasServerCodeMarker(text) ? 1 : 0;
    if ((isStringCheckOptionSet(in, ValidatorFlag::mivaScript) && text.contains(L"!MIVA!")) ||
        (isStringCheckOptionSet(in, ValidatorFlag::aspMarkers) && text.contains(L"!ASP!")) ||
        (isStringCheckOptionSet(in, ValidatorFlag::phpMarkers) && text.contains(L"!PHP!")))
        return 1;
    return answer;
}

// The one '#' of the text, or -1 when it holds none or several.
int64_t singleHash(const StrStore &text)
{
    int64_t at = text.findChar(L'#');
    if (at < 0 || text.findChar(L'#', at + 1) >= 0)
        return -1;
    return at;
}

bool hashAtEnd(const StrStore &text)
{
    if (singleHash(text) < 0)
        return false;
    const wchar_t *s = text.getString();
    size_t n = text.length();
    // White space behind the hash is ignored, so "page# " still counts as ending in a hash.
    while (n > 0 && isWhitespaceChar(s[n - 1]))
        --n;
    return n > 0 && s[n - 1] == L'#';
}

bool spaceAroundHash(const StrStore &text)
{
    int64_t at = singleHash(text);
    if (at < 0)
        return false;
    const wchar_t *s = text.getString();
    // A hash at index 0 has no character before it, hence the test of at. Behind a hash at the
    // very end stands the terminator, which can be read.
    return (at > 0 && isWhitespaceChar(s[at - 1])) || isWhitespaceChar(s[at + 1]);
}

bool leadingHash(InterpreterW &in, const StrStore &text)
{
    if (singleHash(text) < 0)
        return false;
    // Trimmed as trim() does; the copy is made only for the marker test.
    const wchar_t *first = text.getString();
    const wchar_t *end = first + text.length();
    while (first < end && isWhitespaceChar(*first))
        first++;
    while (end > first && isWhitespaceChar(end[-1]))
        end--;
    // At least one character must follow the hash after trimming, so a lone hash does not count.
    if (end - first < 2 || *first != L'#')
        return false;
    StrStore trimmed(text);
    trimmed.trim();
    return !in.hasServerCodeMarker(trimmed);
}

// Accepts lower-case letters, digits, dot, colon, backslash and underscore, with at most one dot
// and one colon. An empty text passes.
int64_t filePathCharacters(const StrStore &text)
{
    if (text.countChar(L':') > 1 || text.countChar(L'.') > 1)
        return 0;
    const wchar_t *s = text.getString();
    for (const wchar_t *p = s; *p != 0; ++p) {
        wchar_t c = *p;
        if ((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L':' || c == L'\\' || c == L'_')
            continue;
        // The only upper-case letter allowed is a drive letter at the very start, directly
        // followed by a colon. C:\temp\a.txt passes, while Temp fails at its first letter.
        if (p == s && c >= L'A' && c <= L'Z' && p[1] == L':')
            continue;
        return 0;
    }
    return 1;
}

// The same idea as filePathCharacters for a bare name: no colon, no backslash and no upper-case
// letters at all. An empty text passes here too.
int64_t fileNameCharacters(const StrStore &text)
{
    if (text.countChar(L'.') > 1)
        return 0;
    for (const wchar_t *p = text.getString(); *p != 0; ++p) {
        wchar_t c = *p;
        if (!((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'_'))
            return 0;
    }
    return 1;
}

int64_t zeroBeforeSemicolon(const StrStore &text)
{
    const wchar_t *p = text.getString();
    while (isHtmlSpace(*p))
        ++p;
    while (*p == L'0')
        ++p;
    while (isHtmlSpace(*p))
        ++p;
    return *p == L';' ? 1 : 0;
}

// These codes do not raise the message type in checkMailtoUrl. The negative ones still make the
// address list fail.
bool isWarningEmailCode(int32_t code)
{
    return code == 1 || code == 3 || code == 4 || code == -8 || code == -11 || code == -14;
}

}  // namespace

// The tests run in rising bit order and share one answer. Many only raise it to 1, but 0x200,
// 0x2000, 0x4000 and 0x40000 assign it, and so does 0x20 with an engine. For " a" with bits
// 0x2001, bit 0x1 sets 1 and bit 0x2000 then puts 0. When bits are combined, the order of these
// steps is part of the result.
int64_t checkString(InterpreterW &interpreter, int32_t bits, const StrStore &text)
{
    int64_t answer = 0;
    const wchar_t *s = text.getString();
    if ((bits & 0x1) && isHtmlSpace(text.firstChar()))
        answer = 1;
    if ((bits & 0x2) && text.isNotEmpty() && isHtmlSpace(text.lastChar()))
        answer = 1;
    if (bits & 0x4) {
        // Only -1 lets the remaining bits run; 0 and 1 are final.
        int64_t domain = domainLikeText(interpreter, text);
        if (domain >= 0)
            return domain;
    }
    if ((bits & 0x8) && nameToken(interpreter, bits, text))
        answer = 1;
    if ((bits & 0x10) && isWideLetter(text.firstChar()))
        answer = 1;
    if (bits & 0x20)
        answer = serverCodeMarker(interpreter, text, answer);
    if ((bits & 0x40) && hashAtEnd(text))
        answer = 1;
    if ((bits & 0x80) && spaceAroundHash(text))
        answer = 1;
    if ((bits & 0x100) && leadingHash(interpreter, text))
        answer = 1;
    // Bits 0x400 and 0x10000 are tested nowhere else in this function: they only adjust this
    // check, the first allowing a mailto: prefix and the second decoding the addresses.
    if (bits & 0x200)
        checkMailtoUrl(interpreter, answer, bits, text);
    if ((bits & 0x800) && text.hasChar(L' '))
        answer = 1;
    if ((bits & 0x1000) && text.countBadPercentEscapes() > 0)
        answer = 1;
    if (bits & 0x2000)
        answer = filePathCharacters(text);
    if (bits & 0x4000)
        answer = fileNameCharacters(text);
    if (bits & 0x20000) {
        // Asks whether the first character behind leading white space is something other than an
        // underscore. A text of nothing but white space leaves the answer as it was.
        const wchar_t *p = s;
        while (isHtmlSpace(*p))
            ++p;
        if (*p != 0 && *p != L'_')
            answer = 1;
    }
    if (bits & 0x40000)
        answer = isScriptMediaType(s) ? 1 : 0;
    if (bits & 0x80000) {
        for (const wchar_t *p = s; *p != 0; ++p)
            if (!isWhitespaceChar(*p)) {
                answer = 1;
                break;
            }
    }
    // Returns its own finding and discards what the earlier bits have collected.
    if (bits & 0x100000)
        return zeroBeforeSemicolon(text);
    return answer;
}

static void checkMailtoUrl(InterpreterW &interpreter, int64_t &answer, int32_t bits, const StrStore &text)
{
    // With e-mail checks switched off the list passes untested, and no checkstring512 variables
    // are written.
    if (isStringCheckOptionSet(interpreter, LinkCheckingFlag::skipEmailChecks)) {
        answer = 1;
        return;
    }
    StrStore copy(text);
    copy.trim();
    bool mailto = false;
    // The prefix is removed only when bit 0x400 allows it; otherwise it stays part of the first
    // address. The 7 is the length of mailto: with its colon.
    if ((bits & 0x400) && copy.beginsWithNoCase(L"mailto:")) {
        copy.chopLeft(7);
        mailto = true;
    }
    const uint32_t emailOptions =
        emailCutQuery | emailDisplayName |
        (isStringCheckOptionSet(interpreter, ValidatorFlag2::templatePlaceholders) ? uint32_t{emailTemplatePlaceholder}
                                                                                   : 0u);
    // The view points into copy, so copy must not change while the loop runs. Each address is
    // therefore cut out into a store of its own.
    const std::wstring_view all(copy.getString(), copy.length());
    constexpr size_t none = std::wstring_view::npos;
    VarStore details;
    details.setStringEmpty();
    int64_t checked = 0, questionMark = -1;
    bool bad = false, noted = false, split = false, first = true;
    size_t start = 0, at = all.find(L'@'), mark = none, markFrom = none;
    for (;;) {
        // The first '@' and the first '?' after it of what is left; both only move forward, so
        // a long list stays linear.
        if (at != none && at < start)
            at = all.find(L'@', start);
        // The question mark is searched from the @ onwards, so one in front of the @ is not taken
        // for the start of a query.
        size_t from = at != none ? at : start;
        // A new search is needed only in the first round or when the last hit has fallen behind.
        // Once none was found, none can follow later, so that answer is kept.
        if (markFrom == none || (mark != none && mark < from)) {
            mark = all.find(L'?', from);
            markFrom = from;
        }
        size_t comma = all.find(L',', start);
        bool last = !(comma != none && comma > start && (mark == none || comma < mark));
        // The index counts from the start of the current address, not of the whole text. In that
        // example it ends as 15 - 8 = 7.
        questionMark = mark == none ? -1 : static_cast<int64_t>(mark - start);
        size_t end = last ? (mark == none ? all.size() : mark) : comma;
        StrStore address;
        address.setStringN(all.data() + start, end - start);
        address.trim();
        // An empty address ends the walk. If it is the first, nothing was checked and the whole
        // list fails. After a trailing comma, the addresses before it decide.
        if (address.isEmpty()) {
            if (first)
                noted = true;
            break;
        }
        first = false;
        ++checked;
        if (bits & 0x10000) {
            // split is still false only in the first round, so the URL as a whole is parsed once.
            // It is taken from the original text, because copy has lost its prefix.
            if (!split && mailto) {
                StrStore whole(text);
                whole.trim();
                UrlClass url;
                url.parse(whole, nullptr);
                if (url.hasError()) {
                    StrStore scratch;
                    const wchar_t *problem = url.getErrorText(scratch);
                    details.makeString();
                    if (details.isNotEmpty() && !details.getString().endsWith(L", "))
                        details.appendWcs(L", ");
                    details.appendWcs(problem != nullptr ? problem : L"");
                    bad = true;
                }
            }
            // Decoding comes after the splitting, so a comma written as %2C stays inside its
            // address and does not separate two.
            urlDecode(address, 1);
        }
        int32_t code = checkEmailAddress(address.getString(), emailOptions);
        // Negative codes reject the address and with it the whole list. Other codes let it pass,
        // though they too are handed to describeEmailCheckResult.
        if (code < 0)
            bad = true;
        describeEmailCheckResult(details, address, code, nullptr);
        if (!isWarningEmailCode(code))
            noted = true;
        if (last)
            break;
        split = true;
        start = comma + 1;
    }
    // On success the collected details are dropped and the variables are left as they were. Rule
    // code should read them only after an answer of 0.
    if (!bad && checked > 0) {
        answer = 1;
        return;
    }
    answer = 0;
    SymbolValueStore &variables = interpreter.getVariables();
    variables.setStringValue(L"checkstring512details", details.getString());
    variables.setVariableInt(L"checkstring512detailsnumchecked", checked);
    variables.setVariableInt(L"checkstring512detailsqmarkindex", questionMark);
    // The type is 8 only while each checked address got one of the codes in isWarningEmailCode;
    // any other code, or an empty first address, makes it 16.
    variables.setVariableInt(L"checkstring512msgtype", noted ? 16 : 8);
}
