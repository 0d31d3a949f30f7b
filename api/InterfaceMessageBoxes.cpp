/*
 * Answers help, message and error requests with console message boxes, and creates and frees small
 * buffer records. ZEQDisplayMessage makes sure the engine exists and then reads a flag of the
 * shared EngineState that silences its boxes; the other box functions do not consult it.
 * Unsupported topics and identifiers share one error box. The buffer functions stand apart and
 * work as a pair.
 */
#include "api/InterfaceMessageBoxes.h"

#include <cstdlib>

#include "api/EngineLifecycle.h"
#include "api/EngineState.h"
#include "core/ConsoleMessageBox.h"
#include "core/MessageBoxClass.h"
#include "core/StrStore.h"
#include "core/TextRows.h"

namespace {

constexpr int kAnswerYes = 6;
// The console answers every box with its first button, which on a yes/no box is "yes".
constexpr int kAnswerFirstButton = 1;

void showUnsupportedArgument(void *owner, const wchar_t *body, const wchar_t *title)
{
    consoleMessageBox(owner, body, title, kBoxError,
                      textRow(TextRow::interfaceMessageBoxesUnsupportedArgumentWasSupplied), nullptr);
}

}  // namespace

int32_t ZEQDisplayHelp(void *owner, int32_t topic, int64_t, int64_t)
{
    // Leaves before the box, so 35002 answers -2 silently while 35003 goes on to the error box.
    if (topic >= 35000 && topic <= 35002)
        return -2;
    showUnsupportedArgument(owner, textRow(TextRow::interfaceMessageBoxesUnsupportedArgumentWasSuppliedZeqdisplayhelp),
                            textRow(TextRow::interfaceMessageBoxesQuillmarkUnsupportedArgumentFunctionCall));
    return -1;
}

int32_t ZEQDisplayMessage(void *owner, int32_t id, int64_t)
{
    // Must come first, because the next line uses the EngineState instance without a null test.
    ZEQEnsureEngine();
    bool quiet = !EngineState::instance()->isFlag80Clear();
    switch (id) {
    case 34000: {
        if (quiet)
            return 0;
        MessageBoxClass params(owner);
        params.setInfoDetails(textRow(TextRow::interfaceMessageBoxesMessageFiltersBasedOnEach), 0);
        consoleMessageBox(owner, textRow(TextRow::interfaceMessageBoxesMessageFilterHelp),
                          textRow(TextRow::interfaceMessageBoxesQuillmarkMessageFilteringIdQuick), kBoxInformation,
                          L"Message Filter/ID Quick Help...", &params);
        return 0;
    }
    case 34002: return 0;
    case 34003: {
        if (quiet)
            return 0;
        MessageBoxClass params(owner);
        params.setDetails(textRow(TextRow::interfaceMessageBoxesUsingToolOnDocumentsWhich), 0);
        int answer = consoleMessageBox(owner, textRow(TextRow::interfaceMessageBoxesTidyToolHtmlOnly),
                                       textRow(TextRow::interfaceMessageBoxesContinueAnywayTitle), kBoxQuestion,
                                       textRow(TextRow::interfaceMessageBoxesHtmlXhtmlTypeDocumentExpected), &params);
        // Either answer counts as yes. The console picks the first button, so the question yields
        // 1 there, while a quiet engine has already answered 0 above.
        return answer == kAnswerYes || answer == kAnswerFirstButton ? 1 : 0;
    }
    default:
        if (quiet)
            return 0;
        showUnsupportedArgument(owner,
                                textRow(TextRow::interfaceMessageBoxesUnsupportedArgumentWasSuppliedZeqdisplaymessage),
                                textRow(TextRow::interfaceMessageBoxesQuillmarkUnsupportedArgumentFunctionCall2));
        return -1;
    }
}

int64_t ZEQShowErrorBox(int64_t code, int32_t kind)
{
    consoleMessageBox(nullptr, nullptr, textRow(TextRow::interfaceMessageBoxesErrorTitle), kBoxError,
                      kind == 1 ? textRow(TextRow::interfaceMessageBoxesLinkCacheCannotResetWhile)
                                : textRow(TextRow::interfaceMessageBoxesUnknownErrorOccurred),
                      nullptr);
    return code;
}

// The caller owns the record and gives it back through ZEQFreeBuffer. Null means a wrong kind, not
// a lack of memory, since plain new throws in that case.
ZEQBuffer *ZEQNewBuffer(int32_t kind)
{
    return kind == 1 ? new ZEQBuffer : nullptr;
}

int32_t ZEQFreeBuffer(ZEQBuffer *buffer)
{
    if (buffer == nullptr)
        return 10000;
    // A record of another kind is left untouched, so neither it nor its data is freed.
    if (buffer->kind != 1)
        return -1;
    // data is released with free, so it must come from malloc or its relatives, or be null. The
    // record itself came from new and needs delete.
    std::free(buffer->data);
    delete buffer;
    return 0;
}

void ZEQNoop(void *, const wchar_t *) {}
