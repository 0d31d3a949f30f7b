// The state machine of the URL parser. Each round reads the code point at the pointer (0 past
// the end), runs the step of the current state and moves on by one unless the step says
// otherwise. Every problem is recorded and the parse goes on unless a step fails.
#include <cwchar>
#include <string>

#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "core/Utf16.h"
#include "core/Utf8.h"
#include "text/StringPoolStore.h"
#include "text/UrlCharacters.h"
#include "text/UrlClass.h"

namespace {

enum class State {
    schemeStart,
    scheme,
    schemeData,
    noScheme,
    relativeOrAuthority,
    relative,
    relativeSlash,
    authorityFirstSlash,
    authoritySecondSlash,
    authorityIgnoreSlashes,
    authority,
    fileHost,
    host,
    port,
    relativePathStart,
    relativePath,
    query,
    fragment,
};

// Problems reported once per parse.
enum : uint32_t {
    // Each problem owns one bit of Parser::once, so a new entry needs a bit that is still free.
    onceSchemeDataAngle = 0x1,
    onceSchemeDataSpace = 0x2,
    onceSchemeDataOther = 0x4,
    oncePathSpace = 0x8,
    onceQuerySpace = 0x10,
    onceQueryOther = 0x20,
    onceFragmentTabOrBreak = 0x40,
    onceFragmentOther = 0x80,
};

bool isTabOrBreak(uint32_t c)
{
    return c == '\t' || c == '\n' || c == '\r';
}

// Hosts, ports and path segments stop at these characters too. The 0 is what Parser::at returns
// past the end; since the length comes from wcslen, a 0 cannot occur inside the text, so it marks
// the end alone.
bool endsAuthority(uint32_t c)
{
    return c == 0 || c == '/' || c == '\\' || c == '?' || c == '#';
}

// Surrogate pairs held as two wide units become one code point, so that every round reads a
// whole code point.
const wchar_t *combineSurrogatePairs(const wchar_t *text, size_t &n, std::wstring &holder)
{
    // The result points at text itself when it holds no pair, otherwise into holder, which must
    // then outlive the result. n receives the length of whichever is returned.
    n = std::wcslen(text);
    size_t i = 0;
    while (i + 1 < n &&
           !(isHighSurrogate(static_cast<uint32_t>(text[i])) && isLowSurrogate(static_cast<uint32_t>(text[i + 1]))))
        ++i;
    if (i + 1 >= n)
        return text;
    holder.assign(text, i);
    // codePointAt reports how many units it read, and the loop's own ++i accounts for one of them,
    // so a pair moves i by two in total.
    for (; i < n; ++i) {
        size_t units;
        holder.push_back(static_cast<wchar_t>(codePointAt(text, n, i, units)));
        i += units - 1;
    }
    n = holder.size();
    return holder.c_str();
}

bool equalsNoCase(const StrStore &text, const wchar_t *word)
{
    return equalsAsciiNoCase(text.getString(), word);
}

}  // namespace

// The state of one parse. It fills url in place and only reads base and text, none of which it
// owns, so they must outlive it. A state that collects into buffer expects to find it empty; the
// one exception is a drive letter, which fileHost hands over to relativePath in the buffer.
class UrlClass::Parser {
public:
    Parser(UrlClass &url, const UrlClass *base, const wchar_t *text, int64_t n)
        : url(url), base(base), text(text), n(n), buffer(0, size_t{128})
    {}

    bool run();

private:
    // Positions outside the text give 0, so the steps can look ahead without checking bounds: "%4"
    // at the end is a bad percent sequence because 0 is not a hexadecimal digit.
    uint32_t at(int64_t i) const { return i >= 0 && i < n ? static_cast<uint32_t>(text[i]) : 0; }
    // The pointer is at a '%' that is not followed by two hexadecimal digits.
    bool isBadPercent(int64_t i) const { return !(isUrlHexDigit(at(i + 1)) && isUrlHexDigit(at(i + 2))); }
    // A '%' is let through here because isBadPercent judges it together with the two characters
    // after it.
    bool isInvalid(uint32_t c) const { return !isUrlCodePoint(c) && c != '%'; }
    void problem(const wchar_t *text) { url.addProblem(text); }
    void problemOnce(uint32_t bit, const wchar_t *text)
    {
        if (once & bit)
            return;
        once |= bit;
        problem(text);
    }
    bool schemeIsFile() const { return url.isFileScheme(); }
    // The base whose parts a file URL may take: only another file URL.
    const UrlClass *baseForParts() const
    {
        if (!schemeIsFile())
            return base;
        return base != nullptr && base->isFileScheme() ? base : nullptr;
    }
    // A '?' opens the query and a '#' the fragment; false for any other character.
    bool opensQueryOrFragment(uint32_t c, State &state)
    {
        // The part is set to empty text as soon as its mark is read. finishQuery later appends to
        // the query, and the fragment state writes straight through url.fragment.
        if (c == '?') {
            url.setQuery(L"");
            state = State::query;
        } else if (c == '#') {
            url.setFragment(L"");
            state = State::fragment;
        } else {
            return false;
        }
        return true;
    }
    bool parseHostFromBuffer();
    void finishQuery();
    void removeLastSegment()
    {
        // With no segment left this does nothing, so a ".." at the root is ignored: "/../a" gives
        // the path "/a".
        if (url.path && !url.path->isEmpty())
            url.path->removeLast();
    }

    UrlClass &url;
    const UrlClass *base;
    const wchar_t *text;
    int64_t n;
    // The part being collected. The authority, host and query are held as read, while path
    // segments are percent-encoded on their way in.
    StrStore buffer;
    uint32_t once = 0;
    // Reported only once a ':' shows the text has a scheme; else the relative parse reports it.
    bool tabInScheme = false;
};

bool UrlClass::Parser::parseHostFromBuffer()
{
    // The host is parsed into a local store, so the host of url is set only on success. After a
    // failure the buffer stays filled, which does not matter because run ends there.
    StrStore host;
    if (!UrlClass::parseHost(host, buffer.getString(), &url))
        return false;
    url.setHost(host.getString());
    buffer.clear();
    return true;
}

void UrlClass::Parser::finishQuery()
{
    // The query is encoded byte by byte from its UTF-8 form, which is why it is collected whole
    // first. A '%' is copied unchanged, so an existing "%20" is not encoded twice, while a space
    // becomes "%20".
    std::string bytes;
    appendUtf8(bytes, buffer.getString(), buffer.length());
    if (!url.query && !bytes.empty())
        url.query = std::make_unique<StrStore>();
    // In the worst case each byte turns into three characters.
    if (url.query)
        url.query->reserve(url.query->length() + bytes.size() * 3 + 1);
    for (unsigned char byte : bytes) {
        if (byte <= 0x20 || byte >= 0x7F || byte == '"' || byte == '#' || byte == '<' || byte == '>' || byte == '`')
            url.query->appendPercentHex(byte);
        else
            url.query->appendChar(static_cast<wchar_t>(byte));
    }
    buffer.clear();
}

bool UrlClass::Parser::run()
{
    State state = State::schemeStart;
    // A step that ends with --i has the same character read again by the new state. At the end of
    // the text this also keeps i below n, which buys one more round: with n = 0, schemeStart sets
    // i to -1, and noScheme then reads position 0 as the end.
    for (int64_t i = 0;; ++i) {
        const uint32_t c = at(i);
        const bool atEnd = i >= n;
        switch (state) {
        case State::schemeStart:
            if (isUrlAsciiLetter(c)) {
                if (isUrlAsciiUpper(c))
                    url.flags |= schemeUpperCaseFlag;
                buffer.appendChar(static_cast<wchar_t>(asciiToLower(static_cast<wchar_t>(c))));
                state = State::scheme;
            } else {
                state = State::noScheme;
                --i;
            }
            break;

        case State::scheme:
            if (isUrlAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.') {
                if (isUrlAsciiUpper(c))
                    url.flags |= schemeUpperCaseFlag;
                buffer.appendChar(static_cast<wchar_t>(asciiToLower(static_cast<wchar_t>(c))));
            } else if (isTabOrBreak(c)) {
                // A browser removes every tab and newline before it parses: the scheme goes on.
                tabInScheme = true;
            } else if (c == ':') {
                // The problem waits for the ':' because only then is it certain that the
                // characters so far were a scheme.
                if (tabInScheme)
                    problem(textRow(TextRow::urlTabInScheme));
                url.setScheme(buffer);
                buffer.clear();
                if (url.isRelativeScheme())
                    url.flags |= relativeFlag;
                // A file URL goes to relative even without a base. Another relative scheme equal
                // to that of the base may be a reference such as "http:page", so the next state
                // looks for "//" first; with a different scheme or no base an authority must
                // follow.
                if (schemeIsFile())
                    state = State::relative;
                else if ((url.flags & relativeFlag) && base != nullptr && base->hasScheme() &&
                         base->scheme->equals(url.scheme))
                    state = State::relativeOrAuthority;
                else if (url.flags & relativeFlag)
                    state = State::authorityFirstSlash;
                else
                    state = State::schemeData;
            } else {
                // What looked like a scheme was not one, as in "dir/page", where the '/' ends the
                // attempt. Setting i to -1 makes the next round start at the first character
                // again, so nothing collected here may remain.
                buffer.clear();
                tabInScheme = false;
                state = State::noScheme;
                i = -1;
            }
            break;

        case State::schemeData:
            if (!opensQueryOrFragment(c, state)) {
                if (!atEnd && !isUrlCodePoint(c)) {
                    if (c == '<' || c == '>') {
                        if (!(once & onceSchemeDataAngle)) {
                            once |= onceSchemeDataAngle;
                            StrStore text(textRow(TextRow::urlInvalidQuotedCharacter));
                            text.appendChar(static_cast<wchar_t>(c));
                            text.append(textRow(TextRow::urlCharacterSchemeDataSection));
                            problem(text.getString());
                        }
                    } else if (c == ' ') {
                        problemOnce(onceSchemeDataSpace, textRow(TextRow::urlInvalidSpaceCharacterSScheme));
                    } else if (c != '%') {
                        problemOnce(onceSchemeDataOther, textRow(TextRow::urlInvalidCharacterSSchemeData));
                    }
                }
                if (c == '%' && isBadPercent(i))
                    problem(textRow(TextRow::urlBadEncodingSequenceSchemeData));
                // Tabs and line breaks are reported above as invalid characters and then dropped
                // from the data.
                if (!atEnd && !isTabOrBreak(c)) {
                    StrStore &data = url.ensurePart(url.schemeData);
                    // A space is written as "%20" as the problem text asks.
                    if (c == ' ')
                        data.append(L"%20");
                    else
                        percentEncodeCodePoint(c, data, true);
                }
            }
            break;

        case State::noScheme:
            // Without a scheme of its own the text needs a base to resolve against, and a base
            // outside the relative schemes has no parts to build on.
            if (base == nullptr || !base->isRelativeScheme()) {
                problem(base == nullptr || !base->hasScheme() ? textRow(TextRow::urlBaseUrlAvailableSoCan)
                                                              : textRow(TextRow::urlBaseUrlRelativeSchemeSo));
                return false;
            }
            state = State::relative;
            --i;
            break;

        case State::relativeOrAuthority:
            // Both slashes are consumed in this one round, the second by the extra ++i. Otherwise
            // the character is read again as the start of a relative reference.
            if (c == '/' && at(i + 1) == '/') {
                state = State::authorityIgnoreSlashes;
                ++i;
            } else {
                problem(textRow(TextRow::urlMissingBothAuthority));
                state = State::relative;
                --i;
            }
            break;

        case State::relative: {
            url.flags |= relativeFlag;
            // The scheme is settled before baseForParts runs, because that method asks whether url
            // is a file URL. For other URLs a base always exists here: noScheme and
            // relativeOrAuthority are entered or left only with one.
            if (!schemeIsFile() && base != nullptr)
                url.scheme = base->scheme;
            const UrlClass *from = baseForParts();
            if (atEnd) {
                // The last argument is true only where the text brings neither a path nor a query
                // of its own, that is at its end or before a '#'.
                url.takeBaseParts(from, true, true);
            } else if (c == '/' || c == '\\') {
                if (c == '\\')
                    problem(textRow(TextRow::urlInvalidBackslashCharacterShould));
                state = State::relativeSlash;
            } else if (c == '?') {
                url.takeBaseParts(from, true, false);
                url.setQuery(L"");
                state = State::query;
            } else if (c == '#') {
                url.takeBaseParts(from, true, true);
                url.setFragment(L"");
                state = State::fragment;
            } else {
                url.takeBaseParts(from, true, false);
                // The last segment of the base path gives way to the reference: "c" against "/a/b"
                // gives "/a/c". The --i below lets relativePath read the 'c' itself.
                removeLastSegment();
                state = State::relativePath;
                --i;
            }
            break;
        }

        case State::relativeSlash:
            if (c == '/' || c == '\\') {
                if (c == '\\')
                    problem(textRow(TextRow::urlInvalidBackslashCharacterShould));
                state = schemeIsFile() ? State::fileHost : State::authorityIgnoreSlashes;
            } else {
                // After a single slash the path starts from the root, so both arguments are false.
                // A file URL takes nothing from the base here.
                if (!schemeIsFile())
                    url.takeBaseParts(base, false, false);
                state = State::relativePath;
                --i;
            }
            break;

        case State::authorityFirstSlash:
        case State::authoritySecondSlash: {
            const bool first = state == State::authorityFirstSlash;
            if (c == '/') {
                state = first ? State::authoritySecondSlash : State::authorityIgnoreSlashes;
            } else {
                // A missing slash is only reported, so "http:host" and "http:/host" still reach
                // the authority; the --i keeps the first character of the host.
                problem(first ? textRow(TextRow::urlMissingFirstAuthority)
                              : textRow(TextRow::urlMissingSecondAuthority));
                state = State::authorityIgnoreSlashes;
                --i;
            }
            break;
        }

        case State::authorityIgnoreSlashes:
            if (c == '/' || c == '\\') {
                problem(textRow(TextRow::urlEncounteredBadCharacterAuthority));
            } else {
                state = State::authority;
                --i;
            }
            break;

        case State::authority:
            if (c == '@') {
                // An earlier '@' turned out to belong to the user information. For "a@b@host" the
                // first '@' stores "a"; at the second the buffer holds "b", becomes "%40b" and is
                // appended, which gives the user name "a%40b".
                if (url.flags & atSeenFlag) {
                    problem(textRow(TextRow::urlExtraAtInAuthority));
                    buffer.prependText(L"%40");
                }
                url.flags |= atSeenFlag;
                url.ensurePart(url.userName);
                const wchar_t *b = buffer.getString();
                const int64_t bn = static_cast<int64_t>(buffer.length());
                for (int64_t k = 0; k < bn; ++k) {
                    const uint32_t bc = static_cast<uint32_t>(b[k]);
                    if (isTabOrBreak(bc)) {
                        problem(textRow(TextRow::urlTabInAuthority));
                        continue;
                    }
                    if (isInvalid(bc))
                        problem(textRow(TextRow::urlInvalidCharacterInAuthority));
                    if (bc == '%' && !(k + 2 < bn && isUrlHexDigit(static_cast<uint32_t>(b[k + 1])) &&
                                       isUrlHexDigit(static_cast<uint32_t>(b[k + 2]))))
                        problem(textRow(TextRow::urlBadEncodingSequenceAuthority));
                    // The first ':' creates the password and is itself dropped. From then on
                    // everything goes to the password, further colons and the text before a later
                    // '@' included.
                    if (bc == ':' && !url.password)
                        url.password = std::make_unique<StrStore>();
                    else
                        percentEncodeCodePoint(bc, url.password ? *url.password : *url.userName, false);
                }
                buffer.clear();
            } else if (endsAuthority(c)) {
                i -= static_cast<int64_t>(buffer.length()) + 1;
                buffer.clear();
                state = State::host;
            } else {
                buffer.appendChar(static_cast<wchar_t>(c));
            }
            break;

        case State::fileHost:
            if (endsAuthority(c)) {
                --i;
                if (buffer.length() == 2 && isUrlAsciiLetter(static_cast<uint32_t>(buffer.getString()[0])) &&
                    (buffer.getString()[1] == L':' || buffer.getString()[1] == L'|')) {
                    state = State::relativePath;
                } else if (buffer.isEmpty()) {
                    state = State::relativePathStart;
                } else {
                    if (!parseHostFromBuffer())
                        return false;
                    state = State::relativePathStart;
                }
            } else if (isTabOrBreak(c)) {
                problem(textRow(TextRow::urlTabInFileHost));
            } else {
                buffer.appendChar(static_cast<wchar_t>(c));
            }
            break;

        case State::host:
            // Inside brackets a ':' belongs to the address: in "[::1]:80" only the colon after the
            // ']' opens the port.
            if (c == ':' && !(url.flags & inBracketsFlag)) {
                if (!parseHostFromBuffer())
                    return false;
                state = State::port;
            } else if (endsAuthority(c)) {
                --i;
                if (!parseHostFromBuffer())
                    return false;
                state = State::relativePathStart;
            } else if (isTabOrBreak(c)) {
                problem(textRow(TextRow::urlTabInHostname));
            } else {
                if (c == '[')
                    url.flags |= inBracketsFlag;
                else if (c == ']')
                    url.flags &= ~inBracketsFlag;
                buffer.appendChar(static_cast<wchar_t>(c));
            }
            break;

        case State::port:
            if (isUrlAsciiDigit(c)) {
                buffer.appendChar(static_cast<wchar_t>(c));
            } else if (endsAuthority(c)) {
                size_t first = 0;
                // Leading zeros go, but the last digit always stays: "0080" becomes "80" and "000"
                // becomes "0". This comes before the comparison with the default port, so that
                // "0080" also counts as the default where that is 80.
                while (first + 1 < buffer.length() && buffer.getString()[first] == L'0')
                    ++first;
                StrStore digits;
                digits.setStringN(buffer.getString() + first, buffer.length() - first);
                const wchar_t *defaultPort = url.getDefaultPort();
                if (defaultPort != nullptr && digits.equals(defaultPort))
                    digits.clear();
                url.setPort(digits.getString());
                if (digits.isNotEmpty()) {
                    // The length is tested first, so toLong sees at most five digits. A bad number
                    // is reported, yet the parse goes on with the path.
                    if (digits.length() >= 6)
                        problem(textRow(TextRow::urlInvalidPortNumberTooMany));
                    else if (digits.toLong() == 0)
                        problem(textRow(TextRow::urlInvalidPortNumberZero));
                    else if (digits.toLong() > 65535)
                        problem(textRow(TextRow::urlInvalidPortNumberGreaterThan));
                }
                buffer.clear();
                state = State::relativePathStart;
                --i;
            } else if (isTabOrBreak(c)) {
                problem(textRow(TextRow::urlTabInPort));
            } else {
                // Here a stray character ends the whole parse instead of only being recorded.
                problem(textRow(TextRow::urlInvalidCharacterPortFatalError));
                return false;
            }
            break;

        case State::relativePathStart:
            if (c == '\\')
                problem(textRow(TextRow::urlInvalidCharacterStartRelativePath));
            state = State::relativePath;
            if (c != '/' && c != '\\')
                --i;
            break;

        case State::relativePath:
            if (endsAuthority(c)) {
                if (c == '\\')
                    problem(textRow(TextRow::urlInvalidBackslashCharacterPathShould));
                // Encoded dots count as dots. They are turned into plain ones first, so that the
                // tests below need just two spellings.
                if (equalsNoCase(buffer, L"%2e"))
                    buffer.setString(L".");
                else if (equalsNoCase(buffer, L".%2e") || equalsNoCase(buffer, L"%2e.") ||
                         equalsNoCase(buffer, L"%2e%2e"))
                    buffer.setString(L"..");
                const bool slash = c == '/' || c == '\\';
                if (buffer.equals(L"..")) {
                    // When ".." or "." is the last segment, an empty one is added so that the path
                    // still ends in a slash: "/a/b/.." leaves "a" and "", which is "/a/". If a
                    // slash follows, the next segment comes anyway.
                    removeLastSegment();
                    if (!slash)
                        url.appendPathSegment(L"");
                } else if (buffer.equals(L".")) {
                    if (!slash)
                        url.appendPathSegment(L"");
                } else {
                    // The old drive form "C|" is rewritten to "C:", but only as the first segment
                    // of a file URL.
                    if (schemeIsFile() && url.isPathEmpty() && buffer.length() == 2 &&
                        isUrlAsciiLetter(static_cast<uint32_t>(buffer.getString()[0])) && buffer.getString()[1] == L'|')
                        buffer.data()[1] = L':';
                    url.appendPathSegment(buffer);
                }
                // The query collects in the same buffer, so it must be empty before the '?'
                // changes the state.
                buffer.clear();
                opensQueryOrFragment(c, state);
            } else if (isTabOrBreak(c)) {
                problem(textRow(TextRow::urlTabInPath));
            } else {
                if (isInvalid(c)) {
                    if (c == '<' || c == '>') {
                        StrStore text(textRow(TextRow::urlInvalidQuotedCharacter));
                        text.appendChar(static_cast<wchar_t>(c));
                        text.append(textRow(TextRow::urlCharacterInPath));
                        problem(text.getString());
                    } else if (c == ' ') {
                        problemOnce(oncePathSpace, textRow(TextRow::urlInvalidSpaceCharacterSPath));
                    } else {
                        problem(textRow(TextRow::urlInvalidUrlCharacterPath));
                    }
                }
                if (c == '%' && isBadPercent(i))
                    problem(textRow(TextRow::urlBadEncodingSequencePath));
                percentEncodeCodePoint(c, buffer, false);
            }
            break;

        case State::query:
            if (atEnd || c == '#') {
                finishQuery();
                if (c == '#') {
                    url.setFragment(L"");
                    state = State::fragment;
                }
            } else if (isTabOrBreak(c)) {
                problem(textRow(TextRow::urlTabInQuery));
            } else {
                if (isInvalid(c)) {
                    if (c == ' ') {
                        problemOnce(onceQuerySpace, url.isMailtoScheme()
                                                        ? textRow(TextRow::urlInvalidSpaceCharacterSQuery)
                                                        : textRow(TextRow::urlInvalidSpaceInQueryOrPlus));
                    } else if (!(once & onceQueryOther)) {
                        once |= onceQueryOther;
                        StrStore text(textRow(TextRow::urlInvalidUrlCharacterSQuery));
                        text.appendHex4(static_cast<int>(c));
                        text.appendChar(L')');
                        problem(text.getString());
                    }
                }
                if (c == '%' && isBadPercent(i))
                    problem(textRow(TextRow::urlBadEncodingSequenceQuery));
                buffer.appendChar(static_cast<wchar_t>(c));
            }
            break;

        case State::fragment:
            // This leaves only the switch; the test after it then ends the loop.
            if (atEnd)
                break;
            if (isTabOrBreak(c)) {
                problemOnce(onceFragmentTabOrBreak, textRow(TextRow::urlTabInFragment));
            } else {
                if (isInvalid(c))
                    problemOnce(onceFragmentOther, textRow(TextRow::urlInvalidUrlCharacterSFragment));
                if (c == '%' && isBadPercent(i))
                    problem(textRow(TextRow::urlBadEncodingSequenceFragment));
                // The pointer is used without a test, which relies on setFragment having been
                // called on each way into this state.
                percentEncodeCodePoint(c, *url.fragment, true);
            }
            break;
        }
        // The round that read the end of the text, unless it asked to read it again.
        if (i >= n)
            break;
    }
    return true;
}

bool UrlClass::parseAux(const wchar_t *text, const UrlClass *base)
{
    // Works on the record as it stands and does not clear it; parse does that beforehand. For a
    // data URL only the scheme is set, and its content is not run through the state machine.
    if (text == nullptr)
        return false;
    if (startsWithDataScheme(text)) {
        setScheme(L"data");
        return true;
    }
    // Must live as long as the parser, which may read its characters from here.
    std::wstring combined;
    size_t n = 0;
    const wchar_t *codePoints = combineSurrogatePairs(text, n, combined);

    problemRows.reset();
    problemCount.reset();
    flags |= parsingFlag;
    bool result = false;
    try {
        Parser parser(*this, base, codePoints, static_cast<int64_t>(n));
        result = parser.run();
    } catch (...) {
        // On an exception the pending problems are dropped and the exception goes on to the
        // caller. A parse that merely fails still has its problems flushed.
        flags &= ~parsingFlag;
        problemRows.reset();
        problemCount.reset();
        throw;
    }
    flushPendingProblems();
    return result;
}

bool UrlClass::parseAux(const StrStore &text, const UrlClass *base)
{
    return parseAux(text.getString(), base);
}

bool UrlClass::parse(const wchar_t *text, const UrlClass *base)
{
    // A null text skips this branch and just clears the record below.
    if (base == this && text != nullptr) {
        // Parsing against itself: the record is cleared first, so parse into a new one.
        UrlClass parsed;
        bool result = parsed.parse(text, this);
        *this = std::move(parsed);
        return result;
    }
    clear();
    if (text == nullptr)
        return false;
    // A base that failed to parse counts as none, so a text without a scheme then fails in
    // noScheme.
    if (base != nullptr && base->hasError())
        base = nullptr;
    if (isWindowsPath(text)) {
        StrStore fileUrl(L"file:///");
        fileUrl.append(text);
        fileUrl.replaceChar(L'\\', L'/');
        fileUrl.replaceAll(L" ", L"%20");
        return parseAux(fileUrl.getString(), base);
    }
    return parseAux(text, base);
}

bool UrlClass::parse(const StrStore &text, const UrlClass *base)
{
    return parse(text.getString(), base);
}
