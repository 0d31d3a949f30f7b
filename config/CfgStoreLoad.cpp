// Loading the binary configuration file, the user-functions files and the load events.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iterator>
#include <memory>
#include <vector>

#include "config/CfgStore.h"
#include "core/BinaryRecord.h"
#include "core/ConsoleMessageBox.h"
#include "core/MessageIds.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "text/LoadLimit.h"

namespace {

// The data types that files of versions 7 and 8 lack, in the order they are added.
constexpr int32_t upgradeCodes[] = {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                                    39, 40, 41, 42, 46, 53, 52, 48, 54, 55, 56, 57, 47, 43, 44, 58,
                                    49, 59, 45, 50, 51, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70};

// Records are read one by one, so a damaged count costs at most this much before the read fails.
constexpr int64_t maxReservedEntries = 65536;

// All bytes of a file of unknown size (a device, a pipe), false when there are more than limit
// or a read fails.
bool readAtMost(FILE *file, int64_t limit, std::vector<char> &bytes)
{
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
        if (static_cast<int64_t>(bytes.size() + n) > limit)
            return false;
        bytes.insert(bytes.end(), block, block + n);
    }
    return std::ferror(file) == 0;
}

// A regular file read through a stream that ends at the size it had when opened: it bounds
// the read as a whole-file buffer would, without holding a copy of the file (1.5 MB for the
// default configuration) beside the entries made from it.
struct BoundedRead {
    FILE *file;
    int64_t left;
};

ssize_t readBounded(void *cookie, char *out, size_t size)
{
    auto *bounded = static_cast<BoundedRead *>(cookie);
    const size_t n = std::fread(out, 1, std::min(size, static_cast<size_t>(bounded->left)), bounded->file);
    if (n == 0 && std::ferror(bounded->file) != 0)
        return -1;
    bounded->left -= static_cast<int64_t>(n);
    return static_cast<ssize_t>(n);
}

int closeBounded(void *cookie)
{
    auto *bounded = static_cast<BoundedRead *>(cookie);
    const int closed = std::fclose(bounded->file);
    delete bounded;
    return closed;
}

// The file's size when it is a regular file, else -1.
int64_t regularFileSize(FILE *file)
{
    struct stat info {};
    return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : -1;
}

// Loads a file of rules as UTF-8; true when it cannot be used. What is not a regular file is
// refused unopened, with the reason in refusal: the open of a FIFO would wait for a writer.
bool loadRulesFile(FileStore &text, const StrStore &path, StrStore &refusal)
{
    refusal.clear();
    if (FILE *file = openRegularFileW(path.getString())) {
        std::fclose(file);
    } else if (errno == EISDIR || errno == kErrorNotRegularFile) {
        const int error = errno;
        text.reset(0);
        refusal.setString(L"can't read \"").append(path).append(L"\": ").appendA(openErrorText(error).c_str());
        return true;
    }
    const LoadLimit limit(kSettingsFileMaxBytes);
    text.loadFile(path, 65001, 0);
    return text.hasError();
}

}  // namespace

int CfgStore::load(const wchar_t *path, const StrStore &userFunctionsPath1Arg, const StrStore &userFunctionsPath2Arg,
                   int64_t configHandle, int32_t *outFlags)
{
    if (outFlags != nullptr)
        *outFlags = 0;
    if (path == nullptr || *path == 0)
        return -1;
    // Only a regular file: a FIFO in the working folder must not hold the run.
    FILE *file = openRegularFileW(path);
    if (file == nullptr)
        return -1;
    // Read whole first: no damaged count can make the records read on past the end of the file.
    const int64_t size = regularFileSize(file);
    if (size > kSettingsFileMaxBytes) {
        std::fclose(file);
        return loadFromFile(nullptr, path, userFunctionsPath1Arg, userFunctionsPath2Arg, configHandle, outFlags) ? 0
                                                                                                                 : -2;
    }
    std::vector<char> bytes;
    FILE *source = nullptr;
    // The stream's own buffer would take the file in 8 KB reads: about 190 system calls.
    std::unique_ptr<char[]> buffer;
    if (size > 0) {
        auto *bounded = new BoundedRead{file, size};
        source = fopencookie(bounded, "rb", cookie_io_functions_t{readBounded, nullptr, nullptr, closeBounded});
        if (source == nullptr) {
            delete bounded;
            std::fclose(file);
        } else {
            constexpr size_t kReadBytes = 128 * 1024;
            buffer.reset(new char[kReadBytes]);
            std::setvbuf(source, buffer.get(), _IOFBF, kReadBytes);
        }
    } else {
        const bool whole = readAtMost(file, kSettingsFileMaxBytes, bytes);
        std::fclose(file);
        source = whole && !bytes.empty() ? fmemopen(bytes.data(), bytes.size(), "rb") : nullptr;
    }
    bool loaded = loadFromFile(source, path, userFunctionsPath1Arg, userFunctionsPath2Arg, configHandle, outFlags,
                               size > 0 ? size : static_cast<int64_t>(bytes.size()));
    if (source != nullptr)
        std::fclose(source);
    return loaded ? 0 : -2;
}

bool CfgStore::readGlobalPrograms(FILE *file)
{
    for (StrStore &program : globalPrograms)
        if (!program.load(file, true, true))
            return false;
    return true;
}

bool CfgStore::readEntries(FILE *file, const int32_t *counts, int64_t fileBytes)
{
    noteChange();
    TagRecordScratch scratch;
    scratch.lists = entryPool.listArena();
    scratch.listRoom = entryPool.listRoom();
    // The program sources kept undecoded are part of the file: room for all of it up front
    // copies none of them again as the buffer grows. The room left over is given back after, in
    // place: start-up runs on huge pages, where room never written is memory all the same.
    KeptProgramUnits &lazy = *entryPool.lazyText();
    const bool bounded = fileBytes > 0 && fileBytes <= kSettingsFileMaxBytes;
    if (bounded)
        lazy.reserve(lazy.size() + static_cast<size_t>(fileBytes));
    try {
        for (int t = 0; t < tableCount; t++) {
            int64_t count = counts[t];
            if (count <= 0)
                continue;
            tables[t].reserve(static_cast<uint64_t>(std::min(count, maxReservedEntries)));
            for (int64_t p = 0; p < count; p++) {
                TagStore *entry = entryPool.make(file, scratch, entryPool.lazyText());
                entry->setOwner(this);
                try {
                    tables[t].push(entry);
                } catch (...) {
                    entryPool.release(entry);
                    throw;
                }
            }
        }
        lazy.shrinkToFit();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A failed load leaves the built-in entries alone: nothing of the file, and no elements, so the
// engine refuses the configuration instead of checking against part of it.
bool CfgStore::failLoad()
{
    createDefaultConfiguration();
    return false;
}

bool CfgStore::loadFromFile(FILE *file, const wchar_t *path, const StrStore &path1, const StrStore &path2,
                            int64_t configHandle, int32_t *outFlags, int64_t fileBytes)
{
    if (outFlags != nullptr)
        *outFlags = 0;
    reset(0, true);
    int32_t version = 0;
    if (file == nullptr || !readRecordWord(file, version) ||
        (version != formatVersion7 && version != formatVersion8 && version != formatVersion10))
        return failLoad();
    formatVersion = version;

    unsigned char header[32];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return failLoad();
    hasFileWord = static_cast<int32_t>(littleEndianWord(header));
    unmodified = static_cast<int32_t>(littleEndianWord(header + 4));
    int32_t counts[tableCount];
    for (int t = 0; t < tableCount; t++)
        counts[t] = static_cast<int32_t>(littleEndianWord(header + 8 + 4 * t));

    // Every read is checked: a damaged or short file must not load as something else.
    bool ok = readGlobalPrograms(file) && enabled.load(file);
    if (ok)
        markUsedIds();
    for (int t = 0; ok && t < tableCount; t++)
        ok = idIndex[t].load(file);
    if (ok)
        ok = readEntries(file, counts, fileBytes);
    if (!ok)
        return failLoad();

    if (version == formatVersion7 || version == formatVersion8)
        addUpgradeDataTypes(version);
    unmodified = 1;
    fileName.setString(path != nullptr ? path : L"");
    hasFileWord = 1;
    excludedCategories.clear();

    loadUserFunctions(path1, path2, outFlags);
    runLoadEvents(configHandle);
    unmodified = 1;
    findCategoryIds();
    // The load events may have edited entries.
    noteChange();
    return true;
}

const int32_t *CfgStore::upgradeDataTypeCodes(size_t &count)
{
    count = std::size(upgradeCodes);
    return upgradeCodes;
}

void CfgStore::addUpgradeDataTypes(int32_t version)
{
    std::vector<int32_t> codes;
    if (version == formatVersion7)
        codes.push_back(22);
    codes.insert(codes.end(), std::begin(upgradeCodes), std::end(upgradeCodes));
    for (int32_t code : codes) {
        const DataTypeInfo *info = findDataType(code);
        addEntry(attributeValues, info->name, -1, code, info->value0, info->value1, 0);
    }
}

void CfgStore::loadUserFunctions(const StrStore &path1, const StrStore &path2, int32_t *outFlags)
{
    userFunctionsProblem = false;
    StrStore refusal;
    auto report = [&](const wchar_t *intro, const StrStore &path, const FileStore &text) {
        userFunctionsProblem = true;
        if (outFlags != nullptr)
            *outFlags |= 1;
        StrStore message(intro);
        message.appendChar(L'"').append(path).append(L"\":\n\n");
        if (refusal.isNotEmpty())
            message.append(refusal);
        else if (text.getErrorInfo() != nullptr)
            text.getErrorInfo()->appendTo(message);
        messageBox(message, L"Quillmark: Error", kBoxError, textRow(TextRow::configLoadUserFunctionsWillUsed));
    };
    if (path1.isNotEmpty()) {
        userFunctionsPath1 = path1;
        if (loadRulesFile(userFunctions, path1, refusal))
            report(textRow(TextRow::configLoadUserFunctionsFailed), path1, userFunctions);
    }
    if (path2.isNotEmpty()) {
        userFunctionsPath2 = path2;
        FileStore second;
        if (loadRulesFile(second, path2, refusal)) {
            report(textRow(TextRow::configLoadSecondUserFunctionsFailed), path2, second);
        } else {
            userFunctions.addLine(L"\n\n\n", 0);
            userFunctions.appendLines(second);
        }
    }
}

void CfgStore::runLoadEvents(int64_t configHandle)
{
    InterpreterW *interpreter = getInterpreter();
    interpreter->cfg = this;
    interpreter->setFunctionsProgram(getProgram(9));
    interpreter->setConfigHandle(configHandle);
    interpreter->getStatus().clear();
    interpreter->setEventMode(512);
    struct Event {
        const wchar_t *function;
        const wchar_t *failure;
    };
    const Event events[] = {{L"onConfigLoad", textRow(TextRow::configLoadOnConfigLoadFailed)},
                            {L"onConfigLoad2", textRow(TextRow::configLoadOnConfigLoad2Failed)}};
    for (const Event &event : events) {
        interpreter->getStatus().clear();
        VarStore result;
        interpreter->callUserFunction(result, event.function, -1, 3);
        ErrorStore &status = interpreter->getStatus();
        if (status.isSet() && status.getCode() != MessageId::undefinedFunctionError) {
            StrStore message(event.failure);
            message.append(L"\n\n");
            status.appendTo(message);
            messageBox(message, L"Quillmark: Error", kBoxError, L"Error!");
        }
    }
}
