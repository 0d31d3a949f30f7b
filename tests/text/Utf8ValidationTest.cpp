/*
 * Checks UTF-8 validation on two levels: findInvalidUtf8, which reports where a sequence breaks
 * and why, and DocumentByteCheck, which turns such a finding into a message with a byte dump and
 * also looks for NUL bytes and the gzip signature. The messages are compared word for word, so a
 * change to a text, even to its spacing, has to be made here as well. The explain helper carries a
 * byte string through a whole document check and hands back the collected text.
 */
#include "text/Utf8Validation.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "text/DocumentByteCheck.h"

namespace {

struct Case {
    // A row made from a plain literal would end at its first NUL, so the table has none. Letters
    // that are also hexadecimal digits are written as escapes, as in \x80\x41, because \x80A would
    // be read as one overlong escape.
    std::string bytes;
    // Start of the broken sequence, not of the byte that breaks it.
    uint64_t offset;
    // Counts from 1 within the sequence: C3 28 gives 2, because 28 is wrong. Input that ends too
    // early gives 1, as no single following byte is to blame.
    int32_t byte;
    const wchar_t *reason;
};

// The narrower second-byte ranges are the heart of the table. After E0 and F0 they exclude
// overlong forms, after ED the surrogates, and after F4 anything above U+10FFFF. The long rows put
// the error behind plain ASCII: 16 + 2 + 9 bytes precede the FF, hence offset 27.
TEST(FindInvalidUtf8, ExplainsEveryFormOfIllFormedInput)
{
    const Case cases[] = {
        {"\x80\x41", 0, 1, L"Expecting bytes in the following ranges: 00..7F C2..F4."},
        {"\xC0\x80", 0, 1, L"Expecting bytes in the following ranges: 00..7F C2..F4."},
        {"a\xF5\x80\x80\x80", 1, 1, L"Expecting bytes in the following ranges: 00..7F C2..F4."},
        {"ab\xC3\x28", 2, 2, L"After a first byte between C2 and DF, expecting a 2nd byte between 80 and BF"},
        {"ab\xC3", 2, 1, L"After a first byte between C2 and DF, expecting a 2nd byte."},
        {"\xE0\x80\x80", 0, 2, L"After a first byte of E0, expecting a 2nd byte between A0 and BF."},
        {"\xE0\xA0\x41", 0, 3, L"After a first byte of E0, expecting a 3nd byte between 80 and BF."},
        {"\xE0\xA0", 0, 1, L"After a first byte of E0, expecting two following bytes."},
        {"x\xE2\x82", 1, 1, L"After a first byte between E1 and EC, expecting two following bytes."},
        {"\xE1\x41\x80", 0, 2, L"After a first byte between E1 and EC, expecting the 2nd byte between 80 and BF."},
        {"\xEC\x80\x41", 0, 3, L"After a first byte between E1 and EC, expecting the 3rd byte between 80 and BF."},
        {"\xED\xA0\x80", 0, 2, L"After a first byte of ED, expecting 2nd byte between 80 and 9F."},
        {"\xED\x80\x41", 0, 3, L"After a first byte of ED, expecting 3rd byte between 80 and BF."},
        {"\xED\x80", 0, 1, L"After a first byte of ED, expecting two following bytes."},
        {"\xEE\x80", 0, 1, L"After a first byte between EE and EF, two following bytes."},
        {"\xEF\x41\x80", 0, 2, L"After a first byte between EE and EF, expecting 2nd byte between 80 and BF."},
        {"\xEF\xBF\x41", 0, 3, L"After a first byte between EE and EF, expecting 3rd byte between 80 and BF."},
        {"\xF0\x80\x80\x80", 0, 2, L"After a first byte of F0, expecting 2nd byte between 90 and BF."},
        {"\xF0\x90\x41\x80", 0, 3, L"After a first byte of F0, expecting 3rd byte between 80 and BF."},
        {"\xF0\x90\x80\x41", 0, 4, L"After a first byte of F0, expecting 4th byte between 80 and BF."},
        {"\xF0\x90\x80", 0, 1, L"After a first byte of F0, expecting three following bytes."},
        {"\xF1\x41\x80\x80", 0, 2, L"After a first byte of F1, F2, or F3, expecting a 2nd byte between 80 and BF."},
        {"\xF2\x80\x41\x80", 0, 3, L"After a first byte of F1, F2, or F3, expecting a 3rd byte between 80 and BF."},
        {"\xF3\x80\x80\x41", 0, 4, L"After a first byte of F1, F2, or F3, expecting a 4th byte between 80 and BF."},
        {"\xF3\x80", 0, 1, L"After a first byte of F1, F2, or F3, expecting three following bytes."},
        {"\xF4\x90\x80\x80", 0, 2, L"After a first byte of F4, expecting 2nd byte between 80 and 8F."},
        {"\xF4\x80\x41\x80", 0, 3, L"After a first byte of F4, expecting 3rd byte between 80 and BF."},
        {"\xF4\x80\x80\x41", 0, 4, L"After a first byte of F4, expecting 4th byte between 80 and BF."},
        {"\xF4\x80", 0, 1, L"After a first byte of F4, expecting three following bytes."},
        // Past the eight-byte ASCII steps.
        {std::string(21, 'a') + "\x80", 21, 1, L"Expecting bytes in the following ranges: 00..7F C2..F4."},
        {std::string(16, 'a') + "\xC3\xA9" + std::string(9, 'b') + "\xFF", 27, 1,
         L"Expecting bytes in the following ranges: 00..7F C2..F4."},
    };
    for (const Case &c : cases) {
        // Names the failing row by its bytes, since many rows share an offset and a byte number.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const wchar_t *reason = nullptr;
        int32_t byte = -1;
        EXPECT_EQ(findInvalidUtf8(c.bytes.data(), c.bytes.size(), &reason, &byte), c.offset);
        EXPECT_EQ(byte, c.byte);
        // Stops the whole test at a missing reason, so later rows are not run.
        ASSERT_NE(reason, nullptr);
        EXPECT_STREQ(reason, c.reason);
    }
}

TEST(FindInvalidUtf8, WellFormedInputHasNoReason)
{
    // The 20 ASCII bytes in front make the first long sequence start off an eight-byte boundary.
    // The NUL needs the constructor with a length. The end holds two limits: F4 8F BF BF is
    // U+10FFFF and ED 9F BF is U+D7FF, the last code point before the surrogates.
    const std::string good = std::string(19, 'x') + "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + std::string("\0z", 2) +
                             "\xF4\x8F\xBF\xBF\xED\x9F\xBF";
    // Both outputs start with other values to prove that a clean result resets them.
    const wchar_t *reason = L"set";
    int32_t byte = 7;
    // The offset 0 alone does not mean success, as an error in the first byte gives it too; the
    // null reason is what tells them apart.
    EXPECT_EQ(findInvalidUtf8(good.data(), good.size(), &reason, &byte), 0u);
    EXPECT_EQ(reason, nullptr);
    EXPECT_EQ(byte, 0);
    // Null data counts as empty input, whatever length comes with it.
    EXPECT_EQ(findInvalidUtf8(nullptr, 5, &reason, &byte), 0u);
    EXPECT_EQ(reason, nullptr);
}

// Returns an empty string when nothing was found. passed must not be null, as it is written
// without a test.
std::wstring explain(const std::string &bytes, int32_t codePage, bool *passed)
{
    // Pointer and length are passed on, so NUL bytes inside the string reach the check.
    DocumentByteCheck check(bytes.data(), bytes.size(), codePage);
    *passed = check.checkAndExplain();
    StrStore text;
    check.getErrors()->getText(text);
    // Copied into the returned string, because text ends with this function.
    return text.getString();
}

TEST(DocumentByteCheck, ExplainsUtf8ProblemsWithAByteDump)
{
    bool passed = true;
    // The "10 bytes" in the message is a limit, not a count: just two bytes are left here. Bytes
    // that cannot be printed show as a dot, so C3 28 reads ".(" inside the message's own
    // parentheses.
    EXPECT_EQ(explain("ab\xC3\x28", 65001, &passed),
              L"UTF-8 encoding problem found. Found bad byte(s) at position 2 (0x2). After a first "
              L"byte between C2 and DF, expecting a 2nd byte between 80 and BF 10 bytes starting "
              L"at position 2: C3 28 (.().");
    EXPECT_FALSE(passed);
    // The dump starts at the byte named, also the first.
    EXPECT_EQ(explain("\x80\x41", 65001, &passed),
              L"UTF-8 encoding problem found. Found bad byte(s) at position 0 (0x0). Expecting "
              L"bytes in the following ranges: 00..7F C2..F4. 10 bytes starting at position 0: 80 41 (.A).");
    // The dump holds at most 10 bytes and a hexadecimal position.
    std::string longer = std::string(30, 'q') + "\xFF" + "0123456789ABC";
    // Position 30 is 1E in hexadecimal, and the dump stops after FF and nine more bytes although
    // four are left.
    EXPECT_EQ(explain(longer, 65001, &passed),
              L"UTF-8 encoding problem found. Found bad byte(s) at position 30 (0x1E). Expecting "
              L"bytes in the following ranges: 00..7F C2..F4. 10 bytes starting at position 30: "
              L"FF 30 31 32 33 34 35 36 37 38 (.012345678).");
    EXPECT_EQ(explain("ok \xC3\xA9", 65001, &passed), L"");
    EXPECT_TRUE(passed);
}

TEST(DocumentByteCheck, NulBytesAndGzip)
{
    bool passed = true;
    std::string withNul("a\0b", 3);
    // With code page 0 a NUL is itself a problem. There is no character set to name, so the
    // sentence ends in "instead of .".
    EXPECT_EQ(explain(withNul, 0, &passed),
              L"The document contains one or more NULL bytes. Possible binary data detected "
              L"instead of .");
    EXPECT_FALSE(passed);
    // NUL is valid UTF-8; a bad UTF-8 document with NULs names its character set.
    EXPECT_EQ(explain(withNul, 65001, &passed), L"");
    EXPECT_TRUE(passed);
    // The NUL at position 0 is valid, so the error is reported at position 1; the remark on binary
    // data is added because the text failed as UTF-8.
    EXPECT_EQ(explain(std::string("\0\x80", 2), 65001, &passed),
              L"UTF-8 encoding problem found. Found bad byte(s) at position 1 (0x1). Expecting "
              L"bytes in the following ranges: 00..7F C2..F4. 10 bytes starting at position 1: "
              L"80 (.). Possible binary data detected instead of utf-8.");
    // The gzip signature replaces every other explanation.
    EXPECT_EQ(explain(std::string("\x1F\x8B\x08\0\0", 5), 0, &passed),
              L"There appears to be a problem with this document's encoding. It looks like this "
              L"document is gzipped (is it gzipped twice?).");
    // Other code pages are not checked.
    EXPECT_EQ(explain(withNul, 1252, &passed), L"");
    EXPECT_TRUE(passed);

    // check() on its own sets the result and the error code, without the explaining step; the
    // getters are read after it.
    DocumentByteCheck check(withNul.data(), withNul.size(), 0);
    EXPECT_FALSE(check.check());
    EXPECT_EQ(check.getResults(), DocumentByteCheck::resultNulByte);
    EXPECT_EQ(check.getErrors()->getCode(), ErrorStore::problemCode);
}

}  // namespace
