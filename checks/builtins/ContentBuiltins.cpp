// The content-model, placement and attribute-requirement built-ins: each reads its argument
// form from the program and hands the work to the engine's checks (engine/ContentModels.h).
#include <vector>

#include "checks/builtins/ValidatorHandlers.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "engine/ContentModels.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Only checkRange applies this limit, and the container counts towards it. The 99th item is still
// read; a comma after it raises the error.
constexpr uint32_t kMaxRangeNames = 99;
constexpr uint32_t kTooManyParameters = 101061201;

// Reads ", name" items up to the closing parenthesis; false when an argument failed.
bool readNames(BuiltinCall &call, std::vector<StrStore> &names, const wchar_t *context)
{
    // No comma means an empty list, which is still a success if the call closes. For ", a, b)" the
    // loop adds two names, then finds no comma and leaves the parenthesis to close().
    while (call.view.acceptComma()) {
        StrStore name;
        // Names read before the failure stay in the vector, so a caller must drop the list on
        // false.
        if (!call.argCandidate(name))
            return false;
        names.push_back(std::move(name));
    }
    return call.close(context);
}

// A missing argument counts as success and leaves out as it was, so callers set their default
// first. False means that a comma was there but its integer could not be read.
bool readOptionalInt(BuiltinCall &call, int64_t &out)
{
    return !call.view.acceptComma() || call.argInt(out);
}

}  // namespace

// checkTagContents(mode [, flags [, id [, text] [, category] {, name}]]): the argument form
// follows the mode.
int64_t process_checkTagContents(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkTagContents()";
    content::TagContentsArgs args;
    int64_t mode = 0, flags = 0, id = 0;
    if (!call.openArgs(context) || !call.argInt(mode))
        return 0;
    args.mode = static_cast<int32_t>(mode);
    // These modes take flags at most; an id or name after them is left for close() to meet.
    if (mode >= 2 && mode <= 99) {
        if (!readOptionalInt(call, flags))
            return 0;
        // A call that does not close gives -1, while an argument that cannot be read gives 0.
        if (!call.close(context))
            return -1;
    } else if (mode >= 100 && mode <= 199) {
        if (!readOptionalInt(call, flags) || !readOptionalInt(call, id))
            return 0;
        // The text needs mode 100 and bit 0x20, and may be left out even then. hasExplanation
        // tells the check whether one was given.
        if (mode == 100 && (flags & 0x20) != 0 && call.view.acceptComma()) {
            VarStore value;
            if (!call.argValue(value))
                return 0;
            value.convertToString();
            args.explanation.setString(value.getText());
            args.hasExplanation = true;
        }
        if (!call.close(context))
            return -1;
    } else {
        // Mode 1 lands here, and so does each mode outside 1 to 199. Those others are read as
        // flags, id and names, then answer 0 without running a check.
        VarStore category;
        if (!readOptionalInt(call, flags) || !readOptionalInt(call, id))
            return 0;
        // Once its bit is set the prefix is mandatory, and so is the category below. The id must
        // then be written out too, since the optional read would take the prefix's place: flags
        // 0x210 needs mode, flags, id, prefix, category, names.
        if (mode == 1 && (flags & 0x10) != 0 && (!call.comma(context) || !call.argText(args.prefixText)))
            return 0;
        if (mode == 1 && (flags & 0x200) != 0) {
            if (!call.comma(context) || !call.argValue(category))
                return 0;
            // args keeps only a pointer to this local, so the check has to run before the branch
            // ends. That is why mode 1 returns from here and does not go on to the shared call at
            // the end.
            args.category = &category;
        }
        if (!readNames(call, args.names, context))
            return 0;
        args.flags = static_cast<uint32_t>(flags);
        args.messageId = static_cast<int32_t>(id);
        return mode == 1 ? content::checkTagContents(call.interpreter, args) : 0;
    }
    args.flags = static_cast<uint32_t>(flags);
    args.messageId = static_cast<int32_t>(id);
    return content::checkTagContents(call.interpreter, args);
}

int64_t process_checkTag(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkTag()";
    int64_t mode = 0, flags = 0;
    // With flags left out the check gets 0. Any failure, in an argument or at the close, gives -1.
    if (!call.openArgs(context) || !call.argInt(mode) || !readOptionalInt(call, flags) || !call.close(context))
        return -1;
    return content::checkTag(call.interpreter, mode, static_cast<uint32_t>(flags));
}

// checkRange(flags, unused, container {, name}).
int64_t process_checkRange(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkRange()";
    int64_t flags = 0, unused = 0;
    std::vector<StrStore> names;
    // The second value is never used, but it has to be read to reach the container.
    if (!call.open(context) || !call.argInt(flags) || !call.comma(context) || !call.argInt(unused))
        return 0;
    // The container is read as the first item, so names[0] is the container and the names proper
    // start at index 1.
    while (call.view.acceptComma()) {
        // Tested before the read, so the item over the limit is never read.
        if (names.size() >= kMaxRangeNames) {
            call.interpreter.getStatus().setError(kTooManyParameters,
                                                  textRow(TextRow::contentBuiltinMaximumNumberParametersExceeded));
            return 0;
        }
        StrStore name;
        if (!call.argCandidate(name))
            return 0;
        names.push_back(std::move(name));
    }
    // An empty list means that even the container was missing.
    if (!call.close(context) || names.empty())
        return 0;
    return content::checkRange(call.interpreter, static_cast<uint32_t>(flags), names);
}

// checkRangeEx(flags {, name}).
int64_t process_checkRangeEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkRangeEx()";
    int64_t flags = 0;
    if (!call.open(context) || !call.argInt(flags))
        return 0;
    // Flags are read first because they decide whether the names matter. Without bit 0x2, or
    // outside the programText event mode, the remaining arguments are skipped and the answer is 0.
    if ((flags & 0x2) == 0 || !call.interpreter.isEventMode(InterpreterW::programText)) {
        call.skipRest();
        return 0;
    }
    std::vector<StrStore> names;
    if (!readNames(call, names, context))
        return 0;
    return content::checkTextInSections(call.interpreter, static_cast<uint32_t>(flags), names, false);
}

int64_t process_checkTagLocation(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkTagLocation()";
    int64_t mode = 0, flags = 0;
    // With a literal integer the mode is taken directly, no parentheses are read and flags stay 0.
    if (call.hasLiteralInt()) {
        mode = call.literalInt();
    } else if (!call.openArgs(context) || !call.argInt(mode) || !readOptionalInt(call, flags) || !call.close(context)) {
        return -1;
    }
    return content::checkTagLocation(call.interpreter, mode, static_cast<uint32_t>(flags));
}

// checkTagUsed(flags [, K] [, prefix], unused {, skip} [, section] {, name}).
int64_t process_checkTagUsed(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkTagUsed()";
    content::TagUsedArgs args;
    int64_t flags = 0, skipCount = 0, unused = 0;
    if (!call.open(context) || !call.argInt(flags))
        return 0;
    args.flags = static_cast<uint32_t>(flags);
    // Bit 0x8 fixes the skip count at one and wins over 0x10, so flags 0x18 read no K. With 0x10
    // alone K comes from the call; with neither bit nothing is skipped.
    if ((flags & 0x8) != 0) {
        skipCount = 1;
    } else if ((flags & 0x10) != 0 && (!call.comma(context) || !call.argInt(skipCount))) {
        return 0;
    }
    if ((flags & 0x40) != 0 && (!call.comma(context) || !call.argText(args.prefixText)))
        return 0;
    if (!call.comma(context) || !call.argInt(unused))
        return 0;
    // Exactly K names are mandatory here, and a zero or negative K reads none. With flags 0x10 and
    // K = 2, the two names after the unused value are skips, the third is the section and the rest
    // are names.
    for (int64_t i = 0; i < skipCount; i++) {
        StrStore name;
        if (!call.comma(context) || !call.argCandidate(name))
            return 0;
        args.skip.push_back(std::move(name));
    }
    // This bit works the other way round: the section is required unless 0x2 is set.
    if ((flags & 0x2) == 0 && (!call.comma(context) || !call.argCandidate(args.section)))
        return 0;
    if (!readNames(call, args.names, context))
        return 0;
    return content::checkTagUsed(call.interpreter, args);
}

// requireAllAttributes(flags [, prefix] [, attribute] [, id] [, category] {, name}).
int64_t process_requireAllAttributes(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for requireAllAttributes()";
    // The check receives -1 as the id when bit 0x8 is clear.
    int64_t flags = 0, id = -1;
    StrStore prefix, attribute;
    VarStore category;
    if (!call.openArgs(context) || !call.argInt(flags))
        return 0;
    // Each set bit makes its argument mandatory, and the order is fixed. Flags 0x14, for example,
    // read the attribute, then the category, then the names.
    if ((flags & 0x2) != 0 && (!call.comma(context) || !call.argText(prefix)))
        return 0;
    if ((flags & 0x4) != 0 && (!call.comma(context) || !call.argText(attribute)))
        return 0;
    if ((flags & 0x8) != 0 && (!call.comma(context) || !call.argInt(id)))
        return 0;
    if ((flags & 0x10) != 0 && (!call.comma(context) || !call.argValue(category)))
        return 0;
    std::vector<StrStore> names;
    if (!readNames(call, names, context))
        return 0;
    // A null category tells the check that none was given, as opposed to an empty one.
    return content::requireAllAttributes(call.interpreter, static_cast<uint32_t>(flags), prefix, attribute,
                                         static_cast<int32_t>(id), (flags & 0x10) != 0 ? &category : nullptr, names);
}

namespace {

// (flags [, category], mode {, name}) of requireOneAttribute and its exclusive twin.
bool readFlagsCategoryMode(BuiltinCall &call, const wchar_t *context, bool openRemoved, int64_t &flags,
                           VarStore &category, int64_t &mode, std::vector<StrStore> &names)
{
    // openRemoved chooses the opening call, the only difference in how the two built-ins are read.
    if (!(openRemoved ? call.openArgs(context) : call.open(context)) || !call.argInt(flags))
        return false;
    // The category stands before the mode, so a wrong 0x10 bit shifts every later argument by one
    // place.
    if ((flags & 0x10) != 0 && (!call.comma(context) || !call.argValue(category)))
        return false;
    if (!call.comma(context) || !call.argInt(mode))
        return false;
    return readNames(call, names, context);
}

}  // namespace

int64_t process_requireOneAttribute(BuiltinCall &call)
{
    int64_t flags = 0, mode = 0;
    VarStore category;
    std::vector<StrStore> names;
    // An argument failure gives -1 here, but -2 in the exclusive twin.
    if (!readFlagsCategoryMode(call, L" for requireOneAttribute()", true, flags, category, mode, names))
        return -1;
    return content::requireOneAttribute(call.interpreter, static_cast<uint32_t>(flags), mode,
                                        (flags & 0x10) != 0 ? &category : nullptr, names);
}

int64_t process_requireMutuallyExclusiveAttributes(BuiltinCall &call)
{
    int64_t flags = 0, mode = 0;
    VarStore category;
    std::vector<StrStore> names;
    if (!readFlagsCategoryMode(call, L" for requireMutuallyExclusiveAttributes()", false, flags, category, mode, names))
        return -2;
    return content::requireMutuallyExclusiveAttributes(call.interpreter, static_cast<uint32_t>(flags), mode,
                                                       (flags & 0x10) != 0 ? &category : nullptr, names);
}

// checkTagAttributes(mode, flags {, text}).
int64_t process_checkTagAttributes(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkTagAttributes()";
    int64_t mode = 0, flags = 0;
    std::vector<StrStore> texts;
    if (!call.open(context) || !call.argInt(mode) || !call.comma(context) || !call.argInt(flags))
        return 0;
    // The texts are read by the same rule as names, through argCandidate, and the list may be
    // empty.
    if (!readNames(call, texts, context))
        return 0;
    return content::checkTagAttributes(call.interpreter, mode, static_cast<uint32_t>(flags), texts);
}
