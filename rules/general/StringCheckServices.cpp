/*
 * Keeps two tables of function pointers for the whole program; a setter replaces its table
 * entirely, so slots left null in the new one become uninstalled.
 */
#include "rules/general/StringCheckServices.h"

#include "core/StrStore.h"

namespace {

StringCheckServices theServices;
CheckMessageCalls theCheckMessageCalls;

}  // namespace

void setStringCheckServices(const StringCheckServices &services)
{
    theServices = services;
}

// Returns the table itself, not a copy, so callers must test a slot for null before calling it.
const StringCheckServices &stringCheckServices()
{
    return theServices;
}

void setCheckMessageCalls(const CheckMessageCalls &calls)
{
    theCheckMessageCalls = calls;
}

int32_t reportCheckMessage(InterpreterW &interpreter, CheckMessage message, const LocStore *place,
                           const CheckArgs &args, CheckParts parts)
{
    return theCheckMessageCalls.report != nullptr
               ? theCheckMessageCalls.report(interpreter, message, place, args, parts)
               : 0;
}

// The false passed to compose turns links off.
StrStore checkMessageText(CheckMessage message, const CheckArgs &args, CheckParts parts)
{
    return theCheckMessageCalls.compose != nullptr ? theCheckMessageCalls.compose(message, args, parts, false)
                                                   : StrStore();
}
