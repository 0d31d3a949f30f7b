// The message helpers of the interpreter: each fills one request and hands it to the funnel
// (addMessageRecord), which the engine library installs; and the once-per-document counters.
#include <atomic>

#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"

namespace {

// Shared by all interpreters of the process and null until setMessageSink is called. It is atomic
// so that one thread can install a sink while others add messages.
std::atomic<InterpreterW::MessageSink> theMessageSink{nullptr};

}  // namespace

// A null name still makes a text category, only an empty one; it does not fall back to the number
// 0. The number and the held string are reset so that nothing of an earlier category stays behind.
void InterpreterMessageArgs::setCategory(const wchar_t *name)
{
    categoryIsText = true;
    categoryNumber = 0;
    categoryHeld = nullptr;
    categoryText.setString(name != nullptr ? name : L"");
}

// The category follows the value's own type: the string "7" stays text, the integer 7 becomes the
// number 7. A null value or one of any other type becomes the number 0.
void InterpreterMessageArgs::setCategory(const VarStore *value)
{
    if (value != nullptr && value->isString()) {
        categoryIsText = true;
        categoryNumber = 0;
        // The string is borrowed from the value, so the value must stay alive and unchanged until
        // the record has been used. categoryText is cleared only when no string was answered; a
        // reader must look at categoryHeld first.
        categoryHeld = value->getStringIfString();
        if (categoryHeld == nullptr)
            categoryText.clear();
    } else if (value != nullptr && value->isInt()) {
        setCategory(static_cast<int32_t>(value->getInt()));
    } else {
        setCategory(0);
    }
}

void InterpreterW::setMessageSink(MessageSink sink)
{
    theMessageSink.store(sink);
}

namespace {

// The record of one message; each form passes its category as it has it.
template <typename Category>
InterpreterW::AddMessageArgs messageArgs(uint32_t flags, int32_t messageId, int32_t kind, Category category,
                                         const StrStoreBase &text, const LocStore *location)
{
    // The record keeps the addresses of text and location, so both must outlive it. The helpers
    // below pass it on before they return, while their callers still hold both.
    InterpreterW::AddMessageArgs args;
    args.flags = flags;
    args.messageId = messageId;
    args.kind = kind;
    args.setCategory(category);
    args.text = &text;
    args.location = location;
    return args;
}

}  // namespace

int32_t InterpreterW::addMessageRecord(AddMessageArgs &args)
{
    // Loaded once, so that the pointer tested is the pointer called even when another thread
    // replaces the sink in between.
    MessageSink sink = theMessageSink.load();
    return sink != nullptr ? sink(*this, args) : 0;
}

int32_t addMessage(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind, int32_t category,
                   const StrStoreBase &text, const LocStore *location)
{
    InterpreterW::AddMessageArgs args = messageArgs(flags, messageId, kind, category, text, location);
    return interpreter.addMessageRecord(args);
}

int32_t addMessageWcs(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind, int32_t category,
                      const wchar_t *text, const LocStore *location)
{
    const StrStore copy(text != nullptr ? text : L"");
    return addMessage(interpreter, flags, messageId, kind, category, copy, location);
}

int32_t addMessageCatStr(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                         const StrStoreBase *category, const StrStoreBase &text, const LocStore *location)
{
    // A null category leaves the name empty and is sent on as empty text. The local must live
    // until the call returns, since only its characters are passed.
    StrStore name;
    if (category != nullptr)
        name.assign(*category);
    return addMessageCatWcs(interpreter, flags, messageId, kind, name.getString(), text, location);
}

int32_t addMessageCatWcs(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                         const wchar_t *category, const StrStoreBase &text, const LocStore *location)
{
    InterpreterW::AddMessageArgs args = messageArgs(flags, messageId, kind, category, text, location);
    return interpreter.addMessageRecord(args);
}

int32_t addMessageCatVar(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                         const VarStore *category, const StrStoreBase &text, const LocStore *location)
{
    InterpreterW::AddMessageArgs args = messageArgs(flags, messageId, kind, category, text, location);
    return interpreter.addMessageRecord(args);
}

int32_t addErrorVar(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                    const VarStore &text, const LocStore *location)
{
    // convertToString changes the value in place, so the conversion is done on a copy and the
    // caller's value keeps its type.
    VarStore copy(text);
    copy.convertToString();
    return addMessage(interpreter, flags, messageId, InterpreterW::msgError, category, copy.getString(), location);
}

int64_t addToIntVariable(InterpreterW &interpreter, const wchar_t *name, int64_t n)
{
    return interpreter.getVariables().addToInt(name != nullptr ? name : L"", n);
}

int64_t addToIntVariableByStr(InterpreterW &interpreter, const StrStoreBase &name, int64_t n)
{
    return interpreter.getVariables().addToInt(name, n);
}
