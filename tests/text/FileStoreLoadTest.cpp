/*
 * Loads small files written for the purpose and checks what FileStore makes of them: result,
 * lines, code page, error text and file name. The main table feeds bytes, an encoding and flags to
 * loadFile and covers byte order marks, declared charsets, binary content and bad UTF-8. Further
 * tests cover path handling, retries, files the caller has already opened, and replacing bad bytes
 * in style sheets. Several tests load into the same store more than once, so a load also has to
 * clear what the one before it left.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FileStoreTestSupport.h"
#include "core/ErrorStore.h"
#include "text/FileStore.h"

namespace {

// Uses the stored length, so a NUL left inside a line would make the comparison fail.
std::vector<std::wstring> linesOf(const FileStore &doc)
{
    std::vector<std::wstring> out;
    for (int64_t i = 0; i < doc.getLineCount(); ++i)
        out.emplace_back(doc.getLine(i)->getString(), doc.getLine(i)->length());
    return out;
}

// Gives empty text when the store has no error information, so a successful load compares equal to
// an empty expected error.
std::wstring errorOf(const FileStore &doc)
{
    StrStore text;
    if (doc.getErrorInfo() != nullptr)
        doc.getErrorInfo()->getText(text);
    return text.getString();
}

struct LoadCase {
    const char *name;
    std::string bytes;
    // The default leaves the charset open. A byte order mark outranks the caller's choice:
    // utf16_bom_wins passes 1252 and gets 1201. The caller outranks a declaration in the text:
    // caller_wins passes 1252, and the unknown declared name is then no error.
    EncodingSpec enc;
    // In these cases 0x1 takes CR CR LF as one line end, 0x4 follows a charset declared in the
    // text, 0x10 records an unknown charset as UTF-8, 0x20 stops after 2048 bytes, 0x40 refuses
    // binary content and 0x2000 turns the content checks off.
    int flags;
    int result;
    std::vector<std::wstring> lines;
    // Stays 0 when nothing named a charset, even though the text loaded, and also when the load
    // failed. A charset from the mark, the caller or the declaration is recorded.
    int32_t codePage;
    std::wstring error;
};

TEST(FileStoreLoad, ChoosesChecksAndConvertsTheCharacterSet)
{
    // A declaration of UTF-16 in text that is plainly single bytes cannot be true, so
    // declared_utf16_refused loads as if nothing were declared. An unknown declared name fails the
    // load under 0x4 and is ignored without it.
    const LoadCase cases[] = {
        {"bom_utf8",
         "\xEF\xBB\xBF"
         "a\nb",
         EncodingSpec(),
         0,
         1,
         {L"a", L"b"},
         65001,
         L""},
        // Only the first mark is one; a second is a character of the document.
        {"bom_utf8_twice",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         EncodingSpec(65001),
         0,
         1,
         {L"\uFEFFa"},
         65001,
         L""},
        {"styles", "a\r\nb\rc", EncodingSpec(), 0, 1, {L"a", L"b", L"c"}, 0, L""},
        {"utf16",
         std::string("\xFF\xFE"
                     "a\0b\0",
                     6),
         EncodingSpec(1200),
         0,
         1,
         {L"ab"},
         1200,
         L""},
        {"utf16_bom_wins", std::string("\xFE\xFF\0a", 4), EncodingSpec(1252), 0, 1, {L"a"}, 1201, L""},
        {"utf16_odd",
         "\xFF\xFE"
         "a",
         EncodingSpec(1200),
         0,
         FileStore::kLoadFailed,
         {},
         0,
         L"2022121401: UTF-16 document contains an odd number of bytes"},
        {"utf16_binary",
         std::string("a\0\0\0", 4),
         EncodingSpec(1200),
         0x40,
         FileStore::kLoadFailed,
         {},
         0,
         L"2022121402: stream is binary (or encoding issue)"},
        {"bad_utf8",
         "a\x80"
         "b",
         EncodingSpec(65001),
         0,
         FileStore::kLoadFailed,
         {},
         0,
         L"2017022700: UTF-8 encoding problem found. Found bad byte(s) at position 1 (0x1). "
         L"Expecting bytes in the following ranges: 00..7F C2..F4. 10 bytes starting at position "
         L"1: 80 62 (.b)."},
        {"bad_utf8_unchecked",
         "a\x80"
         "b",
         EncodingSpec(65001),
         0x2000,
         1,
         {},
         65001,
         L""},
        {"latin1", "caf\xE9", EncodingSpec(28591), 0, 1, {L"caf\u00E9"}, 28591, L""},
        {"crcrlf", "a\r\r\nb", EncodingSpec(), 0x1, 1, {L"a", L"b"}, 0, L""},
        {"crcrlf_kept", "a\r\r\nb", EncodingSpec(), 0, 1, {L"a", L"", L"b"}, 0, L""},
        {"nul_unknown",
         std::string("a\0b", 3),
         EncodingSpec(),
         0,
         FileStore::kLoadFailed,
         {},
         0,
         L"2017030305: The document contains one or more NULL bytes. Possible binary data "
         L"detected instead of ."},
        {"nul_refused",
         std::string("a\0b", 3),
         EncodingSpec(65001),
         0x40,
         FileStore::kLoadFailed,
         {},
         0,
         L"2016103100: stream is binary (or encoding issue)"},
        {"nul_unchecked", std::string("a\0b", 3), EncodingSpec(), 0x2000, 1, {L"a"}, 0, L""},
        // An undeclared document that is not UTF-8 must not load as silently empty.
        {"undeclared_latin1",
         "caf\xE9 ok",
         EncodingSpec(),
         0,
         FileStore::kLoadFailed,
         {},
         0,
         L"2012072400: document encoding error using 0; check for proper document encoding; "
         L"UTF-8 encoding problem found. Found bad byte(s) at position 3 (0x3). After a first "
         L"byte between E1 and EC, expecting the 2nd byte between 80 and BF. 10 bytes starting "
         L"at position 3: E9 20 6F 6B (. ok)."},
        {"unknown_as_utf8", "caf\xC3\xA9", EncodingSpec(), 0x10, 1, {L"caf\u00E9"}, 65001, L""},
        {"declared_xml",
         "<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<r>\xE9</r>",
         EncodingSpec(),
         0x4,
         1,
         {L"<?xml version=\"1.0\" encoding='ISO-8859-1'?>", L"<r>\u00E9</r>"},
         28591,
         L""},
        {"declared_unknown",
         "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?><r/>",
         EncodingSpec(),
         0x4,
         FileStore::kLoadFailed,
         {},
         0,
         L"2012072400: unsupported or invalid encoding \"x-no-such-charset\""},
        {"declared_utf16_refused",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>",
         EncodingSpec(),
         0x4,
         1,
         {L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>"},
         0,
         L""},
        {"declared_not_asked",
         "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>",
         EncodingSpec(),
         0,
         1,
         {L"<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>"},
         0,
         L""},
        {"caller_wins",
         "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>\x80",
         EncodingSpec(1252),
         0x4,
         1,
         {L"<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>\u20AC"},
         1252,
         L""},
        {"unsupported_page",
         "abc",
         EncodingSpec(12000),
         0,
         FileStore::kLoadFailed,
         {},
         0,
         L"2012072400: unsupported or invalid encoding \"utf-32le\""},
        {"first_2048", std::string(3000, 'x'), EncodingSpec(), 0x20, 1, {std::wstring(2048, L'x')}, 0, L""},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is part of the file name, so cases do not overwrite each other's files.
        std::string path = scratchPath(std::string("load_") + c.name);
        writeBytes(path, c.bytes);
        FileStore doc;
        EXPECT_EQ(doc.loadFile(widen(path).c_str(), L"rb", c.enc, c.flags), c.result);
        // A failed load leaves no lines behind.
        EXPECT_EQ(linesOf(doc), c.lines);
        EXPECT_EQ(doc.getCodePage(), c.codePage);
        EXPECT_EQ(errorOf(doc), c.error);
        EXPECT_EQ(doc.hasError(), !c.error.empty());
        // The name is recorded on failure too, so a caller can still tell which file was meant.
        EXPECT_STREQ(doc.getFileName()->getString(), widen(path).c_str());
    }
}

TEST(FileStoreLoad, RecordsByteOrderMarkAndLineEndStyle)
{
    std::string path = scratchPath("bom_style");
    writeBytes(path, "\xEF\xBB\xBF"
                     "a\nb\r\nc");
    FileStore doc;
    ASSERT_EQ(doc.loadFile(widen(path).c_str(), 0), 1);
    EXPECT_TRUE(doc.hasByteOrderMark());
    // The file mixes LF and CR LF, and this style is recorded for the mixture.
    EXPECT_EQ(doc.getLineEndStyle(), 2u);
    EXPECT_TRUE(doc.isUnicodeCodePage());
    // Counts a, LF, b, CR, LF and c. The byte order mark is not part of the decoded text.
    EXPECT_EQ(doc.getCursorState().decodedSize, 6);

    // An empty file loads successfully with no lines. The mark, code page and line end style of
    // the first load must all be reset.
    writeBytes(path, "");
    ASSERT_EQ(doc.loadFile(widen(path).c_str(), 0), 1);
    EXPECT_EQ(doc.getLineCount(), 0);
    EXPECT_EQ(doc.getCodePage(), 0);
    EXPECT_FALSE(doc.hasByteOrderMark());
    EXPECT_EQ(doc.getLineEndStyle(), 0u);
}

TEST(FileStoreLoad, PathsQuotesAndRetries)
{
    std::string path = scratchPath("quoted.html");
    writeBytes(path, "q");
    FileStore doc;
    // Quotes around the whole path are dropped, and the recorded file name is the one without
    // them.
    std::wstring quoted = L"\"" + widen(path) + L"\"";
    EXPECT_EQ(doc.loadFile(quoted.c_str(), 0), 1);
    EXPECT_STREQ(doc.getFileName()->getString(), widen(path).c_str());

    // A file whose name has the quotes is that file, not the one without them.
    const std::filesystem::path here = std::filesystem::current_path();
    // The quotes can only be part of a file's own name if the name is bare, so the test works from
    // inside the scratch directory and returns to the old one afterwards.
    std::filesystem::current_path(testing::TempDir());
    writeBytes("qm_filestore_q.html", "without quotes");
    // Only the file without quotes exists yet, so it is the one opened. Once the quoted name
    // exists as well, the same call must prefer it.
    EXPECT_EQ(doc.loadFile(L"\"qm_filestore_q.html\"", 0), 1);
    EXPECT_STREQ(doc.getLine(0)->getString(), L"without quotes");
    EXPECT_STREQ(doc.getFileName()->getString(), L"qm_filestore_q.html");
    writeBytes("\"qm_filestore_q.html\"", "with quotes");
    EXPECT_EQ(doc.loadFile(L"\"qm_filestore_q.html\"", 0), 1);
    EXPECT_STREQ(doc.getLine(0)->getString(), L"with quotes");
    EXPECT_STREQ(doc.getFileName()->getString(), L"\"qm_filestore_q.html\"");
    std::remove("\"qm_filestore_q.html\"");
    std::remove("qm_filestore_q.html");
    std::filesystem::current_path(here);

    // A single leading quote is not a pair and is not removed, so the name is looked up as it
    // stands and the error shows it with the quote.
    std::wstring leadingOnly = L"\"" + widen(path);
    EXPECT_EQ(doc.loadFile(leadingOnly.c_str(), 0), FileStore::kLoadFailed);
    EXPECT_EQ(errorOf(doc),
              L"2006040600: can't open \"" + leadingOnly + L"\" in 1 try(ies): No such file or directory");
    // The lines of the previous successful load must not outlive a failed one.
    EXPECT_EQ(doc.getLineCount(), 0);

    // Flag 0x8 raises the number of tries from one to five; the short pause keeps the waits
    // between them from slowing the test.
    doc.setRetryPauseMs(1);
    std::wstring missing = widen(scratchPath("missing.html"));
    EXPECT_EQ(doc.loadFile(missing.c_str(), 0x8), FileStore::kLoadFailed);
    EXPECT_EQ(errorOf(doc), L"2006040600: can't open \"" + missing + L"\" in 5 try(ies): No such file or directory");

    // The cast picks the overload for a character pointer. A null name and an empty one fail like
    // a file that cannot be opened.
    EXPECT_EQ(doc.loadFile(static_cast<const wchar_t *>(nullptr), 0), FileStore::kLoadFailed);
    EXPECT_EQ(doc.loadFile(L"", 0), FileStore::kLoadFailed);
    FILE *none = nullptr;
    // The pointer to the FILE pointer is valid, but the FILE pointer itself is null, which has its
    // own error message.
    EXPECT_EQ(doc.loadFileEx(&none, false, EncodingSpec(), 0), FileStore::kLoadFailed);
    EXPECT_EQ(errorOf(doc), L"9805261: loadFileEx() passed a nullptr FILE *");
}

TEST(FileStoreLoad, HtmlDocumentTypeFindsMetaCharsetAndSurvivesReload)
{
    std::string path = scratchPath("meta.html");
    // The byte \x80 stands before the declaration that explains it, so the charset must be found
    // before any text is converted. In windows-1252 that byte is the euro sign.
    writeBytes(path, "<p>\x80</p><meta charset=\"windows-1252\">");
    FileStore doc;
    // Set before loading, and the load must keep it, as the check further down shows.
    doc.setDocumentType(1);
    ASSERT_EQ(doc.loadFile(widen(path).c_str(), 0x4), 1);
    EXPECT_EQ(doc.getCodePage(), 1252);
    EXPECT_STREQ(doc.getLine(0)->getString(), L"<p>\u20AC</p><meta charset=\"windows-1252\">");
    EXPECT_EQ(doc.getDocumentType(), 1u);
    // A value that is not accepted leaves the type as it was.
    doc.setDocumentType(44);
    EXPECT_EQ(doc.getDocumentType(), 1u);
}

TEST(FileStoreLoad, OpenFileIsClosedOnRequest)
{
    std::string path = scratchPath("open.txt");
    writeBytes(path, "x\ny");
    FILE *file = std::fopen(path.c_str(), "rb");
    FileStore doc;
    // The second argument asks the store to close the file. The caller's pointer is set to null as
    // well, so it cannot be closed twice by mistake.
    EXPECT_EQ(doc.loadFileEx(&file, true, 65001, 0), 1);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(doc.getLineCount(), 2);
}

}  // namespace

TEST(FileStoreLoad, AStyleSheetsBytesThatAreNoUtf8BecomeOneReplacementCharacterPerBadRun)
{
    // A run is the longest start of a valid sequence. E2 82 could have gone on, so both bytes
    // together give one U+FFFD. C0 can start nothing and AF cannot stand alone, so they give two.
    // After ED a byte of A0 is out of range, which makes the surrogate's three bytes three runs.
    struct Case {
        const char *name;
        std::string bytes;
        int flags;
        std::wstring text;  // the one line
        // True when at least one byte was replaced, so a caller can tell a repaired text from one
        // that was UTF-8 throughout.
        bool replaced;
        // Replacing bytes does not settle the charset: it stays 0 unless a mark or a declaration
        // gave one.
        int32_t codePage;
    };
    // Combines the three behaviours under test: follow a declared charset, refuse binary content,
    // and replace bytes that are not UTF-8.
    const int sheet = FileStore::loadDeclaredCharset | FileStore::loadRefuseBinary | FileStore::loadReplaceBadUtf8;
    const Case cases[] = {
        {"latin1", "b { content: \"\xE0 la\" }", sheet, L"b { content: \"\uFFFD la\" }", true, 0},
        {"lone_continuation",
         "a\x80"
         "b",
         sheet, L"a\uFFFDb", true, 0},
        {"truncated_at_end", "a\xE2\x82", sheet, L"a\uFFFD", true, 0},
        // The byte that breaks a sequence starts the next one.
        {"broken_then_ascii", "\xE2\x82z", sheet, L"\uFFFDz", true, 0},
        {"overlong", "\xC0\xAF", sheet, L"\uFFFD\uFFFD", true, 0},
        {"overlong_four", "\xF0\x80\x80", sheet, L"\uFFFD\uFFFD\uFFFD", true, 0},
        {"surrogate", "\xED\xA0\x80", sheet, L"\uFFFD\uFFFD\uFFFD", true, 0},
        {"above_10ffff", "\xF4\x90\x80\x80", sheet, L"\uFFFD\uFFFD\uFFFD\uFFFD", true, 0},
        {"good_after_bad", "\xFF\xC3\xA9\xF0\x9F\x98\x80", sheet, L"\uFFFD\u00E9\U0001F600", true, 0},
        {"utf8_untouched", "caf\xC3\xA9", sheet, L"caf\u00E9", false, 0},
        {"bom_then_bad",
         "\xEF\xBB\xBF"
         "a\x80",
         sheet, L"a\uFFFD", true, 65001},
        // A declared charset is read as declared.
        {"declared_latin1", "@charset \"iso-8859-1\"; \xE9", sheet, L"@charset \"iso-8859-1\"; \u00E9", false, 28591},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratchPath(std::string("sheet_") + c.name);
        writeBytes(path, c.bytes);
        FileStore doc;
        // Stops the test on a failed load and prints the store's error, since the checks below
        // would say little without a text.
        ASSERT_EQ(doc.loadFile(widen(path).c_str(), L"rb", EncodingSpec(), c.flags), FileStore::kLoadOk)
            << errorOf(doc);
        EXPECT_EQ(linesOf(doc), std::vector<std::wstring>{c.text});
        EXPECT_EQ(doc.hasReplacedBytes(), c.replaced);
        EXPECT_EQ(doc.getCodePage(), c.codePage);
    }
    // Binary content stays refused, and without the flag bad bytes still fail the load.
    const std::string binary = scratchPath("sheet_binary");
    // The length of 3 keeps the NUL in the file. It comes with a bad byte, so refusal has to win
    // over replacement.
    writeBytes(binary, std::string("a\0\x80", 3));
    FileStore refused;
    EXPECT_EQ(refused.loadFile(widen(binary).c_str(), L"rb", EncodingSpec(), sheet), FileStore::kLoadFailed);
    const std::string latin1 = scratchPath("sheet_unflagged");
    writeBytes(latin1, "caf\xE9");
    FileStore unflagged;
    // Clears the replacement flag and leaves the other two set, so the failure comes from that
    // flag's absence alone.
    EXPECT_EQ(unflagged.loadFile(widen(latin1).c_str(), L"rb", EncodingSpec(), sheet & ~FileStore::loadReplaceBadUtf8),
              FileStore::kLoadFailed);
}
