/*
 * Writes small documents to scratch files and compares the exact bytes that land on disk, mark and
 * line ends included. The lines come from addLine or from a file loaded first. Failures are told
 * apart by return value: -1 when there is no open file to write to, kWriteRefused for a request
 * turned down, kWriteFailed when the data does not get through.
 */
#include <gtest/gtest.h>

#include <string>

#include "FileStoreTestSupport.h"
#include "core/ErrorStore.h"
#include "text/FileStore.h"

namespace {

TEST(FileStoreWrite, Utf8KeepsEmptyLines)
{
    FileStore doc;
    doc.addLine(L"a\n\nb\u00E9", 0);
    std::string path = scratchPath("write_utf8");
    // A null line end means CR LF: the line feeds inside the added text become CR LF too, and the
    // last line gets one of its own.
    EXPECT_EQ(doc.writeFileToPath(StrStore(widen(path).c_str()), 65001, 1, nullptr, 0), 0);
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF"
                               "a\r\n\r\nb\xC3\xA9\r\n");
    EXPECT_EQ(doc.writeFileToPath(StrStore(widen(path).c_str()), 65001, 0, L"\n", 0), 0);
    EXPECT_EQ(readBytes(path), "a\n\nb\xC3\xA9\n");
    // Appending never writes a mark.
    EXPECT_EQ(doc.writeFileToPath(StrStore(widen(path).c_str()), 65001, 1, L"\n", 4), 0);
    EXPECT_EQ(readBytes(path), "a\n\nb\xC3\xA9\na\n\nb\xC3\xA9\n");
    // The round trip gives the same lines back.
    FileStore back;
    // The file now holds the three lines twice, hence six, with the empty one at index 1.
    ASSERT_EQ(back.loadFile(widen(path).c_str(), 0), 1);
    EXPECT_EQ(back.getLineCount(), 6);
    EXPECT_STREQ(back.getLine(1)->getString(), L"");
}

TEST(FileStoreWrite, FailuresAreReported)
{
    FileStore doc;
    doc.addLine(L"x", 0);
    std::string path = scratchPath("write_refused");
    // The refusal still creates the file and leaves its reason there as the content.
    EXPECT_EQ(doc.writeFileToPath(StrStore(widen(path).c_str()), 1200, 0, nullptr, 0), FileStore::kWriteRefused);
    EXPECT_EQ(readBytes(path), "codepage 1200 not supported in this build so output aborted");
    EXPECT_EQ(doc.writeFileToPath(StrStore(widen(path).c_str()), 65001, 0, L"", 0), FileStore::kWriteRefused);

    // A full device: the data cannot be written.
    FILE *full = std::fopen("/dev/full", "wb");
    if (full != nullptr) {
        // One short line fits in the stdio buffer, so the full device is noticed only when that is
        // flushed, which has to happen before the call returns.
        EXPECT_EQ(doc.writeFileEx(full, 65001, 0, nullptr, 0), FileStore::kWriteFailed);
        std::fclose(full);
        EXPECT_EQ(doc.writeFile(StrStore(L"/dev/full"), nullptr, 8), FileStore::kWriteFailed);
    }

    doc.setRetryPauseMs(1);
    std::wstring bad = widen(scratchPath("no_such_dir/x.txt"));
    EXPECT_EQ(doc.writeFileToPath(StrStore(bad.c_str()), 65001, 0, nullptr, 0), -1);
    StrStore error;
    doc.getErrorInfo()->getText(error);
    // The two calls report a failed open under different numbers and wordings, so each text is
    // compared whole.
    EXPECT_EQ(std::wstring(error.getString()),
              L"2011072604: cannot open \"" + bad +
                  L"\" for writing with mode \"wb\"; is there a write permission problem?");
    EXPECT_EQ(doc.writeFile(StrStore(bad.c_str()), nullptr, 0), -1);
    doc.getErrorInfo()->getText(error);
    EXPECT_EQ(std::wstring(error.getString()), L"2016062100: can't open \"" + bad + L"\" for writing");
}

TEST(FileStoreWrite, CodePageAndMarkChoice)
{
    std::string path = scratchPath("write_choice");
    std::string in = "\xEF\xBB\xBF"
                     "x\n\ny";
    writeBytes(path, in);
    FileStore doc;
    ASSERT_EQ(doc.loadFile(widen(path).c_str(), 0), 1);
    // No code page or mark is passed here: the loaded mark comes back, and the last line, which
    // had no end, gains one.
    EXPECT_EQ(doc.writeFile(StrStore(widen(path).c_str()), L"\n", 0), 0);
    EXPECT_EQ(readBytes(path), in + "\n");
    EXPECT_EQ(doc.writeFile(StrStore(widen(path).c_str()), L"\n", 0x100), 0);
    EXPECT_EQ(readBytes(path), "x\n\ny\n");
    // Code page 0 (flag 2): every line as UTF-8, no mark.
    EXPECT_EQ(doc.writeFile(StrStore(widen(path).c_str()), nullptr, 2), 0);
    EXPECT_EQ(readBytes(path), "x\r\n\r\ny\r\n");
    EXPECT_EQ(doc.writeFile(StrStore(widen(path).c_str()), nullptr, 1), FileStore::kWriteRefused);
    // Deleting the lines afterwards.
    EXPECT_EQ(doc.writeFileEx(nullptr, 65001, 0, nullptr, 0x80), -1);
    FILE *f = std::fopen(path.c_str(), "wb");
    // The lines are gone once written, while the stream stays open for the test to close.
    EXPECT_EQ(doc.writeFileEx(f, 65001, 0, nullptr, 0x80), 0);
    std::fclose(f);
    EXPECT_EQ(doc.getLineCount(), 0);
}

}  // namespace
