// User functions (every definition of a name runs, in order) and the template values of the
// template tool.
#include <cwchar>
#include <exception>
#include <new>

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "rules/interp/EvaluatorSteps.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/NestingLevel.h"
#include "rules/lang/SourceToken.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/Escapes.h"
#include "text/FileStore.h"

namespace {

// The cursor of the shared user-functions view is put back, and its stop flag cleared, when a
// call ends however it ends; so calls nest and recurse on the one view.
class ProgramPositionSaver {
public:
    explicit ProgramPositionSaver(ZrProgramStore &view) : view(view), position(view.getPosition()) {}
    ~ProgramPositionSaver()
    {
        view.setPosition(position);
        view.setStop(false);
    }
    ProgramPositionSaver(const ProgramPositionSaver &) = delete;
    ProgramPositionSaver &operator=(const ProgramPositionSaver &) = delete;

private:
    ZrProgramStore &view;
    uint64_t position;
};

class ProgramTypeRestorer {
public:
    ProgramTypeRestorer(InterpreterW &interpreter, bool active) : interpreter(interpreter), active(active)
    {
        if (active) {
            saved = interpreter.getEventMode();
            interpreter.setEventMode(saved | InterpreterW::programForcedUserFunction);
        }
    }
    ~ProgramTypeRestorer()
    {
        if (active)
            interpreter.setEventMode(saved);
    }
    ProgramTypeRestorer(const ProgramTypeRestorer &) = delete;
    ProgramTypeRestorer &operator=(const ProgramTypeRestorer &) = delete;

private:
    InterpreterW &interpreter;
    uint32_t saved = 0;
    bool active;
};

// What runPlainBody does, inline for the event calls: one level, the block's statements as
// evaluateBlock runs them (runs of lone calls without a frame). The cursor is left inside: the
// caller's saver puts it back, and the next definition's run sets its own.
[[gnu::always_inline]] inline void runPlainBodyHere(InterpreterW &interpreter, VarStore &result, ZrProgramStore &view,
                                                    uint64_t open)
{
    const NestingLevel level(interpreter, view);
    if (!level.ok())
        return;
    try {
        const ProgramTokenClass &brace = *view.getTokenUnchecked(open);
        view.setPosition(open + 1);
        if (!brace.hasTarget())
            return;
        const uint64_t close = static_cast<uint64_t>(brace.getIntValue());
        const ErrorStore &status = interpreter.getStatus();
        const uint8_t *marks = view.getPreparedMarks();
        if (marks != nullptr && open + 1 < close && (marks[open + 1] & ZrProgramStore::preparedRunMask) != 0 &&
            view.getStatus() == &status && !view.isStopped()) {
            uint64_t at = open + 1;
            runPreparedProgramCalls(interpreter, &result, view, marks, at, close, nullptr);
            view.setPosition(at);
        }
        while (view.getPosition() < close && !status.isSet() && !view.isStopped())
            if (!mayStartLoneCalls(view) || runLoneLiteralCalls(interpreter, &result, view, close) == 0)
                interpreter.executeStatement(result, view, false);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::evaluateFault2, e);
    }
}

bool isDefinitionOf(const ZrProgramStore &program, int64_t entry, std::wstring_view name)
{
    const StrStore *defined = entry >= 0 ? program.getFunctionName(static_cast<uint64_t>(entry)) : nullptr;
    if (defined == nullptr || defined->length() != name.size())
        return false;
    // Every event call asks: the library's compare takes a dozen characters at once, where a
    // loop took one.
    return std::wmemcmp(defined->getString(), name.data(), name.size()) == 0;
}

}  // namespace

int InterpreterW::callUserFunction(VarStore &result, const wchar_t *name, int64_t start, int flags)
{
    if (name == nullptr)
        name = L"";
    return callUserFunctionNamed(result, std::wstring_view(name), start, flags);
}

int InterpreterW::callUserFunction(VarStore &result, const StrStoreBase &name, int64_t start, int flags)
{
    return callUserFunctionNamed(result, std::wstring_view(name.getString(), name.length()), start, flags);
}

// The name's text ends with a 0 after its length: the messages read it as a C string.
int InterpreterW::callUserFunctionNamed(VarStore &result, std::wstring_view name, int64_t start, int flags)
{
    const RunSerialScope serial(*this);
    try {
        if (functions == nullptr)
            return 2;
        const bool startDefinesName = start >= 0 && isDefinitionOf(*functions, start, name);
        if ((flags & 16) != 0 && !startDefinesName)
            start = -1;
        int64_t index = start == -1 ? functions->findFunction(name, 0) : start;
        // A given start need not be a definition of the name; after it the search is by name,
        // which from a definition of the name is its chain of later ones.
        bool byName = start == -1 || startDefinesName;
        if ((flags & 2) == 0) {
            if (status.isSet())
                status.clear();
            programType = programUserFunction;
        }
        ZrProgramStore &view = *functions;
        bool ran = false;
        {
            ProgramTypeRestorer type(*this, (flags & 8) != 0);
            ProgramPositionSaver saver(view);
            NestingLevel level(*this, view);
            if (!level.ok())
                return 0;
            while (index >= 0) {
                const int64_t start = view.getFunctionStart(index);
                if (start >= 0 &&
                    hasPreparedMark(view, static_cast<uint64_t>(start), ZrProgramStore::preparedPlainBody) &&
                    !status.isSet() && !view.isStopped()) {
                    // "() {": the block as the path below runs it, without reading what the
                    // marks say of its tokens.
                    result.clear();
                    try {
                        runPlainBodyHere(*this, result, view, static_cast<uint64_t>(start) + 2);
                    } catch (const Exception &e) {
                        rethrowWithCode(MessageId::executeStatementFault, e);
                    }
                    ran = true;
                    if (view.hasError())
                        break;
                    index = byName ? view.findNextFunction(index) : view.findFunction(name, index + 1);
                    byName = true;
                    continue;
                }
                view.setPosition(static_cast<uint64_t>(start));
                if (!view.expectLeftParenthesis(textRow(TextRow::interpreterForFunctionDefinition)) ||
                    !view.expectRightParenthesis(textRow(TextRow::interpreterForFunctionDefinition)))
                    return 0;
                result.clear();
                // An event function's body is a block: what executeStatement does for one,
                // without its frame.
                if (!status.isSet() && isBlockAt(view)) {
                    try {
                        executeLoneCall(result, view, false);
                        view.acceptSemicolon();
                    } catch (const Exception &e) {
                        rethrowWithCode(MessageId::executeStatementFault, e);
                    }
                } else {
                    executeStatement(result, view, false);
                }
                ran = true;
                if (view.hasError())
                    break;
                index = byName ? view.findNextFunction(index) : view.findFunction(name, index + 1);
                byName = true;
            }
        }
        if (!ran) {
            if (flags & 1)
                return 1;
            StrStore text(textRow(TextRow::interpreterCallToUndefinedFunction));
            text.append(name.data()).append(L"()'");
            view.reportErrorText(MessageId::undefinedFunctionError, text);
        }
        return 0;
    } catch (...) {
        noteCurrentFault();
    }
    return 0;
}

// What executeLoneCall does for the block of a body that the marks call plain: one level,
// the block, and nothing after it.
void InterpreterW::runPlainBody(VarStore &result, ZrProgramStore &view, uint64_t open)
{
    NestingLevel level(*this, view);
    if (!level.ok())
        return;
    try {
        ProgramTokenClass &brace = *view.getTokenUnchecked(open);
        view.setPosition(open + 1);
        evaluateBlock(result, view, brace, false);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::evaluateFault2, e);
    }
}

void InterpreterW::process_functionCall(VarStore &result, ZrProgramStore &view, ProgramTokenClass &name)
{
    try {
        if (status.isSet())
            return;
        callUserFunction(result, name.getString(), -1, 2);
        view.expectLeftParenthesis(textRow(TextRow::interpreterForFunctionCall));
        view.expectRightParenthesis(textRow(TextRow::interpreterForFunctionCall));
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processFunctionCallFault, e);
    }
}

namespace {

// FileContents inside FileContents: template text is read by recursion, so it is bounded.
constexpr int kMaxTemplateNesting = 100;

void fileContents(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status, int depth);

// One term and the "+" terms after it, read in a loop.
void readTerms(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status, int depth)
{
    result.clear();
    for (;;) {
        if (status.isSet())
            return;
        StrStore token;
        uint32_t lexFlags = 0;
        int64_t start = 0;
        if (!getSourceToken(token, &lexFlags, text, status, 0, start))
            return;
        if ((lexFlags & sourceTokenString) != 0) {
            // Either quote takes the escapes of double-quoted literals.
            const wchar_t *s = text.getString();
            const wchar_t quote = s[start];
            int64_t close = start + 1;
            while (close < static_cast<int64_t>(text.length()) && s[close] != quote)
                close += s[close] == L'\\' ? 2 : 1;
            StrStore term;
            term.setStringN(s + start + 1, static_cast<size_t>(close - start - 1));
            unescapeBackslashes(term, 0);
            result.append(term);
        } else if (token.equals(L"FileContents")) {
            StrStore contents;
            fileContents(contents, interpreter, text, status, depth + 1);
            result.append(contents);
        } else {
            StrStore message(textRow(TextRow::interpreterUnknownTemplateFunction));
            message.append(token).append(L"\"");
            status.setError(MessageId::templateUnknownFunctionError, message);
            return;
        }
        if (status.isSet() || text.isAtEndAfterWhitespace())
            return;
        const int64_t before = text.getPos();
        StrStore next;
        if (!getSourceToken(next, nullptr, text, status, 0) || !next.equals(L"+")) {
            text.setPos(before);
            return;
        }
    }
}

void fileContents(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status, int depth)
{
    try {
        result.clear();
        if (status.isSet())
            return;
        if (depth > kMaxTemplateNesting) {
            status.setError(MessageId::interpreterNestingError,
                            textRow(TextRow::interpreterFileContentsNestedTooDeeply));
            return;
        }
        text.skipWhitespace();
        if (!text.skipChar(L'(')) {
            reportMissingToken(text, status, L" for FileContents()", textRow(TextRow::interpreterOpeningParenthesis),
                               98012902, 1);
            return;
        }
        StrStore path;
        readTerms(path, interpreter, text, status, depth);
        if (status.isSet())
            return;
        // Template values come from documents: reading files needs the file permission.
        if (!interpreter.hasFilePermission()) {
            status.setError(MessageId::templateFileError, textRow(TextRow::interpreterFileContentsNeedsPermission));
            return;
        }
        FileStore file;
        if (file.loadFile(path, 0) != 1 || file.hasError()) {
            StrStore message(textRow(TextRow::interpreterCannotOpenFile));
            message.append(path).append(textRow(TextRow::interpreterForReadingDoesItExist));
            status.setError(MessageId::templateFileError, message);
            return;
        }
        file.getText(result, FileStore::textCrLf);
        text.skipWhitespace();
        if (!text.skipChar(L')'))
            reportMissingToken(text, status, L" for FileContents()", textRow(TextRow::interpreterClosingParenthesis),
                               98012903, 1);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::fileContentsFault, e);
    }
}

}  // namespace

void evaluateStringTerm(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status)
{
    try {
        readTerms(result, interpreter, text, status, 0);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::evaluateStringTermFault, e);
    }
}

void evaluateStringExpression(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status)
{
    try {
        result.clear();
        text.trim();
        text.setPos(0);
        evaluateStringTerm(result, interpreter, text, status);
        if (!status.isSet() && !text.isAtEndAfterWhitespace())
            status.setError(MessageId::templateTrailingTextError, textRow(TextRow::interpreterTemplateTrailingText));
    } catch (const Exception &e) {
        rethrowWithCode(20110413133, e);
    }
}
