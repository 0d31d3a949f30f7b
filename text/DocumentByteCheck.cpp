/*
 * Tests raw bytes in a way chosen by the code page and words a failure for the user. check() first
 * drops the outcome of an earlier run, then looks for a zero byte or for the first invalid UTF-8
 * sequence. checkAndExplain() runs it and replaces its message with a fuller one. The object owns
 * its error store, which is created on first request, but only points to the bytes, so these must
 * outlive it.
 */
#include "text/DocumentByteCheck.h"

#include <cstring>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "text/CodePages.h"
#include "text/Utf8Validation.h"

namespace {

bool hasZeroByte(const unsigned char *data, uint64_t size)
{
    return data != nullptr && size > 0 && std::memchr(data, 0, size) != nullptr;
}

bool isPrintableByte(unsigned char b)
{
    return b >= 0x20 && b < 0x7F;
}

const wchar_t hexDigits[] = L"0123456789ABCDEF";

}  // namespace

// A null pointer gets size 0, so the size tests further down also guard the reads of data.
DocumentByteCheck::DocumentByteCheck(const void *bytes, uint64_t byteCount, int32_t page)
    : data(static_cast<const unsigned char *>(bytes)), size(bytes ? byteCount : 0), codePage(page)
{}

DocumentByteCheck::~DocumentByteCheck()
{
    freeErrors();
}

// Clearing the pointer lets getErrors() create a fresh store and keeps the destructor from
// deleting twice. A pointer obtained from getErrors() is dead after the next check().
void DocumentByteCheck::freeErrors()
{
    delete errors;
    errors = nullptr;
}

ErrorStore *DocumentByteCheck::getErrors()
{
    if (errors == nullptr)
        errors = new ErrorStore();
    return errors;
}

bool DocumentByteCheck::check()
{
    freeErrors();
    results = 0;
    if (codePage == 0) {
        if (!hasZeroByte(data, size))
            return true;
        getErrors()->addProblemText(textRow(TextRow::documentBytesDocumentContainsOneMoreNull));
        results |= resultNulByte;
        return false;
    }
    if (codePage != 65001)
        return true;
    const wchar_t *reason = nullptr;
    int32_t faultyByte = 0;
    uint64_t n = findInvalidUtf8(data, size, &reason, &faultyByte);
    // Success is read from reason, which stays null, and not from the returned position.
    if (reason == nullptr)
        return true;
    StrStore text(L"UTF-8 encoding problem found. ");
    text.append(textRow(TextRow::documentBytesFoundBadByteSPosition));
    text.appendULong(n);
    text.append(L" (0x");
    text.appendFormat(n, L"%lX");
    text.append(L").");
    text.appendWord(reason);
    if (n < size) {
        StrStore label(textRow(TextRow::documentBytes10BytesStartingPosition));
        label.appendULong(n);
        label.appendChar(L':');
        text.appendWord(label);
        // Comparing the remainder avoids overflow in n + 10. With size 100, n = 95 shows the five
        // bytes up to 100, and n = 20 shows 20 to 29.
        uint64_t end = size - n > 10 ? n + 10 : size;
        for (uint64_t i = n; i < end; ++i) {
            text.appendChar(L' ');
            text.appendChar(hexDigits[data[i] >> 4]);
            text.appendChar(hexDigits[data[i] & 0xF]);
        }
        text.appendWord(L"(");
        for (uint64_t i = n; i < end; ++i)
            text.appendChar(isPrintableByte(data[i]) ? static_cast<wchar_t>(data[i]) : L'.');
        text.append(L").");
    }
    getErrors()->addProblem(text);
    return false;
}

bool DocumentByteCheck::checkAndExplain()
{
    if (check())
        return true;
    StrStore text(1024, L"");
    // 1F 8B opens gzip data; for compressed input the position of a bad byte would tell the user
    // nothing, so that message is dropped.
    if (size > 1 && data[0] == 0x1F && data[1] == 0x8B) {
        text.append(textRow(TextRow::documentBytesEncodingProblem));
        text.append(textRow(TextRow::documentBytesGzipped));
    } else {
        if (errors != nullptr && errors->isSet())
            errors->getText(text);
        else
            text.append(textRow(TextRow::documentBytesEncodingProblem));
        // Also reached for code page 65001, where check() does not look for zero bytes and
        // resultNulByte stays unset.
        if (hasZeroByte(data, size)) {
            StrStore sentence(textRow(TextRow::documentBytesPossibleBinaryDataDetectedInstead));
            sentence.append(charsetNameFromCodePage(codePage));
            sentence.appendChar(L'.');
            text.appendWord(sentence);
        }
    }
    // Set, not added: text already contains what check() reported.
    getErrors()->setProblem(text);
    return false;
}
