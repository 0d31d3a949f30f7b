// The file, console and system built-ins. Writing lines to the console needs no permission;
// everything that touches files does (--danger), and a refused call only answers its code.
// Nothing here ever starts a program.
#include <filesystem>
#include <string>
#include <system_error>

#include "core/MessageIds.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/FileStore.h"

namespace {

constexpr uint32_t shellReferenceError = MessageId::shellReferenceErrorId;
constexpr uint32_t shellArrayError = MessageId::shellArrayErrorId;

// Goes through the narrow bytes of getStdStringA, which std::filesystem::path reads in the
// platform's native narrow encoding. The other built-ins here pass their wide path straight to
// their helper instead.
std::filesystem::path pathOf(const StrStore &text)
{
    std::string bytes;
    text.getStdStringA(bytes);
    return std::filesystem::path(bytes);
}

// writeFile(path, value [, flags]): a variable reference is written as it stands, without
// being created or copied.
int64_t process_writeFile(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for writeFile()";
    InterpreterW &in = call.interpreter;
    ZrProgramStore &view = call.view;
    StrStore path;
    if (!call.open(context) || !call.argText(path) || !call.comma(context))
        return 0;
    // The value lives either in this local or in a variable of the rule program. Comparing the
    // pointer with the address of the local tells the two cases apart in the steps below.
    VarStore temporary;
    VarStore *value = &temporary;
    if (view.acceptVariableMarker()) {
        StrStore name;
        value = in.resolveVariableReference(name, view, false);
    } else {
        in.evaluate(temporary, view, true);
    }
    if (call.failed())
        return 0;
    // The flags expression is evaluated after the variable was found, and evaluating it may change
    // the variable store. The pin holds the variable meanwhile, and the pointer is read again from
    // the pin before use. A temporary needs no pin, so the pin then gets null.
    VarStorePin pin(value != &temporary ? value : nullptr);
    int64_t flags = 0;
    if (view.acceptComma() && !call.argInt(flags))
        return 0;
    if (!call.close(context))
        return 0;
    if (value != &temporary)
        value = pin.get();
    // A variable that does not exist or has no value answers 2 and nothing is written. That
    // differs from the 0 for arguments that could not be read.
    if (value == nullptr || value->isUndefined())
        return 2;
    return in.writeFile(path, value, static_cast<int>(flags));
}

// (path[, flags]) with the result cleared first; false once the arguments fail.
bool readPathAndFlags(BuiltinCall &call, const wchar_t *context, StrStore &path)
{
    call.result.clear();
    int64_t flags = 0;
    if (!call.open(context) || !call.argText(path))
        return false;
    if (call.view.acceptComma() && !call.argInt(flags))
        return false;
    return call.close(context);
}

// The return value is 0 on each path, because the text travels in call.result. readPathAndFlags
// has cleared that result, so a failed or refused read leaves it cleared.
int64_t process_readFile(BuiltinCall &call)
{
    StrStore path;
    if (!readPathAndFlags(call, L" for readFile()", path))
        return 0;
    if (path.isEmpty() || !call.interpreter.hasFilePermission())
        return 0;
    FileStore file;
    // Only an answer of exactly 1 with no recorded error counts as loaded. A file that failed part
    // of the way is dropped whole, so rule code does not receive a fragment.
    if (file.loadFile(path.getString(), L"rb", 65001, 0) != 1 || file.hasError())
        return 0;
    StrStore text;
    file.getText(text, 0);
    call.result.setStrStoreMove(text);
    return 0;
}

// Answers 1 only when the file was deleted. Bad arguments, an empty path, a missing permission and
// a failed deletion all give 0. The arguments are read before the permission is tested, so syntax
// errors are reported even where deleting is refused.
int64_t process_deleteFile(BuiltinCall &call)
{
    StrStore path;
    if (!call.open(L" for deleteFile()") || !call.argText(path) || !call.close(L" for deleteFile()"))
        return 0;
    if (path.isEmpty() || !call.interpreter.hasFilePermission())
        return 0;
    return deleteFileWithRetry(path.getString()) ? 1 : 0;
}

// existsFile and existsFolder tell rule code about the file system, so they need the
// permission too; without it they answer 0.
int64_t existsQuery(BuiltinCall &call, bool folder)
{
    const wchar_t *context = folder ? L" for existsFolder()" : L" for existsFile()";
    call.result.clear();
    StrStore path;
    if (!call.open(context) || !call.argText(path) || !call.close(context))
        return 0;
    if (path.isEmpty() || !call.interpreter.hasFilePermission())
        return 0;
    // The overloads that take an error_code report failures through it instead of throwing, so an
    // unreadable path cannot end the rule run with an exception. Any error then turns the answer
    // into 0.
    std::error_code error;
    const bool found =
        folder ? std::filesystem::is_directory(pathOf(path), error) : std::filesystem::exists(pathOf(path), error);
    // is_directory accepts folders only, while exists accepts an entry of any kind, so existsFile
    // answers 1 for a folder too.
    return found && !error ? 1 : 0;
}

int64_t process_existsFile(BuiltinCall &call)
{
    return existsQuery(call, false);
}

int64_t process_existsFolder(BuiltinCall &call)
{
    return existsQuery(call, true);
}

int64_t process_getFileInfo(BuiltinCall &call)
{
    StrStore path;
    readPathAndFlags(call, L" for getFileInfo()", path);
    return 0;
}

// ShellExecute($program): answers what it would do; it starts nothing.
int64_t process_ShellExecute(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for ShellExecute()";
    if (!call.open(context))
        return -1;
    if (!call.view.acceptVariableMarker()) {
        call.view.reportErrorText(shellReferenceError,
                                  StrStore(textRow(TextRow::fileBuiltinVariableArrayReferenceRequiredShellexecute)));
        return -1;
    }
    StrStore name;
    // The last argument is false, as in writeFile, so asking about an unknown variable does not
    // create it. The null test below depends on that.
    VarStore *program = call.interpreter.resolveVariableReference(name, call.view, false);
    if (call.failed())
        return -1;
    if (program == nullptr || !program->isArray()) {
        call.view.reportErrorText(shellArrayError,
                                  StrStore(textRow(TextRow::fileBuiltinValidVariableArrayReferenceRequired)));
        return -1;
    }
    // The array is asked first: without a File element the answer is -3 whatever the permission
    // is. With one, the answer is 2 when file access is allowed and 3 when it is not.
    const int64_t answer = program->getElementTextByKey(L"File", 4) == nullptr ? -3
                           : call.interpreter.hasFilePermission()              ? 2
                                                                               : 3;
    // The answer is already settled here. A missing closing parenthesis is reported but does not
    // change it.
    call.close(context);
    return answer;
}

int64_t process_sleep(BuiltinCall &call)
{
    int64_t milliseconds = 0;
    if (!call.open(L" for sleep()") || !call.argInt(milliseconds))
        return 0;
    // With a step budget the argument is still read, but the run does not wait. Otherwise large
    // values are capped before the narrowing cast, so 3000000000 waits 2147483647 milliseconds
    // instead of wrapping to a negative number.
    if (!call.interpreter.hasStepBudget())
        sleepMs(milliseconds > INT32_MAX ? INT32_MAX : static_cast<int32_t>(milliseconds));
    call.close(L" for sleep()");
    return 0;
}

int64_t process_setPriority(BuiltinCall &call)
{
    int64_t priority = 0;
    if (!call.open(L" for setPriority()") || !call.argInt(priority))
        return 0;
    call.close(L" for setPriority()");
    return 0;
}

// The form in each row must agree with how its function delivers the answer: rows marked writes
// fill call.result, while integer and truth rows use the return value. Rows stand in ASCII order
// of their names, capitals first.
const BuiltinEntry kFileBuiltins[] = {
    {L"ShellExecute", tkShellExecute, BuiltinForm::integer, 0, 0, process_ShellExecute, MessageId::shellexecuteId},
    {L"deleteFile", tkDeleteFile, BuiltinForm::truth, 0, 0, process_deleteFile, MessageId::deletefileId},
    {L"existsFile", tkExistsFile, BuiltinForm::truth, 0, 0, process_existsFile, MessageId::existsfileId},
    {L"existsFolder", tkExistsFolder, BuiltinForm::truth, 0, 0, process_existsFolder, MessageId::existsfolderId},
    {L"getFileInfo", tkGetFileInfo, BuiltinForm::writes, 0, 0, process_getFileInfo, MessageId::getfileinfoId},
    {L"readFile", tkReadFile, BuiltinForm::writes, 0, 0, process_readFile, MessageId::readfileId},
    {L"setPriority", tkSetPriority, BuiltinForm::none, 0, 0, process_setPriority, MessageId::setpriorityId},
    {L"sleep", tkSleep, BuiltinForm::none, 0, 0, process_sleep, MessageId::sleepId},
    {L"writeFile", tkWriteFile, BuiltinForm::integer, 0, 0, process_writeFile, MessageId::writefileId},
};

}  // namespace

void registerFileBuiltins()
{
    registerBuiltinFamily({L"files", kFileBuiltins});
}
