// Writing values to the console or to files, and loading a user-functions program from files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/ErrorStore.h"
#include "core/MessageIds.h"
#include "core/StringArrayStore.h"
#include "core/SystemUtil.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/FileStore.h"

namespace {

// The error_code overload keeps a failed lookup from throwing; it simply answers false, which
// writeFile takes as a file not there yet.
bool pathExists(const StrStore &path)
{
    std::string bytes;
    path.getStdStringA(bytes);
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(bytes), error);
}

// Items: an array's elements in index order, any other value itself; each in its text form.
template <typename Write>
void forEachItem(const VarStore &value, Write write)
{
    // Converts a copy, so writing never turns the caller's own value or array element into a
    // string. A missing element is written as the text of a fresh VarStore.
    auto writeItem = [&](const VarStore *item) {
        VarStore copy;
        if (item != nullptr)
            copy = *item;
        copy.convertToString();
        write(copy.getString());
    };
    if (value.isArray())
        for (uint64_t i = 0; i < value.arraySize(); i++)
            writeItem(value.getArrayElement(i));
    else
        writeItem(&value);
}

}  // namespace

// Answers 0 when written, -2 for a null or undefined value, 3 without the file permission, and -1
// for an empty path or a file that does not open.
int InterpreterW::writeFile(const StrStore &path, const VarStore *value, int flags)
{
    if (value == nullptr || value->isUndefined())
        return -2;
    // Console output is settled before the permission and path checks, so it needs neither. With
    // both bits set (0x18), 0x08 wins and the text goes to stdout.
    if ((flags & 0x18) != 0) {
        const int64_t handle = (flags & 0x08) != 0 ? kStdoutHandle : kStderrHandle;
        forEachItem(*value,
                    [&](const StrStore &text) { printToConsole(text.getString(), handle, (flags & 0x20) ? 1 : 0); });
        return 0;
    }
    if (!hasFilePermission())
        return 3;
    if (path.isEmpty())
        return -1;
    const bool append = (flags & 0x01) != 0;
    // Must be worked out before the open, since "ab" creates a missing file. Flags 0x05 write the
    // mark to a new file but not to one that exists, even an empty one.
    const bool byteOrderMark = (flags & 0x04) != 0 && (!append || !pathExists(path));
    std::FILE *file = openFileW(path.getString(), append ? L"ab" : L"wb");
    if (file == nullptr)
        return -1;
    if (byteOrderMark)
        std::fwrite("\xEF\xBB\xBF", 1, 3, file);
    forEachItem(*value, [&](const StrStore &text) {
        std::string bytes;
        text.getStdStringA(bytes);
        // Bit 0x02 drops the line end after each item: the array "a", "b" gives "a\nb\n" with
        // flags 0 and "ab" with flags 2.
        if ((flags & 0x02) == 0)
            bytes += '\n';
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    });
    std::fclose(file);
    return 0;
}

// Joins the named files, then the extra lines, into one program. The old functions go first, so
// after a failure none are loaded and callUserFunctionNamed answers 2.
bool InterpreterW::loadUserFunctions(const wchar_t *files, const FileStore *extra, uint32_t flags)
{
    functions.reset();
    ownedFunctions.reset();
    FileStore collected;
    StringArrayStore names;
    // Without bit 1 the whole text is one file name, semicolons included.
    if ((flags & 1) != 0)
        names.split(files, L';', 1);
    else
        names.addString(files != nullptr ? files : L"");
    for (uint64_t i = 0; i < names.getCount(); i++) {
        const wchar_t *name = names.getString(i);
        FileStore file;
        if (file.loadFile(name, L"rb", 65001, 0) != 1 || file.hasError()) {
            // The file's own error, as the configuration loader reports it.
            if (file.getErrorInfo() != nullptr && file.getErrorInfo()->isSet())
                status = *file.getErrorInfo();
            else
                status.setError(MessageId::templateFileError, StrStore(name));
            return false;
        }
        collected.appendLines(file);
    }
    if (extra != nullptr)
        collected.appendLines(*extra);
    auto program = std::make_unique<ZrProgramStore>(&status, 0);
    program->loadFromFileStore(collected, ZrProgramStore::buildFunctionTable);
    // The load reports through status, which is not cleared here, so an error set before the call
    // also ends in false.
    if (status.isSet())
        return false;
    ownedFunctions = std::move(program);
    // Built only after a clean load. This view, not ownedFunctions, is what the calls run on and
    // whose cursor they move.
    functions = std::make_unique<ZrProgramStore>(&status, 0);
    functions->attach(*ownedFunctions);
    return true;
}
