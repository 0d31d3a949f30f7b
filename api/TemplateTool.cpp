// Tool 4: keeps shared page parts up to date. Each region of a document between a line
// "<!-- TEMPLATESTART", its symbol list up to "-->" and the line "<!-- TEMPLATEEND -->" gets the
// template file named by the symbol TEMPLATE with the symbols filled in. The output stops at
// 64 MB: many regions or references to a long symbol could otherwise exhaust memory.
#include <ctime>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <string>

#include "api/ConfigClass.h"
#include "api/DocumentTools.h"
#include "api/EngineWideValues.h"
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/RunContext.h"
#include "api/StringValues.h"
#include "core/ConsoleMessageBox.h"
#include "core/DateTime.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "core/Utf8.h"
#include "core/WideText.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/FileStore.h"

namespace {

// Copies a document line by line and replaces the body of each marked region with the lines of a
// template file. TemplateRun::run drives it: it copies up to a start marker, passes the symbol
// list to readSymbolLine, sets the time symbols when the list closes, writes the template and then
// drops the old body up to the matching end marker. The symbols, the last loaded template and the
// output size last for the whole run, so a symbol set in one region still holds in later ones
// until it is set again. A failing step returns false up through run, which leaves the output as
// far as it got.
constexpr int kToolErrorBox = 0x10010;
constexpr uint32_t kUpperCaseSymbols = 0x10000;  // output-text flag word (1005)
constexpr uint32_t kQuietJob = 0x10000;          // job flag word (2000)
constexpr size_t kMaximumOutput = size_t{64} * 1024 * 1024;
// Both markers are compared with the beginning of a line, so an indented marker is not recognised,
// while text after a marker is allowed.
const wchar_t *const kStartMarker = L"<!-- TEMPLATESTART";
const wchar_t *const kEndMarker = L"<!-- TEMPLATEEND -->";

class TemplateRun {
public:
    // Without a configuration symbol names keep their case, and without a job messages are shown.
    TemplateRun(void *owner, RunContext &context, FileStore &input, FileStore &output, const StrStore &currentFile)
        : owner(owner), context(context), input(input), output(output), currentFile(currentFile)
    {
        ConfigClass *config = context.configuration;
        upperCase = config != nullptr && ZEQGetFlag(config->getHandle(), kFlagOutputText, kUpperCaseSymbols) > 0;
        quiet = context.job != nullptr && (context.job->settings.jobFlags & kQuietJob) != 0;
    }

    bool run();

private:
    // After a call the cursor stands one past the line just read, which makes it that line's
    // number counted from one; run uses it so in its error message. A null line reads as empty.
    bool nextLine(std::wstring &line)
    {
        if (cursor >= input.getLineCount())
            return false;
        const LineRef ref = input.getLine(cursor++);
        line = ref != nullptr ? std::wstring(ref->getString(), ref->size()) : std::wstring();
        return true;
    }
    // Hands on the false of fail, so that callers can return it directly.
    bool tooLarge()
    {
        return fail(textRow(TextRow::templateToolQuillmarkTemplateOutputTooLarge),
                    textRow(TextRow::templateToolOutputTooLargeLabel),
                    quoted(textRow(TextRow::templateToolOutputTemplateTool), currentFile,
                           textRow(TextRow::templateToolWouldLargerThan64Mb)));
    }
    // The limit is counted in wide characters, with one added per line for its end, and is tested
    // before the line is stored.
    bool addOutputLine(const std::wstring &line)
    {
        written += line.size() + 1;
        if (written > kMaximumOutput)
            return tooLarge();
        output.addLine(line.c_str(), 0);
        return true;
    }
    static StrStore quoted(const wchar_t *before, const StrStore &name, const wchar_t *after)
    {
        StrStore text(before);
        text.appendChar(L'"').append(name).appendChar(L'"').append(after);
        return text;
    }
    // Returns false in every case, so that a caller can report and give up in one statement. A
    // quiet job suppresses the message unless always is set.
    bool fail(const wchar_t *title, const wchar_t *label, const StrStore &text, bool always = false)
    {
        if (always || !quiet)
            consoleMessageBoxStr(owner, text, title, kToolErrorBox, label, nullptr);
        return false;
    }
    // Names must pass through here both when stored and when looked up. With the upper-case flag
    // on, "title" in a list and "TITLE" in a template then meet; a lookup that skipped this step
    // could miss its entry.
    StrStore symbolName(const std::wstring &name) const
    {
        StrStore key(name.c_str());
        if (upperCase)
            key.toUpperCase();
        return key;
    }
    void setSymbol(const std::wstring &name, const wchar_t *value)
    {
        symbols.setText(symbolName(name).getString(), value);
    }
    void setTimeSymbols();
    bool readSymbolLine(const std::wstring &line);
    bool writeTemplate(const StrStore &templateValue);

    void *owner;
    RunContext &context;
    FileStore &input;
    FileStore &output;
    const StrStore &currentFile;
    SymbolValueStore symbols;
    int64_t cursor = 0;
    // Start markers met inside the old body being dropped and not yet matched by an end marker;
    // back at zero whenever a region ends.
    int64_t pendingStarts = 0;
    size_t written = 0;
    bool upperCase = false;
    bool quiet = false;
    // Full path of the file held in loaded, so that successive regions naming the same template
    // read it once.
    std::string loadedPath;
    std::unique_ptr<FileStore> loaded;
};

// Called when a symbol list closes, so that a TIMEFORMAT or DATEFORMAT given in that list already
// applies to its own region. A defined symbol wins over the configuration, even when its text is
// empty.
void TemplateRun::setTimeSymbols()
{
    const wchar_t *timeFormat = nullptr;
    const wchar_t *dateFormat = nullptr;
    StrStore configuredTime, configuredDate;
    if (SymbolValueEntry *entry = symbols.find(symbolName(L"TIMEFORMAT"));
        entry != nullptr && !entry->value.isUndefined())
        configuredTime = entry->value.getString();
    else if (context.configuration != nullptr)
        if (const wchar_t *text = ZEQGetStringW(context.configuration->getHandle(), kStrTimeFormat))
            configuredTime.setString(text);
    if (SymbolValueEntry *entry = symbols.find(symbolName(L"DATEFORMAT"));
        entry != nullptr && !entry->value.isUndefined())
        configuredDate = entry->value.getString();
    else if (context.configuration != nullptr)
        if (const wchar_t *text = ZEQGetStringW(context.configuration->getHandle(), kStrDateFormat))
            configuredDate.setString(text);
    // An empty format is passed to the formatting functions as null, the same as when no format
    // was found.
    timeFormat = configuredTime.isNotEmpty() ? configuredTime.getString() : nullptr;
    dateFormat = configuredDate.isNotEmpty() ? configuredDate.getString() : nullptr;
    StrStore time, date;
    formatTime(time, timeFormat);
    formatDate(date, dateFormat);
    setSymbol(L"CURRENTTIME", time.getString());
    setSymbol(L"CURRENTDATE", date.getString());
    // CURRENTDATE2 is the date with everything beyond ASCII written as decimal character
    // references: é, U+00E9, becomes "&#233;".
    std::wstring escaped;
    for (const wchar_t *p = date.getString(); *p != 0; p++) {
        uint32_t code = static_cast<uint32_t>(*p);
        // Joins a surrogate pair into one code point, so that one reference is written instead of
        // two. D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, written as "&#128512;".
        // Reading p[1] stays within the string, as the last character is followed by the
        // terminating zero.
        if (code >= 0xD800 && code <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00);
            p++;
        }
        if (code >= 128)
            escaped += L"&#" + std::to_wstring(code) + L";";
        else
            escaped.push_back(static_cast<wchar_t>(code));
    }
    setSymbol(L"CURRENTDATE2", escaped.c_str());
}

// One line of a symbol list: "NAME=text" or "NAME:=expression"; an empty line is accepted.
bool TemplateRun::readSymbolLine(const std::wstring &line)
{
    size_t p = 0;
    while (p < line.size() && isHtmlWhitespace(line[p]))
        p++;
    if (p == line.size())
        return true;
    // A name consists of ASCII letters and digits and must be followed directly by its operator:
    // "TITLE" alone is rejected here, and "TITLE =x" fails the operator tests below because of the
    // space.
    const size_t start = p;
    while (p < line.size() && (isAsciiLetter(line[p]) || (line[p] >= L'0' && line[p] <= L'9')))
        p++;
    if (p == line.size() || p == start)
        return false;
    const std::wstring name = line.substr(start, p - start);
    if (line[p] == L'=') {
        // The text is taken literally to the end of the line, including spaces: "TITLE= Home"
        // gives " Home".
        setSymbol(name, line.c_str() + p + 1);
        return true;
    }
    if (line[p] != L':' || p + 1 >= line.size() || line[p + 1] != L'=')
        return false;
    // A fresh interpreter without the file and command permissions: documents are not trusted.
    InterpreterW interpreter;
    interpreter.reset(1);
    interpreter.setPermissionWord(0);
    StrStoreEx expression(line.c_str() + p + 2);
    StrStore value;
    ErrorStore status;
    evaluateStringExpression(value, interpreter, expression, status);
    // An error may be set in either status; the one passed to the evaluation is preferred for the
    // message.
    if (status.isSet() || interpreter.getStatus().isSet()) {
        StrStore error;
        (status.isSet() ? status : interpreter.getStatus()).getText(error);
        StrStore text = quoted(textRow(TextRow::templateToolErrorOccurredProcessingTemplateTool),
                               StrStore(line.c_str()), L". Error ");
        text.append(error).appendChar(L'.');
        // Shown even for a quiet job. The false returned makes run add its own message with the
        // line number, which a quiet job does suppress.
        fail(textRow(TextRow::templateToolQuillmarkTemplateToolFunctionError),
             textRow(TextRow::templateToolTemplateToolFunctionError), text, true);
        return false;
    }
    setSymbol(name, value.getString());
    return true;
}

bool TemplateRun::writeTemplate(const StrStore &templateValue)
{
    // Relative to the folder of the current file.
    std::filesystem::path base(toUtf8StdString(currentFile.getString()));
    std::filesystem::path path(toUtf8StdString(templateValue.getString()));
    std::error_code error;
    // With the current file /site/pages/a.html, "../parts/nav.txt" becomes
    // /site/pages/../parts/nav.txt. Passing the error code makes a failure arrive in the test
    // below instead of as an exception.
    if (path.is_relative())
        path = std::filesystem::absolute(base.parent_path() / path, error);
    if (error || !path.is_absolute()) {
        StrStore text = quoted(textRow(TextRow::templateToolCouldGetAbsolutePathTemplate), currentFile,
                               textRow(TextRow::templateToolTemplatePathDefinedTemplate));
        text.append(quoted(L"", templateValue, textRow(TextRow::templateToolPleaseMakeSureTemplateSpecifies)));
        return fail(textRow(TextRow::templateToolQuillmarkCannotGetPathTemplate),
                    textRow(TextRow::templateToolCannotGetPathLabel), text);
    }
    // Normalising, here to /site/parts/nav.txt, lets different spellings of one path match the
    // loaded template.
    const std::string fullPath = path.lexically_normal().string();
    // Just one template is kept, so regions that alternate between two files load them again each
    // time. The stored path is cleared before loading, so that it never names a file that failed
    // to load.
    if (!loaded || loadedPath != fullPath) {
        loaded = std::make_unique<FileStore>();
        loadedPath.clear();
        StrStore widePath(fullPath.c_str());
        if (loaded->loadFile(widePath, 0) != FileStore::kLoadOk) {
            loaded.reset();
            StrStore text = quoted(textRow(TextRow::templateToolTemplateFileDefinedTemplate), templateValue,
                                   textRow(TextRow::templateToolCannotOpened));
            text.append(quoted(L"", currentFile, textRow(TextRow::templateToolFullPathFollows)));
            text.append(quoted(L"", widePath, L"."));
            return fail(textRow(TextRow::templateToolQuillmarkCannotOpenTemplateFile),
                        textRow(TextRow::templateToolCanTOpenTemplateFile), text);
        }
        loadedPath = fullPath;
    }
    for (int64_t i = 0; i < loaded->getLineCount(); i++) {
        const LineRef ref = loaded->getLine(i);
        const std::wstring line = ref != nullptr ? std::wstring(ref->getString(), ref->size()) : std::wstring();
        std::wstring out;
        size_t p = 0;
        for (;;) {
            const size_t dollar = line.find(L'$', p);
            size_t at = dollar;
            // Only "$$" and a dollar sign followed by a quote are special; any other dollar sign
            // is passed over and copied as text, as in "$5".
            while (at != std::wstring::npos && at + 1 < line.size() && line[at + 1] != L'$' && line[at + 1] != L'"')
                at = line.find(L'$', at + 1);
            // No special sequence is left, so the rest of the line is copied, including a dollar
            // sign at its very end.
            if (at == std::wstring::npos || at + 1 >= line.size()) {
                out.append(line, p, std::wstring::npos);
                break;
            }
            // Two dollar signs give one. For "a$$b" at is 1: "a$" is copied and the scan resumes
            // at index 3, so the second sign cannot start another sequence.
            if (line[at + 1] == L'$') {
                out.append(line, p, at + 1 - p);
                p = at + 2;
                continue;
            }
            // The closing quote must be on the same line; a missing one ends the run with the
            // template's line number, counted from one.
            const size_t close = line.find(L'"', at + 2);
            if (close == std::wstring::npos) {
                StrStore text(textRow(TextRow::templateToolFormatErrorOccurredProcessingLine));
                text.append(StrStore(i + 1))
                    .append(quoted(textRow(TextRow::templateToolTemplateFile), templateValue, L""));
                text.append(quoted(textRow(TextRow::templateToolCalledFrom), currentFile,
                                   textRow(TextRow::templateToolCorrectFormatSpecifyingSymbolTemplate)));
                return fail(textRow(TextRow::templateToolFormatErrorTitle), textRow(TextRow::templateToolFormatError),
                            text);
            }
            out.append(line, p, at - p);
            // With the dollar sign at index 5 and the closing quote at 11, the name starts at 7
            // and has 11 - 5 - 2 = 4 characters.
            SymbolValueEntry *entry = symbols.find(symbolName(line.substr(at + 2, close - at - 2)));
            // An unknown or undefined symbol is no error: its reference simply disappears from the
            // line.
            if (entry != nullptr && !entry->value.isUndefined()) {
                const StrStore &value = entry->value.getString();
                // Tested before each value is added, because addOutputLine sees the line only when
                // complete and many references to a long value could make it huge by then.
                if (written + out.size() + value.size() > kMaximumOutput)
                    return tooLarge();
                out.append(value.getString(), value.size());
            }
            // The scan goes on behind the reference in the template line, so dollar signs inside
            // an inserted value are not expanded.
            p = close + 1;
        }
        if (!addOutputLine(out))
            return false;
    }
    return true;
}

bool TemplateRun::run()
{
    // These are set once before the first region, so a symbol list may override them for its own
    // region and those after it.
    setSymbol(L"CURRENTFILE", currentFile.getString());
    setSymbol(L"VALIDATORVERSION", kEngineVersionText);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 124 is stored as 2024.
    symbols.setVariableInt(symbolName(L"CURRENTYEAR"), local.tm_year + 1900);

    std::wstring line;
    for (;;) {
        bool started = false;
        // Text outside the regions is copied unchanged, and so is the start marker line itself.
        while (nextLine(line)) {
            if (!addOutputLine(line))
                return false;
            if (line.compare(0, std::wcslen(kStartMarker), kStartMarker) == 0) {
                started = true;
                break;
            }
        }
        // The input ended outside a region, which is the one successful way out of the loop.
        if (!started)
            return true;
        bool listEnded = false;
        while (nextLine(line)) {
            if (!addOutputLine(line))
                return false;
            // Tested before readSymbolLine, which would reject this line as a symbol. The list and
            // its closing line have been copied like the markers, so the output can be run through
            // the tool again.
            if (line.compare(0, 3, L"-->") == 0) {
                setTimeSymbols();
                listEnded = true;
                break;
            }
            if (!readSymbolLine(line)) {
                StrStore text(textRow(TextRow::templateToolCannotGetValidSymbolValue));
                text.append(StrStore(cursor)).append(quoted(L" in ", currentFile, L"."));
                return fail(textRow(TextRow::templateToolQuillmarkErrorSymbolList),
                            textRow(TextRow::templateToolErrorLabel), text);
            }
        }
        if (!listEnded)
            return fail(textRow(TextRow::templateToolQuillmarkCannotFindEndSymbol),
                        textRow(TextRow::templateToolCanTFindEndSymbol),
                        quoted(textRow(TextRow::templateToolReachedEndDocumentWithoutFinding), currentFile, L"."));
        // A region that does not set TEMPLATE uses the value left by an earlier one; the error
        // arises only if no list so far has defined it.
        SymbolValueEntry *templateSymbol = symbols.find(symbolName(L"TEMPLATE"));
        if (templateSymbol == nullptr || templateSymbol->value.isUndefined())
            return fail(textRow(TextRow::templateToolQuillmarkTemplateSymbolDefined),
                        textRow(TextRow::templateToolTemplateNotDefinedLabel),
                        quoted(textRow(TextRow::templateToolSymbolTemplateWasDefinedSymbol), currentFile,
                               textRow(TextRow::templateToolSymbolMustDefined)));
        const StrStore templateValue = templateSymbol->value.getString();
        if (!writeTemplate(templateValue))
            return false;
        bool ended = false;
        // The old body is read but not copied, since the template's lines have already taken its
        // place.
        while (nextLine(line)) {
            if (line.compare(0, std::wcslen(kStartMarker), kStartMarker) == 0) {
                pendingStarts++;
                continue;
            }
            if (line.compare(0, std::wcslen(kEndMarker), kEndMarker) == 0) {
                // Nested regions in the old body are dropped whole. For the sequence start, end,
                // end, the first end lowers the count from 1 to 0 and the second closes the
                // region.
                if (pendingStarts > 0) {
                    pendingStarts--;
                    continue;
                }
                ended = true;
                break;
            }
        }
        if (!ended)
            return fail(textRow(TextRow::templateToolQuillmarkCannotFindTemplateend),
                        textRow(TextRow::templateToolCanTFindTemplateendMarker),
                        quoted(textRow(TextRow::templateToolCannotFindTemplateendMarker), currentFile, L"."));
        // The line variable still holds the end marker that stopped the loop, the only line from
        // that loop to reach the output.
        if (!addOutputLine(line))
            return false;
    }
}

}  // namespace

// True means that every region was completed. After false the output may hold the lines written
// before the failure, so the caller must check the result before using it.
bool applyTemplate(void *owner, RunContext &context, FileStore &input, FileStore &output, const StrStore &currentFile)
{
    TemplateRun run(owner, context, input, output, currentFile);
    return run.run();
}
