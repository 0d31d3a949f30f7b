// Loading a FileStore: opening, reading all bytes, choosing the character set, checking and
// converting, splitting into lines.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"
#include "core/Utf8.h"
#include "text/CharsetSniffing.h"
#include "text/CodePages.h"
#include "text/DocumentByteCheck.h"
#include "text/FileStore.h"
#include "text/LargeBuffers.h"
#include "text/LoadLimit.h"
#include "text/TextEncoding.h"

namespace {

// The count is tested first, so an empty buffer has no zero byte and a negative n does not turn
// into a huge size_t.
bool hasZeroByte(const char *bytes, int64_t n)
{
    return n > 0 && std::memchr(bytes, 0, static_cast<size_t>(n)) != nullptr;
}

// The same text serves both binary errors; the code alone tells a zero byte from a zero UTF-16
// unit, and failedAsBinary accepts either.
const TextRow kBinaryStream = TextRow::fileLoadStreamBinaryEncodingIssue;
constexpr uint32_t kErrorBinary = MessageId::kErrorBinaryId;
constexpr uint32_t kErrorBinaryUtf16 = MessageId::kErrorBinaryUtf16Id;
constexpr uint32_t kErrorFolder = MessageId::kErrorFolderId;
constexpr uint32_t kErrorRead = MessageId::kErrorReadId;
constexpr uint32_t kErrorOutOfMemory = MessageId::kErrorOutOfMemoryId;

// Binary content is known from the first block; a large binary file is refused before it is
// read whole.
constexpr size_t kPrefixBytes = 64 * 1024;

// The buffer grows through realloc, so it has to go back through free and not through delete.
struct FreeBytes {
    void operator()(char *p) const { std::free(p); }
};
using ByteBuffer = std::unique_ptr<char, FreeBytes>;

// Room for n bytes and the two terminating zero bytes.
void resizeBytes(ByteBuffer &bytes, size_t n)
{
    // n + 2 would wrap around to a tiny size without this test.
    if (n > SIZE_MAX - 2)
        throw EOutOfMemoryError(L"FileStore::loadWholeFile()");
    // When realloc fails the old block is still there and still owned by bytes, so the exception
    // frees it.
    char *grown = static_cast<char *>(std::realloc(bytes.get(), n + 2));
    if (grown == nullptr)
        throw EOutOfMemoryError(L"FileStore::loadWholeFile()");
    (void)bytes.release();
    // realloc has already dealt with the old block. It was released first because reset would
    // otherwise free it a second time.
    bytes.reset(grown);
}

// The error of binary content in that code page, 0 for text.
uint32_t binaryError(const char *bytes, int64_t n, int32_t codePage)
{
    switch (codePage) {
    case 1200:
    case 1201:
        // Units are tested at even offsets, as zero bytes are normal in UTF-16. In 41 00 00 42 the
        // two zeros belong to different units, so this is text. A last odd byte is not looked at.
        for (int64_t i = 0; i + 1 < n; i += 2) {
            if (bytes[i] == 0 && bytes[i + 1] == 0)
                return kErrorBinaryUtf16;
        }
        return 0;
    case 12000:
    // In UTF-32 each ASCII character holds three zero bytes, so zero bytes say nothing about
    // binary content.
    case 12001: return 0;
    default: return hasZeroByte(bytes, n) ? kErrorBinary : 0;
    }
}

// "larger than 256 MB, the most that is read".
StrStore tooLargeText(int64_t limit)
{
    StrStore message(L"larger than ");
    // A limit of whole megabytes is given in MB, any other in bytes: 268435456 reads "256 MB" and
    // 1000 reads "1000 bytes".
    if (limit % (int64_t{1} << 20) == 0) {
        message.appendLongLong(limit >> 20);
        message.append(L" MB");
    } else {
        message.appendLongLong(limit);
        message.append(L" bytes");
    }
    message.append(textRow(TextRow::fileLoadMostThatIsRead));
    return message;
}

StrStore systemErrorText(int error)
{
    StrStore text;
    text.setStringA(std::strerror(error));
    return text;
}

// The conversion flag that keeps a leading U+FEFF: the byte-order mark is skipped before.
constexpr int kKeepByteOrderMark = 2;

// The bytes as UTF-8, each maximal run that is no UTF-8 read as one U+FFFD (the decoder of the
// Encoding standard), into text; false, and text untouched, when they are UTF-8 already.
bool decodeReplacingBadUtf8(const char *data, size_t count, StrStoreEx &text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    // A first pass without an output buffer just tests the bytes, so well-formed input is left to
    // the normal conversion.
    if (decodeUtf8(data, count, nullptr) >= 0)
        return false;
    std::wstring out;
    // Each turn of the loop consumes at least one byte and adds one character, so count is always
    // enough.
    out.reserve(count);
    size_t i = 0;
    while (i < count) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        size_t needed = 0;
        uint32_t code = 0;
        // The range allowed for the next byte. For the second byte some leads narrow it: E0 and F0
        // to shut out overlong forms, ED to shut out surrogates and F4 to stay within U+10FFFF.
        // After that byte it is the full 80 to BF again.
        unsigned char lower = 0x80, upper = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            code = lead & 0x0F;
            lower = lead == 0xE0 ? 0xA0 : 0x80;
            upper = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            code = lead & 0x07;
            lower = lead == 0xF0 ? 0x90 : 0x80;
            upper = lead == 0xF4 ? 0x8F : 0xBF;
        }
        size_t next = i + 1;
        // A byte that can't start a sequence, such as 80, C0 or F5, has needed = 0 and becomes one
        // U+FFFD by itself.
        bool whole = needed > 0;
        for (size_t k = 0; k < needed; ++k, ++next) {
            if (next >= count || bytes[next] < lower || bytes[next] > upper) {
                whole = false;
                break;
            }
            // Six bits are added for each byte: E2 82 AC starts with 2, becomes 82 and ends as
            // 20AC, the euro sign.
            code = (code << 6) | (bytes[next] & 0x3F);
            lower = 0x80;
            upper = 0xBF;
        }
        // The byte that broke a sequence starts the next one.
        out.push_back(whole ? static_cast<wchar_t>(code) : L'\xFFFD');
        // next is the offending byte and has not been consumed: E2 82 41 gives one U+FFFD and then
        // the letter A.
        i = next;
    }
    text.setStringN(out.data(), out.size());
    return true;
}

}  // namespace

// Opens the file, hands it to loadFileEx and closes it here, which is why close is passed as
// false. The file name is recorded after the load, whether it succeeded or not.
int FileStore::loadFile(const wchar_t *path, const wchar_t *mode, const EncodingSpec &enc, int flags)
{
    if (path == nullptr || path[0] == 0)
        return kLoadFailed;
    StrStore name(path);
    // A name in double quotes stands for the name inside them only when no file has the name
    // as it is given.
    if (name.length() >= 2 && name.startsWithChar(L'"') && name.endsWithChar(L'"') && !pathExistsW(path)) {
        name.removeLast(1);
        name.chopLeft(1);
    }
    int attempts = (flags & loadRetryOpen) ? kOpenAttempts : 1;
    FILE *file = nullptr;
    int tries = 0;
    int openError = 0;
    while (tries < attempts) {
        ++tries;
        file = openFileW(name.getString(), mode ? mode : L"rb");
        // errno is saved at once, because the pause and later calls may change it before the
        // message is built.
        openError = errno;
        // There is no pause after the last attempt.
        if (file != nullptr || tries == attempts)
            break;
        sleepMs(retryPauseMs);
    }
    if (file == nullptr) {
        // documentType is set by the caller before loading and is needed for finding a declared
        // charset, so it is carried over each reset.
        uint32_t keptType = documentType;
        reset(0);
        documentType = keptType;
        StrStore message(L"can't open \"");
        message.append(name);
        message.append(L"\" in ");
        message.appendInt(tries);
        message.append(L" try(ies)");
        if (openError != 0) {
            message.append(L": ");
            message.append(systemErrorText(openError));
        }
        setError(MessageId::loadFileError, message);
        setFileName(name.getString());
        return kLoadFailed;
    }
    int result = loadFileEx(&file, false, enc, flags);
    std::fclose(file);
    setFileName(name.getString());
    return result;
}

int FileStore::loadFile(const wchar_t *path, int flags)
{
    return loadFile(path, L"rb", EncodingSpec(), flags);
}

int FileStore::loadFile(const StrStore &path, int flags)
{
    return loadFile(path.getString(), L"rb", EncodingSpec(), flags);
}

int FileStore::loadFile(const wchar_t *path, const wchar_t *mode, int page, int flags)
{
    return loadFile(path, mode, EncodingSpec(page), flags);
}

int FileStore::loadFile(const StrStore &path, int page, int flags)
{
    return loadFile(path.getString(), L"rb", EncodingSpec(page), flags);
}

int FileStore::loadFileEx(FILE **file, bool close, int page, int flags)
{
    return loadFileEx(file, close, EncodingSpec(page), flags);
}

// Resets the store, reads and decodes the file into text, then splits the text into lines. Memory
// exceptions from these steps end here and become an error on the store, so the caller needs to
// look at the result alone.
int FileStore::loadFileEx(FILE **file, bool close, const EncodingSpec &enc, int flags)
{
    uint32_t keptType = documentType;
    if (file == nullptr || *file == nullptr) {
        reset(0);
        documentType = keptType;
        setError(9805261, StrStore(textRow(TextRow::fileLoadNullFile)));
        return kLoadFailed;
    }
    reset(0);
    documentType = keptType;
    int result = kLoadFailed;
    bool outOfMemory = false;
    try {
        // Flags outside this mask are dropped and do not reach the reading and decoding steps.
        result = loadWholeFile(*file, enc, flags & (0x2077 | loadReplaceBadUtf8));
        if (result == kLoadOk)
            splitTextIntoLines();
    } catch (const EOutOfMemoryError &) {
        outOfMemory = true;
    } catch (const std::bad_alloc &) {
        outOfMemory = true;
    }
    // This comes after the try block so that the file is closed on success, on failure and when
    // memory ran out. Clearing the pointer keeps the caller from using a closed file.
    if (close) {
        std::fclose(*file);
        *file = nullptr;
    }
    if (outOfMemory) {
        // What was read so far goes at once: the memory is needed to report the failure.
        reset(0);
        documentType = keptType;
        setError(kErrorOutOfMemory, StrStore(L"out of memory"));
        return kLoadFailed;
    }
    if (result != kLoadOk) {
        // The reading steps have set their error before this point, hence the other argument; the
        // paths that call reset(0) set their error after it.
        reset(1);
        documentType = keptType;
        return kLoadFailed;
    }
    return kLoadOk;
}

// Reads up to the limit into one growing buffer, refuses folders, binary and oversized input as
// early as it can, and passes the bytes with two closing zeros to decodeBytes. Each refusal sets
// its error before returning.
int FileStore::loadWholeFile(FILE *file, const EncodingSpec &enc, int flags)
{
    if (file == nullptr)
        return kLoadFailed;
    struct stat info;
    const int descriptor = fileno(file);
    const bool known = descriptor >= 0 && ::fstat(descriptor, &info) == 0;
    // On Linux a folder can be opened for reading and fails at the first read, so it is recognised
    // here to give a clearer error.
    if (known && S_ISDIR(info.st_mode)) {
        setError(kErrorFolder, StrStore(textRow(TextRow::fileLoadFolderNotDocument)));
        return kLoadFailed;
    }
    // A regular file is read from its start, with its size known beforehand; anything else (a
    // pipe, a terminal, a device) is read as a stream up to its end.
    const bool regular = known && S_ISREG(info.st_mode);
    if (regular && std::fseek(file, 0, SEEK_SET) != 0) {
        setError(MessageId::fileLoadSeekFailedError, StrStore(textRow(TextRow::fileLoadSeekFailed)));
        return kLoadFailed;
    }
    // One byte past the largest size allowed tells a source that is too large from one that
    // is exactly that size.
    const int64_t maxLoadBytes = LoadLimit::current();
    const uint64_t largest = static_cast<uint64_t>(maxLoadBytes);
    const bool firstBlock = (flags & loadFirst2048Bytes) != 0;
    // The cap of SIZE_MAX - 2 leaves resizeBytes room for its two extra bytes.
    const size_t limit = firstBlock ? 2048 : static_cast<size_t>(std::min<uint64_t>(largest + 1, SIZE_MAX - 2));
    ByteBuffer bytes;
    size_t capacity = std::min(limit, kPrefixBytes);
    resizeBytes(bytes, capacity);
    size_t size = std::fread(bytes.get(), 1, capacity, file);
    // A short read means the end or an error, so a file of 10 KB is complete here and skips the
    // steps up to the size check.
    bool more = size == capacity && size < limit;
    if (more && (flags & loadRefuseBinary) && hasZeroByte(bytes.get(), static_cast<int64_t>(size))) {
        // sniffCharset gets no length, so the block needs its closing zeros before the charset is
        // chosen. The buffer has two bytes beyond its capacity for them, and the next read
        // overwrites them.
        bytes.get()[size] = 0;
        bytes.get()[size + 1] = 0;
        bool mark = false;
        const EncodingSpec chosen = chooseEncoding(bytes.get(), size, enc, flags, mark);
        if (uint32_t error = binaryError(bytes.get(), static_cast<int64_t>(size), chosen.codePage)) {
            setError(error, StrStore(textRow(kBinaryStream)));
            return kLoadFailed;
        }
    }
    // Binary content is the better reason; past it, a file too large is refused unread.
    if (more && regular && static_cast<uint64_t>(info.st_size) > largest) {
        setError(MessageId::loadTooLargeError, tooLargeText(maxLoadBytes));
        return kLoadFailed;
    }
    while (more) {
        // The buffer grows just when it is full; a pipe that delivers short blocks goes on filling
        // the same one.
        if (size == capacity) {
            if (regular && static_cast<uint64_t>(info.st_size) <= size) {
                // The expected end: read on only when the file has grown since.
                const int next = std::fgetc(file);
                if (next == EOF)
                    break;
                std::ungetc(next, file);
            }
            // Doubles the buffer without passing the limit: 64 KB, 128 KB, 256 KB for a stream. A
            // regular file goes straight to its known size, so one of 1000000 bytes needs a single
            // step.
            size_t wanted = capacity < limit / 2 ? capacity * 2 : limit;
            if (regular && static_cast<uint64_t>(info.st_size) > size && static_cast<uint64_t>(info.st_size) < limit)
                wanted = static_cast<size_t>(info.st_size);
            capacity = wanted;
            resizeBytes(bytes, capacity);
            adviseHugePages(bytes.get() + size, capacity - size);
            populateForWrite(bytes.get() + size, capacity - size);
        }
        const size_t n = std::fread(bytes.get() + size, 1, capacity - size, file);
        size += n;
        // A read of nothing ends the loop both at the end and on an error; ferror tells them apart
        // below.
        more = n > 0 && size < limit;
    }
    // With a limit of 1000 up to 1001 bytes are read: size 1000 passes and 1001 is refused. This
    // also catches streams and files that grew while being read. A first-block read is exempt,
    // since it is cut short on purpose.
    if (!firstBlock && size > largest) {
        setError(MessageId::loadTooLargeError, tooLargeText(maxLoadBytes));
        return kLoadFailed;
    }
    if (std::ferror(file)) {
        StrStore message(L"read error: ");
        message.append(systemErrorText(errno));
        setError(kErrorRead, message);
        return kLoadFailed;
    }
    // An empty source is a success with empty text; decodeBytes is not called.
    if (size == 0) {
        text.clear();
        cursorState.decodedSize = 0;
        return kLoadOk;
    }
    // Spare room is given back before decoding, when the bytes and the decoded text are in memory
    // together. A buffer that never grew past the prefix is kept as it is.
    if (size + 2 < capacity + 2 && capacity > kPrefixBytes)
        resizeBytes(bytes, size);
    bytes.get()[size] = 0;
    bytes.get()[size + 1] = 0;
    // The length passed includes the two closing zeros, and decodeBytes takes them off again.
    return decodeBytes(bytes.get(), static_cast<int64_t>(size) + 2, enc, flags);
}

namespace {

// Each thread has its own limit, so lowering it for one load does not affect loads on other
// threads.
thread_local int64_t loadLimit = kDocumentMaxBytes;

}  // namespace

// Sets the limit for the lifetime of this object; values below 1 become 1. The former limit is
// kept for the destructor, so scopes can be nested: 1000 outside and 50 inside gives 1000 again
// after the inner one ends.
LoadLimit::LoadLimit(int64_t bytes) : previous(loadLimit)
{
    loadLimit = bytes < 1 ? 1 : bytes;
}

// Restores what the constructor found, so nested objects have to end in reverse order and on the
// thread that made them.
LoadLimit::~LoadLimit()
{
    loadLimit = previous;
}

int64_t LoadLimit::current()
{
    return loadLimit;
}

// The code is the same whether the size was known beforehand or the limit was passed while
// reading. It has to be asked before the store is reset or loaded again.
bool failedAsTooLarge(const FileStore &document)
{
    const ErrorStore *error = document.getErrorInfo();
    return error != nullptr && error->getCode() == MessageId::loadTooLargeError;
}

bool failedAsBinary(const FileStore &document)
{
    const ErrorStore *error = document.getErrorInfo();
    return error != nullptr && (error->getCode() == kErrorBinary || error->getCode() == kErrorBinaryUtf16);
}

// Order of precedence: a byte-order mark, then the encoding given by the caller, then a declared
// charset if the flag asks for it, with the caller's fallback page as the starting value. The
// bytes have to end in zeros, because the search for a declaration gets no length.
EncodingSpec FileStore::chooseEncoding(const char *bytes, uint64_t size, const EncodingSpec &given, int flags,
                                       bool &byteOrderMark) const
{
    EncodingSpec chosen(given.fallbackCodePage);
    EncodingSpec candidate(given);
    byteOrderMark = hasUtf8Bom(bytes, size) || hasUtf16LeBom(bytes, size) || hasUtf16BeBom(bytes, size);
    // The mark overrides even an encoding given by the caller, as the bytes themselves show it.
    if (byteOrderMark)
        candidate.setCodePage(hasUtf8Bom(bytes, size) ? 65001 : hasUtf16LeBom(bytes, size) ? 1200 : 1201);
    if (candidate.isSet())
        chosen = candidate;
    else if (flags & loadDeclaredCharset)
        sniffCharset(bytes, chosen, static_cast<int>(documentType));
    // Code page 0 means that nothing was settled. With this flag it is read as declared UTF-8,
    // which takes the strict path in decodeBytes and does not stop at a zero byte.
    if ((flags & loadUnknownAsUtf8) && chosen.codePage == 0)
        chosen.setCodePage(65001);
    return chosen;
}

// Turns the bytes into text in the chosen code page. length counts the two closing zeros, so at
// least 2 is needed and n is the true size. A negative converted leads to decodeFailure; the other
// refusals return at once with their own error, before codePage is set.
int FileStore::decodeBytes(const char *bytes, int64_t length, const EncodingSpec &given, int flags)
{
    if (bytes == nullptr || length < 2)
        return kLoadFailed;
    int64_t n = length - 2;
    uint64_t size = static_cast<uint64_t>(n);
    bool byteOrderMark = false;
    const EncodingSpec chosen = chooseEncoding(bytes, size, given, flags, byteOrderMark);
    if (byteOrderMark)
        loadFlags |= 1;

    int64_t converted = 0;
    switch (chosen.codePage) {
    case 0: {
        // This comes before the conversion, which would end at the first zero byte and hide what
        // follows.
        if ((flags & loadRefuseBinary) && hasZeroByte(bytes, n)) {
            setError(kErrorBinary, StrStore(textRow(kBinaryStream)));
            return kLoadFailed;
        }
        if ((flags & loadReplaceBadUtf8) != 0 &&
            decodeReplacingBadUtf8(bytes, static_cast<size_t>(::strnlen(bytes, size)), text)) {
            // Bit 2 of loadFlags records that bad bytes were replaced, as bit 1 records a
            // byte-order mark.
            loadFlags |= 2;
            cursorState.decodedSize = n;
            break;
        }
        if ((flags & loadSkipValidity) == 0) {
            DocumentByteCheck check(bytes, size, 0);
            if (!check.checkAndExplain()) {
                StrStore message;
                setError(MessageId::decodeBytesError, check.getErrors()->getText(message));
                return kLoadFailed;
            }
        }
        // Without a known charset the text ends at the first zero byte, while decodedSize is the
        // full byte count: for abc, a zero byte and def, 3 bytes are converted and decodedSize is
        // 7. The other cases store the length of the text.
        int64_t upToZero = static_cast<int64_t>(::strnlen(bytes, size));
        converted = setFromUtf8(text, bytes, upToZero, 0);
        cursorState.decodedSize = n;
        break;
    }
    case 1200:
    case 1201:
        // UTF-16 units take two bytes, so an odd count can't be whole.
        if (n % 2 != 0) {
            setError(MessageId::fileLoadUtf16DocumentContainsOddError,
                     StrStore(textRow(TextRow::fileLoadUtf16DocumentContainsOdd)));
            return kLoadFailed;
        }
        if (flags & loadRefuseBinary) {
            if (uint32_t error = binaryError(bytes, n, chosen.codePage)) {
                setError(error, StrStore(textRow(kBinaryStream)));
                return kLoadFailed;
            }
        }
        converted = setFromCodePage(text, bytes, n, chosen.codePage, 0);
        cursorState.decodedSize = static_cast<int64_t>(text.length());
        break;
    case 65001: {
        if ((flags & loadRefuseBinary) && hasZeroByte(bytes, n)) {
            setError(kErrorBinary, StrStore(textRow(kBinaryStream)));
            return kLoadFailed;
        }
        // The three bytes of the mark are stepped over here. A second U+FEFF right behind them is
        // content and stays in the text.
        int64_t skip = hasUtf8Bom(bytes, size) ? 3 : 0;
        if ((flags & loadReplaceBadUtf8) != 0 &&
            decodeReplacingBadUtf8(bytes + skip, static_cast<size_t>(n - skip), text)) {
            loadFlags |= 2;
            cursorState.decodedSize = static_cast<int64_t>(text.length());
            break;
        }
        // The strict conversion fails exactly where the byte check would, so the check (and
        // its explanation) is only needed when the conversion fails.
        if (setFromUtf8(text, bytes + skip, n - skip, kKeepByteOrderMark) < 0 && (flags & loadSkipValidity) == 0) {
            DocumentByteCheck check(bytes + skip, size - static_cast<uint64_t>(skip), 65001);
            if (!check.checkAndExplain()) {
                StrStore message;
                setError(MessageId::decodeBytesError2, check.getErrors()->getText(message));
                return kLoadFailed;
            }
        }
        // Ill-formed bytes without the check leave the document empty, as the caller asked.
        cursorState.decodedSize = static_cast<int64_t>(text.length());
        break;
    }
    default:
        if (flags & loadRefuseBinary) {
            if (uint32_t error = binaryError(bytes, n, chosen.codePage)) {
                setError(error, StrStore(textRow(kBinaryStream)));
                return kLoadFailed;
            }
        }
        converted = setFromEncoding(text, bytes, n, chosen, 0);
        cursorState.decodedSize = static_cast<int64_t>(text.length());
        break;
    }
    codePage = chosen.codePage;
    // Each CR CR LF is replaced by a single CR, in place; out never gets ahead of i, so no unread
    // character is overwritten. The text a, CR, CR, LF, b shrinks from 5 characters to 3. Two
    // characters or fewer can't hold the sequence.
    if ((flags & loadCollapseCrCrLf) && text.length() > 2) {
        wchar_t *p = text.data();
        size_t out = 0, len = text.length();
        for (size_t i = 0; i < len; ++i) {
            if (p[i] == L'\r' && i + 2 < len && p[i + 1] == L'\r' && p[i + 2] == L'\n') {
                p[out++] = L'\r';
                i += 2;
            } else {
                p[out++] = p[i];
            }
        }
        if (out != len)
            text.truncateTo(out);
    }
    if (converted < 0)
        return decodeFailure(converted, given, chosen, bytes, size);
    return kLoadOk;
}

// Records error 2012072400 for a conversion that failed.
int FileStore::decodeFailure(int64_t converted, const EncodingSpec &given, const EncodingSpec &chosen,
                             const char *bytes, uint64_t size)
{
    // The name for the message comes from the code page first, then from the caller's encoding,
    // then from the chosen one. When none has a name the encoding itself is written out.
    const wchar_t *name = charsetNameFromCodePage(chosen.codePage);
    if (name == nullptr)
        name = given.charsetName.isNotEmpty() ? given.charsetName.getString() : nullptr;
    if (name == nullptr)
        name = chosen.charsetName.isNotEmpty() ? chosen.charsetName.getString() : nullptr;
    StrStore message(converted == -2 ? textRow(TextRow::fileLoadUnsupportedInvalidEncoding)
                                     : textRow(TextRow::fileLoadDocumentEncodingErrorUsing));
    if (name != nullptr) {
        message.appendChar(L'"');
        message.append(name);
        message.appendChar(L'"');
        StrStore correction;
        if (normalizeCharsetName(correction, name)) {
            message.append(L" (should this be \"");
            message.append(correction);
            message.append(L"\"?)");
        }
    } else {
        appendEncodingSpec(message, chosen);
    }
    // -2 stands for an encoding that is unsupported or invalid, where advice to check the
    // document's encoding would not help.
    if (converted != -2)
        message.append(textRow(TextRow::fileLoadCheckProperDocumentEncoding));
    if (chosen.codePage == 0) {
        // An undeclared document that is not UTF-8: say where the first bad byte is.
        DocumentByteCheck check(bytes, size, 65001);
        if (!check.checkAndExplain()) {
            message.append(L"; ");
            StrStore explanation;
            message.append(check.getErrors()->getText(explanation));
        }
    }
    setError(MessageId::decodeFailureError, message);
    return kLoadFailed;
}

// Moves the decoded text into lines and leaves text empty. It runs after a successful load, and
// decodedSize is kept from there because the text can no longer tell it.
void FileStore::splitTextIntoLines()
{
    lines.release();
    leadingLines = 0;
    lineEndStyle = 0;
    // A line left open by earlier use would otherwise be continued by the next one added.
    cursorState.lastLineOpen = false;
    // The decoded text becomes the lines in place: no second copy of the document is made.
    const uint64_t length = text.length();
    // Length and capacity have to be read before releaseBuffer, after which the store no longer
    // describes the buffer.
    const uint64_t capacity = text.capacity();
    wchar_t *buffer = text.releaseBuffer();
    text.clear(true);
    if (buffer == nullptr)
        return;
    if (length == 0) {
        // After the release the buffer belongs to this method, so an empty one is freed here;
        // otherwise adoptAndSplit takes it over.
        std::free(buffer);
        return;
    }
    lineEndStyle = lines.adoptAndSplit(buffer, length, capacity);
}
