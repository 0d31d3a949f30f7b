#pragma once
// The engine's messages: the entry points that pack a message's arguments, the text builders of
// the tables, routing, counters and the invalid CSS value (engine/ValEngineMessage*.cpp,
// ValEngineErrorTable.cpp, ValEngineAttributeMessages.cpp, ValEngineStyleErrors.cpp,
// ValEngineInfoMessages.cpp, ValEngineInvalidValue.cpp, ValEngineRuleMessages.cpp).
#include "engine/ValEngine.h"

// The message entry of the interpreter (InterpreterW::addMessageRecord) for a run's engine.
int32_t addInterpreterMessage(InterpreterW &interpreter, InterpreterMessageArgs &args);
// A message event of the store runs (onMessageAdding, onMessageID_..., onMessageAdded).
bool areMessageEventsRunning(const ValEngine &engine);
// The same with a category given as its text (a category without a number).
int32_t addMessageCategoryText(ValEngine &engine, uint32_t flags, int32_t messageId, int32_t kind,
                               const wchar_t *category, const StrStore &text, const LocStore *location);
void printErrorArgs(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                    const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
void printMessageArgs(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                      const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
void printError_Text(ValEngine &engine, int32_t msgnum, const wchar_t *text1, const wchar_t *text2, int32_t int1,
                     int32_t int2, LocStore location, const wchar_t *text3 = L"");
void printError_Str(ValEngine &engine, int32_t msgnum, const StrStore &text1, const wchar_t *text2, int32_t int1,
                    int32_t int2, LocStore location, const wchar_t *text3 = L"");
void printError_Loc(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1,
                    const StrStore &text2, int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
void printErrorWithTexts(ValEngine &engine, int32_t msgnum, const StrStore &text1, const StrStore &text2, int32_t int1,
                         int32_t int2, LocStore location, const wchar_t *text3 = L"");
// The error table: one error per number (an unknown number gives an internal-error text).
void printError(ValEngine &engine, ValEngine::printErrorArgsClass &a);
// The rows of the style-sheet checks (marked "css"), called by printError.
void printStyleSheetError(ValEngine &engine, ValEngine::printErrorArgsClass &a);
// Attribute, case and CSS shorthand messages; each row chooses its own type.
void printMessage(ValEngine &engine, ValEngine::printErrorArgsClass &a);
// The report of a declaration value no grammar accepted; silent in a link-check run and for
// a value that uses var(), env() or if(). A given text replaces the database's; options 0x1
// names the value text in the sentence, 0x2 words it "invalid (or misplaced)". A negative id
// is none. An Exception inside comes out as "2011041167: " and its text.
void reportInvalidValue(ValEngine &engine, const LocStore *location, StyleObject *style, int32_t msgId,
                        const StrStore *text, const StrStore *valueText, uint32_t options);
// A comment that explains a fixed problem once per document; 226 and 232 carry the
// caller's text and id instead.
void addInfoMessage(ValEngine &engine, int32_t number, const wchar_t *text = nullptr, int32_t msgId = -1);
// Named counters of the rule language: add 1 and answer the new value.
int64_t addInfoText(ValEngine &engine, const wchar_t *name);
int64_t addInfoStr(ValEngine &engine, const StrStore &name);
bool isMessageAllowedInKind(const ValEngine &engine, const ValEngine::printErrorArgsClass &a);
void fillRecordAsError(ValEngine &engine, ValEngine::printErrorArgsClass &a);
void fillRecordAsWarning(ValEngine &engine, ValEngine::printErrorArgsClass &a);
void fillRecordAsMessage(ValEngine &engine, ValEngine::printErrorArgsClass &a);
void fillAsError(ValEngine &engine, const LocStore *location, MessageClass *message);
void fillAsWarning(ValEngine &engine, const LocStore *location, MessageClass *message);
void fillAsMessage(ValEngine &engine, const LocStore *location, MessageClass *message);
// Appends a table text to the message text buffer with the record's arguments (the
// configuration names of int1 looked up when the text quotes one); asWord appends it as a
// word.
void appendTableText(ValEngine &engine, const wchar_t *templateText, const ValEngine::printErrorArgsClass &a,
                     bool asWord = false);
// The last step of a builder: category text, engine code and message id, then the store
// takes the record.
void storeBuiltMessage(ValEngine &engine, ValEngine::printErrorArgsClass &a, int32_t category, int32_t msgId);
// A value string of the rule language's engine strings; empty until the interpreter gives
// them.
const wchar_t *ruleValueString(const ValEngine &engine, int32_t number);
// The display name of a message category: the rule variable named by its word when that
// holds text, else the built-in text; 0 gives an empty text.
StrStore &messageCategoryName(ValEngine &engine, StrStore &out, int32_t category);
// The message id while the engine-wide id switch (flag word 26000 bit 0x2000) is on, else -1.
int32_t msgLimitOrAll(int32_t id);
void printError_Loc2(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1,
                     const StrStore &text2, int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
void printStyleError(ValEngine &engine, int32_t msgnum, StyleObject *style, const wchar_t *text1, const wchar_t *text2,
                     int32_t int1, LocStore location, int32_t int2 = 0, const wchar_t *text3 = L"");
void printStyleError_Str(ValEngine &engine, int32_t msgnum, StyleObject *style, const StrStore &text1,
                         const StrStore &text2, int32_t int1, LocStore location, int32_t int2 = 0,
                         const wchar_t *text3 = L"");
void printMessage_Loc(ValEngine &engine, int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                      const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");

// The permission word; bit 0 allows the destructive built-ins. Only the engine sets it
// (setPermissions reads the configuration, engine/ValEngineRuleMessages.cpp).
void setPermissions(InterpreterW &interpreter, int64_t handle);
// attachEngine reads the engine's state, so the engine library defines it
// (engine/ValEngineRuleMessages.cpp): the engine, its configuration and user functions,
// run count 0 and the variables reset with the job's.
void attachEngine(InterpreterW &interpreter, ValEngine *runEngine);
// The display text of message category n (0: empty), renamed by the rule variable of its
// word; 23 and 29 follow the WCAG 2 options of the engine (without one: "WCAG 2.0" and
// "General Accessibility").
StrStore &getMessageCategoryName(InterpreterW &interpreter, StrStore &out, int32_t n);
// The same with the variables and engine given (the engine's own names of categories).
StrStore &messageCategoryText(StrStore &out, int32_t n, SymbolValueStore &variables, const ValEngine *engine);
// The program flag by number of the run's configuration; true without one.
bool isProgramFlag(const InterpreterW &interpreter, uint32_t number);
// The place a message of the kind gets when its program names none.
void getDefaultMessageLocation(const InterpreterW &interpreter, LocStore &out, int32_t kind);
