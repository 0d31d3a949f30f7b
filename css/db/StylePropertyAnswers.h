#pragma once
// The engine interface's questions about CSS names, answered from one database that every
// configuration shares: the rows are built in, so every configuration would answer alike. The
// shared database is made whole (functions and labels) on first use and never changes after, so
// any thread may ask. Each answer is null when no record fits; the texts live as long as the
// process.
#include <cstdint>

// The label of the first record of that name that is no function (24008).
const wchar_t *styleNameLabel(const wchar_t *name);
// A function's first grammar (24011).
const wchar_t *styleFunctionSyntax(const wchar_t *name);
// A function's, or a property's or descriptor's, description: the first text of a described
// record, null for a note (24013, 24014).
const wchar_t *styleFunctionDescription(const wchar_t *name);
const wchar_t *stylePropertyDescription(const wchar_t *name);
// The allowed values: the first grammar, else the proprietary syntax, else "" (24015, 24016).
const wchar_t *styleFunctionSummary(const wchar_t *name);
const wchar_t *stylePropertySummary(const wchar_t *name);
// A function of that name in any kind (21009).
bool isStyleFunctionName(const wchar_t *name);
// The context id of the at-rule of the first descriptor record of that name (no functions);
// 0 when no descriptor has it.
uint8_t styleDescriptorContext(const wchar_t *name);
