// What the run calls of the engine areas that do not exist yet. Each answers as a checker
// that finds nothing would, so that a run goes through every step of its road; each area
// replaces its part here when it is built.
#include "engine/ValEngine.h"
#include "rules/InterpreterW.h"

namespace {

constexpr uint32_t kShown = 0x1;
constexpr uint32_t kShownForced = 0x401;

}  // namespace

void ValEngine::applyRunOptions() {}

void ValEngine::readContentTypeHeader() {}

void ValEngine::endOfDocumentSummary(uint32_t)
{
    if ((runFlags & runSummaryDone) != 0) return;
    runFlags |= runSummaryDone;
}

int ValEngine::validateHtml() { return 0; }

int ValEngine::go_LinkOrSpellCheckHTML(int) { return 0; }

void ValEngine::collectTextLinkList() { endOfDocumentSummary(9); }

void ValEngine::collectLinksInText(int) { endOfDocumentSummary(9); }

void ValEngine::checkCacheManifest() { endOfDocumentSummary(9); }

void ValEngine::checkRobotsTxt() { endOfDocumentSummary(9); }

void ValEngine::validateJavaScriptDocument() { endOfDocumentSummary(9); }

void ValEngine::checkJsonDocument(int32_t) {}

void ValEngine::addInfoMessage(int32_t, const wchar_t *text, int32_t messageId)
{
    interpreter->addCommentEx(kShown, messageId, 0, StrStore(text != nullptr ? text : L""), nullptr);
}

bool ValEngine::abortForNonHtmlMediaType(const StrStore &mediaType)
{
    StrStore text(L"Aborting validation because this document looks like HTML but was served with the non-HTML "
                  L"Internet media type (MIME type) \"");
    text.append(mediaType);
    text.append(L"\".");
    interpreter->addErrorEx(kShownForced, -1, 0, text, nullptr);
    runFlags |= runAborted;
    endOfDocumentSummary(13);
    return true;
}

void ValEngine::raiseEvent(const wchar_t *name, int64_t functionIndex, int flags)
{
    VarStore result;
    interpreter->getStatus().clear();
    if (!interpreter->callUserFunction(result, name, functionIndex, flags)) reportInterpreterError(name);
}

void ValEngine::reportInterpreterError(const wchar_t *functionName)
{
    interpreter->getStatus().getText(interpreterErrorText);
    StrStore text(L"The ");
    text.append(functionName != nullptr ? functionName : L"");
    text.append(L"() function generated an error while executing: ");
    text.append(interpreterErrorText);
    interpreter->addErrorEx(kShownForced, -2, 0, text, nullptr);
}

void ValEngine::reportStartProgramError(const StrStore &errorText)
{
    StrStore text(L"The start validation tag name program generated an error while executing: ");
    text.append(errorText);
    interpreter->addErrorEx(kShownForced, -1, 0, text, nullptr);
}
