// How a message reaches the store: the argument record, the entry points that pack it, and the
// fillers that give a record its type, running number, location and text.
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "engine/EngineMessageRecords.h"
#include "engine/MessageNumbers.h"
#include "engine/ValEngine.h"

ValEngine::printErrorArgsClass::~printErrorArgsClass()
{
    delete message;
}

bool ValEngine::isMessageAllowedInKind(const printErrorArgsClass &a) const
{
    // A link check reports only the failure of its own program.
    return run().documentKind != kindLinkCheck || a.msgnum == EngineError::linkCheckProgramFailed;
}

// ---- Entry points ----

namespace {

// The place, the three texts (a null one empty) and the two numbers of a message.
void setPlaceAndTexts(ValEngine::printErrorArgsClass &a, const LocStore *location, const wchar_t *text1,
                      const wchar_t *text2, const wchar_t *text3, int32_t int1, int32_t int2)
{
    a.location = location;
    a.text1 = text1 ? text1 : L"";
    a.text2 = text2 ? text2 : L"";
    a.text3 = text3 ? text3 : L"";
    a.int1 = int1;
    a.int2 = int2;
}

}  // namespace

void ValEngine::printErrorArgs(int32_t msgnum, const LocStore *location, const wchar_t *text1, const wchar_t *text2,
                               int32_t int1, int32_t int2, const wchar_t *text3)
{
    printErrorArgs2(msgnum, nullptr, location, text1, text2, int1, int2, text3);
}

void ValEngine::printErrorArgs2(int32_t msgnum, StyleObject *style, const LocStore *location, const wchar_t *text1,
                                const wchar_t *text2, int32_t int1, int32_t int2, const wchar_t *text3)
{
    printErrorArgsClass a(msgnum);
    a.style = style;
    setPlaceAndTexts(a, location, text1, text2, text3, int1, int2);
    printError(a);
}

void ValEngine::printMessageArgs(int32_t msgnum, const LocStore *location, const wchar_t *text1, const wchar_t *text2,
                                 int32_t int1, int32_t int2, const wchar_t *text3)
{
    printErrorArgsClass a(msgnum);
    setPlaceAndTexts(a, location, text1, text2, text3, int1, int2);
    printMessage(a);
}

void ValEngine::printError_Text(int32_t msgnum, const wchar_t *text1, const wchar_t *text2, int32_t int1, int32_t int2,
                                LocStore location, const wchar_t *text3)
{
    printErrorArgs(msgnum, &location, text1, text2, int1, int2, text3);
}

namespace {

// The texts' lengths go with them: a value may hold NUL characters.
void setTexts(ValEngine::printErrorArgsClass &a, const StrStore *text1, const StrStore *text2)
{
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

void ValEngine::printErrorWithStrings(int32_t msgnum, StyleObject *style, const LocStore *location,
                                      const wchar_t *text1, const StrStore *whole1, const wchar_t *text2,
                                      const StrStore *whole2, int32_t int1, int32_t int2, const wchar_t *text3)
{
    printErrorArgsClass a(msgnum);
    a.style = style;
    setPlaceAndTexts(a, location, text1, text2, text3, int1, int2);
    setTexts(a, whole1, whole2);
    printError(a);
}

void ValEngine::printError_Str(int32_t msgnum, const StrStore &text1, const wchar_t *text2, int32_t int1, int32_t int2,
                               LocStore location, const wchar_t *text3)
{
    printErrorWithStrings(msgnum, nullptr, &location, nullptr, &text1, text2, nullptr, int1, int2, text3);
}

void ValEngine::printError_Loc(int32_t msgnum, const LocStore *location, const wchar_t *text1, const StrStore &text2,
                               int32_t int1, int32_t int2, const wchar_t *text3)
{
    printErrorWithStrings(msgnum, nullptr, location, text1, nullptr, nullptr, &text2, int1, int2, text3);
}

void ValEngine::printError_Loc2(int32_t msgnum, const LocStore *location, const wchar_t *text1, const StrStore &text2,
                                int32_t int1, int32_t int2, const wchar_t *text3)
{
    printErrorWithStrings(msgnum, nullptr, location, text1, nullptr, nullptr, &text2, int1, int2, text3);
}

void ValEngine::printErrorWithTexts(int32_t msgnum, const StrStore &text1, const StrStore &text2, int32_t int1,
                                    int32_t int2, LocStore location, const wchar_t *text3)
{
    printErrorWithStrings(msgnum, nullptr, &location, nullptr, &text1, nullptr, &text2, int1, int2, text3);
}

void ValEngine::printStyleError(int32_t msgnum, StyleObject *style, const wchar_t *text1, const wchar_t *text2,
                                int32_t int1, LocStore location, int32_t int2, const wchar_t *text3)
{
    printErrorArgs2(msgnum, style, &location, text1, text2, int1, int2, text3);
}

void ValEngine::printStyleError_Str(int32_t msgnum, StyleObject *style, const StrStore &text1, const StrStore &text2,
                                    int32_t int1, LocStore location, int32_t int2, const wchar_t *text3)
{
    printErrorWithStrings(msgnum, style, &location, nullptr, &text1, nullptr, &text2, int1, int2, text3);
}

void ValEngine::printMessage_Loc(int32_t msgnum, const LocStore *location, const wchar_t *text1, const wchar_t *text2,
                                 int32_t int1, int32_t int2, const wchar_t *text3)
{
    printMessageArgs(msgnum, location, text1, text2, int1, int2, text3);
}

// ---- Fillers: the running number counts per type ----

namespace {

void fill(ValEngine &engine, const LocStore *location, MessageClass *message, int32_t type)
{
    if (message == nullptr)
        return;
    MsgStore *store = engine.messageStore();
    uint32_t *count = store != nullptr ? store->counts.ofType(type) : nullptr;
    const int32_t number = count != nullptr ? static_cast<int32_t>(*count) + 1 : 1;
    message->set(location != nullptr ? location : &engine.places().current, number, -1, type,
                 engine.messageTexts().text, -1);
}

}  // namespace

void ValEngine::fillRecordAsError(printErrorArgsClass &a)
{
    fill(*this, a.location, a.message, MessageClass::typeError);
}

void ValEngine::fillRecordAsWarning(printErrorArgsClass &a)
{
    fill(*this, a.location, a.message, MessageClass::typeWarning);
}

void ValEngine::fillRecordAsMessage(printErrorArgsClass &a)
{
    fill(*this, a.location, a.message, MessageClass::typeMessage);
}

void ValEngine::fillAsError(const LocStore *location, MessageClass *message)
{
    fill(*this, location, message, MessageClass::typeError);
}

void ValEngine::fillAsWarning(const LocStore *location, MessageClass *message)
{
    fill(*this, location, message, MessageClass::typeWarning);
}

void ValEngine::fillAsMessage(const LocStore *location, MessageClass *message)
{
    fill(*this, location, message, MessageClass::typeMessage);
}
