/*
 * Answers whether a charset name is known by comparing it, ignoring ASCII case, with the entries
 * of one fixed list from the top.
 */
#include "text/CharsetNames.h"

#include "core/AsciiCase.h"

// The empty string at the end stops the scan, so a new name goes before it; an empty entry in the
// middle would hide the names that follow.
const wchar_t *const charsetNames[] = {
    L"ASCII", L"ISO-2022-JP", L"ISO646-US", L"ISO-8859-1", L"ISO-8859-2", L"ISO-8859-3",
    L"ISO-8859-4", L"ISO-8859-5", L"ISO-8859-6", L"ISO-8859-7", L"ISO-8859-8", L"ISO-8859-8-I",
    L"ISO-8859-9", L"ISO-8859-10", L"ISO-8859-13", L"ISO-8859-14", L"ISO-8859-15",
    L"ISO-IR-111", L"ARMSCII-8", L"Big5", L"CP866", L"EUC-JP", L"EUC-KR", L"EUC-TW", L"GB2312",
    L"GBK", L"HZ", L"IBM-850", L"IBM-852", L"IBM-855", L"IBM-857", L"IBM-866", L"KOI8-R",
    L"KOI8-U", L"MacCE", L"MacCroatian", L"MacCyrillic", L"MacGreek", L"MacIcelandic",
    L"MacRoman", L"MacRomanian", L"MacTurkish", L"MacUkrainian", L"Shift_JIS", L"TCVN",
    L"TIS-620", L"us", L"US-ASCII", L"UTF-16BE", L"UTF-16LE", L"UTF-16", L"UTF-7", L"UTF-8",
    L"VISCII", L"VPS", L"windows-874", L"windows-936", L"windows-1250", L"windows-1251",
    L"windows-1252", L"windows-1253", L"windows-1254", L"windows-1255", L"windows-1256",
    L"windows-1257", L"windows-1258", L"iso-ir-149", L"ks_c_5601-1987", L"ks_c_5601-1989",
    L"windows-949", L"csiso2022jp", L"iso-2022-kr", L"x-cp50227", L"",
};

bool isKnownCharsetName(const wchar_t *name)
{
    if (name == nullptr)
        return false;
    // The test reads the entry's first character, not the pointer, because the list ends with an
    // empty string and holds no null.
    for (const wchar_t *const *entry = charsetNames; **entry; ++entry) {
        if (equalsAsciiNoCase(name, *entry))
            return true;
    }
    return false;
}
