#pragma once
// The records of the engine's messages: the arguments of a built message, the message offered
// to an event function, and the event stage of a scope.
#include <cstddef>
#include <cstdint>

#include "core/StrStore.h"
#include "engine/ValEngine.h"
#include "rules/lang/VarStore.h"

// The arguments of one engine message. The texts default to "", never null; a message still
// held when the record dies (a builder was interrupted) is freed with it.
class ValEngine::printErrorArgsClass {
public:
    explicit printErrorArgsClass(int32_t number) : msgnum(number) {}
    ~printErrorArgsClass();
    printErrorArgsClass(const printErrorArgsClass &) = delete;
    printErrorArgsClass &operator=(const printErrorArgsClass &) = delete;

    int32_t msgnum;
    int32_t int1 = 0;
    int32_t int2 = 0;
    int32_t flags = 0;                   // 0x1: the invalid part of a CSS value is extra text
    const LocStore *location = nullptr;  // null: the engine's current location
    const wchar_t *text1 = L"";
    const wchar_t *text2 = L"";
    const wchar_t *text3 = L"";
    // Set where a text came with its length (it may hold NUL characters); else up to the NUL.
    size_t text1Length = static_cast<size_t>(-1);
    size_t text2Length = static_cast<size_t>(-1);
    StyleObject *style = nullptr;
    MessageClass *message = nullptr;  // owned until the store takes it
    TagDisAtt *attribute = nullptr;
};

// The message-event protocol: the engine offers a message to an event function through
// rule variables named prefix + "_element" (or the subject given), "_msgtext",
// "_msgtextprepend", "_msgtextappend", "_msgcat", "_msgflags", "_msgid" and "_msgtype".
// The function may rewrite them; bit 0 of the flags read back decides whether the message
// is issued. An error in the function becomes message 460.
struct ValEngine::MessageEvent {
    const wchar_t *prefix = nullptr;  // "oiem", "ouem", "ouam" ...
    const wchar_t *event = nullptr;   // the event function's name
    const wchar_t *subjectKey = L"_element";
    StrStore subject;  // the element or attribute name
    StrStore text, prepend, append;
    VarStore category;  // a name or a number; empty by default
    int64_t flags = 1, id = -1, type = 16;
};

// Changes the stage for a scope and puts the old one back however the scope is left.
class ValEngine::EventStageSaver {
public:
    EventStageSaver(ValEngine &engine, int32_t stage) : engine(engine), saved(engine.rules().eventPhase)
    {
        engine.rules().eventPhase = stage;
    }
    explicit EventStageSaver(ValEngine &engine) : engine(engine), saved(engine.rules().eventPhase) {}
    ~EventStageSaver() { engine.rules().eventPhase = saved; }
    EventStageSaver(const EventStageSaver &) = delete;
    EventStageSaver &operator=(const EventStageSaver &) = delete;

private:
    ValEngine &engine;
    int32_t saved;
};
