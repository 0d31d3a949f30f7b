// How a message reaches the store: the argument record, the entry points that pack it, and the
// fillers that give a record its type, running number, location and text.
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineRun.h"
#include "engine/MessageNumbers.h"
#include "engine/ValEngine.h"

// Turns a call that reports an error or a message into one argument record and hands that record
// on to printError or printMessage. The entry points differ only in what they accept: a location
// by value or by pointer, a style object or none, texts as plain pointers or as whole strings.
// They funnel into a few packing functions that build the record on the stack, so it lives just
// for the duration of the call. The fillers at the end serve a later step, when a message object
// exists and needs its type, its running number, a location and the prepared text. They read the
// counts in the message store and the current place of the engine.
static void printErrorArgs2(ValEngine &engine, int32_t msgnum, StyleObject *style, const LocStore *location,
                            const wchar_t *text1 = L"", const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0,
                            const wchar_t *text3 = L"");
// The entry of the forms above that take whole strings: a text given as whole1 or whole2
// (text1 or text2 ignored then) keeps the characters after a NUL it holds.
static void printErrorWithStrings(ValEngine &engine, int32_t msgnum, StyleObject *style, const LocStore *location,
                                  const wchar_t *text1, const StrStore *whole1, const wchar_t *text2,
                                  const StrStore *whole2, int32_t int1, int32_t int2, const wchar_t *text3);

// The record owns its message object: whatever message points to when the record goes out of scope
// is deleted here. Code that wants to keep the object has to take it out of the record first.
ValEngine::printErrorArgsClass::~printErrorArgsClass()
{
    delete message;
}

// For a link check, a single message number gets through; for every other document kind the answer
// is true whatever the number.
bool isMessageAllowedInKind(const ValEngine &engine, const ValEngine::printErrorArgsClass &a)
{
    // A link check reports only the failure of its own program.
    return engine.run().documentKind != ValEngine::kindLinkCheck || a.msgnum == EngineError::linkCheckProgramFailed;
}

// ---- Entry points ----

namespace {

// The place, the three texts (a null one empty) and the two numbers of a message.
void setPlaceAndTexts(ValEngine::printErrorArgsClass &a, const LocStore *location, const wchar_t *text1,
                      const wchar_t *text2, const wchar_t *text3, int32_t int1, int32_t int2)
{
    // The location pointer is stored as given, null included; fill replaces a null one with the
    // engine's current place.
    a.location = location;
    // Replacing null by an empty string lets later code read the three texts without a null test.
    // The two length fields are left untouched here; setTexts sets them for whole strings.
    a.text1 = text1 ? text1 : L"";
    a.text2 = text2 ? text2 : L"";
    a.text3 = text3 ? text3 : L"";
    a.int1 = int1;
    a.int2 = int2;
}

}  // namespace

void printErrorArgs(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1,
                    const wchar_t *text2, int32_t int1, int32_t int2, const wchar_t *text3)
{
    printErrorArgs2(engine, msgnum, nullptr, location, text1, text2, int1, int2, text3);
}

static void printErrorArgs2(ValEngine &engine, int32_t msgnum, StyleObject *style, const LocStore *location,
                            const wchar_t *text1, const wchar_t *text2, int32_t int1, int32_t int2,
                            const wchar_t *text3)
{
    ValEngine::printErrorArgsClass a(msgnum);
    a.style = style;
    setPlaceAndTexts(a, location, text1, text2, text3, int1, int2);
    printError(engine, a);
}

// Same packing as printErrorArgs2, but the record goes to printMessage instead of printError, and
// no style is set.
void printMessageArgs(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1,
                      const wchar_t *text2, int32_t int1, int32_t int2, const wchar_t *text3)
{
    ValEngine::printErrorArgsClass a(msgnum);
    setPlaceAndTexts(a, location, text1, text2, text3, int1, int2);
    printMessage(engine, a);
}

void printError_Text(ValEngine &engine, int32_t msgnum, const wchar_t *text1, const wchar_t *text2, int32_t int1,
                     int32_t int2, LocStore location, const wchar_t *text3)
{
    // The address of the by-value parameter is passed on. It stays valid until this function
    // returns, and the record that holds it is gone by then.
    printErrorArgs(engine, msgnum, &location, text1, text2, int1, int2, text3);
}

namespace {

// The texts' lengths go with them: a value may hold NUL characters.
void setTexts(ValEngine::printErrorArgsClass &a, const StrStore *text1, const StrStore *text2)
{
    // A null argument leaves the matching text and length as they were, so a plain text set
    // earlier survives. With text1 null and text2 given, only the second pair changes.
    if (text1 != nullptr) {
        a.text1 = text1->getString();
        a.text1Length = text1->length();
    }
    if (text2 != nullptr) {
        a.text2 = text2->getString();
        a.text2Length = text2->length();
    }
}

}  // namespace

static void printErrorWithStrings(ValEngine &engine, int32_t msgnum, StyleObject *style, const LocStore *location,
                                  const wchar_t *text1, const StrStore *whole1, const wchar_t *text2,
                                  const StrStore *whole2, int32_t int1, int32_t int2, const wchar_t *text3)
{
    ValEngine::printErrorArgsClass a(msgnum);
    a.style = style;
    setPlaceAndTexts(a, location, text1, text2, text3, int1, int2);
    // Has to come after setPlaceAndTexts, which writes both texts and would replace a whole string
    // with the plain text or an empty one.
    setTexts(a, whole1, whole2);
    printError(engine, a);
}

void printError_Str(ValEngine &engine, int32_t msgnum, const StrStore &text1, const wchar_t *text2, int32_t int1,
                    int32_t int2, LocStore location, const wchar_t *text3)
{
    // The first text goes in as a whole string with its length, the second as a plain pointer,
    // which may be null and then becomes empty.
    printErrorWithStrings(engine, msgnum, nullptr, &location, nullptr, &text1, text2, nullptr, int1, int2, text3);
}

void printError_Loc(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1,
                    const StrStore &text2, int32_t int1, int32_t int2, const wchar_t *text3)
{
    // Here the second text is the whole string and the first the plain one. The location is a
    // pointer, so null is possible and is kept in the record.
    printErrorWithStrings(engine, msgnum, nullptr, location, text1, nullptr, nullptr, &text2, int1, int2, text3);
}

void printError_Loc2(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1,
                     const StrStore &text2, int32_t int1, int32_t int2, const wchar_t *text3)
{
    printErrorWithStrings(engine, msgnum, nullptr, location, text1, nullptr, nullptr, &text2, int1, int2, text3);
}

void printErrorWithTexts(ValEngine &engine, int32_t msgnum, const StrStore &text1, const StrStore &text2, int32_t int1,
                         int32_t int2, LocStore location, const wchar_t *text3)
{
    printErrorWithStrings(engine, msgnum, nullptr, &location, nullptr, &text1, nullptr, &text2, int1, int2, text3);
}

// The parameter order differs from the other entry points: location stands between int1 and int2.
// The call below puts the two numbers side by side again.
void printStyleError(ValEngine &engine, int32_t msgnum, StyleObject *style, const wchar_t *text1, const wchar_t *text2,
                     int32_t int1, LocStore location, int32_t int2, const wchar_t *text3)
{
    printErrorArgs2(engine, msgnum, style, &location, text1, text2, int1, int2, text3);
}

void printStyleError_Str(ValEngine &engine, int32_t msgnum, StyleObject *style, const StrStore &text1,
                         const StrStore &text2, int32_t int1, LocStore location, int32_t int2, const wchar_t *text3)
{
    printErrorWithStrings(engine, msgnum, style, &location, nullptr, &text1, nullptr, &text2, int1, int2, text3);
}

void printMessage_Loc(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1,
                      const wchar_t *text2, int32_t int1, int32_t int2, const wchar_t *text3)
{
    printMessageArgs(engine, msgnum, location, text1, text2, int1, int2, text3);
}

// ---- Fillers: the running number counts per type ----

namespace {

void fill(ValEngine &engine, const LocStore *location, MessageClass *message, int32_t type)
{
    // A record without a message object is accepted and nothing is done, so the fillers can be
    // called without a test.
    if (message == nullptr)
        return;
    MsgStore *store = messageStore(engine);
    uint32_t *count = store != nullptr ? store->counts.ofType(type) : nullptr;
    // Each type has its own sequence, and the number is one above the present count: with 4
    // warnings counted, the next warning gets 5. Without a store or a count for the type the
    // number is 1. The count is only read here, so filling two messages before it is raised gives
    // both the same number.
    const int32_t number = count != nullptr ? static_cast<int32_t>(*count) + 1 : 1;
    // The text is taken from the engine's messageTexts, so it has to be in place there before any
    // filler runs.
    message->set(location != nullptr ? location : &engine.places().current, number, -1, type,
                 engine.messageTexts().text, -1);
}

}  // namespace

void fillRecordAsError(ValEngine &engine, ValEngine::printErrorArgsClass &a)
{
    fill(engine, a.location, a.message, MessageClass::typeError);
}

void fillRecordAsWarning(ValEngine &engine, ValEngine::printErrorArgsClass &a)
{
    fill(engine, a.location, a.message, MessageClass::typeWarning);
}

void fillRecordAsMessage(ValEngine &engine, ValEngine::printErrorArgsClass &a)
{
    fill(engine, a.location, a.message, MessageClass::typeMessage);
}

// The three fillAs forms do the same work as the fillRecordAs forms for callers that hold a
// message and a location but no record.
void fillAsError(ValEngine &engine, const LocStore *location, MessageClass *message)
{
    fill(engine, location, message, MessageClass::typeError);
}

void fillAsWarning(ValEngine &engine, const LocStore *location, MessageClass *message)
{
    fill(engine, location, message, MessageClass::typeWarning);
}

void fillAsMessage(ValEngine &engine, const LocStore *location, MessageClass *message)
{
    fill(engine, location, message, MessageClass::typeMessage);
}
