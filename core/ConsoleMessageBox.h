#pragma once
// Message boxes on the console: errors go to the standard error with "ERROR: ", everything else
// to the standard output. Every box answers 1 (the first button), so a yes/no question is "yes".
#include <cstdint>

#include "core/StrStore.h"

class MessageBoxClass;

// Style bits a windowed host would use; only styleError matters on the console.
constexpr int kBoxStyleError = 0x10;
constexpr int kBoxError = 0x10010;
constexpr int kBoxInformation = 0x10040;
constexpr int kBoxQuestion = 0x10024;

// The line the box shows; empty when there is nothing to show. isError tells the stream.
StrStore composeConsoleMessage(const wchar_t *text, const wchar_t *title, int flags, const wchar_t *label,
                               const MessageBoxClass *params, bool *isError);

int consoleMessageBox(void *owner, const wchar_t *text, const wchar_t *title, int flags, const wchar_t *label,
                      const MessageBoxClass *params);
int consoleMessageBoxStr(void *owner, const StrStore &text, const wchar_t *title, int flags, const wchar_t *label,
                         const MessageBoxClass *params);

// ---- The form with both texts as strings (console message boxes, messages work) ----
int consoleMessageBoxStr(void *owner, const StrStore &text, const wchar_t *title, int flags, const StrStore &label,
                         const MessageBoxClass *params);
