/*
 * Translates between charset names, code page numbers and converter names through one table that
 * is scanned from the top in both directions. Since the first matching row wins, the order of the
 * rows decides what a number shared by several names yields. Spelling proposals are made by
 * replacing text and are checked against the same table before they are handed out. The
 * byte-order-mark tests look at raw bytes only; getByteOrderMarkLength() ties them to a code page.
 */
#include "text/CodePages.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "text/TextUtils.h"

// Put an alias below the row whose name and converter its number should give: 932 yields
// "Shift_JIS" because that row precedes "shift-jis" and "ms932", and 1201 yields "utf-16". The
// array bound is fixed, so a new row also needs a higher codePageRowCount.
const CodePageRow codePageTable[codePageRowCount + 1] = {
    {L"utf-8", 65001, "UTF-8"},
    {L"iso-8859-1", 28591, "ISO-8859-1"},
    {L"windows-1251", 1251, "windows-1251"},
    {L"windows-1252", 1252, "windows-1252"},
    {L"utf-16", 1201, "UTF-16BE"},
    {L"utf-16be", 1201, "UTF-16BE"},
    {L"utf-16le", 1200, "UTF-16LE"},
    {L"us-ascii", 20127, "US-ASCII"},
    {L"iso-8859-2", 28592, "ISO-8859-2"},
    {L"iso-8859-3", 28593, "ISO-8859-3"},
    {L"iso-8859-4", 28594, "ISO-8859-4"},
    {L"iso-8859-5", 28595, "ISO-8859-5"},
    {L"iso-8859-6", 28596, "ISO-8859-6"},
    {L"iso-8859-7", 28597, "ISO-8859-7"},
    {L"iso-8859-8", 28598, "ISO-8859-8"},
    {L"iso-8859-9", 28599, "ISO-8859-9"},
    {L"iso-8859-10", 28600, "ISO-8859-10"},
    {L"iso-8859-11", 28601, "ISO-8859-11"},
    {L"iso-8859-13", 28603, "ISO-8859-13"},
    {L"iso-8859-14", 28604, "ISO-8859-14"},
    {L"iso-8859-15", 28605, "ISO-8859-15"},
    {L"Shift_JIS", 932, "Shift_JIS"},
    {L"shift-jis", 932, "Shift_JIS"},
    {L"Windows-31J", 932, "Shift_JIS"},
    {L"MS_Kanji", 932, "Shift_JIS"},
    {L"ms932", 932, "Shift_JIS"},
    {L"utf-32", 12001, nullptr},
    {L"utf-32be", 12001, nullptr},
    {L"utf-32le", 12000, nullptr},
    {L"utf-7", 65000, nullptr},
    {L"windows-874", 874, "windows-874"},
    {L"ks_c_5601-1987", 949, "KS_C_5601-1987"},
    {L"windows-1250", 1250, "windows-1250"},
    {L"windows-1253", 1253, "windows-1253"},
    {L"windows-1254", 1254, "windows-1254"},
    {L"windows-1255", 1255, "windows-1255"},
    {L"windows-1256", 1256, "windows-1256"},
    {L"windows-1257", 1257, "windows-1257"},
    {L"windows-1258", 1258, "windows-1258"},
    {L"gb2312", 936, "GB2312"},
    {L"big5", 950, "Big5"},
    {L"koi8-r", 20866, "KOI8-R"},
    {L"euc-jp", 20932, "EUC-JP"},
    {L"cseucpkdfmtjapanese", 20932, nullptr},
    {L"koi8-u", 21866, "KOI8-U"},
    {L"iso-2022-jp", 50220, "ISO-2022-JP"},
    {L"csiso2022jp", 50221, nullptr},
    {L"iso-2022-kr", 50225, "ISO-2022-KR"},
    {L"x-cp50227", 50227, nullptr},
    {L"euc-kr", 51949, "EUC-KR"},
    {L"gb18030", 54936, "GB18030"},
    {L"ASCII", 20127, "US-ASCII"},
    {L"ANSI_X3.4-1968", 20127, "US-ASCII"},
    {L"ANSI_X3.4-1986", 20127, "US-ASCII"},
    {L"ANSI_X3.4", 20127, "US-ASCII"},
    {L"ANSI_X3.110-1983", kNoCodePage, "ANSI_X3.110-1983"},
    {L"EBCDIC-US", kNoCodePage, "EBCDIC-US"},
    {nullptr, -1, nullptr},
};

int32_t codePageFromCharsetName(const wchar_t *name)
{
    if (name == nullptr || name[0] == 0)
        return -1;
    for (const CodePageRow *row = codePageTable; row->name; ++row) {
        if (equalsAsciiNoCase(row->name, name))
            return row->codePage;
    }
    // Differs from kNoCodePage, which the loop returns for names that are listed without a code
    // page, so a caller can tell known from unknown.
    return -1;
}

namespace {

// The closing row carries -1 but is never compared, because the loop stops at its null name. The
// -1 of a failed name lookup therefore finds no row here.
const CodePageRow *findRow(int32_t codePage)
{
    for (const CodePageRow *row = codePageTable; row->name; ++row) {
        if (row->codePage == codePage)
            return row;
    }
    return nullptr;
}

// Replaces every occurrence of word (ASCII case ignored) by replacement; false when none.
bool replaceAllAsciiNoCase(StrStore &text, const wchar_t *word, const wchar_t *replacement)
{
    StrStore result;
    const wchar_t *p = text.getString();
    bool replaced = false;
    while (*p) {
        if (beginsWithAsciiNoCase(p, word)) {
            result.append(replacement);
            // Continues behind the word in the source, so the replacement is not searched itself.
            // "ISO-" contains "iso" and would otherwise be replaced again without end.
            p += std::wcslen(word);
            replaced = true;
        } else {
            result.appendChar(*p++);
        }
    }
    if (replaced)
        text.move(result);
    return replaced;
}

// Offers the replaced spelling only if the table knows it, and leaves out alone otherwise.
// "iso8859-1" becomes "ISO-8859-1" and is accepted; "iso-8859-1" becomes "ISO--8859-1" and is
// turned down, so a name that already has its hyphen gets no proposal.
bool proposeWithHyphen(StrStore &out, const wchar_t *name, const wchar_t *word, const wchar_t *replacement)
{
    StrStore candidate(name);
    if (!replaceAllAsciiNoCase(candidate, word, replacement))
        return false;
    if (codePageFromCharsetName(candidate.getString()) == -1)
        return false;
    // The lookup ignores case, so upper case is needed for the display only: "eucjp" was replaced
    // to "EUC-jp" and leaves as "EUC-JP".
    for (size_t i = 0; i < candidate.length(); ++i)
        candidate.data()[i] = asciiToUpper(candidate.data()[i]);
    out.move(candidate);
    return true;
}

}  // namespace

// Null has two meanings: no row has this number, or its first row has no converter, as with 12000.
// For 20932 the "euc-jp" row comes first, so the null of the alias below it does not matter.
const char *converterNameFromCodePage(int32_t codePage)
{
    const CodePageRow *row = findRow(codePage);
    return row ? row->converterName : nullptr;
}

const wchar_t *charsetNameFromCodePage(int32_t codePage)
{
    const CodePageRow *row = findRow(codePage);
    return row ? row->name : nullptr;
}

bool hasUtf8Bom(const void *bytes, uint64_t length)
{
    // Unsigned bytes are needed here: with a signed char, 0xEF would read as a negative number and
    // never compare equal.
    const auto *b = static_cast<const unsigned char *>(bytes);
    return b != nullptr && length > 2 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

bool hasUtf16LeBom(const void *bytes, uint64_t length)
{
    const auto *b = static_cast<const unsigned char *>(bytes);
    return b != nullptr && length > 1 && b[0] == 0xFF && b[1] == 0xFE;
}

bool hasUtf16BeBom(const void *bytes, uint64_t length)
{
    const auto *b = static_cast<const unsigned char *>(bytes);
    return b != nullptr && length > 1 && b[0] == 0xFE && b[1] == 0xFF;
}

// The mark must belong to the given code page: FF FE counts 2 for 1200 but 0 for 1201. The result
// can serve as the number of leading bytes to skip.
int getByteOrderMarkLength(int32_t codePage, const void *bytes, uint64_t length)
{
    if (bytes == nullptr || length < 2)
        return 0;
    if (codePage == 65001)
        return hasUtf8Bom(bytes, length) ? 3 : 0;
    if (codePage == 1201)
        return hasUtf16BeBom(bytes, length) ? 2 : 0;
    if (codePage == 1200)
        return hasUtf16LeBom(bytes, length) ? 2 : 0;
    return 0;
}

bool normalizeCharsetName(StrStore &out, const wchar_t *name)
{
    if (name == nullptr || name[0] == 0)
        return false;
    // The first word found decides alone; if its proposal is turned down, the later tests are not
    // tried.
    if (containsAsciiNoCase(name, L"iso"))
        return proposeWithHyphen(out, name, L"iso", L"ISO-");
    if (containsAsciiNoCase(name, L"EUC"))
        return proposeWithHyphen(out, name, L"EUC", L"EUC-");
    // Handled apart because the hyphen has to become an underscore, not be added. The table lists
    // both spellings, so a lookup alone would not show the difference.
    if (equalsAsciiNoCase(name, L"Shift-JIS")) {
        out.setString(L"Shift_JIS");
        return true;
    }
    return false;
}

// GB18030 (54936) answers false although it can encode all of Unicode; only the UTF forms count.
bool isUnicodeCodePage(int32_t codePage)
{
    switch (codePage) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65000:
    case 65001: return true;
    default: return false;
    }
}
