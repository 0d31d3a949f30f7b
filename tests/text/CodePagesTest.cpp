/*
 * Checks the code-page table, the lookups between page numbers, charset names and converter names,
 * byte order mark detection, and the tidying of charset spellings. samples() holds known bytes and
 * text for each converter name, and convert() runs bytes through setFromEncoding into a fresh
 * store. The walk over the table joins the two: a row whose converter has no sample fails, and so
 * does a sample that no row uses. Adding a converter to the table therefore means adding a sample
 * as well.
 */
#include "text/CodePages.h"

#include <gtest/gtest.h>

#include <boost/locale/encoding.hpp>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "core/StrStore.h"
#include "text/TextEncoding.h"

namespace {

// text holds one wchar_t per code point, so its size is also the result expected from the
// conversion.
struct Sample {
    std::string bytes;
    std::wstring text;
};

// One telling sample per converter name of the code-page table.
const std::map<std::string, Sample> &samples()
{
    // Both UTF-16 samples pass an explicit length because they contain zero bytes, which would end
    // a plain literal early. The ISO-2022 samples need their escape and shift bytes: in the Korean
    // one 0x30 0x21 between 0x0E and 0x0F is 0xB0 0xA1 with the high bits cleared, the same
    // syllable as in EUC-KR. Being static, the map is one object for all calls, so an iterator
    // from one call can be compared with end() from another.
    static const std::map<std::string, Sample> table = {
        {"UTF-8", {"\xC3\xA9", L"\u00E9"}},
        {"ISO-8859-1", {"\xE9", L"\u00E9"}},
        {"windows-1251", {"\xC0", L"\u0410"}},
        {"windows-1252", {"\x80", L"\u20AC"}},
        {"UTF-16BE", {std::string("\x00\x41\x30\x42", 4), L"A\u3042"}},
        {"UTF-16LE", {std::string("\x41\x00\x42\x30", 4), L"A\u3042"}},
        {"US-ASCII", {"Az", L"Az"}},
        {"ISO-8859-2", {"\xA1", L"\u0104"}},
        {"ISO-8859-3", {"\xA1", L"\u0126"}},
        {"ISO-8859-4", {"\xA1", L"\u0104"}},
        {"ISO-8859-5", {"\xB0", L"\u0410"}},
        {"ISO-8859-6", {"\xC7", L"\u0627"}},
        {"ISO-8859-7", {"\xC1", L"\u0391"}},
        {"ISO-8859-8", {"\xE0", L"\u05D0"}},
        {"ISO-8859-9", {"\xD0", L"\u011E"}},
        {"ISO-8859-10", {"\xA1", L"\u0104"}},
        {"ISO-8859-11", {"\xA1", L"\u0E01"}},
        {"ISO-8859-13", {"\xA1", L"\u201D"}},
        {"ISO-8859-14", {"\xA1", L"\u1E02"}},
        {"ISO-8859-15", {"\xA4", L"\u20AC"}},
        {"Shift_JIS", {"\x82\xA0", L"\u3042"}},
        {"windows-874", {"\xA1", L"\u0E01"}},
        {"KS_C_5601-1987", {"\xB0\xA1", L"\uAC00"}},
        {"windows-1250", {"\x8A", L"\u0160"}},
        {"windows-1253", {"\xC1", L"\u0391"}},
        {"windows-1254", {"\xD0", L"\u011E"}},
        {"windows-1255", {"\xE0", L"\u05D0"}},
        {"windows-1256", {"\xC7", L"\u0627"}},
        {"windows-1257", {"\xC0", L"\u0104"}},
        {"windows-1258", {"\xC3", L"\u0102"}},
        {"GB2312", {"\xB0\xA1", L"\u554A"}},
        {"Big5", {"\xA4\x40", L"\u4E00"}},
        {"KOI8-R", {"\xC1", L"\u0430"}},
        {"EUC-JP", {"\xA4\xA2", L"\u3042"}},
        {"KOI8-U", {"\xA4", L"\u0454"}},
        {"ISO-2022-JP", {"\x1B$B$\"\x1B(B", L"\u3042"}},
        {"ISO-2022-KR", {"\x1B$)C\x0E\x30\x21\x0F", L"\uAC00"}},
        {"EUC-KR", {"\xB0\xA1", L"\uAC00"}},
        {"GB18030", {"\x81\x30\x81\x30", L"\u0080"}},
        {"ANSI_X3.110-1983", {"Az", L"Az"}},
        {"EBCDIC-US", {"\xC1\x81", L"Aa"}},
    };
    return table;
}

std::wstring convert(const std::string &bytes, const EncodingSpec &enc, int64_t *result)
{
    StrStore s;
    *result = setFromEncoding(s, bytes.data(), static_cast<int64_t>(bytes.size()), enc, 0);
    // The length is passed because byte 0 converts to a zero character, which would otherwise cut
    // the text short.
    return std::wstring(s.getString(), s.length());
}

TEST(CodePages, TableHasItsRowsAndTerminator)
{
    EXPECT_STREQ(codePageTable[0].name, L"utf-8");
    // Pins the row order as well: a row inserted or removed before this one fails here.
    EXPECT_STREQ(codePageTable[56].name, L"EBCDIC-US");
    EXPECT_EQ(codePageTable[codePageRowCount].name, nullptr);
    EXPECT_EQ(codePageTable[codePageRowCount].codePage, -1);
}

// Every converter name of the table must reach a converter that decodes its sample, both
// through the code page (first row of it) and through the name.
TEST(CodePages, EveryRowConvertsThroughItsConverter)
{
    std::set<std::string> seen;
    for (const CodePageRow *row = codePageTable; row->name; ++row) {
        SCOPED_TRACE(std::string(row->converterName ? row->converterName : "(none)"));
        if (row->converterName == nullptr) {
            // A row without a converter may share its page with a row that has one, so -2 is
            // expected only when the lookup by page finds nothing.
            if (row->codePage >= 0 && converterNameFromCodePage(row->codePage) == nullptr) {
                int64_t result = 0;
                convert("A", EncodingSpec(row->codePage), &result);
                EXPECT_EQ(result, -2);
            }
            continue;
        }
        auto sample = samples().find(row->converterName);
        // Must be fatal, as the iterator is dereferenced below.
        ASSERT_NE(sample, samples().end());
        seen.insert(row->converterName);
        int64_t result = 0;
        // A row with a negative code page can be reached by name only.
        if (row->codePage >= 0) {
            EXPECT_EQ(convert(sample->second.bytes, EncodingSpec(row->codePage), &result), sample->second.text);
            EXPECT_EQ(result, static_cast<int64_t>(sample->second.text.size()));
        }
        EncodingSpec byName;
        // With page -1 the name alone has to select the converter. The narrow name is widened one
        // char at a time, which is enough for ASCII names.
        ASSERT_TRUE(byName.set(
            -1,
            StrStore(std::wstring(row->converterName, row->converterName + std::strlen(row->converterName)).c_str())));
        EXPECT_EQ(convert(sample->second.bytes, byName, &result), sample->second.text);
        EXPECT_EQ(result, static_cast<int64_t>(sample->second.text.size()));
    }
    // Rows sharing a converter count once in the set. Each name in it was found in samples(), so
    // equal sizes mean that no sample was left unused.
    EXPECT_EQ(seen.size(), samples().size());
}

// The single-byte sets are mapped through a per-byte table; it must equal a whole conversion.
TEST(CodePages, SingleByteSetsMatchWholeBufferConversion)
{
    // Starting with byte 0x00 also keeps the buffer from opening with a byte order mark, which the
    // conversion would skip and the reference would not.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (int32_t cp : {874,   1250,  1251,  1252,  1253,  1254,  1255,  1256,  1257,  20127, 20866, 21866, 28591,
                       28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28600, 28601, 28603, 28604, 28605}) {
        SCOPED_TRACE(cp);
        // skip leaves out bytes that have no mapping, matching the way the store conversion drops
        // them, so the expected text may be shorter than 256 characters.
        std::wstring expected =
            boost::locale::conv::to_utf<wchar_t>(all, converterNameFromCodePage(cp), boost::locale::conv::skip);
        int64_t result = 0;
        EXPECT_EQ(convert(all, EncodingSpec(cp), &result), expected);
    }
}

TEST(CodePages, Lookups)
{
    // Plain UTF-16, with no byte order named, stands for the big-endian page 1201, and the reverse
    // lookup gives the plain name back.
    EXPECT_EQ(codePageFromCharsetName(L"UTF-16"), 1201);
    // A listed name without a page number gives kNoCodePage; unknown, empty and null names give
    // -1. Letter case is ignored.
    EXPECT_EQ(codePageFromCharsetName(L"ansi_x3.110-1983"), kNoCodePage);
    EXPECT_EQ(codePageFromCharsetName(L"SHIFT_jis"), 932);
    EXPECT_EQ(codePageFromCharsetName(L""), -1);
    EXPECT_EQ(codePageFromCharsetName(nullptr), -1);
    EXPECT_EQ(codePageFromCharsetName(L"x-unknown"), -1);
    EXPECT_STREQ(charsetNameFromCodePage(1201), L"utf-16");
    // A charset name does not promise a converter: converting with page 12001 yields -2.
    EXPECT_STREQ(charsetNameFromCodePage(12001), L"utf-32");
    EXPECT_STREQ(charsetNameFromCodePage(932), L"Shift_JIS");
    EXPECT_STREQ(charsetNameFromCodePage(20127), L"us-ascii");
    EXPECT_STREQ(charsetNameFromCodePage(20932), L"euc-jp");
    EXPECT_EQ(charsetNameFromCodePage(0), nullptr);
    EXPECT_EQ(charsetNameFromCodePage(-1), nullptr);
    EXPECT_STREQ(converterNameFromCodePage(932), "Shift_JIS");
    EXPECT_EQ(converterNameFromCodePage(12000), nullptr);
    EXPECT_EQ(converterNameFromCodePage(-1), nullptr);
    StrStore name(L"Windows-1252");
    EXPECT_EQ(codePageFromCharsetName(name.getString()), 1252);
}

TEST(CodePages, ByteOrderMarks)
{
    const char utf8[] = "\xEF\xBB\xBF";
    const char le[] = "\xFF\xFE";
    const char be[] = "\xFE\xFF";
    EXPECT_TRUE(hasUtf8Bom(utf8, 3));
    // The length limits what may be read, so a mark cut short is no mark even if its remaining
    // byte follows in memory.
    EXPECT_FALSE(hasUtf8Bom(utf8, 2));
    EXPECT_TRUE(hasUtf16LeBom(le, 2));
    EXPECT_FALSE(hasUtf16LeBom(le, 1));
    EXPECT_TRUE(hasUtf16BeBom(be, 2));
    EXPECT_EQ(getByteOrderMarkLength(65001, utf8, 3), 3);
    EXPECT_EQ(getByteOrderMarkLength(1200, le, 2), 2);
    EXPECT_EQ(getByteOrderMarkLength(1201, be, 2), 2);
    // A mark counts only under its own code page. setFromCodePage is broader and skips a UTF-8
    // mark under 1252 too, so this length does not tell how many bytes a conversion drops.
    EXPECT_EQ(getByteOrderMarkLength(1201, le, 2), 0);
    EXPECT_EQ(getByteOrderMarkLength(1252, utf8, 3), 0);
    EXPECT_EQ(getByteOrderMarkLength(65001, nullptr, 3), 0);
    EXPECT_EQ(getByteOrderMarkLength(65001, utf8, 1), 0);
}

TEST(CodePages, NormalizeCharsetName)
{
    // proposed is the expected return value; where it is false, out is not used. A name that
    // already has its hyphen, such as iso-8859-1, gets no proposal although its case differs,
    // whereas shift-jis does because its separator changes.
    struct Case {
        const wchar_t *name;
        bool proposed;
        const wchar_t *out;
        // clang-format off
    } cases[] = {
        {L"iso8859-1", true, L"ISO-8859-1"},
        {L"ISO8859-15", true, L"ISO-8859-15"},
        {L"iso-8859-1", false, nullptr},
        {L"euckr", true, L"EUC-KR"},
        {L"Shift-JIS", true, L"Shift_JIS"},
        {L"shift-jis", true, L"Shift_JIS"},
        {L"utf8", false, nullptr},
        {L"iso-foo", false, nullptr},
        {L"", false, nullptr},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // Filled beforehand to show that a false return leaves the caller's text alone.
        StrStore out(L"unchanged");
        EXPECT_EQ(normalizeCharsetName(out, c.name), c.proposed);
        EXPECT_STREQ(out.getString(), c.proposed ? c.out : L"unchanged");
    }
    StrStore out;
    EXPECT_FALSE(normalizeCharsetName(out, nullptr));
}

}  // namespace
