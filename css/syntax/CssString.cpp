/*
 * Implements a located CSS token and the cursor readers beneath it. A token gets its text through
 * assignText or from a span of a larger source, and both drop the cached answers about the
 * previous text. The function tests and the vendor prefix are worked out on demand and kept in
 * tokenflags and prefixkind. unescape replaces the text with its decoded form and keeps the
 * original in written, which the location methods consult so that places refer to the source. The
 * free functions at the end advance a cursor over names, escapes, strings and comments, stopping
 * at the terminating NUL.
 */
#include "css/syntax/CssString.h"

#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "text/Escapes.h"
#include "text/NumberSyntax.h"
#include "vocab/StyleContexts.h"
#include "vocab/VendorPrefixes.h"

namespace {

bool isAsciiFunctionNameChar(wchar_t c)
{
    return isAsciiLetterOrDigit(c) || c == L'-' || c == L'_';
}

// A code point an escape may stand for in a document: not a surrogate, not beyond Unicode.
bool isDocumentCodePoint(uint32_t c)
{
    return c != 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

// The names are string literals, so the caller never frees them. Unlisted codes, such as 5 or 200,
// fall to the default.
const wchar_t *getValueTypeName(uint32_t code)
{
    switch (code) {
    case cssTypeNone: return L"(not set)";
    case cssTypeColor: return L"<color>";
    case cssTypeKeyword: return L"<keyword>";
    case cssTypePercentage: return L"<percentage>";
    case cssTypeString: return L"<string>";
    case cssTypeNumber: return L"<number>";
    case cssTypeAngle: return L"<angle>";
    case cssTypeFlex: return L"<flex>";
    case cssTypeFrequency: return L"<frequency>";
    case cssTypeLength: return L"<length>";
    case cssTypeResolution: return L"<resolution>";
    case cssTypeTime: return L"<time>";
    case cssTypeLengthPercentage: return L"<length-percentage>";
    default: return L"(not available)";
    }
}

CssString::CssString() = default;

CssString::CssString(const wchar_t *text)
{
    // A null pointer gives an empty token rather than a failure.
    if (text != nullptr)
        StrStoreEx::setText(text, false);
}

CssString::CssString(const StrStoreEx &located) : StrStoreEx(located) {}

CssString::CssString(const CssString &other)
    : StrStoreEx(other), scanstart(other.scanstart), sourceptr(other.sourceptr), prefixkind(other.prefixkind)
{
    // The two side texts are owned through unique_ptr, so a copy needs its own instances; neither
    // token can then free or change the other's.
    if (other.unprefixed)
        unprefixed = std::make_unique<StrStore>(*other.unprefixed);
    if (other.written)
        written = std::make_unique<CssString>(*other.written);
}

CssString &CssString::operator=(const CssString &other)
{
    if (&other == this)
        return *this;
    StrStoreEx::operator=(other);
    tokenflags = other.tokenflags;
    scanstart = other.scanstart;
    sourceptr = other.sourceptr;
    calctype = other.calctype;
    prefixkind = other.prefixkind;
    unprefixed = other.unprefixed ? std::make_unique<StrStore>(*other.unprefixed) : nullptr;
    written = other.written ? std::make_unique<CssString>(*other.written) : nullptr;
    return *this;
}

CssString::~CssString() = default;

// Resets what depends on the characters of the text. The value type, expected type and mark word
// stay as they are, unlike in clearTokenState, which also clears the value type and mark word.
void CssString::clearTokenFields()
{
    prefixkind = kPrefixUndetermined;
    unprefixed.reset();
    written.reset();
    calctype = 0;
    tokenflags = 0;
}

void CssString::assignText(const StrStoreEx &located)
{
    // The written text is freed before the new text is copied, so located must not be this token's
    // own getWritten() result.
    clearTokenFields();
    StrStoreEx::operator=(located);
}

void CssString::reset()
{
    StrStoreEx::clear(true);
    clearLocData();
    // Clearing the flag word also removes the quoted and unescaped marks, so text set afterwards
    // can be decoded again.
    setUserFlags(0);
    clearTokenFields();
}

void CssString::shrinkToFit()
{
    StrStoreEx::shrinkToFit();
    if (written)
        written->shrinkToFit();
    if (unprefixed)
        unprefixed->shrinkToFit();
}

// Rebuilds the text character by character from a saved copy, recording a place wherever decoded
// and written positions drift apart. For "a\2Dz" the result is "a-z": the hyphen at index 1 gets
// the place of written index 1, and the z at index 2 gets that of written index 4.
void CssString::unescape()
{
    const uint32_t marks = getUserFlags();
    if ((marks & cssMarkUnescaped) != 0)
        return;
    // The mark is set before the early return, so text without a backslash is not searched again.
    // In that case written stays null.
    setUserFlags(marks | cssMarkUnescaped);
    if (isEmpty() || !hasChar(L'\\'))
        return;
    // The copy must be taken before the text is cleared below, because the loop reads from it
    // while appending to this object.
    written = std::make_unique<CssString>();
    static_cast<StrStoreEx &>(*written) = static_cast<const StrStoreEx &>(*this);
    const CssString &source = *written;
    const bool located = source.hasLocData();
    StrStoreEx::clear(false);
    clearLocData();
    const wchar_t *const begin = source.getString();
    const wchar_t *p = begin;
    bool afterEscape = false;
    while (*p != 0) {
        if (*p == L'\\' && isValidCssEscape(p)) {
            const wchar_t *after = p;
            const uint32_t code = readCssEscape(p, &after);
            // An escape that decodes to zero adds no character, but the cursor still moves past
            // it.
            if (code != 0) {
                // length() is the index the next character will get, so the place has to be set
                // before the append.
                if (located)
                    setLocation(source.locationAt(p - begin, 0), static_cast<int64_t>(length()));
                // Surrogates and values above 0x10FFFF become the replacement character U+FFFD.
                StrStore::appendChar(static_cast<wchar_t>(isDocumentCodePoint(code) ? code : 0xFFFD));
            }
            p = after;
            afterEscape = true;
            continue;
        }
        // An escape takes more written characters than the one it yields, so the first plain
        // character after it needs its own place; those that follow simply count on from there.
        if (afterEscape && located)
            setLocation(source.locationAt(p - begin, 0), static_cast<int64_t>(length()));
        afterEscape = false;
        StrStore::appendChar(*p++);
    }
    // The base place was dropped with the old location data and is restored from the first written
    // character.
    if (located)
        setBaseLoc(source.locationAt(0, 0));
}

// Counts each valid escape as one character without changing the token. For "a\62 c" the steps are
// a, the escape with its closing space, and c, which gives 3.
int64_t CssString::unescapedLength() const
{
    if ((getUserFlags() & cssMarkUnescaped) != 0)
        return static_cast<int64_t>(length());
    int64_t n = 0;
    for (const wchar_t *p = getString(); *p != 0; ++n) {
        if (*p == L'\\' && isValidCssEscape(p))
            skipCssEscape(p);
        else
            ++p;
    }
    return n;
}

void CssString::getLocationOf(LocStore &out, const wchar_t *ptr) const
{
    // Once unescaped, ptr has to point into the written text, since it is measured against that
    // buffer. A pointer to the end position is accepted; one outside the buffer leaves out reset.
    const StrStoreEx &from = written ? static_cast<const StrStoreEx &>(*written) : *this;
    const wchar_t *begin = from.getString();
    if (ptr < begin || ptr > begin + from.length()) {
        out.reset();
        return;
    }
    from.getLocation(out, static_cast<int64_t>(ptr - begin), 0);
}

void CssString::setCharLocation(const LocStore &location, int64_t index)
{
    if (index == 0)
        setBaseLoc(location);
    else
        setLocation(location, index);
}

// A leading digit, or a hyphen followed by a digit, would read as a number, so "2a" and "-2a"
// fail. From there each character must be a name character or a valid escape.
bool CssString::isIdentifier() const
{
    if (isEmpty() || isQuotedToken())
        return false;
    const wchar_t *p = getString();
    if (isDigitChar(p[0]) || (p[0] == L'-' && isDigitChar(p[1])))
        return false;
    while (*p != 0) {
        if (!skipCssNameChar(p))
            return false;
    }
    return true;
}

bool CssString::isMediaIdentifier(uint32_t options) const
{
    static const wchar_t *const reserved[] = {L"and", L"not", L"only", L"or", L"layer", nullptr};
    if (!isIdentifier())
        return false;
    return (options & 1) == 0 || !::isInListNoCase(getString(), reserved);
}

bool CssString::isCustomIdent() const
{
    // These words have a meaning of their own in CSS, so they cannot serve as author-chosen names.
    // The comparison ignores case.
    static const wchar_t *const excluded[] = {L"default",      L"inherit", L"initial", L"revert",
                                              L"revert-layer", L"unset",   nullptr};
    return isIdentifier() && !::isInListNoCase(getString(), excluded);
}

bool CssString::isDashedIdent() const
{
    return isCustomIdent() && beginsWith(L"--");
}

// Checks the shape only: ASCII name characters up to the first other character, which must be '(',
// and a ')' at the very end. For "min(1px, 2px)" the scan stops at index 3. Names with escapes or
// non-ASCII letters do not pass.
bool CssString::testFunctionToken() const
{
    if (isEmpty() || isQuotedToken() || isDigitChar(getString()[0]))
        return false;
    const wchar_t *p = getString();
    while (isAsciiFunctionNameChar(*p))
        ++p;
    return *p == L'(' && lastChar() == L')';
}

// Two bits are needed because neither being set means the question was not asked yet. The answer
// stands until tokenflags is cleared, so new text must come in through a method that does so.
bool CssString::isFunctionToken()
{
    if ((tokenflags & cssTokenNotFunction) != 0)
        return false;
    if ((tokenflags & cssTokenFunction) != 0)
        return true;
    const bool yes = testFunctionToken();
    tokenflags |= yes ? cssTokenFunction : cssTokenNotFunction;
    return yes;
}

bool CssString::isDashedFunction()
{
    if ((tokenflags & cssTokenNotDashedFunction) != 0)
        return false;
    if ((tokenflags & cssTokenDashedFunction) != 0)
        return true;
    const wchar_t *p = getString();
    const bool yes = isFunctionToken() && length() > 2 && p[0] == L'-' && p[1] == L'-' && !isDigitChar(p[2]);
    tokenflags |= yes ? cssTokenDashedFunction : cssTokenNotDashedFunction;
    return yes;
}

// Compares the name at the given position, or at the start when at is null, ignoring case; a
// nameLength of 0 means the whole of name. The name is passed without its parenthesis.
bool CssString::isFunctionNamed(const wchar_t *at, const wchar_t *name, size_t nameLength, CssPrefixMatch *match) const
{
    if (isQuotedToken() || name == nullptr || isEmpty() || (tokenflags & cssTokenNotFunction) != 0)
        return false;
    const wchar_t *p = at != nullptr ? at : getString();
    if (match != nullptr && (match->options & CssPrefixMatch::acceptPrefix) != 0 && *p == L'-') {
        const wchar_t *rest = p;
        // The match fields are filled in before the name is compared, so they may hold values even
        // when the result is false.
        match->prefixKind = ::splitVendorPrefix(p, &rest);
        match->afterPrefix = rest;
        p = rest;
    }
    const size_t n = nameLength != 0 ? nameLength : std::wcslen(name);
    // p[n] is read only after n characters have matched, so it lies at most on the terminator.
    if (!::equalsNNoCase(p, name, n) || p[n] != L'(')
        return false;
    if (match != nullptr && (match->options & CssPrefixMatch::noClosingParenthesis) != 0)
        return true;
    // This looks at the end of the whole token, even when at points somewhere inside it.
    return lastChar() == L')';
}

bool CssString::isFunctionInList(const wchar_t *const *names) const
{
    for (; names != nullptr && *names != nullptr; ++names) {
        if (isFunctionNamed(nullptr, *names, 0, nullptr))
            return true;
    }
    return false;
}

int32_t CssString::getVendorPrefixKind(const wchar_t **rest) const
{
    const wchar_t *after = getString();
    const int32_t kind = ::splitVendorPrefix(getString(), &after);
    if (rest != nullptr)
        *rest = after;
    return kind;
}

void CssString::splitVendorPrefix()
{
    const wchar_t *rest = nullptr;
    const int32_t kind = getVendorPrefixKind(&rest);
    prefixkind = static_cast<uint8_t>(kind);
    // A prefix with nothing after it leaves no unprefixed text, and getPlainName then answers with
    // the full text.
    if (kind != VENDOR_PREFIX_NONE && kind != VENDOR_PREFIX_UNKNOWN && rest != nullptr && *rest != 0) {
        // Assigning into the existing object keeps a pointer obtained earlier from getUnprefixed
        // valid.
        if (unprefixed)
            *unprefixed = StrStore(rest);
        else
            unprefixed = std::make_unique<StrStore>(rest);
    } else {
        unprefixed.reset();
    }
}

// The first type is taken as it comes, and a length meeting a percentage, in either order, becomes
// length-percentage: 103 with 3 gives 201. On a conflict the earlier type is kept, and the mark
// set here makes isTypeCheckOff answer true.
bool CssString::setValueType(uint32_t code)
{
    if (code == valuetype)
        return true;
    if (valuetype == cssTypeNone) {
        valuetype = code;
        return true;
    }
    if ((valuetype == cssTypeLength && code == cssTypePercentage) ||
        (valuetype == cssTypePercentage && code == cssTypeLength)) {
        valuetype = cssTypeLengthPercentage;
        return true;
    }
    markTypeConflict();
    return false;
}

bool CssString::equalsText(const StrStoreBase &string, const wchar_t *text)
{
    return ::equalsNoCase(string.getString(), text != nullptr ? text : L"");
}

// ---- Token tests of the value checks ----

void CssString::clearTokenState()
{
    prefixkind = kPrefixUndetermined;
    unprefixed.reset();
    written.reset();
    markword = 0;
    tokenflags = 0;
    valuetype = cssTypeNone;
}

void CssString::copySpan(const StrStoreEx &source, CssString &target, const wchar_t *start, const wchar_t *end)
{
    const wchar_t *const base = source.getString();
    // An empty, reversed or out-of-range span is ignored and the target keeps what it has.
    if (start == nullptr || end == nullptr || end <= start || start < base || end > base + source.length())
        return;
    if (source.hasLocData()) {
        // end is exclusive while appendRange takes the last index included, hence the minus one: a
        // span from 2 to 5 copies indexes 2 to 4.
        target.appendRange(source, static_cast<int64_t>(start - base), static_cast<int64_t>(end - base) - 1, 0);
    } else {
        StrStore plain(start, end - 1, StrStore::flags_t{});
        target.StrStore::append(plain);
    }
}

// The target is emptied before the copy, so source must be a different object. A span that
// copySpan rejects leaves the target empty.
void CssString::setFromSpan(const StrStoreEx &source, CssString &target, const wchar_t *start, const wchar_t *end)
{
    target.clearTokenState();
    target.StrStoreEx::clear(false);
    target.clearLocData();
    copySpan(source, target, start, end);
}

void CssString::setFromIndexes(CssString &target, const StrStoreEx &source, int64_t first, int64_t end)
{
    // An empty source returns before anything is cleared, so the target keeps its old text here.
    if (source.isEmpty())
        return;
    const int64_t size = static_cast<int64_t>(source.length());
    if (end < 0 || end > size)
        end = size;
    first = first < 0 ? 0 : first;
    // When first is not below end, both pointers coincide and the target ends up empty.
    setFromSpan(source, target, source.getString() + first, source.getString() + (first < end ? end : first));
}

bool CssString::isKeyword(const wchar_t *word) const
{
    return word != nullptr && isKeywordN(word, std::wcslen(word));
}

bool CssString::isKeywordN(const wchar_t *word, size_t n) const
{
    // Comparing lengths first rejects most words cheaply and keeps the loop inside both texts.
    if (isQuotedToken() || word == nullptr || length() != n)
        return false;
    const wchar_t *text = getString();
    for (size_t k = 0; k < n; ++k) {
        if (asciiToLower(text[k]) != asciiToLower(word[k]))
            return false;
    }
    return true;
}

bool CssString::isKeywordText(const StrStoreBase &word) const
{
    return isKeywordN(word.getString(), word.length());
}

bool CssString::isKeywordCase(const wchar_t *word, size_t n) const
{
    return !isQuotedToken() && word != nullptr && length() == n && std::wmemcmp(getString(), word, n) == 0;
}

// On a match entry receives the table's own spelling, not the token's. Without a match it is left
// unchanged.
bool CssString::findKeywordInTable(const wchar_t *const *table, const wchar_t **entry) const
{
    for (; table != nullptr && *table != nullptr && **table != 0; ++table) {
        if (isKeyword(*table)) {
            if (entry != nullptr)
                *entry = *table;
            return true;
        }
    }
    return false;
}

bool CssString::isInNameList(const StringArrayStore *list) const
{
    return list != nullptr && list->containsStringNoCase(getString());
}

bool CssString::equalsToken(const CssString &other) const
{
    return isQuotedToken() == other.isQuotedToken() && length() == other.length() &&
           equalsAsciiNoCase(getString(), other.getString());
}

// White space is accepted only in front: " +12" passes, while "12 " and a lone "+" fail, the
// latter because no digit was passed.
bool CssString::isPlainNumber() const
{
    if (isQuotedToken())
        return false;
    const wchar_t *p = getString();
    while (isHtmlWhitespace(*p))
        ++p;
    if (*p == L'+' || *p == L'-')
        ++p;
    const wchar_t *digits = p;
    while (isDigitChar(*p))
        ++p;
    return p > digits && *p == 0;
}

bool CssString::isPositiveInteger(int64_t *value) const
{
    // A quoted string still sets the value to 0, so the caller does not read a stale number.
    if (isQuotedToken()) {
        if (value != nullptr)
            *value = 0;
        return false;
    }
    return isPositiveInt(value);
}

bool CssString::isNumberToken() const
{
    // '-' allowed, '.', '+' and an exponent; nothing after.
    return !isQuotedToken() && checkNumber(getString(), 0x4 | 0x10 | 0x800 | 0x1000, nullptr) == 1;
}

bool CssString::isPercentageText() const
{
    return !isQuotedToken() && checkPercentage(getString(), nullptr, 0x1 | 0x4);
}

bool CssString::isZero(uint32_t options) const
{
    return !isQuotedToken() && isZeroNumber(getString(), nullptr, options);
}

bool CssString::isVarLike()
{
    if (!isFunctionToken())
        return false;
    return isFunctionNamed(nullptr, L"var", 3, nullptr) || isFunctionNamed(nullptr, L"env", 3, nullptr) ||
           isDashedFunction();
}

// Copies the characters before the first '(', so "rgb(1,2)" gives the first 3, "rgb". Text that
// starts with '(' gives an empty name.
void CssString::getFunctionName(StrStore &out) const
{
    const wchar_t *text = getString();
    const wchar_t *paren = std::wcschr(text, L'(');
    if (paren == nullptr || paren == text) {
        out.setString(L"");
        return;
    }
    out.setStringN(text, static_cast<size_t>(paren - text));
}

uint8_t CssString::resolvePrefixKind()
{
    // splitVendorPrefix replaces the undetermined value 11 with a real kind, so later calls skip
    // the work until the token is cleared.
    if (prefixkind == kPrefixUndetermined)
        splitVendorPrefix();
    return prefixkind;
}

bool CssString::isDimensionType() const
{
    return isDimensionCode(static_cast<int32_t>(valuetype));
}

void CssString::fillLocation(LocStore &out) const
{
    const StrStoreEx &from = written ? static_cast<const StrStoreEx &>(*written) : *this;
    if (!from.hasLocData())
        return;
    from.getLocation(out, static_cast<int64_t>(0), 2);
    // The stored text has no quotes, so the place is widened by one character on each side: column
    // 5 with length 3 becomes column 4 with length 5. In column 1 there is no room to the left,
    // and the place stays as it is.
    if (isQuotedToken() && out.getColumn() > 1) {
        out.setColumn(out.getColumn() - 1);
        out.setLength(static_cast<int64_t>(length()) + 2);
    }
}

void CssString::getLocation(LocStore &out) const
{
    // fillLocation leaves out untouched when there is no location data, so it is reset first to
    // avoid returning an old place.
    out.reset();
    fillLocation(out);
}

void CssString::getLocationAt(LocStore &out, int64_t index, int options) const
{
    if (index < 0)
        return;
    if (index == 0 && isQuotedToken()) {
        out.reset();
        fillLocation(out);
        return;
    }
    // The decoded text keeps the place of each character as written.
    if (!hasLocData() || index > static_cast<int64_t>(length()))
        return;
    StrStoreEx::getLocation(out, index, options);
}

bool isDigitOrPoint(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'.';
}

bool isCustomPropertyName(const StrStoreBase &name)
{
    return name.length() > 2 && name.getString()[0] == L'-' && name.getString()[1] == L'-';
}

int32_t prefixKindOf(const StrStoreBase &text)
{
    const wchar_t *rest = nullptr;
    return ::splitVendorPrefix(text.getString(), &rest);
}

bool isDimensionCode(int32_t code)
{
    // The range covers angle (100) to time (105). Number (99) and length-percentage (201) fall
    // outside it.
    return code >= 100 && code <= 199;
}

bool isNumberCode(int32_t code)
{
    return code == static_cast<int32_t>(cssTypeNumber);
}

bool isPercentageCode(int32_t code)
{
    return code == static_cast<int32_t>(cssTypePercentage);
}

bool isGroupContextId(int id)
{
    switch (static_cast<StyleDeclContext>(id)) {
    case StyleDeclContext::container:
    case StyleDeclContext::document:
    case StyleDeclContext::layer:
    case StyleDeclContext::media:
    case StyleDeclContext::scope:
    case StyleDeclContext::supports: return true;
    default: return false;
    }
}

bool isPageMarginContextId(int id)
{
    // Relies on the page-margin contexts being numbered without a gap from topLeftCorner to
    // leftTop; a context inserted between them would count as a margin box.
    return id >= static_cast<int>(StyleDeclContext::topLeftCorner) && id <= static_cast<int>(StyleDeclContext::leftTop);
}

bool isFontFeatureValuesBlockContext(int context)
{
    return context >= 11 && context <= 17;
}

// ---- Raw text ----

bool isCssIdentStart(const wchar_t *text)
{
    // "-5px" is refused here because it begins a number, while "-a" goes on to the letter test.
    if (text == nullptr || *text == 0 || isDigitChar(*text) || (text[0] == L'-' && isDigitChar(text[1])))
        return false;
    return isAsciiLetter(*text) || *text == L'-' || *text == L'_' || *text > 0xA0;
}

bool isValidCssEscape(const wchar_t *text)
{
    // The tests run in order, so text[1] is read only once text[0] is known to be a backslash and
    // not the terminator.
    return text != nullptr && text[0] == L'\\' && text[1] != 0 && text[1] != L'\n' && text[1] != L'\r' &&
           text[1] != L'\f';
}

bool isCssIdentStartOrEscape(const wchar_t *text)
{
    if (isCssIdentStart(text))
        return true;
    if (!isValidCssEscape(text))
        return false;
    const wchar_t *after = text;
    const uint32_t code = readCssEscape(text, &after);
    // An escape can be well formed and still not start a name: "\D800" decodes to a surrogate and
    // is refused.
    return isDocumentCodePoint(code);
}

// Moves the cursor only when it returns true, so after a failure it still points at the character
// that ended the name.
bool skipCssNameChar(const wchar_t *&cursor)
{
    if (cursor == nullptr || *cursor == 0)
        return false;
    if (*cursor == L'\\') {
        if (!isValidCssEscape(cursor))
            return false;
        skipCssEscape(cursor);
        return true;
    }
    if (!isCssNameChar(*cursor))
        return false;
    ++cursor;
    return true;
}

bool isDashedFunctionStart(const wchar_t *text)
{
    if (text == nullptr || text[0] != L'-' || text[1] != L'-' || text[2] == 0 || isDigitChar(text[2]))
        return false;
    const wchar_t *p = text + 2;
    // The body is empty because skipCssNameChar moves p itself. For "--foo(" it goes from 2 to 5
    // and stops at the parenthesis.
    while (skipCssNameChar(p)) {
    }
    return *p == L'(';
}

// Expects the cursor on the backslash, which it does not check.
void skipCssEscape(const wchar_t *&cursor)
{
    if (cursor == nullptr || *cursor == 0)
        return;
    ++cursor;
    int digits = 0;
    // At most six hex digits belong to an escape, so in "\000041B" the B is left as the next
    // character.
    while (digits < 6 && isHexDigitChar(*cursor)) {
        ++cursor;
        ++digits;
    }
    if (digits > 0) {
        // One white-space character after the digits only ends the escape and belongs to it; a
        // second one is ordinary text.
        if (isCssWhiteSpace(*cursor))
            ++cursor;
    } else if (*cursor != 0) {
        ++cursor;
    }
}

void skipCssQuoted(const wchar_t *&cursor)
{
    if (cursor == nullptr || *cursor == 0)
        return;
    // Whatever character the cursor is on counts as the quote, so the caller must already be at an
    // opening quote.
    const wchar_t quote = *cursor++;
    while (*cursor != 0 && *cursor != quote) {
        // Going through skipCssEscape keeps an escaped quote from ending the string.
        if (*cursor == L'\\')
            skipCssEscape(cursor);
        else
            ++cursor;
    }
    if (*cursor == quote)
        ++cursor;
}

void skipCssComment(const wchar_t *&cursor)
{
    if (cursor == nullptr || *cursor != L'/')
        return;
    // A slash without an asterisk after it is still stepped over, so callers that want to keep it
    // must look ahead first.
    ++cursor;
    if (*cursor != L'*')
        return;
    ++cursor;
    while (*cursor != 0 && !(cursor[0] == L'*' && cursor[1] == L'/'))
        ++cursor;
    // An unclosed comment leaves the cursor on the terminator.
    if (*cursor != 0)
        cursor += 2;
}

void skipCssSpaceAndComments(const wchar_t *&cursor)
{
    if (cursor == nullptr)
        return;
    for (;;) {
        while (isCssWhiteSpace(*cursor))
            ++cursor;
        // Both characters are tested here, so a lone slash stays in place for the caller. Each
        // round that continues passes at least the two opening characters, so the loop ends.
        if (cursor[0] == L'/' && cursor[1] == L'*')
            skipCssComment(cursor);
        else
            return;
    }
}
