/*
 * Lets rule code report errors, warnings, messages and comments, and count by named variables. The
 * inline message forms only fix the kind or adapt the text, then go through addMessage,
 * addMessageWcs or addMessageCatVar, which build the record and pass it to the installed sink. The
 * answer is whatever that sink returns, or 0 while none is installed. The record points to the
 * text and location instead of copying them, so both must last until the call returns. The
 * counters take another path, straight to the interpreter's variables, and report nothing
 * themselves.
 */
#pragma once
// The message helpers of rule programs, check programs and native checkers, each a form of
// one request to the interpreter's funnel (InterpreterW::addMessageRecord), and the
// once-per-document counters (InterpreterMessages.cpp).
#include "rules/interp/InterpreterW.h"

// The helpers: (flags, message id, [kind,] category, text, location or none).
int32_t addMessage(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind, int32_t category,
                   const StrStoreBase &text, const LocStore *location);
// The characters are copied into a string store first, because the record needs the address of
// one. A null text is sent as an empty one.
int32_t addMessageWcs(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind, int32_t category,
                      const wchar_t *text, const LocStore *location);
// The category is text here; null counts as an empty name, not as the number 0.
int32_t addMessageCatStr(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                         const StrStoreBase *category, const StrStoreBase &text, const LocStore *location);
// A null category is sent as empty text. The location may be left out, and the record then carries
// a null one.
int32_t addMessageCatWcs(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                         const wchar_t *category, const StrStoreBase &text, const LocStore *location = nullptr);
// Whether the category goes out as text or as a number is decided at run time from the type the
// value holds.
int32_t addMessageCatVar(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                         const VarStore *category, const StrStoreBase &text, const LocStore *location);
// Takes a value of any type as the text and converts a copy of it, so an integer 12 is reported as
// "12" and stays an integer for the caller.
int32_t addErrorVar(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                    const VarStore &text, const LocStore *location);
// Forwards to addMessage with nothing changed, so both names give the same record.
inline int32_t addMessage2(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind, int32_t category,
                           const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, kind, category, text, location);
}
// Builds the same record as addError; a change to one must be made to the other if they are to
// stay alike.
inline int32_t addErrorEx(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                          const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgError, category, text, location);
}
inline int32_t addError(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                        const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgError, category, text, location);
}
// Goes through addMessageWcs and so accepts a null text, which the forms taking a StrStoreBase
// reference cannot.
inline int32_t addErrorW(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                         const wchar_t *text, const LocStore *location)
{
    return addMessageWcs(interpreter, flags, messageId, InterpreterW::msgError, category, text, location);
}
// The error form for a category known only as a value, such as a rule's argument; a null category
// ends as the number 0.
inline int32_t addErrorCatVar(InterpreterW &interpreter, uint32_t flags, int32_t messageId, const VarStore *category,
                              const StrStoreBase &text, const LocStore *location)
{
    return addMessageCatVar(interpreter, flags, messageId, InterpreterW::msgError, category, text, location);
}
// The same record as addWarning gives.
inline int32_t addWarningEx(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                            const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgWarning, category, text, location);
}
inline int32_t addWarning(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                          const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgWarning, category, text, location);
}
// The flags are passed on as given and no bit is added here; what this form fixes is the warning
// kind.
inline int32_t addMessageFlags8(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                                const wchar_t *text, const LocStore *location)
{
    return addMessageWcs(interpreter, flags, messageId, InterpreterW::msgWarning, category, text, location);
}
// Like addInfo, it sends the kind msgMessage.
inline int32_t addInfoEx(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                         const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgMessage, category, text, location);
}
inline int32_t addInfo(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                       const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgMessage, category, text, location);
}
// The kind msgComment is all that sets this form and addCommentEx apart from the info forms.
inline int32_t addComment(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                          const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgComment, category, text, location);
}
inline int32_t addCommentEx(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                            const StrStoreBase &text, const LocStore *location)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgComment, category, text, location);
}
// The temporary string lives until the whole call has returned, so the address put in the record
// stays valid while the sink runs. Unlike addMessageFlags8, the location may be left out.
inline int32_t addWarningWcs(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t category,
                             const wchar_t *text, const LocStore *location = nullptr)
{
    return addMessage(interpreter, flags, messageId, InterpreterW::msgWarning, category,
                      StrStore(text != nullptr ? text : L""), location);
}

// Adds 1 (or n) to the integer variable of the name, made 0 first when undefined, a string
// or an array, and answers the new value; any other value throws "2012051701".
int64_t addToIntVariable(InterpreterW &interpreter, const wchar_t *name, int64_t n);
// For a name already held in a string store; it is handed to the variables directly, without the
// null test of the pointer form.
int64_t addToIntVariableByStr(InterpreterW &interpreter, const StrStoreBase &name, int64_t n);
// Answers the count with this call included: the first call for an undefined variable gives 1, the
// second 2, so a caller can compare the answer with its limit.
inline int64_t incrementMsgCount(InterpreterW &interpreter, const wchar_t *name)
{
    return addToIntVariable(interpreter, name, 1);
}
inline int64_t incrementMsgCountByStr(InterpreterW &interpreter, const StrStoreBase &name)
{
    return addToIntVariableByStr(interpreter, name, 1);
}
// The same for a name written in the code, its look-up slot worked out when it is built.
inline int64_t incrementMsgCount(InterpreterW &interpreter, const SymbolName &name)
{
    return interpreter.getVariables().addToInt(name, 1);
}
// With an undefined variable and n of 3 the answer is 3; a negative n counts down.
inline int64_t addToIntVariable(InterpreterW &interpreter, const SymbolName &name, int64_t n)
{
    return interpreter.getVariables().addToInt(name, n);
}
