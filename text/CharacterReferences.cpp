/*
 * Recognises, decodes and measures HTML character references in wide strings, mostly by searching
 * constant, sorted name tables. Decoding one reference and decoding a whole text share one routine
 * that needs the position of the next ';'; the whole-text pass carries that position along. Before
 * it decodes, the whole-text pass asks the ampersand test whether an '&' can begin a reference at
 * all, so a plain '&' is copied and not counted as unknown. The advice functions use a second
 * table in ASCII-folded order, so its binary search needs a different comparison from that of the
 * main table. The only state kept between calls is the length of the longest name, computed once.
 */
#include "text/CharacterReferences.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "text/CharacterReferenceTables.h"
#include "text/CharacterValidity.h"
#include "text/NumberSyntax.h"

namespace {

// Code point order after the ASCII fold, the order of the HTML5-only table.
int compareAsciiFolded(const wchar_t *a, const wchar_t *b)
{
    for (;; ++a, ++b) {
        const uint32_t x = static_cast<uint32_t>(asciiToLower(*a));
        const uint32_t y = static_cast<uint32_t>(asciiToLower(*b));
        // A string that ends first has 0 here and sorts before its longer neighbour, so "lt" comes
        // before "lte".
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

// Scans the whole table on the first call and keeps the result in a local static, whose
// initialisation C++ guarantees to run once even with several threads.
size_t longestReferenceName()
{
    static const size_t longest = [] {
        size_t n = 0;
        for (size_t i = 0; i < namedCharacterReferenceCount; ++i) {
            size_t len = std::wcslen(NamedCharacterReferenceTable.at(i, referenceName));
            if (len > n)
                n = len;
        }
        return n;
    }();
    return longest;
}

// Compares the name [name, name + n) with a row's 0-terminated name by code units.
int compareName(const wchar_t *name, size_t n, const wchar_t *row)
{
    for (size_t i = 0; i < n; ++i) {
        // The row ended first, so the longer name sorts after it. This test also keeps the loop
        // from reading past the row's terminator.
        if (row[i] == 0)
            return 1;
        if (name[i] != row[i])
            return name[i] < row[i] ? -1 : 1;
    }
    // All n units agree: a row that goes on, such as "lte" for the name "lt", sorts after the
    // name.
    return row[n] == 0 ? 0 : -1;
}

const wchar_t *lookupName(const wchar_t *name, size_t n)
{
    size_t low = 0;
    size_t high = namedCharacterReferenceCount;
    // The match, if there is one, lies in [low, high). The search relies on the table being sorted
    // by code units, the order compareName uses; a row out of order could make names unfindable.
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        int c = compareName(name, n, NamedCharacterReferenceTable.at(middle, referenceName));
        if (c == 0)
            return NamedCharacterReferenceTable.at(middle, referenceText);
        if (c < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

const wchar_t *replacementWithOptions(const wchar_t *replacement, uint32_t options)
{
    // Only the first unit is tested, and the whole replacement gives way to one space. Null passes
    // through, so callers can still tell an unknown name.
    if (replacement != nullptr && (options & referenceNbspAsSpace) && replacement[0] == 0xA0)
        return L" ";
    return replacement;
}

// decodeCharacterReference with the first ';' at or after afterAmp already known (null when
// there is none), so that decoding a whole text does not search for it again at every '&'.
bool decodeReference(StrStore &out, const wchar_t *afterAmp, const wchar_t *semicolon, size_t *consumed,
                     uint32_t options, int32_t *status)
{
    if (status != nullptr)
        *status = 0;
    if (afterAmp == nullptr || semicolon == nullptr)
        return false;
    // Counts everything between '&' and ';', the '#' and 'x' included: for "&#x41;" it is 4, and
    // consumed becomes 5.
    const size_t nameLength = static_cast<size_t>(semicolon - afterAmp);
    if (afterAmp[0] == L'#') {
        const wchar_t *p = afterAmp + 1;
        int base = 10;
        if (*p == L'x' || *p == L'X') {
            if (*p == L'X' && (options & referenceRefuseUpperX))
                return false;
            base = 16;
            ++p;
        }
        const wchar_t *digits = p;
        while (base == 16 ? isHexDigitChar(*p) : isDigitChar(*p))
            ++p;
        // The digits must reach exactly to the ';'. "&#12a;" stops at the 'a' and is refused with
        // nothing appended.
        if (p != semicolon)
            return false;
        int64_t value = digitRunValue(digits, p, base);
        if (value <= 0)
            return false;
        // A value beyond a wide unit must not wrap into another (or a NUL) character.
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;
        // The limit above makes this conversion lossless. Without it 4294967361, which is 2^32 +
        // 65, would turn into 65 and yield an 'A'.
        const uint32_t codePoint = static_cast<uint32_t>(value);
        bool appended = false;
        if ((options & referenceRefuseInvalid) &&
            (isControlOrNonchar(codePoint) || isSurrogate(codePoint) || !isValidCharacter(codePoint))) {
            // The function returns false here, yet consumed is still set below, so a caller can
            // step over the refused reference. U+000D is among those refused, since the control
            // table exempts just 9, 10 and 12.
            if (status != nullptr)
                *status |= 0x1;
        } else {
            // A surrogate is no character: HTML reads its reference as U+FFFD.
            out.appendChar(static_cast<wchar_t>(isSurrogate(codePoint) ? 0xFFFD : codePoint));
            appended = true;
        }
        if (consumed != nullptr)
            *consumed = nameLength + 1;
        return appended;
    }
    // Numeric references were handled above, so this option narrows the names alone. The loop ends
    // at the entry with the empty name.
    if (options & referenceXmlNamesOnly) {
        for (const XmlPredefinedEntity *e = XmlPredefinedEntities; e->name[0] != 0; ++e) {
            size_t n = std::wcslen(e->name);
            // The unit at n is read only after n units matched, so the read cannot pass the
            // terminator of afterAmp.
            if (e->name[0] == afterAmp[0] && std::wcsncmp(afterAmp, e->name, n) == 0 && afterAmp[n] == L';') {
                out.appendChar(static_cast<wchar_t>(e->codePoint));
                if (consumed != nullptr)
                    *consumed = n + 1;
                return true;
            }
        }
        return false;
    }
    // In running text the next ';' may be paragraphs away. A stretch longer than any table name is
    // refused before the search.
    if (nameLength > longestReferenceName())
        return false;
    const wchar_t *replacement = replacementWithOptions(lookupName(afterAmp, nameLength), options);
    if (replacement == nullptr)
        return false;
    out.append(replacement);
    if (consumed != nullptr)
        *consumed = nameLength + 1;
    return true;
}

const wchar_t *nextSemicolon(const wchar_t *p)
{
    return p == nullptr ? nullptr : std::wcschr(p, L';');
}

bool isWordOfLegacyName(const wchar_t *afterAmp)
{
    for (const wchar_t *const *name = LegacyReferenceNames; (*name)[0] != 0; ++name) {
        if (beginsWith(afterAmp, *name))
            return true;
    }
    return false;
}

}  // namespace

const wchar_t *lookupNamedCharacterReference(const wchar_t *name)
{
    if (name == nullptr)
        return nullptr;
    return lookupName(name, std::wcslen(name));
}

// Looks at the run of ASCII letters and digits after the '&'. "&foo;" is not literal although the
// name is unknown, "&copy 2" is not because of the legacy name, while "&x=1" is. last is written
// only when the answer is true.
bool isLiteralAmpersand(const wchar_t *amp, const wchar_t **last)
{
    const wchar_t *run = amp + 1;
    const wchar_t *p = run;
    while (isAsciiLetterOrDigit(*p))
        ++p;
    // With no letter or digit, '#' alone can still begin a reference; otherwise the '&' stands by
    // itself and is its own end.
    if (p == run) {
        if (*p == L'#')
            return false;
        if (last != nullptr)
            *last = amp;
        return true;
    }
    if (*p == L';')
        return false;
    if (p - run >= 2 && isAsciiLetter(run[0]) && isWordOfLegacyName(run))
        return false;
    if (last != nullptr)
        *last = p - 1;
    return true;
}

bool findCharacterReferenceStart(const wchar_t *text, const wchar_t **where)
{
    if (text == nullptr)
        return false;
    for (const wchar_t *p = std::wcschr(text, L'&'); p != nullptr; p = std::wcschr(p + 1, L'&')) {
        if (!isLiteralAmpersand(p, nullptr)) {
            if (where != nullptr)
                *where = p;
            return true;
        }
    }
    return false;
}

bool decodeCharacterReference(StrStore &out, const wchar_t *afterAmp, size_t *consumed, uint32_t options,
                              int32_t *status)
{
    return decodeReference(out, afterAmp, nextSemicolon(afterAmp), consumed, options, status);
}

// Sets *replacement to null for an unknown name. A found pointer refers to constant text and must
// not be freed.
bool lookupReferenceReplacement(const StrStore &name, const wchar_t **replacement, uint32_t options)
{
    const wchar_t *found = replacementWithOptions(lookupNamedCharacterReference(name.getString()), options);
    if (replacement != nullptr)
        *replacement = found;
    return found != nullptr;
}

int64_t decodeCharacterReferences(StrStore &text, uint32_t options)
{
    const wchar_t *first = nullptr;
    // Without a count option, 1 tells that no reference start was found, and 0 that a pass was
    // made.
    if (!findCharacterReferenceStart(text.getString(), &first))
        return (options & (referencesCountUnknown | referencesCountDecoded)) ? 0 : 1;
    // The two option sets use different bits, 0x20 here against 0x01 there for the XML names, so
    // they are translated and not passed through.
    uint32_t single = 0;
    if (options & referencesXmlNamesOnly)
        single |= referenceXmlNamesOnly;
    if (options & referencesNbspAsSpace)
        single |= referenceNbspAsSpace;

    const wchar_t *begin = text.getString();
    const wchar_t *end = begin + text.length();
    StrStore result;
    int64_t decoded = 0;
    int64_t unknown = 0;
    // Start of the source text not yet copied to result. For "a&lt;b&foo;" it moves from 0 to 5
    // after the '<' is appended, then to 6 at the unknown reference, and the tail "&foo;" is
    // copied at the end.
    const wchar_t *pending = begin;
    const wchar_t *semicolon = nextSemicolon(first);
    for (const wchar_t *p = first; p < end; ++p) {
        if (*p != L'&' || isLiteralAmpersand(p, nullptr))
            continue;
        // Searched again only once p has passed the last one found, so the searches together cross
        // the text about once. Null stays null, as no later ';' can exist.
        if (semicolon != nullptr && semicolon <= p)
            semicolon = nextSemicolon(p + 1);
        result.append(pending, p - pending);
        size_t consumed = 0;
        if (decodeReference(result, p + 1, semicolon, &consumed, single, nullptr)) {
            ++decoded;
            // Leaves p on the ';', and the loop's increment goes on behind it. Decoded text is
            // thus not scanned again, and "&amp;lt;" becomes "&lt;".
            p += consumed;
            pending = p + 1;
        } else {
            ++unknown;
            pending = p;
        }
    }
    // If nothing was decoded the text stays untouched and the partial result is dropped.
    if (decoded > 0) {
        result.append(pending, end - pending);
        text.move(result);
    }
    // When both count options are set, the unknown count wins.
    if (options & referencesCountUnknown)
        return unknown;
    if (options & referencesCountDecoded)
        return decoded;
    return 0;
}

bool isHtml5OnlyEntityName(const wchar_t *name, const wchar_t **caseInsensitiveMatch)
{
    if (caseInsensitiveMatch != nullptr)
        *caseInsensitiveMatch = nullptr;
    if (name == nullptr)
        return false;
    // The table is in ASCII-folded order, the spellings of one name side by side: a page of bad
    // references asks once per reference.
    const size_t n = Html5OnlyReferenceTable.size();
    size_t lo = 0, hi = n;
    // Finds the first row that does not sort before the name, which is the start of its group of
    // spellings.
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (compareAsciiFolded(Html5OnlyReferenceTable.at(mid, referenceName), name) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const wchar_t *first = nullptr;
    // Walks that group for the exact spelling. "Amp" meets the row "AMP", matches none exactly,
    // and so returns false with "AMP" as the suggestion.
    for (size_t i = lo; i < n && compareAsciiFolded(Html5OnlyReferenceTable.at(i, referenceName), name) == 0; ++i) {
        if (std::wcscmp(Html5OnlyReferenceTable.at(i, referenceName), name) == 0)
            return true;
        if (first == nullptr)
            first = Html5OnlyReferenceTable.at(i, referenceName);
    }
    if (caseInsensitiveMatch != nullptr)
        *caseInsensitiveMatch = first;
    return false;
}

StrStore &getEntityCompatibilityAdvice(StrStore &out, const StrStore &name)
{
    // Cleared before name is read, so out and name must be different objects.
    out.clear();
    const wchar_t *codePoints = nullptr;
    for (size_t i = 0; i < Html5OnlyReferenceTable.size(); ++i) {
        if (name.equals(Html5OnlyReferenceTable.at(i, referenceName))) {
            codePoints = Html5OnlyReferenceTable.at(i, referenceText);
            break;
        }
    }
    if (codePoints == nullptr)
        return out;
    StrStore decimal;
    StrStore hex;
    const wchar_t *p = codePoints;
    // Builds both spellings in step: "U+02242 U+00338" gives "&#8770;&#824;" and
    // "&#x2242;&#x338;".
    while (*p != 0) {
        if (p[0] == L'U' && p[1] == L'+')
            p += 2;
        const wchar_t *digits = p;
        while (isHexDigitChar(*p))
            ++p;
        if (p > digits) {
            decimal.append(L"&#");
            decimal.appendLong(static_cast<long>(digitRunValue(digits, p, 16)));
            decimal.appendChar(L';');
            const wchar_t *significant = digits;
            // Drops leading zeros but keeps the last digit, so a value of zero would still print
            // one.
            while (*significant == L'0' && significant + 1 < p)
                ++significant;
            hex.append(L"&#x");
            hex.append(significant, p - significant);
            hex.appendChar(L';');
        }
        while (*p == L' ')
            ++p;
        // Neither a digit nor a space was passed; stopping here prevents an endless loop on
        // unexpected text.
        if (p == digits)
            break;
    }
    out.append(textRow(TextRow::charRefBetterCompatibilityConsiderUsing));
    out.append(decimal);
    out.append(L"\" or \"");
    out.append(hex);
    out.append(L"\" instead.");
    return out;
}

void getReferenceNameEnd(const wchar_t *text, const size_t *start, size_t *end, int64_t *length, uint32_t options)
{
    if (text == nullptr || start == nullptr)
        return;
    // Index of the first character after the '&', whichever of the two places *start names.
    const size_t i = (options & 1) ? *start : *start + 1;
    size_t e = i;
    if (isAlphaChar(text[i])) {
        while (isAlphaChar(text[e]) || isDigitChar(text[e]) || text[e] == L'-' || text[e] == L'.')
            ++e;
    } else if (text[i] == L'#' || ((options & 2) && (text[i] == L'x' || text[i] == L'X' || isDigitChar(text[i])))) {
        if (options & 4) {
            while (isHexDigitChar(text[e]) || text[e] == L'#' || text[e] == L'x' || text[e] == L'X')
                ++e;
        } else {
            if (text[e] == L'#')
                ++e;
            if (text[e] == L'x' || text[e] == L'X') {
                ++e;
                while (isHexDigitChar(text[e]))
                    ++e;
            } else {
                while (isDigitChar(text[e]))
                    ++e;
            }
        }
    }
    // Before the start only when nothing was found at the very first character.
    size_t last = text[e] == L';' ? e : (e > 0 ? e - 1 : 0);
    if (end != nullptr)
        *end = last;
    // For "&lt;" with *start 0, last is 3 and the length 4. With option 1 and *start 1 the
    // difference gives 3, and the added 1 counts the '&'. The arithmetic is signed because last
    // can lie one before *start when no name follows.
    if (length != nullptr) {
        *length = static_cast<int64_t>(last) - static_cast<int64_t>(*start) + 1;
        if (options & 1)
            *length += 1;
    }
}

void unescapeBasicEntities(StrStore **target, const StrStore &source, uint32_t options)
{
    if (target == nullptr)
        return;
    // The new object belongs to the caller, and the former value of *target is overwritten without
    // being freed. Without this option a null *target means nothing is done.
    if (options & 0x10)
        *target = new StrStore(source);
    else if (*target != nullptr)
        **target = source;
    else
        return;
    StrStore &text = **target;
    if (!text.hasChar(L'&'))
        return;
    struct Entity {
        uint32_t option;
        const wchar_t *name;
        size_t length;
        wchar_t character;
    };
    static const Entity entities[] = {
        {0x01, L"&amp;", 5, L'&'},
        {0x02, L"&lt;", 4, L'<'},
        {0x04, L"&gt;", 4, L'>'},
        {0x08, L"&quot;", 6, L'"'},
    };
    // One pass, so that "&amp;lt;" stays the text "&lt;" instead of being unescaped twice.
    StrStore result(0, text.length() + 1);
    const wchar_t *p = text.getString();
    while (*p != 0) {
        bool replaced = false;
        if (*p == L'&') {
            for (const Entity &e : entities) {
                // An entity whose option is not set falls through, and its '&' is copied like any
                // other character.
                if ((options & e.option) && std::wcsncmp(p, e.name, e.length) == 0) {
                    result.appendChar(e.character);
                    p += e.length;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result.appendChar(*p++);
    }
    text.move(result);
}

int64_t setCharacterReferenceNames(StrStore &out, const wchar_t *replacement)
{
    // Cleared before replacement is compared, so replacement must not point into out.
    out.clear();
    if (replacement == nullptr)
        return 0;
    int64_t count = 0;
    StrStore item;
    for (size_t i = 0; i < namedCharacterReferenceCount; ++i) {
        // The whole replacement must be equal, not just its beginning. For "&" the names AMP and
        // amp are listed, in table order, and the count is 2.
        if (std::wcscmp(NamedCharacterReferenceTable.at(i, referenceText), replacement) != 0)
            continue;
        item.setString(L"\"&");
        item.append(NamedCharacterReferenceTable.at(i, referenceName));
        item.append(L";\"");
        out.appendWithComma(item);
        ++count;
    }
    return count;
}
