/*
 * Turns a message box into one text and prints it as a line on the console. consoleMessageBox has
 * composeConsoleMessage build the text and decide whether it is an error, which picks the stream.
 * The string forms only pass their texts on.
 */
#include "core/ConsoleMessageBox.h"

#include "core/MessageBoxClass.h"
#include "core/Utf8.h"

StrStore composeConsoleMessage(const wchar_t *text, const wchar_t *title, int flags, const wchar_t *label,
                               const MessageBoxClass *params, bool *isError)
{
    StrStore message(label ? label : L"");
    if (text && *text) {
        if (message.isNotEmpty() && text[0] != L' ')
            message.appendChar(L' ');
        message.append(text);
    }
    // Tests one style bit: kBoxError (0x10010) has it, kBoxInformation (0x10040) and kBoxQuestion
    // (0x10024) do not.
    bool error = (flags & kBoxStyleError) != 0;
    if (params && params->hasDetails()) {
        message.append(L"\n\n");
        if (params->kind == MessageBoxClass::kindWarning)
            message.append(L"WARNING! ");
        else if (params->kind == MessageBoxClass::kindError) {
            // Details of the error kind make the message an error even when flags lack the style
            // bit.
            message.append(L"ERROR! ");
            error = true;
        }
        if (title && *title) {
            message.append(title);
            message.append(L": ");
        }
        message.append(*params->detailText);
    }
    // Details follow a text ending in a colon on the same line: "Failed:" and "x" give "Failed:
    // x".
    message.replaceAll(L":\n\n", L": ");
    // A text of nothing but line feeds ends up empty here, and consoleMessageBox then prints
    // nothing.
    while (message.endsWithChar(L'\n'))
        message.removeLast(1);
    if (isError)
        *isError = error;
    return message;
}

int consoleMessageBox(void *, const wchar_t *text, const wchar_t *title, int flags, const wchar_t *label,
                      const MessageBoxClass *params)
{
    bool error = false;
    StrStore message = composeConsoleMessage(text, title, flags, label, params, &error);
    if (message.isEmpty())
        return 1;
    if (error) {
        message.prependText(L"ERROR: ");
        writeLineToStderr(message.getString());
    } else {
        writeLineToStdout(message.getString());
    }
    return 1;
}

int consoleMessageBoxStr(void *owner, const StrStore &text, const wchar_t *title, int flags, const wchar_t *label,
                         const MessageBoxClass *params)
{
    return consoleMessageBox(owner, text.getString(), title, flags, label, params);
}

// ---- The form with both texts as strings (console message boxes, messages work) ----
int consoleMessageBoxStr(void *owner, const StrStore &text, const wchar_t *title, int flags, const StrStore &label,
                         const MessageBoxClass *params)
{
    return consoleMessageBox(owner, text.getString(), title, flags, label.getString(), params);
}
