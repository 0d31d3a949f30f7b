// Tool 11: rewrites a document so that every attribute value stands in quotes, leaving text,
// comments, declarations, server code and the content of script and style elements alone. A
// user function "onTool_QuoteAttVal_Value" may change each value and its quote; it runs
// without the file and command permissions. One pass over the text, so the tool is linear.
#include <memory>
#include <string>

#include "api/ConfigClass.h"
#include "api/DocumentTools.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/RunContext.h"
#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/FileStore.h"

namespace {

constexpr int kUserFunctionsSlot = 9;
constexpr const wchar_t *kValueEvent = L"onTool_QuoteAttVal_Value";

bool isSpace(wchar_t c)
{
    return isHtmlWhitespace(c);
}

// The configured user function, when there is one, in an interpreter of its own.
std::unique_ptr<InterpreterW> valueInterpreter(const RunContext &context)
{
    CfgStore *store = context.configuration != nullptr ? context.configuration->getCfgStore() : nullptr;
    ZrProgramStore *functions = store != nullptr ? store->getProgram(kUserFunctionsSlot) : nullptr;
    // Without the function no interpreter is made, and the tool then skips the call for every
    // value.
    if (functions == nullptr || functions->findFunction(kValueEvent, -1) < 0)
        return nullptr;
    auto interpreter = std::make_unique<InterpreterW>();
    interpreter->reset(1);
    interpreter->setConfigHandle(context.configuration->getHandle());
    interpreter->setFunctionsProgram(functions);
    // Documents are not trusted: no file or command built-ins, whatever the options say.
    interpreter->setPermissionWord(0);
    return interpreter;
}

// A variable that is missing or undefined reads as empty text, so a user function that undefines
// the value or the quote removes it from the output.
std::wstring variableText(InterpreterW &interpreter, const wchar_t *name)
{
    SymbolValueEntry *entry = interpreter.getVariables().find(name);
    if (entry == nullptr || entry->value.isUndefined())
        return std::wstring();
    const StrStore &text = entry->value.getString();
    return std::wstring(text.getString(), text.size());
}

}  // namespace

// Scans the text once with a small state machine. Only attribute values are written piece by
// piece; everything between them is copied in bulk from the position in "copied", which marks how
// much of the input is already in the output. Answers -1 without a job or a result.
int32_t quoteAttributeValues(RunContext &context)
{
    JobClass *job = context.job;
    ResultClass *result = context.result;
    if (job == nullptr || result == nullptr)
        return -1;
    std::unique_ptr<InterpreterW> interpreter = valueInterpreter(context);
    StrStore joined;
    job->document.getText(joined, 0);
    std::wstring text(joined.getString(), joined.size());
    // A line feed is added as an end mark, so an unquoted value at the very end still has
    // whitespace to stop at. It is taken off again after the loop.
    text.push_back(L'\n');
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    int64_t changes = 0;

    const size_t n = text.size();
    size_t i = 0, copied = 0;
    // The states are tested in the order server code, comment, declaration, raw text, tag. Server
    // code can begin inside a tag; inTag then stays set, and the tag goes on where the block ends.
    bool inTag = false, inComment = false, inDeclaration = false, inServer = false, rawDue = false;
    wchar_t serverChar = 0;
    std::wstring rawName;  // inside raw text while not empty
    std::wstring dueName;

    auto startsNoCase = [&](size_t at, const wchar_t *word) { return beginsWithAsciiNoCase(text.c_str() + at, word); };

    while (i < n) {
        const wchar_t c = text[i];
        if (inServer) {
            // Only the character that opened the block can close it: "%>" inside a block begun
            // with "<?" is passed over.
            if (c == serverChar && i + 1 < n && text[i + 1] == L'>') {
                inServer = false;
                i += 2;
            } else {
                i++;
            }
            continue;
        }
        if (inComment) {
            // Whitespace may stand between the two hyphens and the bracket. When no bracket
            // follows, the scan moves on by one character only, so "--->" still ends the comment
            // at its second hyphen.
            if (c == L'-' && i + 1 < n && text[i + 1] == L'-') {
                size_t p = i + 2;
                while (p < n && isSpace(text[p]))
                    p++;
                if (p < n && text[p] == L'>') {
                    inComment = false;
                    i = p + 1;
                    continue;
                }
            }
            i++;
            continue;
        }
        if (inDeclaration) {
            if (c == L'>')
                inDeclaration = false;
            i++;
            continue;
        }
        if (!rawName.empty()) {
            if (c == L'<') {
                size_t p = i + 1;
                while (p < n && isSpace(text[p]))
                    p++;
                if (p < n && text[p] == L'/') {
                    p++;
                    while (p < n && isSpace(text[p]))
                        p++;
                    // The scan resumes at the name with inTag still false, so the rest of the end
                    // tag passes as plain text.
                    if (startsNoCase(p, rawName.c_str())) {
                        rawName.clear();
                        i = p;
                        continue;
                    }
                }
            }
            i++;
            continue;
        }
        if (!inTag) {
            if (c != L'<') {
                i++;
                continue;
            }
            // Must be tested before the general "<!", which would otherwise take a comment for a
            // declaration and end it at the first bracket.
            if (i + 3 < n && text[i + 1] == L'!' && text[i + 2] == L'-' && text[i + 3] == L'-') {
                inComment = true;
                // The opening hyphens are skipped, so they cannot serve as part of the closing
                // pair.
                i += 4;
            } else if (i + 1 < n && text[i + 1] == L'!') {
                inDeclaration = true;
                i += 2;
            } else if (i + 1 < n && (text[i + 1] == L'?' || text[i + 1] == L'%')) {
                inServer = true;
                serverChar = text[i + 1];
                i += 2;
            } else {
                size_t p = i + 1;
                while (p < n && isSpace(text[p]))
                    p++;
                inTag = true;
                // The raw state is only noted here and starts at the closing bracket, because the
                // attributes of the script or style tag itself are still to be quoted.
                rawDue = false;
                for (const wchar_t *name : {L"script", L"style"})
                    if (startsNoCase(p, name)) {
                        rawDue = true;
                        dueName = name;
                        p += std::wcslen(name);
                        break;
                    }
                i = rawDue ? p : i + 1;
            }
            continue;
        }
        // In a tag.
        if (c == L'>') {
            inTag = false;
            if (rawDue)
                rawName = dueName;
            rawDue = false;
            i++;
            continue;
        }
        if (c == L'<' && i + 1 < n && (text[i + 1] == L'?' || text[i + 1] == L'%')) {
            inServer = true;
            serverChar = text[i + 1];
            i += 2;
            continue;
        }
        // An equals sign inside a value does not get here, since the scan jumps from the start of
        // a value to its end.
        if (c != L'=') {
            i++;
            continue;
        }
        // A value.
        size_t p = i + 1;
        while (p < n && isSpace(text[p]))
            p++;
        // Nothing but whitespace follows the sign. The output is untouched so far, so the tail
        // copy after the loop keeps this stretch as it was.
        if (p >= n) {
            i = n;
            break;
        }
        // Copies up to and including the equals sign; whitespace between it and the value is left
        // out.
        out.append(text, copied, i + 1 - copied);
        std::wstring quote, value, old;
        if (text[p] == L'"' || text[p] == L'\'') {
            // A quoted value runs to the next quote of the same kind, across brackets and line
            // ends. Without one, the branch below takes over.
            const size_t close = text.find(text[p], p + 1);
            if (close != std::wstring::npos) {
                quote.assign(1, text[p]);
                value = text.substr(p + 1, close - p - 1);
                old = text.substr(p, close + 1 - p);
                copied = i = close + 1;
            }
        }
        // True for unquoted values and for an unclosed quote. An empty quoted value does not come
        // here, as its old text is the two quotes.
        if (old.empty() && quote.empty()) {
            size_t end = p;
            if (text[p] == L'"' || text[p] == L'\'') {
                end = n - 1;  // an unclosed quote: the value runs to the end of the text
            } else {
                while (end < n && !isSpace(text[end]) && text[end] != L'>')
                    end++;
            }
            // A slash directly before the closing bracket belongs to the tag: "class=x/>" gives
            // the value x and keeps the slash, while in "href=a/ id=b" it stays in the value.
            // "a=/>" leaves an empty value and becomes a=""/>.
            if (end > p && text[end - 1] == L'/') {
                size_t q = end;
                while (q < n && isSpace(text[q]))
                    q++;
                if (q < n && text[q] == L'>')
                    end--;
            }
            value = text.substr(p, end - p);
            old = value;
            // For an unclosed quote the value includes the opening quote: a="x at the end of the
            // text becomes a='"x'.
            quote = value.find(L'"') != std::wstring::npos ? L"'" : L"\"";
            copied = i = end;
        }
        // The function works through two variables: both are set before the call and read back
        // after it, and its return value is ignored. A function that touches neither leaves the
        // value as it would be without it.
        if (interpreter) {
            SymbolValueStore &variables = interpreter->getVariables();
            variables.setText(L"attvalue", value.c_str());
            variables.setText(L"quotechar", quote.c_str());
            VarStore ignored;
            interpreter->callUserFunction(ignored, kValueEvent, -1, 1);
            value = variableText(*interpreter, L"attvalue");
            quote = variableText(*interpreter, L"quotechar");
        }
        std::wstring replacement = quote + value + quote;
        // The old text includes its quotes where it had them, so "b" in quotes counts as unchanged
        // and a bare b as a change.
        if (replacement != old)
            changes++;
        out.append(replacement);
    }
    out.append(text, copied, std::wstring::npos);
    // Removes just the added end mark; a line feed of the document's own before it stays.
    if (!out.empty() && out.back() == L'\n')
        out.pop_back();
    result->outputText.addLine(out.c_str(), 0);
    result->counters.setAt(0, static_cast<int32_t>(changes > INT32_MAX ? INT32_MAX : changes), 0);
    if (changes == 0)
        result->flags |= 16;
    return 0;
}
