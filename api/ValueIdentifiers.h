#pragma once
// Steps shared by the integer and string value functions of the engine interface.
#include <cstdint>

class MessageClass;
class ResultClass;
class StrStore;
class SymbolValueStore;
class VarStore;

// Reports the reason under the function's name and answers code.
int32_t failValue(int32_t code, const wchar_t *function, int32_t reason);
int32_t failValue(int32_t code, const wchar_t *function, const wchar_t *text);

// A copy of the text in the engine's ring of returned strings; null without a running engine.
const wchar_t *keepCopy(const StrStore &text);

// Message number (counted from 1) of the result's store; null without a store or message.
MessageClass *resultMessage(const ResultClass &result, int64_t number);

// The engine of the result writes its report, or its structure text, unless it did already.
void completeReport(ResultClass &result);
void completeStructureText(ResultClass &result);

// The variables of the result engine's interpreter; null without engine or interpreter.
SymbolValueStore *resultVariables(const ResultClass &result);
// The value of the variable at a symbol index (bucket in the top 8 bits, position in the low
// 24); null for an index that addresses nothing.
VarStore *symbolValueAt(const SymbolValueStore &variables, int64_t symbolIndex);

// Reads a decimal number from the start of the text, up to the first other character; 0 when
// none. Values beyond the int32 range are clamped.
int32_t leadingDecimal(const wchar_t *text);
